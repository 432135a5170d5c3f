// What a shell command writes on its standard output, for tests that read
// the preview back with other programs (pdftotext, pdfinfo, mutool).
#pragma once

#include <cstdio>
#include <string>

namespace tvtest {

inline std::string command_output(const std::string& command) {
    std::string out;
    if (std::FILE* f = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) out.append(buffer, n);
        ::pclose(f);
    }
    return out;
}

}  // namespace tvtest
