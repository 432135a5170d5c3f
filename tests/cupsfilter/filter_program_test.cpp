// torvel-cups run as CUPS runs it: the calling convention (arguments, the
// job on standard input or in a file, copies, PAGE: lines, ERROR: and
// WARNING: lines, the exit status), and its stream against the stream of
// `torvel FILE FONT options /GO` for the same settings, option by option.
#include "cupsfilter/filter_run.h"

namespace {

using namespace filtertest;

// One row comparing the filter with /GO; settings that /GO has no word for, such as init and term
// strings or a paper known only by name, go in as profile lines ending in CRLF.
struct Same {
    const char* options;  // the filter's
    const char* words;    // /GO's font and options
    const char* profile;  // what /GO needs from a profile (strings, exact paper)
};

// Each row runs in its own folder, must succeed without a warning, and must write exactly the
// bytes that go writes for the same settings. A paper named through the PPD is matched by the
// width and height a profile would state, such as A4's 8.26 by 11.6.
TEST(FilterProgram, TheStreamIsGosForTheDefaultsAndForEachOption) {
    tvtest::TempDir dir;
    write_file("small.txt", small_text());
    const std::string text = (dir.path / "small.txt").string();
    const Same cases[] = {
        {"", "", ""},
        {"TorvelFont=NARROW", "NARROW", ""},
        {"TorvelWidthMag=2", "/WM=2", ""},
        {"TorvelHeightMag=3", "/HM=3", ""},
        {"TorvelDoubleStrike=True", "/DS", ""},
        {"TorvelLinesPerPage=10", "/LPP=10", ""},
        {"TorvelBetweenLetters=3", "/BLTR=3", ""},
        {"TorvelBetweenLines=5", "/BLIN=5", ""},
        {"TorvelLeftMargin=1.5", "/LM=1.5", ""},
        {"TorvelTopMargin=1", "/TM=1", ""},
        {"TorvelStartPage=2 TorvelLinesPerPage=10", "/SP=2 /LPP=10", ""},
        {"TorvelInit=<ESC>@<27>x1", "", "PRINTER INIT <ESC>@<27>x1\r\n"},
        {"TorvelTerm=<FF>", "", "PRINTER TERM <FF>\r\n"},
        {"media=Legal", "/PH=14", ""},
        {"PageSize=A4", "", "PAPER WIDTH 8.26\r\nPAPER HEIGHT 11.6\r\n"},
        {"media=FanFoldUS", "", "PAPER WIDTH 14.8\r\nPAPER HEIGHT 11\r\n"},
        {"media=Custom.10x12in", "/PW=10 /PH=12", ""},
        {"TorvelFont=BOLD TorvelWidthMag=2 TorvelDoubleStrike media=Legal", "BOLD /WM=2 /DS /PH=14", ""},
        {"TorvelReading=CP437", "/CP437", ""},
        {"TorvelTabs=3", "/TABS=3", ""},
        {"TorvelTabs=0", "/TABS=0", ""},
        {"TorvelSevenBit", "/WS", ""},
    };
    for (const Same& c : cases) {
        tvtest::TempDir row;  // the filter's output of an earlier row is not this row's
        const FilterRun r = filter(row.path, job_args(c.options, text));
        EXPECT_EQ(r.status, 0) << c.options << "\n" << r.err;
        EXPECT_TRUE(lines_starting(r.err, "WARNING").empty()) << c.options << "\n" << r.err;
        const std::string expected = go(text, c.words, c.profile);
        EXPECT_FALSE(expected.empty());
        // The streams are compared with == rather than EXPECT_EQ, so a failure prints the two
        // sizes instead of binary bytes.
        EXPECT_TRUE(r.out == expected) << c.options << ": " << r.out.size() << " bytes, /GO " << expected.size();
    }
    // Each case above changes the stream.
    EXPECT_NE(go(text, "/BLIN=5"), go(text, ""));
}

TEST(FilterProgram, TheShippedReportInNarrowIsGosAndAPageLineEachPage) {
    tvtest::TempDir dir;
    const std::string report = source + "/examples/REPORT.PRN";
    const FilterRun r = filter(dir.path, job_args("TorvelFont=NARROW", report));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.out == go(report, "NARROW"));
    // Each PAGE: line carries the page number and a copy count of 1, one line for each of the
    // report's three pages.
    EXPECT_EQ(lines_starting(r.err, "PAGE:"), (std::vector<std::string>{"PAGE: 1 1", "PAGE: 2 1", "PAGE: 3 1"}));
}

