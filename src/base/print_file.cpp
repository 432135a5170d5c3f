/*
 * Picks the print file's spelling: the typed name while the settings still hold its tail form.
 */
#include "base/print_file.h"

#include "base/settings.h"
#include "base/text.h"

namespace tv {

std::string command_file_typed;

std::string typed_name_in_tail_form() {
    std::string name = upper_case(command_file_typed);
    for (char& c : name)
        if (c == '/') c = '\\';
    return name;
}

std::string print_file_to_open() {
    // Typed "docs/Note.txt" matches "DOCS\NOTE.TXT", so the typed spelling opens.
    if (!command_file_typed.empty() && settings.print_file == typed_name_in_tail_form()) return command_file_typed;
    return settings.print_file;
}

}  // namespace tv
