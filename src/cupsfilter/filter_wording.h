// The filter's words for the settings its closing note suggests: the
// queue's options a CUPS user can change ("TorvelLeftMargin=0.3",
// "media=Custom.8.5x12in", "TorvelReading=UTF8"), in place of the command
// line's "/LM=0.3".
#pragma once

namespace tv::cups {

// Makes the print run's closing note name the filter's options.
void use_filter_wording();

}  // namespace tv::cups