TEST(FilterProgram, StandardInputPrintsAsTheFileAndLeavesNothingBehind) {
    tvtest::TempDir dir;
    write_file("small.txt", small_text());
    fs::create_directory("tmp");
    const FilterRun from_file = filter(dir.path, job_args("", "small.txt"));
    // The third argument is the file fed on standard input. With no file argument the job arrives
    // that way, and the empty tmp folder afterwards shows that nothing saved under TMPDIR was
    // left.
    const FilterRun from_input = filter(dir.path, job_args("", ""), (dir.path / "small.txt").string(),
                                        "PPD=" + quoted(ppd) + " TMPDIR=" + quoted((dir.path / "tmp").string()));
    EXPECT_EQ(from_input.status, 0) << from_input.err;
    EXPECT_FALSE(from_input.out.empty());
    EXPECT_TRUE(from_input.out == from_file.out);
    EXPECT_TRUE(fs::is_empty(dir.path / "tmp"));
}

// Three copies repeat the whole stream, reset included, and the PAGE: lines start again at 1 for
// each copy rather than counting on.
TEST(FilterProgram, EachCopyIsTheWholeJobAgainWithItsPageLines) {
    tvtest::TempDir dir;
    write_file("small.txt", small_text());
    const FilterRun one = filter(dir.path, job_args("TorvelLinesPerPage=10", "small.txt"));
    const FilterRun three = filter(dir.path, job_args("TorvelLinesPerPage=10", "small.txt", 3));
    EXPECT_EQ(three.status, 0) << three.err;
    EXPECT_TRUE(three.out == one.out + one.out + one.out);
    // Ten lines, ten, four, and the page the form feed opens.
    const std::vector<std::string> pages = {"PAGE: 1 1", "PAGE: 2 1", "PAGE: 3 1", "PAGE: 4 1"};
    EXPECT_EQ(lines_starting(one.err, "PAGE:"), pages);
    std::vector<std::string> thrice;
    for (int i = 0; i < 3; ++i) thrice.insert(thrice.end(), pages.begin(), pages.end());
    EXPECT_EQ(lines_starting(three.err, "PAGE:"), thrice);
    // Every copy begins as a job does: the printer's reset, then the pages.
    EXPECT_EQ(one.out.substr(0, 2), std::string("\x18\x7f"));
}

TEST(FilterProgram, WrongArgumentsAreAnErrorWithTheUsage) {
    // Each list is wrong in its own way: no arguments, too few, one too many, and copies of 0, x,
    // 10000 or -2. Each must exit with status 1, write one ERROR line and the usage, and print
    // nothing.
    for (const std::string& args : {std::string(""), std::string("1 u t 1"), job_args("", "small.txt") + " extra",
                                    std::string("1 u t 0 '' small.txt"), std::string("1 u t x '' small.txt"),
                                    std::string("1 u t 10000 '' small.txt"), std::string("1 u t -2 '' small.txt")}) {
        tvtest::TempDir row;
        write_file("small.txt", small_text());
        const FilterRun r = filter(row.path, args);
        EXPECT_EQ(r.status, 1) << args;
        EXPECT_EQ(lines_starting(r.err, "ERROR: torvel-cups:").size(), 1u) << args << "\n" << r.err;
        EXPECT_NE(r.err.find("Usage: torvel-cups job-id user title copies options [file]"), std::string::npos);
        EXPECT_TRUE(r.out.empty());
    }
}

