#include "sheetview/sheet_composing.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "base/settings.h"
#include "printerport/printer_port.h"
#include "printing/print_run.h"
#include "printing/printing_state.h"
#include "terminal/backend.h"
#include "terminal/keys.h"

namespace tv {

namespace {

SheetViewState& s = sheet_view_state;

std::size_t dot_bytes(const preview::DotGrid& g) { return g.set.size() / 8 + sizeof g; }

preview::DotGrid blank_sheet() {
    return preview::dot_grid({}, s.printer.sheet_width, s.printer.sheet_height, s.printer.kind, preview::pin_pitch);
}

// The interpreter's sheet, whole: the dots gathered before and the rest.
void sheet_handed_on(preview::Sheet&& sheet) {
    preview::DotGrid dots = s.under_head_number == sheet.number ? std::move(s.under_head) : blank_sheet();
    if (dots.set.empty()) dots = blank_sheet();
    preview::mark_dots(dots, sheet.dots);
    s.under_head = {};
    s.under_head_number = 0;
    s.known = std::max(s.known, sheet.number);
    hold_sheet(sheet.number, std::move(dots));
}

// Moves the dots listed for the sheet under the head into its grid, all but
// one: the interpreter hands a sheet on at the end only when it holds a dot.
void gather_under_head() {
    preview::Printer& p = s.printer;
    if (p.open.empty() || p.open.front().size() < 2) return;
    const int number = static_cast<int>(p.first_open);
    if (s.under_head_number != number) {
        s.under_head = blank_sheet();
        s.under_head_number = number;
    }
    std::vector<preview::Dot>& dots = p.open.front();
    const preview::Dot last = dots.back();
    dots.pop_back();
    preview::mark_dots(s.under_head, dots);
    dots.clear();
    dots.push_back(last);
}

// Shows the wanted sheet when it is held and no view is open yet.
void show_if_held(const ShowWanted& show) {
    if (s.viewing || s.stop_composing || held_sheet(s.wanted) == nullptr) return;
    s.viewing = true;
    const ViewStep step = show();
    s.viewing = false;
    if (step != ViewStep::compose) s.stop_composing = true;
}

// The run's destination: every byte to the interpreter, none further.
struct ViewSink : PrinterSink {
    const ShowWanted* show;
    explicit ViewSink(const ShowWanted* shown) : show(shown) {}
    bool begin_job() override {
        begin_composing(job_paper.width > 0 ? job_paper.width : 8.5, job_paper.height > 0 ? job_paper.height : 0);
        return true;
    }
    std::size_t write(const std::uint8_t* data, std::size_t n, bool& refused) override {
        refused = false;
        if (!s.stop_composing) feed_composing(data, n, *show);
        return n;
    }
    std::string end_job() override {
        if (!s.stop_composing) finish_composing(*show);
        return {};
    }
};

// The backend while the run composes: the run draws nothing (no page, no
// progress) and sees no key, so that keys wait for the view; a window that
// waits for a key (a print file that cannot be read) is shown and answered
// as usual. A run to be stopped is answered Esc, which stops it as a user
// stops a print run.
struct ComposingBackend : Backend {
    Backend* inner = nullptr;
    bool awaiting = false;  // a window waits for a key

    void present(const Screen& screen) override {
        if (awaiting) inner->present(screen);
    }
    int read_key() override {
        if (s.stop_composing) return key::esc;
        if (!awaiting) return 0;
        const int k = inner->read_key();
        if (k != 0) awaiting = false;
        return k;
    }
    void wait_for_input(int ms) override {
        awaiting = true;
        inner->wait_for_input(ms);
    }
    void bell() override { inner->bell(); }
    void note(std::string_view) override {}
    bool interactive() const override { return false; }
    TerminalSize terminal_size() override { return inner->terminal_size(); }
    void show_picture(const Picture& picture) override { inner->show_picture(picture); }
    void end_picture() override { inner->end_picture(); }
    bool locale_is_utf8() const override { return inner->locale_is_utf8(); }
    bool draws_sixel() override { return inner->draws_sixel(); }
};

// Puts back the backend, the destination and the printing room's paper
// whatever way the run ends.
struct RunAside {
    Backend& outer = backend();
    ComposingBackend composing;
    std::unique_ptr<PrinterSink> destination;
    std::int32_t paper_position = printing_state.paper_position;
    long sheets_fed = printing_state.sheets_fed;
    long sheets_before_job = printing_state.sheets_before_job;

