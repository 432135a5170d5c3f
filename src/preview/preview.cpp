#include "preview/preview.h"

#include <condition_variable>
#include <cstdio>
#include <exception>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

#include "preview/busy_sheet.h"
#include "preview/escp.h"
#include "preview/sheet_writer.h"
#include "preview/text_layer.h"
#include "preview/vector_page.h"

namespace tv::preview {

// Sheets are coded and written by a second thread while the stream is
// read and stamped on: three bitmaps take turns, one stamped, one written
// and one waiting between them, so that each side can run ahead while the
// other is held up by a slow sheet, and memory stays that of three sheets
// whatever the stream. A blank sheet is handed on without a bitmap. A
// PDF drawn with the pin font is read without bitmaps: the reading thread
// writes each sheet's content stream from its graphics lines as the sheet
// is handed on, and the writer compresses and writes it, so that the two
// halves of the work fall to the two threads; the texts' buffers take
// turns as the bitmaps do.
struct SheetHandOver {
    std::mutex mutex;
    std::condition_variable changed;
    std::optional<Sheet> waiting;    // handed on, not yet taken by the writer
    std::vector<Bitmap> spares;      // blank, for the printer's next inked sheets
    std::vector<std::string> texts;  // written, for the next drawn pages' text
    bool closing = false;
    std::exception_ptr failure;  // from writing a sheet
};

struct Job {
    Output output;
    Printer printer;
    SheetHandOver hand_over;
    TextRecords text;   // the lines sent beside the stream, until placed
    std::string layer;  // scratch: a page's text layer
    std::thread writer;
    bool finished = false;
    bool failed = false;
    int sheets = 0;  // written, once finished
    std::string line;

    Job() = default;
    Job(const Job&) = delete;
    Job& operator=(const Job&) = delete;
    ~Job() {
        stop_writer();
        abandon_output(output);
    }

    // Ends the writer thread after the sheet it was given.
    void stop_writer() {
        if (!writer.joinable()) return;
        {
            std::lock_guard lock(hand_over.mutex);
            hand_over.closing = true;
        }
        hand_over.changed.notify_all();
        writer.join();
    }

    void write_sheets() {
        for (;;) {
            Sheet sheet;
            {
                std::unique_lock lock(hand_over.mutex);
                hand_over.changed.wait(lock, [&] { return hand_over.waiting || hand_over.closing; });
                if (!hand_over.waiting) return;
                sheet = std::move(*hand_over.waiting);
                hand_over.waiting.reset();
            }
            hand_over.changed.notify_all();
            try {
                const bool inked = !is_blank(sheet.bitmap);
                write_sheet(output, sheet);
                if (inked) clear_bitmap(sheet.bitmap);
                if (inked || sheet.text_size) {
                    {
                        std::lock_guard lock(hand_over.mutex);
                        if (inked) hand_over.spares.push_back(std::move(sheet.bitmap));
                        if (sheet.text_size) hand_over.texts.push_back(std::move(sheet.text));
                    }
                    hand_over.changed.notify_all();
                }
            } catch (...) {
                {
                    std::lock_guard lock(hand_over.mutex);
                    hand_over.failure = std::current_exception();
                }
                hand_over.changed.notify_all();
                return;
            }
        }
    }