TEST(FilterProgram, FailuresAreErrorLinesAndANonZeroStatus) {
    tvtest::TempDir dir;
    write_file("small.txt", small_text());
    write_file("empty.txt", "");
    const struct {
        std::string args;
        std::string error;  // in the ERROR: line
    } cases[] = {
        {job_args("", "empty.txt"), "The specified print file is empty. Nothing printed."},
        {job_args("", "missing.txt"), "The job's file missing.txt does not exist."},
        {job_args("", "."), "The job's file . is a folder, not a file."},
        {job_args("", "small.txt/x"), "The job's file small.txt/x cannot be read: Not a directory."},
        {job_args("TorvelStartPage=9 TorvelLinesPerPage=10", "small.txt"),
         "Nothing was printed: the file has 4 pages, printing was to start at page 9."},
    };
    for (const auto& c : cases) {
        // Every row also gets both files anew, so the expected message comes only from that row's
        // arguments.
        tvtest::TempDir row;  // the files of the job, and nothing an earlier row left
        write_file("small.txt", small_text());
        write_file("empty.txt", "");
        const FilterRun r = filter(row.path, c.args);
        EXPECT_EQ(r.status, 1) << c.args;
        const auto errors = lines_starting(r.err, "ERROR: ");
        ASSERT_EQ(errors.size(), 1u) << c.args << "\n" << r.err;
        EXPECT_NE(errors[0].find(c.error), std::string::npos) << errors[0];
    }
    // Nothing is printed before a failure found when the job is set up.
    EXPECT_TRUE(filter(dir.path, job_args("", "empty.txt")).out.empty());

    // Standard input saved where TMPDIR says: a folder that is not there,
    // or a file in its place, is named with the reason.
    write_file("small.txt", small_text());
    const std::string input = (dir.path / "small.txt").string();
    // The first folder does not exist and the second is a file standing where a folder should be.
    // Both fail before any output, and the message names the folder and TMPDIR.
    for (const std::string& tmp : {std::string("/no/such/folder"), input}) {
        const FilterRun r = filter(dir.path, job_args("", ""), input, "PPD=" + quoted(ppd) + " TMPDIR=" + quoted(tmp));
        EXPECT_EQ(r.status, 1) << tmp;
        EXPECT_NE(r.err.find("ERROR: The job cannot be saved for printing in the folder " + tmp + " (TMPDIR): "),
                  std::string::npos)
            << r.err;
        EXPECT_TRUE(r.out.empty());
    }

    // An unreadable PPD fails the whole job with status 1, and the ERROR line names its path.
    const FilterRun bad_ppd = filter(dir.path, job_args("", "small.txt"), "", "PPD=/no/such.ppd");
    EXPECT_EQ(bad_ppd.status, 1);
    EXPECT_NE(bad_ppd.err.find("ERROR: The PPD file /no/such.ppd cannot be read"), std::string::npos);
}

TEST(FilterProgram, AReaderThatGoesAwayFailsTheJob) {
    tvtest::TempDir dir;
    const std::string report = source + "/examples/REPORT.PRN";
    // head exits after 100 bytes, closing the pipe the filter writes to. The filter's status is
    // saved from inside the subshell, because the pipeline's own status is head's. The filter must
    // notice the closed pipe and exit 1 with a broken-pipe error.
    const int status = shell("cd " + quoted(dir.path.string()) + " && (TORVEL_FONTS=" + quoted(fonts) + " " +
                             quoted(binary + "/torvel-cups") + " " + job_args("", report) +
                             " 2>filter.err; echo $? >status) | head -c 100 >/dev/null");
    EXPECT_EQ(status, 0);
    EXPECT_EQ(read_file(dir.path / "status"), "1\n");
    EXPECT_NE(read_file(dir.path / "filter.err").find("ERROR: The printer did not respond (Broken pipe)"),
              std::string::npos);
}

TEST(FilterProgram, UnknownOptionsAreWarnedAndIgnored) {
    tvtest::TempDir dir;
    write_file("small.txt", small_text());
    const FilterRun plain = filter(dir.path, job_args("", "small.txt"));
    // cpi is unknown and TorvelWidthMag=7 is refused, so each warns once, while job-uuid and
    // number-up are standard and warn nothing. The stream equals the plain job's, so neither of
    // the warned options took effect.
    const FilterRun r = filter(dir.path, job_args("cpi=12 TorvelWidthMag=7 job-uuid=urn:x number-up=1", "small.txt"));
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.out == plain.out);
    const auto warnings = lines_starting(r.err, "WARNING: ");
    ASSERT_EQ(warnings.size(), 2u) << r.err;
    // libcups keeps the options sorted by name.
    EXPECT_NE(warnings[0].find("The option cpi is not one of torvel-cups"), std::string::npos);
    EXPECT_NE(warnings[1].find("TorvelWidthMag=7 is ignored"), std::string::npos);
}

// The job folder holds a profile and a file named NARROW.FNT that is a copy of BOLD. Matching go's
// NARROW stream, computed before they were written, shows the filter used neither, and the profile
// must come back unchanged.
TEST(FilterProgram, NoProfileAndNoFontOfTheCurrentFolder) {
    tvtest::TempDir dir;
    write_file("small.txt", small_text());
    const std::string text = (dir.path / "small.txt").string();
    const std::string expected = go(text, "NARROW");
    fs::create_directory("job");
    write_file("job/TORVEL.PRO", "PAPER WIDTH 14\r\nPRINTER INIT <ESC>@\r\nDEFAULT FONT BOLD\r\n");
    fs::copy_file(fonts + "/BOLD.FNT", dir.path / "job" / "NARROW.FNT");
    const FilterRun r = filter(dir.path / "job", job_args("TorvelFont=NARROW", text));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.out == expected);
    EXPECT_EQ(read_file(dir.path / "job" / "TORVEL.PRO"),
              "PAPER WIDTH 14\r\nPRINTER INIT <ESC>@\r\nDEFAULT FONT BOLD\r\n");
}

