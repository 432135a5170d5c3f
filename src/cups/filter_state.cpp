/*
 * Holds the filter's one shared state record, and puts it back to a fresh value on request.
 */
#include "cups/filter_state.h"

namespace tv::cups {

FilterState filter_state;

void reset_filter_state() { filter_state = FilterState{}; }

}  // namespace tv::cups
