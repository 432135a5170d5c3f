// The command line: the file to print, the font, and options that override
// the settings for this run. Everything works on the command tail (startup_state.h),
// so names and options are upper case.
//
// Each option is found by a plain substring search of the tail, so options
// come in any order, with or without blanks, and an option whose text holds
// a shorter option's text ("/SP" holds "/S") counts as that one too. An
// option's value is the next three characters after its text, a single "="
// there skipped.
#pragma once

#include <string>

#include "base/settings.h"

namespace tv {

// Applies the options to `settings` (run by the start-up sequence after the
// profile). Numbers are stored in their shortest decimal form, right-
// justified, with no range check, except:
//   "/HM", "/WM": rounded half to even; outside 1..5 becomes 1.
//   "/PW": accepted from 3 to 15; "/PH": accepted as 0 or from 3 to 20.
//   A refused value leaves the setting as the defaults and profile left it.
// Also sets `go_mode` when "/GO" occurs; "/UTF8" and "/CP437" force how
// the print file is read; "/TABS" sets the tab distance, 0 to
// max_tab_distance; "/PINS" the printer's kind, 9 or 24 pins (only the
// kind: the setup screen's answer stays as the profile left it). Options that refused_options names are never applied:
// the program does not start with them.
// No option's text holds another's or is held in one, since options are
// found anywhere in the tail.
void apply_command_line_options();

// What is wrong with the options, as wrong usage, naming the option: a
// "/TABS" value that is not a whole number from 0 to max_tab_distance, a
// "/PINS" value other than 9 or 24, "/UTF8" and "/CP437" together. Empty when nothing is.
std::string refused_options();

// Sets `print_file` (and `default_font` when a second word is given) from
// the text before the first "/": the first word is the file, the rest the
// font. A name typed as one argument that holds blanks is the file whole
// when a file of that name exists. A font named with ".FNT" means the font
// without it. Runs at every start-up and each time printing is chosen.
void parse_print_file_and_font();

// "/GO" occurs in the tail: print at once and end.
bool go_requested();
// /VIEW: the job's sheets are shown on the terminal instead of printed.
bool view_requested();

}  // namespace tv