TEST(FilterProgram, BinaryJobsAndTheClosingNoteAsGoHasThem) {
    tvtest::TempDir dir;
    std::string bytes;
    for (int round = 0; round < 4; ++round)
        for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
    write_file("binary.bin", bytes);
    const FilterRun binary_job = filter(dir.path, job_args("", "binary.bin"));
    EXPECT_EQ(binary_job.status, 0) << binary_job.err;
    EXPECT_TRUE(binary_job.out == go((dir.path / "binary.bin").string(), ""));

    // Lines longer than the sheet: /GO's closing line tells what would make
    // them fit, and so does the job's log.
    write_file("long.txt", std::string(130, 'W') + "\nshort\n");
    std::string said;
    // said receives what go reports, so go's wording of the hint can be compared with the option
    // names in the job's log.
    const std::string expected = go((dir.path / "long.txt").string(), "", "", &said);
    const FilterRun r = filter(dir.path, job_args("", "long.txt"));
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.out == expected);
    // The log names the queue's options where /GO names its own.
    const auto notes = lines_starting(r.err, "INFO: ");
    ASSERT_EQ(notes.size(), 1u) << r.err;
    EXPECT_NE(said.find("to fit: /LM=.16, /PH=12 or the font NARROW."), std::string::npos) << said;
    EXPECT_NE(notes[0].find("to fit: TorvelLeftMargin=.16, media=Custom.8.5x12in or TorvelFont=NARROW."),
              std::string::npos)
        << notes[0];
    // No slash anywhere in the note means none of go's own option words reached the queue's log.
    EXPECT_EQ(notes[0].find("/"), std::string::npos) << notes[0];
}

TEST(FilterProgram, LateUtf8IsNotedWithTheOptionThatReadsItAndUtf16IsRefused) {
    tvtest::TempDir dir;
    std::string text;
    while (text.size() < 70000) text += "plain ASCII line\n";
    text +=
        "Gr\xc3\xb6\xc3\x9f"
        "e\n";
    write_file("late.txt", text);
    const std::string late = (dir.path / "late.txt").string();
    const FilterRun plain = filter(dir.path, job_args("", late));
    EXPECT_EQ(plain.status, 0);
    const auto warnings = lines_starting(plain.err, "WARNING: ");
    ASSERT_EQ(warnings.size(), 1u) << plain.err;
    EXPECT_NE(warnings[0].find("from line 4119 on: TorvelReading=UTF8 prints them as UTF-8."), std::string::npos)
        << warnings[0];
    const FilterRun utf8 = filter(dir.path, job_args("TorvelReading=UTF8", late));
    EXPECT_EQ(utf8.status, 0);
    EXPECT_TRUE(lines_starting(utf8.err, "WARNING").empty()) << utf8.err;
    EXPECT_TRUE(utf8.out == go(late, "/UTF8"));
    EXPECT_FALSE(utf8.out == plain.out);

    // UTF-16 with its byte order mark, either byte order: refused with the
    // reason, by the queue and by /GO, unless code page 437 is asked for.
    for (const std::string& bom : {std::string("\xFF\xFE"), std::string("\xFE\xFF")}) {
        std::string wide = bom;
        for (const char c : std::string("Hello\n"))
            wide += bom[0] == '\xFF' ? std::string{c, '\0'} : std::string{'\0', c};
        write_file("wide.txt", wide);
        const FilterRun r = filter(dir.path, job_args("", "wide.txt"));
        EXPECT_EQ(r.status, 1);
        EXPECT_TRUE(r.out.empty());
        EXPECT_NE(r.err.find("ERROR: The print file is UTF-16 text"), std::string::npos) << r.err;
        // go, run directly on the same file, refuses it too with status 1.
        EXPECT_EQ(shell("cd " + quoted(dir.path.string()) + " && TORVEL_FONTS=" + quoted(fonts) +
                        " TORVEL_PRINTER=go.prn " + quoted(binary + "/torvel") + " wide.txt /GO 2>go.err"),
                  1);
        EXPECT_NE(read_file(dir.path / "go.err").find("The print file is UTF-16 text"), std::string::npos);
        // Asking for code page 437 makes the same file printable.
        EXPECT_EQ(filter(dir.path, job_args("TorvelReading=CP437", "wide.txt")).status, 0);
    }
}

}  // namespace