    explicit RunAside(const ShowWanted* show) {
        composing.inner = &outer;
        destination = swap_printer_sink(std::make_unique<ViewSink>(show));
        set_backend(&composing);
    }
    ~RunAside() {
        set_backend(&outer);
        swap_printer_sink(std::move(destination));
        printing_state.paper_position = paper_position;
        printing_state.sheets_fed = sheets_fed;
        printing_state.sheets_before_job = sheets_before_job;
        s.composing = false;
    }
    RunAside(const RunAside&) = delete;
    RunAside& operator=(const RunAside&) = delete;
};

// The view's keys are the terminal's while a view is open inside the run.
ShowWanted with_outer_backend(const ShowWanted& show, Backend& outer) {
    return [&show, &outer] {
        Backend& composing = backend();
        set_backend(&outer);
        struct Back {
            Backend& b;
            ~Back() { set_backend(&b); }
        } back{composing};
        return show();
    };
}

}  // namespace

const preview::DotGrid* held_sheet(int number) {
    const auto it = s.held.find(number);
    if (it == s.held.end()) return nullptr;
    s.use_order.remove(number);
    s.use_order.push_back(number);
    return &it->second;
}

void hold_sheet(int number, preview::DotGrid&& dots) {
    if (const auto it = s.held.find(number); it != s.held.end()) {
        s.held_bytes -= dot_bytes(it->second);
        s.held.erase(it);
        s.use_order.remove(number);
    }
    s.held_bytes += dot_bytes(dots);
    s.held.emplace(number, std::move(dots));
    s.use_order.push_back(number);
    for (auto it = s.use_order.begin(); s.held_bytes > s.held_limit && it != s.use_order.end();) {
        if (*it == s.wanted || *it == number) {
            ++it;
            continue;
        }
        s.held_bytes -= dot_bytes(s.held.at(*it));
        s.held.erase(*it);
        it = s.use_order.erase(it);
    }
}

void begin_composing(double width_in, double height_in) {
    // The stream is the one the job's printer gets: read as that printer
    // reads it, on the grid of its pins.
    const preview::Pins kind = settings.printer_kind == Settings::PrinterKind::twenty_four_pin
                                   ? preview::Pins::twenty_four
                                   : preview::Pins::nine;
    s.printer = preview::make_printer(width_in, height_in, sheet_handed_on, preview::Strikes::listed, kind);
    s.under_head = {};
    s.under_head_number = 0;
    s.composing = true;
}

void feed_composing(const std::uint8_t* data, std::size_t n, const ShowWanted& show) {
    for (std::size_t at = 0; at < n && !s.stop_composing; at += composing_piece) {
        preview::feed_printer(s.printer, data + at, std::min(composing_piece, n - at));
        gather_under_head();
        show_if_held(show);
    }
}

void finish_composing(const ShowWanted& show) {
    preview::finish_printer(s.printer);
    s.whole = true;
    s.known = s.printer.sheets_handed;
    s.composing = false;
    // The last sheet, or the only one there is.
    if (s.known > 0 && s.wanted > s.known) s.wanted = s.known;
    show_if_held(show);
}

PrintOutcome compose_job(const ShowWanted& show) {
    s.stop_composing = false;
    Backend& outer = backend();
    const ShowWanted shown = with_outer_backend(show, outer);
    RunAside aside(&shown);
    return print_without_prompt().outcome;
}

}  // namespace tv
