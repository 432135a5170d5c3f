// The preview: a 9-pin ESC/P printer drawn on sheets, written as a PDF
// (a page per sheet) or as PNG files (one per sheet). Fed with the same
// byte stream a real printer would receive.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace tv::preview {

enum class Format { pdf, png };

struct Paper {
    double width_in = 8.5;
    double height_in = 11.0;  // 0 is taken as 11 inches
};

struct Job;  // the printer's state and the sheets drawn so far

}  // namespace tv::preview

// Lets std::unique_ptr<Job> be destroyed where Job is incomplete; an
// unfinished job is abandoned (its output left as far as it got).
template <>
struct std::default_delete<tv::preview::Job> {
    void operator()(tv::preview::Job* job) const noexcept;
};

namespace tv::preview {

// Starts a job writing to `path` (a PDF file, or a folder for PNG files).
// Throws std::runtime_error when the output cannot be created.
std::unique_ptr<Job> start(Format format, const std::string& path, Paper paper);
// Interprets more bytes of the stream.
void feed(Job& job, const std::uint8_t* data, std::size_t n);
// Ends the job, writes out the last sheet; returns a line for the user
// saying what was written and where ("3 sheets written to TORVEL.PDF").
// Throws std::runtime_error when writing fails.
std::string finish(Job& job);

}  // namespace tv::preview
