// Entry point: chooses how the program meets the outside world (a terminal,
// or plain lines when run without one), runs it, and restores the terminal
// on every way out.
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include "base/print_file.h"
#include "base/program_error.h"
#include "base/text.h"
#include "printerport/printer_port.h"
#include "printerport/signal_ending.h"
#include "process/fatal_signals.h"
#include "startup/command_line.h"
#include "startup/command_tail.h"
#include "startup/error_handler.h"
#include "startup/startup.h"
#include "startup/startup_state.h"
#include "terminal/run_mode.h"

namespace {

const char* const usage_text =
    "Usage: torvel [FILE [FONT]] [options]\n"
    "Prints a wide text file sideways on a 9-pin or 24-pin ESC/P dot-matrix printer.\n"
    "\n"
    "  FILE   the text file to print        FONT   font name without .FNT (NORMAL)\n"
    "  /GO    print at once and end         /SP=n  start at page n\n"
    "  /VIEW  show the sheets on the terminal instead of printing\n"
    "  /LM=n  left margin, inches           /TM=n  top margin, inches\n"
    "  /LPP=n lines per page                /DS    double strike\n"
    "  /WM=n  width magnification 1-5       /HM=n  height magnification 1-5\n"
    "  /BLTR=n space between letters, 1/72 in   /BLIN=n space between lines, 1/120 in\n"
    "  /PW=n  paper width, inches (3-15)    /PH=n  paper height, inches (0 or 3-20)\n"
    "  /WS    strip the high bit of characters\n"
    "  /UTF8  read the file as UTF-8        /CP437 read it as code page 437\n"
    "         (unforced: UTF-8 when its first 64 KiB read as UTF-8)\n"
    "  /TABS=n tab stops every n columns (8; 0 prints a tab as one blank)\n"
    "  /PINS=n the printer's pins: 9 (FX, LX, MX; the default) or 24 (LQ, ESC/P2)\n"
    "  /M     monochrome screen   /B  slow screen   /S  no sound\n"
    "\n"
    "Environment:\n"
    "  TORVEL_PRINTER  where the bytes go: a device (/dev/usb/lp0), a file,\n"
    "                  |command (e.g. |lp -d epson -o raw), pdf:FILE or png:FOLDER\n"
    "                  (default pdf:TORVEL.PDF, a preview of the printed sheets)\n"
    "  TORVEL_FONTS    folder of fonts used when a font is not in the current folder\n";

bool is_arg(const char* a, const char* name) { return std::strcmp(a, name) == 0; }

}  // namespace

int main(int argc, char** argv) {
    tv::install_fatal_signal_handlers(tv::end_printing_on_signal);
    for (int i = 1; i < argc; ++i) {
        if (is_arg(argv[i], "--help") || is_arg(argv[i], "-h")) {
            std::fputs(usage_text, stdout);
            return 0;
        }
        if (is_arg(argv[i], "--version")) {
            std::printf("torvel %s\n", TORVEL_VERSION);
            return 0;
        }
    }
    tv::startup_state.command_tail = tv::build_command_tail(argc, argv);
    tv::command_file_typed = tv::command_file_as_typed(argc, argv);
    const bool go = tv::startup_state.command_tail.find("/GO") != std::string::npos;
    if (const std::string wrong = tv::refused_options(); !wrong.empty()) {
        std::fprintf(stderr, "torvel: %s (see torvel --help).\n", wrong.c_str());
        return 2;
    }
    // Printing at once needs no screen: a terminal that cannot draw one
    // (TERM=dumb) is used as no terminal at all.
    const bool batch = !tv::stdio_is_terminal() || (go && !tv::terminal_can_draw());
    if (batch && tv::startup_state.command_tail.find("/VIEW") != std::string::npos) {
        std::fputs("torvel: /VIEW shows the sheets on a terminal; without one, print with /GO (see torvel --help).\n",
                   stderr);
        return 2;
    }
    if (batch && !go) {
        std::fputs(
            "torvel: the menus need a terminal; to print without one, add /GO "
            "(see torvel --help).\n",
            stderr);
        return 2;
    }

    int status = 0;
    std::string message;
    try {
        if (batch) tv::install_batch_backend();
        else tv::install_terminal_backend();
        tv::choose_printer_from_environment();
        tv::program_start();
    } catch (const tv::ProgramExit& e) {
        status = e.status;
        message = e.message;
    } catch (const std::exception& e) {
        // Outside the general error handler (choosing the destination, or
        // a failure within the handler): the program's error and its code,
        // never the runtime's text.
        status = 1;
        message = std::string("torvel: ") + tv::error_for_exception(e).what();
    }
    tv::shutdown_backend();
    // The closing line of a job that printed goes to standard output, unless
    // that is where the job went; names and a print command's words in it
    // come from outside and are shown harmlessly.
    if (!message.empty()) {
        std::FILE* out = status == 0 && !tv::printer_is_standard_output() ? stdout : stderr;
        std::fprintf(out, "%s\n", tv::harmless_text(message).c_str());
    }
    return status;
}
