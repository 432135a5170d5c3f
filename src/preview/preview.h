// The preview: a 9-pin or 24-pin ESC/P printer drawn on sheets, written as
// a PDF (a page per sheet) or as PNG files (one per sheet). Fed with the
// same byte stream a real printer would receive.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "preview/units.h"

namespace tv::preview {

// A PDF drawn as vector shapes (the pins' dots as glyphs of a font), a PDF
// of a 1-bit image a sheet, or PNG files.
enum class Format { pdf, pdf_images, png };

struct Paper {
    double width_in = 8.5;
    double height_in = 11.0;  // 0 is taken as 11 inches
};

struct Job;  // the printer's state and the sheets drawn so far

// The output could not be created or written; `error_number` is the
// system's reason (0 when it gave none). `not_created`: a file or folder
// of the output could not be made, or given its name (at the start or at
// the end of the job alike), rather than written.
struct OutputError : std::runtime_error {
    int error_number;
    bool not_created;
    OutputError(const std::string& what, int err, bool not_created_ = false)
        : std::runtime_error(what), error_number(err), not_created(not_created_) {}
};

// A paper size the preview cannot draw.
struct PaperError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The sizes of paper drawn, and the words that say so.
bool paper_within_limits(Paper paper);
extern const char* const paper_limits;

}  // namespace tv::preview

// Lets std::unique_ptr<Job> be destroyed where Job is incomplete; an
// unfinished job is abandoned (its output left as far as it got).
template <>
struct std::default_delete<tv::preview::Job> {
    void operator()(tv::preview::Job* job) const noexcept;
};

namespace tv::preview {

// Starts a job writing to `path` (a PDF file, or a folder for PNG files).
// Each file is written under a temporary name beside it and takes its own
// name once complete; a PDF without sheets is not kept, so an earlier one
// stays. A PDF's pages are given a quarter turn anticlockwise, so that
// viewers show the sideways lines upright (the pages hold the sheets as
// printed; PNG files are not turned); `title` is the PDF's; `kind` is the
// printer's. Throws OutputError when the output cannot be created,
// PaperError for a paper size it cannot draw.
std::unique_ptr<Job> start(Format format, const std::string& path, Paper paper, const std::string& title = {},
                           Pins kind = Pins::nine);
// Interprets more bytes of the stream.
void feed(Job& job, const std::uint8_t* data, std::size_t n);
// The notes of commands the printer lacks (preview/escp.h) that came
// since the last call, each once a job.
std::vector<std::string> take_notes(Job& job);
// Takes more bytes of the text sent beside the stream (preview/text_layer.h),
// each record before the bytes of the stream that print it. Throws
// TextError for text that is not in order.
void feed_text(Job& job, const std::uint8_t* data, std::size_t n);
// The paper the stream has moved so far, in the printer's exact units
// (preview/units.h): it changes whenever the stream makes progress.
std::int64_t paper_moved(const Job& job);
// The sheets a finished job wrote (0 before it has finished).
int sheets_written(const Job& job);
// Ends the job, writes out the last sheet; returns a line for the user
// saying what was written and where ("3 sheets written to TORVEL.PDF").
// Throws OutputError when writing fails.
std::string finish(Job& job);

}  // namespace tv::preview
