/*
 * Tests the file layer. It covers resolving DOS-style names against real paths, reading text with
 * CR LF, LF and Ctrl-Z rules, and binary reads. It also covers mapping errno to the program's
 * codes, output files, font lookup and closing all files. FilesTest makes a new folder under /tmp
 * and makes it the current folder, so each relative name refers only to that folder. Tests written
 * with plain TEST do not rely on that folder.
 */
#include "platform/files.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/program_error.h"
#include "support/environment_guard.h"

namespace {

namespace fs = std::filesystem;

// Parent folders are made first so a case can name a nested path; binary mode keeps CR LF and
// Ctrl-Z bytes unchanged.
void put_file(const fs::path& p, const std::string& bytes) {
    if (p.has_parent_path()) fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
}

// A fresh folder that is the current folder while the test runs.
struct FilesTest : ::testing::Test {
    fs::path dir;
    // Captured when the fixture is built, before SetUp changes folder, so TearDown can step out
    // before removing dir.
    fs::path old_dir = fs::current_path();
    void SetUp() override {
        // mkdtemp rewrites the XXXXXX in place, so the template must be a writable array.
        char name[] = "/tmp/torvel-files-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        dir = name;
        fs::current_path(dir);
    }
    void TearDown() override {
        fs::current_path(old_dir);
        fs::remove_all(dir);
    }
};

TEST_F(FilesTest, ResolvePathMatchesExactlyThenIgnoringCase) {
    put_file("Data/Report.prn", "x");
    put_file("Data/report.PRN", "x");
    put_file("Data/Sub/list.prn", "x");
    struct Case {
        std::string name, path;
    };
    // Report.prn and report.PRN differ only in case. A name matching both exactly is kept, but one
    // that matches both only when case is ignored keeps its last part as given.
    const Case cases[] = {
        {"Data/report.PRN", "Data/report.PRN"},   // exact wins
        {"DATA\\REPORT.PRN", "Data/REPORT.PRN"},  // two alike: neither, kept as given
        {"DATA\\Report.prn", "Data/Report.prn"},  // exact wins
        {"DATA\\SUB\\LIST.PRN", "Data/Sub/list.prn"},
        {"DATA/SUB\\LIST.PRN", "Data/Sub/list.prn"},
        {"DATA\\\\SUB\\LIST.PRN", "Data/Sub/list.prn"},
        {"DATA\\NEW.PRN", "Data/NEW.PRN"},   // missing: kept for creating
        {"DATA\\NEW\\SUB", "Data/NEW/SUB"},  // and so is the rest
        {"DATA\\..\\DATA\\.\\SUB", "Data/../Data/./Sub"},
        {"DATA\\", "Data/"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(tv::resolve_path(c.name), c.path) << c.name;

    const std::string abs = dir.string();
    // Backslashes in an absolute name are separators too, and the parts after dir still resolve by
    // case.
    EXPECT_EQ(tv::resolve_path(abs + "\\DATA\\SUB"), abs + "/Data/Sub");

    // "~/" is the home folder; "~" inside a name is a letter.
    const tvtest::EnvironmentGuard home("HOME", abs);
    EXPECT_EQ(tv::resolve_path("~/DATA/SUB"), abs + "/Data/Sub");
    // A backslash after ~ also means the home folder, while ~X is an ordinary name and stays as it
    // is.
    EXPECT_EQ(tv::resolve_path("~\\DATA"), abs + "/Data");
    EXPECT_EQ(tv::resolve_path("~X"), "~X");
}

std::vector<std::string> read_all(const std::string& bytes) {
    put_file("T.TXT", bytes);
    tv::TextReader r;
    // Opened by a lower-case name, so open_text must find T.TXT by ignoring case.
    EXPECT_EQ(tv::open_text(r, "t.txt"), 0);
    std::vector<std::string> lines;
    // Before any read, at_end holds only for an empty file or one whose first byte is Ctrl-Z (26).
    EXPECT_EQ(tv::at_end(r), bytes.empty() || bytes[0] == 26);
    std::string line;
    while (tv::read_line(r, line)) lines.push_back(line);
    EXPECT_TRUE(tv::at_end(r));
    tv::close_text(r);
    return lines;
}

TEST_F(FilesTest, TextLinesEndInCrLfOrLfAndCtrlZEndsTheFile) {
    using Lines = std::vector<std::string>;
    // A CR LF split across two reads of the buffer.
    const std::string a(32000, 'a'), b(20000, 'b'), c(65535 - 32002 - 20002, 'c');
    struct Case {
        std::string bytes;
        Lines lines;
    };
    // A lone CR stays in the line, and a last line without an ending is still returned. A Ctrl-Z
    // ends the file even mid-line, so anything after it is never read.
    const Case cases[] = {
        {"", {}},
        {"A\r\n", {"A"}},
        {"A\r\nB\r\n", {"A", "B"}},
        {"A\nB", {"A", "B"}},
        {"A\rB\n", {"A\rB"}},
        {"\r\n\n", {"", ""}},
        {std::string("\x1a", 1), {}},
        {"A\x1a"
         "B\n",
         {"A"}},
        {"A\r\n\x1a"
         "B\r\n",
         {"A"}},
        {a + "\r\n" + b + "\r\n" + c + "\r\nD", {a, b, c, "D"}},
        {std::string(tv::max_line_length, 'x') + "\r\n", {std::string(tv::max_line_length, 'x')}},
    };
    for (const Case& k : cases) EXPECT_EQ(read_all(k.bytes), k.lines) << k.bytes.substr(0, 20);
}

// Bytes held in memory read as the same file would, however few bytes
// each read takes: a CR LF, a line or a Ctrl-Z may straddle reads.
TEST(Files, TextFromBytesReadsLikeAFileInAnyBlockSize) {
    // DEF\r\r\n yields DEF\r: only the CR directly before the LF is dropped.
    const std::string bytes = "AB\r\nC\nDEF\r\r\n\r\nG\x1aH\r\n";
    const std::vector<std::string> expected = {"AB", "C", "DEF\r", "", "G"};
    for (const std::size_t block : {1u, 2u, 3u, 5u, 0u}) {
        tv::TextReader r;
        tv::text_from_bytes(r, bytes, block);
        std::vector<std::string> lines;
        std::string line;
        while (tv::read_line(r, line)) lines.push_back(line);
        EXPECT_TRUE(tv::at_end(r));
        EXPECT_EQ(lines, expected) << "block " << block;
        tv::close_text(r);
        // close_text resets the block size as well as closing.
        EXPECT_EQ(r.block, 0u);
    }
}

TEST(Files, BinaryFromBytesReadsAtAnyOffset) {
    tv::BinaryFile f = tv::binary_from_bytes(std::string("\0ABC", 4));
    EXPECT_EQ(f.size, 4);
    std::uint8_t out[4] = {};
    // Asked for 4 bytes at offset 1 of a 4-byte text, read_at returns only the 3 that remain; the
    // leading NUL shows bytes are not treated as text.
    EXPECT_EQ(tv::read_at(f, 1, out, 4), 3u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(out), 3), "ABC");
    tv::close_file(f);
}

TEST_F(FilesTest, OverlongLineIsError14WithBoundedMemory) {
    // One line a byte over the limit, and 4 MiB with no line end at all; both must raise 14.
    for (const std::string& bytes : {std::string(tv::max_line_length + 1, 'x') + "\r\n", std::string(4 << 20, 'x')}) {
        put_file("LONG.TXT", bytes);
        tv::TextReader r;
        ASSERT_EQ(tv::open_text(r, "LONG.TXT"), 0);
        std::string line;
        try {
            tv::read_line(r, line);
            ADD_FAILURE() << "no error for a line of " << bytes.size();
        } catch (const tv::ProgramError& e) {
            EXPECT_EQ(e.code, 14);
        }
        // The line and the reader's buffer together stay under 256 KiB, so neither case held the
        // whole input.
        EXPECT_LT(line.capacity() + r.buffer.capacity(), 256u * 1024);
        tv::close_text(r);
    }
}

TEST_F(FilesTest, OpenTextReportsTheErrno) {
    tv::TextReader r;
    // open_text reports failure by returning the errno rather than throwing.
    EXPECT_EQ(tv::open_text(r, "MISSING.TXT"), ENOENT);
    fs::create_directory("FOLDER");
    EXPECT_EQ(tv::open_text(r, "FOLDER"), EISDIR);
}

// None of these may wait: a FIFO without a writer (or reader) would block
// its open for ever.
TEST_F(FilesTest, OnlyRegularFilesAreReadAndNoOpenWaits) {
    ASSERT_EQ(::mkfifo("PIPE.PRN", 0644), 0);
    fs::create_symlink("/dev/urandom", "RANDOM.PRN");
    fs::create_directory("FOLDER.PRN");
    put_file("Plain.prn", "A\r\n");
    struct Case {
        const char* name;
        int err;
    };
    const Case cases[] = {
        {"PIPE.PRN", tv::not_a_regular_file},
        {"RANDOM.PRN", tv::not_a_regular_file},
        {"FOLDER.PRN", EISDIR},
        {"PLAIN.PRN", 0},
    };
    for (const Case& c : cases) {
        tv::TextReader r;
        EXPECT_EQ(tv::open_text(r, c.name), c.err) << c.name;
        // A failed open leaves fd negative; close_text is still called on such readers.
        EXPECT_EQ(r.fd >= 0, c.err == 0) << c.name;
        if (c.err == 0) {
            std::string line;
            EXPECT_TRUE(tv::read_line(r, line));  // reads with blocking again
            EXPECT_EQ(line, "A");
        }
        tv::close_text(r);
        try {
            tv::BinaryFile f = tv::open_binary(c.name);
            EXPECT_EQ(c.err, 0) << c.name;
            tv::close_file(f);
        } catch (const tv::ProgramError& e) {
            // open_binary throws instead, with the code error_code_for_errno gives for the same
            // errno.
            EXPECT_EQ(e.code, tv::error_code_for_errno(c.err)) << c.name;
        }
        EXPECT_EQ(tv::is_regular_file(c.name), c.err == 0) << c.name;
    }
    EXPECT_TRUE(tv::is_folder("folder.prn"));
    EXPECT_FALSE(tv::is_folder("PLAIN.PRN"));
    // An overlong name answers false rather than throwing.
    EXPECT_FALSE(tv::is_folder(std::string(5000, 'x')));
    try {
        tv::create_output("PIPE.PRN");  // no reader: fails at once
        ADD_FAILURE() << "opened a FIFO without a reader";
    } catch (const tv::ProgramError& e) {
        // 68 is the code the errno table gives ENXIO and ENODEV.
        EXPECT_EQ(e.code, 68);
    }
}

TEST_F(FilesTest, TextReadsEndAtTheByteLimit) {
    put_file("LONG.TXT", "AB\r\nCD\r\nEF\r\n");
    tv::TextReader r;
    // With a limit of 5 bytes, reading stops after AB\r\nC, so the cut line C is still returned.
    ASSERT_EQ(tv::open_text(r, "LONG.TXT", 5), 0);
    std::string line;
    std::vector<std::string> got;
    while (tv::read_line(r, line)) got.push_back(line);
    EXPECT_EQ(got, (std::vector<std::string>{"AB", "C"}));
    tv::close_text(r);
    fs::create_symlink("/dev/zero", "ZERO.TXT");
    // With a byte limit set, a link to a device is still refused.
    ASSERT_EQ(tv::open_text(r, "ZERO.TXT", 6), tv::not_a_regular_file);
}

TEST_F(FilesTest, SameFileByInodeOrByNameWhenMissing) {
    put_file("Data/Report.prn", "x");
    fs::create_symlink("Data/Report.prn", "link.prn");
    fs::create_hard_link("Data/Report.prn", "hard.prn");
    struct Case {
        const char *a, *b;
        bool same;
    };
    // Links, hard or symbolic, compare by inode. Two missing paths compare by their normalised
    // names. Case is not folded here, and two empty names are not the same file.
    const Case cases[] = {
        {"DATA/REPORT.PRN", "Data/Report.prn", false},  // paths, not DOS names
        {"link.prn", "Data/Report.prn", true},
        {"hard.prn", "Data/Report.prn", true},
        {"Data/../hard.prn", "link.prn", true},
        {"Data/New.pdf", "Data/./New.pdf", true},  // neither exists: by name
        {"Data/New.pdf", "Data/Other.pdf", false},
        {"Data/Report.prn", "Data/New.pdf", false},
        {"Data", "Data/Report.prn", false},
        {"", "", false},
    };
    for (const Case& c : cases) EXPECT_EQ(tv::same_file(c.a, c.b), c.same) << c.a << " " << c.b;
    const std::string absolute = (dir / "Data/New.pdf").string();
    // A missing file still matches its absolute and relative spellings.
    EXPECT_TRUE(tv::same_file(absolute, "Data/New.pdf"));
}

TEST(Files, ErrnoBecomesTheProgramsCode) {
    const std::pair<int, int> cases[] = {
        {ENOENT, 53},       {ENOSPC, 61}, {EDQUOT, 61}, {EFBIG, 61},      {EMFILE, 67},  {ENFILE, 67},
        {EACCES, 70},       {EROFS, 70},  {EPERM, 70},  {ETXTBSY, 70},    {ENOTDIR, 76}, {ELOOP, 76},
        {ENAMETOOLONG, 64}, {EINVAL, 64}, {EIO, 57},    {EEXIST, 58},     {EISDIR, 75},  {ENXIO, 68},
        {ENODEV, 68},       {ENOMEM, 7},  {EBUSY, 71},  {ECONNRESET, 57},
    };
    for (auto [err, code] : cases) EXPECT_EQ(tv::error_code_for_errno(err), code) << err;
}

TEST_F(FilesTest, OutputFailuresCarryTheCode) {
    // /dev/full fails every write with ENOSPC, which maps to 61.
    tv::OutputFile full = tv::create_output("/dev/full");
    try {
        tv::write_output(full, "x");
        ADD_FAILURE() << "a full disk wrote";
    } catch (const tv::ProgramError& e) {
        EXPECT_EQ(e.code, 61);
    }
    tv::close_output(full);
    try {
        // The backslash is a folder separator, so the missing NOWHERE folder gives 53, the ENOENT
        // code.
        tv::create_output("NOWHERE\\OUT.TXT");
        ADD_FAILURE() << "created in a missing folder";
    } catch (const tv::ProgramError& e) {
        EXPECT_EQ(e.code, 53);
    }

    put_file("Out.txt", "old contents");
    // OUT.TXT finds Out.txt by case, and creating it truncates the old 12 bytes to the 3 written.
    tv::OutputFile f = tv::create_output("OUT.TXT");
    tv::write_output(f, "new");
    tv::close_output(f);
    EXPECT_EQ(tv::file_size("out.txt"), 3);
    tv::delete_file("OUT.TXT");
    EXPECT_FALSE(tv::file_exists("Out.txt"));
    // file_size answers -1 for a missing file.
    EXPECT_EQ(tv::file_size("Out.txt"), -1);
    tv::delete_file("OUT.TXT");  // already gone: no error
}

TEST_F(FilesTest, BinaryReadsStopShortAtTheEnd) {
    put_file("Big.fnt", "0123456789");
    tv::BinaryFile f = tv::open_binary("BIG.FNT");
    EXPECT_EQ(f.size, 10);
    std::uint8_t buf[8];
    // Asked for 8 bytes at offset 6 of 10, read_at returns the 4 that exist.
    EXPECT_EQ(tv::read_at(f, 6, buf, sizeof buf), 4u);
    EXPECT_EQ(buf[0], '6');
    tv::close_file(f);
    try {
        tv::open_binary("NONE.FNT");
        ADD_FAILURE();
    } catch (const tv::ProgramError& e) {
        EXPECT_EQ(e.code, 53);
    }
}

TEST_F(FilesTest, FontIsFoundHereFirstThenInTheFontsFolder) {
    put_file("fonts/Big.fnt", "x");
    put_file("fonts/Small.FNT", "x");
    put_file("small.fnt", "x");
    const tvtest::EnvironmentGuard fonts("TORVEL_FONTS", (dir / "fonts").string());
    // A match in the current folder, case ignored, wins over the fonts folder.
    EXPECT_EQ(tv::find_font_file("SMALL.FNT"), "small.fnt");
    // Found only under TORVEL_FONTS, the font comes back as a full path in that folder.
    EXPECT_EQ(tv::find_font_file("BIG.FNT"), (dir / "fonts/Big.fnt").string());
    // A font found nowhere comes back as the name given.
    EXPECT_EQ(tv::find_font_file("NONE.FNT"), "NONE.FNT");
    // Compared with the canonical path, since the folder's path under /tmp may pass through a
    // link.
    EXPECT_EQ(tv::current_directory(), fs::canonical(dir).string());
}

int closes = 0;
void count_close() { ++closes; }

TEST(Files, EachCloserRunsOncePerCloseAll) {
    tv::register_file_closer(count_close);
    tv::register_file_closer(count_close);
    // Reset after registering, since closes is shared by every test in this file.
    closes = 0;
    tv::close_all_files();
    // The same function registered twice still runs once per close_all_files.
    EXPECT_EQ(closes, 1);
}

}  // namespace