    // Hands a finished sheet to the writer, waiting while it holds one; an
    // inked sheet's bitmap is swapped for a spare, once the writer has
    // given one back.
    void hand_on(Sheet& sheet) {
        std::string text;
        std::size_t text_size = 0;
        std::int32_t page = 0;
        layer.clear();
        if (output.format != Format::png) {
            // The writer leaves the letters and glyphs alone until the job ends.
            // The text's places are in the program's steps, of which the
            // sheet holds a whole number.
            const std::int64_t height = printer.sheet_height / units_per_job_unit;
            page = place_text(this->text, (sheet.number - 1) * height, height, output.height_pt, layer,
                              output.letters_used);
        }
        Bitmap busy;
        if (output.format == Format::pdf && is_busy(sheet.lines)) {
            // Drawn as an image, with its text laid over it.
            {
                std::lock_guard lock(hand_over.mutex);
                if (!hand_over.spares.empty() && hand_over.spares.back().width == output.shape.width) {
                    busy = std::move(hand_over.spares.back());
                    hand_over.spares.pop_back();
                }
            }
            if (busy.words.empty()) busy = make_bitmap(printer.sheet_width, printer.sheet_height);
            stamp_lines(busy, sheet.lines, printer.sheet_width, printer.sheet_height, printer.kind);
            text = layer;
        } else if (output.format == Format::pdf && (!is_blank(sheet.lines) || !layer.empty())) {
            {
                std::lock_guard lock(hand_over.mutex);
                if (!hand_over.texts.empty()) {
                    text = std::move(hand_over.texts.back());
                    hand_over.texts.pop_back();
                }
            }
            text_size = vector_page(sheet.lines, output.pdf.height, text, output.glyphs, printer.kind).size();
            if (text.size() < text_size + layer.size()) text.resize(text_size + layer.size());
            std::copy(layer.begin(), layer.end(), text.begin() + static_cast<std::ptrdiff_t>(text_size));
            text_size += layer.size();
        } else if (output.format == Format::pdf_images) {
            text = layer;  // laid over the sheet's image
        }
        std::unique_lock lock(hand_over.mutex);
        const bool inked = !is_blank(sheet.bitmap);
        hand_over.changed.wait(lock, [&] {
            const bool room = !hand_over.waiting && (!inked || !hand_over.spares.empty());
            return room || hand_over.failure;
        });
        if (hand_over.failure) std::rethrow_exception(hand_over.failure);
        Sheet handed;
        handed.number = sheet.number;
        handed.lines = std::move(sheet.lines);
        handed.text = std::move(text);
        handed.text_size = text_size;
        handed.lettered = !layer.empty();
        handed.layer_size = text_size ? layer.size() : 0;
        handed.page = page;
        if (inked) {
            handed.bitmap = std::move(sheet.bitmap);
            sheet.bitmap = std::move(hand_over.spares.back());
            hand_over.spares.pop_back();
        }
        if (!busy.words.empty()) handed.bitmap = std::move(busy);
        hand_over.waiting = std::move(handed);
        lock.unlock();
        hand_over.changed.notify_all();
    }

    void rethrow_failure() {
        std::lock_guard lock(hand_over.mutex);
        if (hand_over.failure) std::rethrow_exception(hand_over.failure);
    }
};

namespace {

std::string inches(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

std::string sheets_line(const Output& out, int sheets) {
    if (sheets == 0) return "Nothing was printed; no sheets written to " + out.path;
    return std::to_string(sheets) + (sheets == 1 ? " sheet" : " sheets") + " written to " + out.path;
}

}  // namespace

const char* const paper_limits = "each side from 1 to 50 inches (a height of 0 means 11)";

bool paper_within_limits(Paper paper) {
    // Written as "within" so that NaN is refused too.
    const auto within = [](double v) { return v >= smallest_side_in && v <= largest_side_in; };
    return within(paper.width_in) && (paper.height_in == 0 || within(paper.height_in));
}

std::unique_ptr<Job> start(Format format, const std::string& path, Paper paper, const std::string& title, Pins kind) {
    if (!paper_within_limits(paper))
        throw PaperError("Cannot draw sheets of " + inches(paper.width_in) + " by " + inches(paper.height_in) +
                         " inches; " + paper_limits);
    std::unique_ptr<Job> job(new Job);
    Job* j = job.get();
    job->printer = make_printer(
        paper.width_in, paper.height_in, [j](Sheet&& sheet) { j->hand_on(sheet); },
        format == Format::pdf ? Strikes::traced : Strikes::stamped, kind);
    job->hand_over.spares.assign(2, job->printer.sheet);
    open_output(job->output, format, path, job->printer.sheet_width, job->printer.sheet_height, title, kind);
    job->writer = std::thread([j] { j->write_sheets(); });
    return job;
}

void feed_text(Job& job, const std::uint8_t* data, std::size_t n) {
    read_text_records(job.text, {reinterpret_cast<const char*>(data), n});
}

std::vector<std::string> take_notes(Job& job) { return take_notes(job.printer); }

void feed(Job& job, const std::uint8_t* data, std::size_t n) {
    if (job.finished) throw std::logic_error("preview job fed after it finished");
    feed_printer(job.printer, data, n);
    job.rethrow_failure();
}

std::int64_t paper_moved(const Job& job) { return job.printer.paper; }

int sheets_written(const Job& job) { return job.sheets; }

std::string finish(Job& job) {
    if (job.failed) throw std::logic_error("preview job finished again after a failure");
    if (job.finished) return job.line;
    job.failed = true;  // until the output is complete
    const int sheets = finish_printer(job.printer);
    job.stop_writer();
    job.rethrow_failure();
    if (job.text.has_title) job.output.pdf.title = job.text.title;
    close_output(job.output, sheets > 0);
    job.failed = false;
    job.finished = true;
    job.sheets = sheets;
    job.line = sheets_line(job.output, sheets);
    return job.line;
}

}  // namespace tv::preview

void std::default_delete<tv::preview::Job>::operator()(tv::preview::Job* job) const noexcept { delete job; }
