// Running torvel-cups as CUPS runs it, and /GO beside it, for the filter's
// tests: each run in a folder of its own, its stream and its log kept.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace filtertest {

namespace fs = std::filesystem;
using tvtest::read_file;
using tvtest::write_file;

inline const std::string source = TORVEL_SOURCE_DIR;
inline const std::string binary = TORVEL_BINARY_DIR;
inline const std::string fonts = source + "/fonts";
inline const std::string ppd = source + "/cups/torvel.ppd";

struct FilterRun {
    int status = -1;
    std::string out;  // the printer's stream
    std::string err;  // the job's log
};

inline int shell(const std::string& command) {
    const int raw = std::system(command.c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

inline std::string quoted(const std::string& s) {
    std::string q = "'";
    for (const char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// The filter in folder `dir` with the given arguments after the program
// (already quoted for the shell), standard input from `input` when given.
inline FilterRun filter(const fs::path& dir, const std::string& args, const std::string& input = "",
                        const std::string& env = "PPD=" + quoted(ppd)) {
    FilterRun r;
    r.status = shell("cd " + quoted(dir.string()) + " && TORVEL_FONTS=" + quoted(fonts) + " " + env + " " +
                     quoted(binary + "/torvel-cups") + " " + args + " >filter.out 2>filter.err" +
                     (input.empty() ? " </dev/null" : " <" + quoted(input)));
    r.out = read_file(dir / "filter.out");
    r.err = read_file(dir / "filter.err");
    return r;
}

inline std::string job_args(const std::string& options, const std::string& file, int copies = 1) {
    return "42 someone " + quoted("a title") + " " + std::to_string(copies) + " " + quoted(options) +
           (file.empty() ? "" : " " + quoted(file));
}

// /GO in a fresh folder of its own, with a profile when `profile` is given;
// the stream it printed, and its closing line in `said`.
inline std::string go(const std::string& text_file, const std::string& words, const std::string& profile = "",
                      std::string* said = nullptr) {
    tvtest::TempDir dir;
    fs::copy_file(text_file, dir.path / "JOB.TXT");
    if (!profile.empty()) write_file(dir.path / "TORVEL.PRO", profile);
    const int status =
        shell("TORVEL_FONTS=" + quoted(fonts) + " TORVEL_PRINTER=" + quoted((dir.path / "go.prn").string()) + " " +
              quoted(binary + "/torvel") + " JOB.TXT " + words + " /GO >go.said 2>go.err");
    EXPECT_EQ(status, 0) << words << ": " << read_file(dir.path / "go.err");
    if (said) *said = read_file(dir.path / "go.said");
    return read_file(dir.path / "go.prn");
}

inline std::vector<std::string> lines_starting(const std::string& log, const std::string& kind) {
    std::vector<std::string> found;
    std::size_t at = 0;
    while (at < log.size()) {
        const std::size_t end = log.find('\n', at);
        const std::string line = log.substr(at, end == std::string::npos ? std::string::npos : end - at);
        if (line.starts_with(kind)) found.push_back(line);
        if (end == std::string::npos) break;
        at = end + 1;
    }
    return found;
}

// A short text of four pages at ten lines a page: a tab, UTF-8 letters,
// and a form feed that opens a page.
inline std::string small_text() {
    std::string text;
    for (int i = 1; i <= 24; ++i)
        text += "Line " + std::to_string(i) +
                "\tGr\xc3\xb6\xc3\x9f"
                "e \xc2\xbd \xe2\x80\x94 " +
                std::string(static_cast<std::size_t>(i), '#') + "\n";
    return text + "\fAfter the form feed\n";
}

}  // namespace filtertest
