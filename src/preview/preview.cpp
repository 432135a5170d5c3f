#include "preview/preview.h"

#include <cstdio>
#include <stdexcept>

#include "preview/escp.h"
#include "preview/sheet_writer.h"

namespace tv::preview {

// The largest sheet side drawn, in inches; keeps a sheet's bitmap small.
constexpr double largest_side_in = 50.0;

struct Job {
    Output output;
    Printer printer;
    bool finished = false;
    bool failed = false;
    std::string line;

    Job() = default;
    Job(const Job&) = delete;
    Job& operator=(const Job&) = delete;
    ~Job() { abandon_output(output); }
};

namespace {

std::string inches(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

std::string sheets_line(const Output& out, int sheets) {
    if (sheets == 0)
        return out.format == Format::pdf ? "Nothing was printed; " + out.path + " holds one blank page"
                                         : "Nothing was printed; no sheets written to " + out.path;
    return std::to_string(sheets) + (sheets == 1 ? " sheet" : " sheets") + " written to " + out.path;
}

}  // namespace

std::unique_ptr<Job> start(Format format, const std::string& path, Paper paper) {
    // Written as "not within" so that NaN is refused too.
    if (!(paper.width_in > 0 && paper.width_in <= largest_side_in) ||
        !(paper.height_in >= 0 && paper.height_in <= largest_side_in))
        throw std::runtime_error("Cannot draw sheets of " + inches(paper.width_in) + " by " +
                                 inches(paper.height_in) + " inches");
    std::unique_ptr<Job> job(new Job);
    Output* out = &job->output;
    job->printer = make_printer(paper.width_in, paper.height_in,
                                [out](const Sheet& sheet) { write_sheet(*out, sheet); });
    open_output(job->output, format, path, job->printer.sheet_width, job->printer.sheet_height);
    return job;
}

void feed(Job& job, const std::uint8_t* data, std::size_t n) {
    if (job.finished) throw std::logic_error("preview job fed after it finished");
    feed_printer(job.printer, data, n);
}

std::string finish(Job& job) {
    if (job.failed) throw std::logic_error("preview job finished again after a failure");
    if (job.finished) return job.line;
    job.failed = true;  // until the output is complete
    const int sheets = finish_printer(job.printer);
    close_output(job.output);
    job.failed = false;
    job.finished = true;
    job.line = sheets_line(job.output, sheets);
    return job.line;
}

}  // namespace tv::preview

void std::default_delete<tv::preview::Job>::operator()(tv::preview::Job* job) const noexcept {
    delete job;
}
