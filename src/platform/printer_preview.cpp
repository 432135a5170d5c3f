// The preview as the printer: the stream drawn on sheets, into a PDF file
// or a folder of PNG files.
#include <exception>

#include "platform/printer_port.h"
#include "platform/program_error.h"
#include "preview/preview.h"
#include "startup/settings.h"

namespace tv {

namespace {

struct PreviewSink : PrinterSink {
    preview::Format format;
    std::string path;
    std::unique_ptr<preview::Job> job;

    PreviewSink(preview::Format f, std::string p) : format(f), path(std::move(p)) {}

    bool begin_job() override {
        job.reset();
        preview::Paper paper;  // a width never set keeps the default sheet
        if (const double w = numeric_value(settings.paper_width); w > 0) paper.width_in = w;
        paper.height_in = numeric_value(settings.paper_height);
        try {
            job = preview::start(format, path, paper);
        } catch (const std::exception& e) {
            // The preview file or folder cannot be made: a disk problem,
            // not a printer that might come back.
            throw ProgramError(70, 0, e.what());
        }
        return true;
    }

    std::size_t write(const std::uint8_t* data, std::size_t n) override {
        if (!job) return 0;
        try {
            preview::feed(*job, data, n);
        } catch (const std::exception& e) {
            throw ProgramError(57, 0, e.what());
        }
        return n;
    }

    std::string end_job() override {
        if (!job) return {};
        std::string line;
        try {
            line = preview::finish(*job);
        } catch (const std::exception& e) {
            job.reset();
            throw ProgramError(57, 0, e.what());
        }
        job.reset();
        return line;
    }

    void abandon_job() override { job.reset(); }
};

}  // namespace

std::unique_ptr<PrinterSink> make_preview_sink(bool png, std::string path) {
    return std::make_unique<PreviewSink>(png ? preview::Format::png : preview::Format::pdf,
                                         std::move(path));
}

}  // namespace tv
