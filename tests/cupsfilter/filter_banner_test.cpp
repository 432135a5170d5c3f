// Banner pages: the banner file CUPS hands the filter for job-sheets is
// printed as a page of text naming the job, in either format CUPS ships.
#include "cupsfilter/filter_run.h"

namespace {

using namespace filtertest;

// Each banner format is printed twice, once from a file and once from standard input. Both runs
// must match, byte for byte, the plain-text file that holds what the banner should say, printed as
// an ordinary job with the same job arguments.
TEST(FilterBanner, ABannerFileIsPrintedAsTheTextOfTheJobsAttributes) {
    tvtest::TempDir dir;
    const std::string job = "7 alice " + quoted("Monthly report") + " 1 " +
                            quoted("job-originating-host-name=box time-at-creation=1700000000 TorvelFont=NARROW");
    const struct {
        const char* type;
        const char* banner;
        const char* text;
    } cases[] = {
        {"application/vnd.cups-pdf-banner",
         "#PDF-BANNER\nTemplate standard.pdf\nShow printer-name job-id job-name job-originating-user-name "
         "job-originating-host-name time-at-creation paper-size\n",
         "Printer: dotmatrix\nJob: 7\nJob name: Monthly report\nUser: alice\nFrom host: box\n"
         "Queued at: 2023-11-14 22:13:20\n"},
        {"application/vnd.cups-banner",
         "#CUPS-BANNER\nShow job-id job-name\nHeader Unclassified\nNotice Collect it at the desk.\nFooter "
         "Unclassified\n",
         "Unclassified\n\nJob: 7\nJob name: Monthly report\n\nCollect it at the desk.\n\nUnclassified\n"},
    };
    for (const auto& c : cases) {
        tvtest::TempDir row;
        write_file("banner", c.banner);
        write_file("expected.txt", c.text);
        // TZ=UTC fixes the queued-at time that is derived from time-at-creation. CONTENT_TYPE
        // marks the input as a banner, so this environment is passed only to the banner runs.
        const std::string env = "PPD=" + quoted(ppd) + " TZ=UTC PRINTER=dotmatrix CONTENT_TYPE=" + c.type;
        const FilterRun banner = filter(row.path, job + " banner", "", env);
        EXPECT_EQ(banner.status, 0) << c.type << "\n" << banner.err;
        const FilterRun text = filter(row.path, job + " expected.txt");
        EXPECT_FALSE(banner.out.empty());
        EXPECT_TRUE(banner.out == text.out) << c.type << "\n" << banner.err;
        // A banner is a single page, so exactly one PAGE: line is written.
        EXPECT_EQ(lines_starting(banner.err, "PAGE:"), std::vector<std::string>{"PAGE: 1 1"}) << banner.err;
        // On standard input as well, leaving nothing behind.
        fs::create_directory("tmp");
        // There is no file argument, so the banner arrives on standard input. TMPDIR points at a
        // new empty folder, and that folder must still be empty afterwards.
        const FilterRun piped = filter(row.path, job, (row.path / "banner").string(),
                                       env + " TMPDIR=" + quoted((row.path / "tmp").string()));
        EXPECT_TRUE(piped.out == text.out) << c.type << "\n" << piped.err;
        EXPECT_TRUE(fs::is_empty(row.path / "tmp"));
    }
}

}  // namespace
