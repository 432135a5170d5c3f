#include "printerport/printer_port.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "base/program_error.h"
#include "printerport/capture_printer.h"
#include "printerport/printer_write.h"
#include "process/clock.h"
#include "support/environment_guard.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// A printer that takes a scripted number of bytes at each hand-over
// (everything once the script is used up) and can refuse to start.
struct FlakySink : tv::PrinterSink {
    std::vector<std::uint8_t> bytes;
    std::deque<std::size_t> takes;
    int refuse_starts = 0;
    int starts = 0;
    int short_writes = 0;
    bool begin_job() override {
        ++starts;
        return refuse_starts-- <= 0;
    }
    std::size_t write(const std::uint8_t* data, std::size_t n, bool& refused) override {
        std::size_t take = n;
        if (!takes.empty()) {
            take = std::min(n, takes.front());
            takes.pop_front();
        }
        refused = take < n;
        if (take < n) ++short_writes;
        bytes.insert(bytes.end(), data, data + take);
        return take;
    }
    std::string end_job() override { return "done"; }
};

FlakySink& use_flaky() {
    auto sink = std::make_unique<FlakySink>();
    FlakySink& ref = *sink;
    tv::set_printer_sink(std::move(sink));
    return ref;
}

std::vector<std::uint8_t> pattern(std::size_t n) {
    std::vector<std::uint8_t> v(n);
    for (std::size_t i = 0; i < n; ++i) v[i] = static_cast<std::uint8_t>(i * 7 % 251);
    return v;
}

// Sends like the print run: a byte answered with 1 is sent again. A
// printer that never comes back fails the test instead of hanging it.
int send_all(const std::vector<std::uint8_t>& data) {
    int refusals = 0;
    auto refused = [&] {
        if (++refusals < 1000) return true;
        ADD_FAILURE() << "the printer never responded";
        return false;
    };
    for (std::uint8_t b : data)
        while (tv::send_printer_byte(b) == tv::printer_not_responding)
            if (!refused()) return refusals;
    while (tv::printer_flush() == tv::printer_not_responding)
        if (!refused()) return refusals;
    return refusals;
}

TEST(PrinterPort, RetryNeitherLosesNorRepeatsAByte) {
    FlakySink& sink = use_flaky();
    sink.takes = {10, 0, 0, 70000, 5, 65536, 3};
    const auto data = pattern(300000);
    tv::printer_begin_job();
    const int refusals = send_all(data);
    EXPECT_EQ(refusals, sink.short_writes);
    EXPECT_EQ(sink.bytes, data);
    EXPECT_EQ(tv::printer_end_job(), "done");
}

TEST(PrinterPort, BytesWaitForTheFlushAndTheRefusingCallKeepsItsByte) {
    FlakySink& sink = use_flaky();
    tv::printer_begin_job();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(tv::send_printer_byte('a' + i), tv::printer_ready);
    EXPECT_TRUE(sink.bytes.empty());
    sink.takes = {1, 1};
    EXPECT_EQ(tv::printer_flush(), tv::printer_not_responding);
    // 'b' taken by the retry, 'c' refused again and still queued.
    EXPECT_EQ(tv::printer_flush(), tv::printer_not_responding);
    EXPECT_EQ(tv::send_printer_byte('d'), tv::printer_ready);
    EXPECT_EQ(tv::printer_flush(), tv::printer_ready);
    EXPECT_EQ(std::string(sink.bytes.begin(), sink.bytes.end()), "abcd");
}

TEST(PrinterPort, AFailedStartIsReportedThenRetried) {
    FlakySink& sink = use_flaky();
    sink.refuse_starts = 2;
    tv::printer_begin_job();
    EXPECT_EQ(tv::send_printer_byte('x'), tv::printer_not_responding);  // reports the start
    EXPECT_EQ(sink.starts, 1);
    EXPECT_EQ(tv::send_printer_byte('x'), tv::printer_not_responding);  // retried, refused
    EXPECT_EQ(tv::send_printer_byte('x'), tv::printer_ready);
    EXPECT_EQ(sink.starts, 3);
    EXPECT_EQ(tv::printer_flush(), tv::printer_ready);
    EXPECT_EQ(std::string(sink.bytes.begin(), sink.bytes.end()), "x");

    sink.refuse_starts = 2;  // a job with no bytes at all
    tv::printer_begin_job();
    EXPECT_EQ(tv::printer_flush(), tv::printer_not_responding);
    EXPECT_EQ(tv::printer_flush(), tv::printer_not_responding);
    EXPECT_EQ(tv::printer_flush(), tv::printer_ready);
    EXPECT_EQ(sink.starts, 6);
}

TEST(PrinterPort, WithoutADestinationNothingResponds) {
    tv::set_printer_sink(nullptr);
    tv::printer_begin_job();
    EXPECT_EQ(tv::send_printer_byte('x'), tv::printer_not_responding);
    EXPECT_EQ(tv::printer_flush(), tv::printer_not_responding);
}

using tvtest::read_file;
using tvtest::TempDir;

std::vector<std::uint8_t> bytes_of(const std::string& s) { return {s.begin(), s.end()}; }

TEST(PrinterPort, FileIsEmptiedAtEachJob) {
    TempDir tmp;
    const fs::path out = tmp.path / "out.prn";
    tv::set_printer_sink(tv::make_file_sink(out));
    for (const std::string job : {"a longer first job", "second"}) {
        tv::printer_begin_job();
        send_all(bytes_of(job));
        EXPECT_NE(tv::printer_end_job().find(out.string()), std::string::npos);
        EXPECT_EQ(read_file(out), job);
    }
    tv::set_printer_sink(tv::make_file_sink(tmp.path / "missing" / "out.prn"));
    tv::printer_begin_job();
    EXPECT_EQ(tv::send_printer_byte('x'), tv::printer_not_responding);
}

TEST(PrinterPort, CommandGetsTheStream) {
    TempDir tmp;
    const fs::path out = tmp.path / "piped.prn";
    const auto data = pattern(200000);
    tv::set_printer_sink(tv::make_pipe_sink("cat > '" + out.string() + "'"));
    tv::printer_begin_job();
    EXPECT_EQ(send_all(data), 0);
    EXPECT_EQ(tv::printer_end_job(), "");
    EXPECT_EQ(bytes_of(read_file(out)), data);
}

TEST(PrinterPort, FailingCommandFailsTheJobWithWhatItSaidLast) {
    const struct {
        const char* command;
        const char* message;
    } cases[] = {
        {"cat > /dev/null; echo one >&2; echo two >&2; echo three >&2; echo four >&2; exit 3",
         "The print command ended with status 3: two / three / four"},
        {"cat > /dev/null; kill -9 $$", "The print command was ended by signal 9"},
        {"lpr-that-is-not-there 2>/dev/null", "The print command ended with status 127"},
    };
    for (const auto& c : cases) {
        tv::set_printer_sink(tv::make_pipe_sink(c.command));
        tv::printer_begin_job();
        try {
            // A command that is gone already fails while bytes are handed
            // over, else when the job ends.
            send_all(bytes_of("x"));
            tv::printer_end_job();
            ADD_FAILURE() << "no failure for " << c.command;
        } catch (const tv::ProgramError& e) {
            EXPECT_EQ(e.code, 57);
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

TEST(PrinterPort, CommandThatEndsBeforeTheStreamDoesFails) {
    const struct {
        const char* command;
        const char* message;
        // Bytes sent: by default more than the pipe and the bytes allowed
        // ahead of the command hold, so the end is met while they are handed
        // over.
        std::size_t job = 20000;
    } cases[] = {
        {"false", "The print command ended with status 1"},
        {"head -c 100 > /dev/null", "The print command ended before it had read everything"},
        {"head -c 100 > /dev/null; echo full >&2", "The print command ended before it had read everything: full"},
        // A job small enough to lie whole in the pipe, never read.
        {"true", "The print command ended before it had read everything", 10},
        {"head -c 5 > /dev/null", "The print command ended before it had read everything", 10},
    };
    for (const auto& c : cases) {
        tv::set_printer_sink(tv::make_pipe_sink(c.command));
        tv::printer_begin_job();
        try {
            send_all(pattern(c.job));
            tv::printer_end_job();
            ADD_FAILURE() << "no failure for " << c.command;
        } catch (const tv::ProgramError& e) {
            EXPECT_EQ(e.code, 57);
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

// The pid a command wrote to `file`, once it is there (at most 2 s).
pid_t pid_in(const fs::path& file) {
    for (int i = 0; i < 200 && read_file(file).empty(); ++i) usleep(10000);
    return std::stoi(read_file(file));
}

// The state letter of a process as /proc shows it (R, S, T, Z ...), or 0.
char process_state(pid_t pid) {
    const std::string stat = read_file("/proc/" + std::to_string(pid) + "/stat");
    const std::size_t name_end = stat.rfind(')');
    return name_end != std::string::npos && name_end + 2 < stat.size() ? stat[name_end + 2] : 0;
}

// True when the process has ended within 2 s. One that ended but waits
// to be collected by a parent other than this program (a zombie) has
// ended: when that parent gets round to it is none of the program's doing.
bool ends_soon(pid_t pid) {
    for (int i = 0; i < 200; ++i) {
        if (kill(pid, 0) != 0 || process_state(pid) == 'Z') return true;
        usleep(10000);
    }
    return false;
}

// A command that closes its input and lives on is found out at once, not
// after the stall limit (the clock stands here, so it is never reached),
// while one that reads slowly prints the whole job.
TEST(PrinterPort, CommandThatClosesItsInputFailsAtOnceAndASlowOneStillPrints) {
    TempDir tmp;
    const fs::path out = tmp.path / "slow.prn";
    const fs::path pid_file = tmp.path / "pid";
    const struct {
        std::string command;
        const char* message;  // null: printed whole
    } cases[] = {
        {"exec 0<&-; echo $$ > '" + pid_file.string() + "'; exec sleep 30",
         "The print command closed its input before it had read everything"},
        {"exec 0<&-; echo gone >&2; echo $$ > '" + pid_file.string() + "'; exec sleep 30",
         "The print command closed its input before it had read everything: gone"},
        {"sleep 0.3; cat > '" + out.string() + "'", nullptr},
    };
    tv::use_manual_clock();
    signal(SIGPIPE, SIG_IGN);  // as the program has it
    const auto data = pattern(20000);
    for (const auto& c : cases) {
        fs::remove(pid_file);
        tv::set_printer_sink(tv::make_pipe_sink(c.command));
        tv::printer_begin_job();
        std::string failure;
        tv::PrinterWait w = tv::PrinterWait::busy;
        try {
            ASSERT_EQ(tv::send_printer_bytes(data.data(), data.size()), data.size());
            for (int i = 0; i < 500 && w == tv::PrinterWait::busy; ++i) w = tv::printer_drain(10);
            if (w == tv::PrinterWait::done) tv::printer_end_job();
        } catch (const tv::ProgramError& e) {
            EXPECT_EQ(e.code, 57);
            failure = e.what();
        }
        if (c.message) {
            EXPECT_EQ(failure, c.message) << c.command;
            const pid_t sleeper = pid_in(pid_file);
            tv::printer_abandon();
            EXPECT_TRUE(ends_soon(sleeper)) << c.command;
        } else {
            EXPECT_EQ(failure, "") << c.command;
            EXPECT_EQ(w, tv::PrinterWait::done) << c.command;
            EXPECT_EQ(bytes_of(read_file(out)), data);
        }
    }
}

TEST(PrinterPort, AbandoningAJobEndsTheCommandsProcessGroup) {
    TempDir tmp;
    const fs::path pid_file = tmp.path / "pid";
    tv::set_printer_sink(tv::make_pipe_sink("sleep 60 & echo $! > '" + pid_file.string() + "'; wait"));
    tv::printer_begin_job();
    ASSERT_EQ(tv::send_printer_byte('x'), tv::printer_ready);
    const pid_t sleeper = pid_in(pid_file);
    tv::printer_abandon();
    EXPECT_TRUE(ends_soon(sleeper));
}

// A command that was stopped (Ctrl-Z in another terminal, a debugger)
// still gets the ending signal, not only the kill that follows it, so that
// it can clean up (the renderer removes its partial output).
TEST(PrinterPort, AbandoningAStoppedCommandLetsItCleanUp) {
    TempDir tmp;
    const fs::path cleaned = tmp.path / "cleaned";
    const fs::path pid_file = tmp.path / "pid";
    tv::set_printer_sink(tv::make_pipe_sink("trap 'echo > \"" + cleaned.string() + "\"; exit 0' TERM; echo $$ > '" +
                                            pid_file.string() + "'; kill -STOP $$; sleep 60"));
    tv::printer_begin_job();
    ASSERT_EQ(tv::send_printer_byte('x'), tv::printer_ready);
    const pid_t shell = pid_in(pid_file);
    for (int i = 0; i < 500 && process_state(shell) != 'T'; ++i) usleep(10000);
    ASSERT_EQ(process_state(shell), 'T');
    tv::printer_abandon();
    EXPECT_TRUE(fs::exists(cleaned));
}

TEST(PrinterPort, CommandThatNeverEndsDoesNotRespondAndCanBeAbandoned) {
    // It reads the whole stream, then waits for ever (as a filter writing
    // to a printer that is off would): the job's end must not wait with it.
    TempDir tmp;
    const fs::path out = tmp.path / "piped.prn";
    const fs::path pid_file = tmp.path / "pid";
    std::int64_t& clock = tv::use_manual_clock();  // the stall limit runs on this clock
    tv::set_printer_stall_limit(300);
    tv::set_printer_sink(
        tv::make_pipe_sink("cat > '" + out.string() + "'; sleep 60 & echo $! > '" + pid_file.string() + "'; wait"));
    tv::printer_begin_job();
    const auto data = pattern(20000);
    for (std::uint8_t b : data) ASSERT_EQ(tv::send_printer_byte(b), tv::printer_ready);
    // The clock stands while the command reads (at most 10 s), so that a
    // slow start of it is no stall; then it runs past the stall limit.
    tv::PrinterWait w = tv::PrinterWait::busy;
    for (int i = 0; i < 1000 && w == tv::PrinterWait::busy && read_file(out).size() < data.size(); ++i)
        w = tv::printer_drain(10);
    EXPECT_EQ(bytes_of(read_file(out)), data);
    for (int i = 0; i < 100 && w == tv::PrinterWait::busy; ++i) {
        clock += 50;
        w = tv::printer_drain(1);
    }
    EXPECT_EQ(w, tv::PrinterWait::not_responding);
    const pid_t sleeper = pid_in(pid_file);
    tv::printer_abandon();
    EXPECT_TRUE(ends_soon(sleeper));
    tv::set_printer_stall_limit(15000);
}

// A FIFO at `fifo` and a reader of it that never waits; -1 when either
// cannot be made.
int fifo_with_reader(const fs::path& fifo) {
    if (mkfifo(fifo.c_str(), 0600) != 0) return -1;
    return open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
}

TEST(PrinterPort, StalledDeviceDoesNotRespondUntilItTakesBytesAgain) {
    TempDir tmp;
    const fs::path fifo = tmp.path / "lp";
    const int reader = fifo_with_reader(fifo);
    ASSERT_GE(reader, 0);
    std::int64_t& clock = tv::use_manual_clock();  // the stall limit runs on this clock
    tv::set_printer_stall_limit(20);
    tv::set_printer_sink(tv::make_device_sink(fifo));
    tv::printer_begin_job();
    const auto data = pattern(30000);  // ten times what may be ahead of a device
    std::vector<std::uint8_t> got;
    int refusals = 0;
    auto take_all = [&] {
        std::uint8_t buf[65536];
        ssize_t n;
        while ((n = read(reader, buf, sizeof buf)) > 0) got.insert(got.end(), buf, buf + n);
    };
    auto refused = [&] {
        take_all();
        return ++refusals < 1000;
    };
    for (std::uint8_t b : data)
        while (tv::send_printer_byte(b) == tv::printer_not_responding)
            ASSERT_TRUE(refused()) << "the device never took bytes again";
    // The device is read only when it does not respond; each slice moves
    // the clock 10 ms, so it stalls after two slices without a read.
    int slices = 0;
    for (tv::PrinterWait w; (w = tv::printer_drain(1)) != tv::PrinterWait::done;) {
        ASSERT_LT(++slices, 1000) << "a stalled device never stopped responding";
        if (w == tv::PrinterWait::busy) clock += 10;
        else ASSERT_TRUE(refused()) << "the device never took bytes again";
    }
    take_all();
    EXPECT_GT(refusals, 0);
    EXPECT_EQ(got, data);
    tv::printer_end_job();
    close(reader);
    tv::set_printer_stall_limit(15000);
}

// A reader that leaves while the FIFO holds all the bytes that may be
// ahead of it: no write is due, yet the port learns at once that the
// printer refused, with the reason, instead of stalling without one.
TEST(PrinterPort, FifoWhoseReaderLeavesWithBytesUnreadRefusesAtOnce) {
    TempDir tmp;
    const fs::path fifo = tmp.path / "lp";
    const int reader = fifo_with_reader(fifo);
    ASSERT_GE(reader, 0);
    tv::use_manual_clock();    // it stands: no stall limit is reached
    signal(SIGPIPE, SIG_IGN);  // as the program has it
    tv::set_printer_sink(tv::make_device_sink(fifo));
    tv::printer_begin_job();
    for (std::uint8_t b : pattern(2 * tv::paced_ahead_limit)) ASSERT_EQ(tv::send_printer_byte(b), tv::printer_ready);
    ASSERT_EQ(tv::printer_drain(1), tv::PrinterWait::busy);
    int unread = 0;
    ASSERT_EQ(ioctl(reader, FIONREAD, &unread), 0);
    ASSERT_EQ(unread, int(tv::paced_ahead_limit));  // the FIFO holds its share, no more
    close(reader);
    tv::PrinterWait w = tv::PrinterWait::busy;
    for (int i = 0; i < 100 && w == tv::PrinterWait::busy; ++i) w = tv::printer_drain(1);
    EXPECT_EQ(w, tv::PrinterWait::not_responding);
    EXPECT_EQ(tv::printer_refusal(), "Broken pipe");
    tv::printer_abandon();
}

TEST(PrinterPort, FifoWithoutAReaderIsWaitedForUntilTheStallLimit) {
    TempDir tmp;
    const fs::path fifo = tmp.path / "lp";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    {
        const tvtest::EnvironmentGuard printer("TORVEL_PRINTER", fifo.string());
        tv::choose_printer_from_environment();  // a FIFO is a printer, not a file
    }
    tv::set_printer_stall_limit(60);
    tv::printer_begin_job();
    ASSERT_EQ(tv::send_printer_byte('x'), tv::printer_ready);
    int slices = 0;
    tv::PrinterWait w;
    while ((w = tv::printer_drain(10)) == tv::PrinterWait::busy) ++slices;
    EXPECT_EQ(w, tv::PrinterWait::not_responding);
    EXPECT_GE(slices, 3);  // waited in slices, not in one block

    const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    while ((w = tv::printer_drain(10)) == tv::PrinterWait::busy) {}
    EXPECT_EQ(w, tv::PrinterWait::done);
    char got = 0;
    EXPECT_EQ(read(reader, &got, 1), 1);
    EXPECT_EQ(got, 'x');
    tv::printer_end_job();
    close(reader);
    tv::set_printer_stall_limit(15000);
}

TEST(PrinterPort, EnvironmentChoosesTheDestination) {
    struct Case {
        std::string before, after;  // TORVEL_PRINTER around the row's folder
        std::string file, starts_with;
        const char* turn;  // TORVEL_PDF_TURN, or unset
        bool turned;       // the pages carry a rotation: a PDF's always
    };
    const Case cases[] = {
        {"", "/plain.prn", "plain.prn", "\x1b@", nullptr, false},
        {"|cat > '", "/piped.prn'", "piped.prn", "\x1b@", nullptr, false},
        {"pdf:", "/sheets.pdf", "sheets.pdf", "%PDF", nullptr, true},
        {"pdf:", "/turned.pdf", "turned.pdf", "%PDF", "1", true},
        {"pdf:", "/other.pdf", "other.pdf", "%PDF", "yes", true},
        // The preview's prefixes in any letter case.
        {"PDF:", "/upper.pdf", "upper.pdf", "%PDF", nullptr, true},
        {"Png:", "", "SHEET001.PNG", "\x89PNG", nullptr, false},
    };
    tv::job_paper = tv::JobPaper{};
    for (const Case& c : cases) {
        TempDir row;  // an earlier row's output would hide a missing one
        const std::string printer = c.before + row.path.string() + c.after;
        const tvtest::EnvironmentGuard named("TORVEL_PRINTER", printer);
        const tvtest::EnvironmentGuard turn("TORVEL_PDF_TURN",
                                            c.turn ? std::optional<std::string>(c.turn) : std::nullopt);
        tv::choose_printer_from_environment();
        tv::printer_begin_job();
        using namespace std::string_literals;  // the stream holds a NUL
        send_all(bytes_of("\x1b@\x1bL\x02\x00\xff\xff\r\ntext\r\n\f"s));
        tv::printer_end_job();
        const std::string written = read_file(row.path / c.file);
        EXPECT_EQ(written.substr(0, c.starts_with.size()), c.starts_with) << printer;
        EXPECT_EQ(written.find("/Rotate") != std::string::npos, c.turned) << printer;
    }
}

// The preview reads the stream as the job's printer: the same paper feeds
// move a 24-pin printer's paper 216/180 as far as a 9-pin printer's, so a
// dot after five inches' worth of 9-pin feeds lies on sheet 3 of 2-inch
// paper, and after six inches' worth (the 24-pin printer's) on sheet 4. The
// renderer told nothing reads every stream as 9-pin.
TEST(PrinterPort, ThePreviewReadsTheStreamAsTheJobsPrinter) {
    struct Case {
        const char* prefix;
        int pins;
        int sheets;
    };
    const Case cases[] = {{"png:", 9, 3}, {"png:", 24, 4}, {"pdf:", 9, 3}, {"pdf:", 24, 4}};
    for (const Case& c : cases) {
        TempDir row;
        const bool png = std::string(c.prefix) == "png:";
        const std::string printer = c.prefix + (row.path / (png ? "" : "sheets.pdf")).string();
        const tvtest::EnvironmentGuard named("TORVEL_PRINTER", printer);
        tv::choose_printer_from_environment();
        tv::job_paper = tv::JobPaper{8.5, 2};
        tv::job_pins = c.pins;
        tv::printer_begin_job();
        using namespace std::string_literals;  // the stream holds a NUL
        std::string stream;
        for (int feed = 0; feed < 5; ++feed) stream += "\x1bJ\xd8"s;  // 216 units each
        stream += "\x1bL\x01\x00\x80"s;
        send_all(bytes_of(stream));
        tv::printer_end_job();
        int sheets = 0;
        if (png) {
            for (const auto& entry : fs::directory_iterator(row.path))
                sheets += entry.path().extension() == ".PNG";
        } else {
            const std::string pdf = read_file(row.path / "sheets.pdf");
            for (std::size_t at = pdf.find("/Type /Page"); at != std::string::npos;
                 at = pdf.find("/Type /Page", at + 1))
                sheets += pdf.compare(at, 12, "/Type /Pages") != 0;
        }
        EXPECT_EQ(sheets, c.sheets) << printer << ", " << c.pins << " pins";
    }
    tv::job_paper = tv::JobPaper{};
    tv::job_pins = 9;
}

// The preview's failures arrive under the program's own codes, with the
// renderer's reason.
// A renderer killed from outside is named as such, not as a bare failure.
// Whether process `pid` holds a file of `folder` open (by name, or without
// one: the link then names the folder too).
bool holds_file_in(pid_t pid, const fs::path& folder) {
    std::error_code ec;
    for (const auto& fd : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", ec)) {
        const fs::path target = fs::read_symlink(fd.path(), ec);
        if (!ec && target.string().rfind(folder.string() + "/", 0) == 0) return true;
    }
    return false;
}

TEST(PrinterPort, ARendererKilledBySignalIsToldSo) {
    TempDir tmp;
    tv::set_printer_sink(tv::make_preview_sink(false, (tmp.path / "OUT.PDF").string()));
    tv::printer_begin_job();
    ASSERT_EQ(tv::send_printer_byte('\r'), tv::printer_ready);
    ASSERT_GT(tv::printer_child_group, 0);
    // Killed while it writes its output: enough of a stream for it to
    // begin, and a wait until it has.
    for (int i = 0; i < 70000; ++i)
        if (tv::send_printer_byte('\r') == tv::printer_not_responding) tv::printer_drain(1);
    for (int tries = 0; tries < 500 && !holds_file_in(tv::printer_child_group, tmp.path); ++tries)
        ::poll(nullptr, 0, 10);
    EXPECT_TRUE(holds_file_in(tv::printer_child_group, tmp.path));
    kill(tv::printer_child_group, SIGKILL);
    try {
        // The stream goes on until a write meets the renderer's end.
        for (int i = 0; i < 1000000; ++i)
            if (tv::send_printer_byte('\r') == tv::printer_not_responding) tv::printer_drain(1);
        tv::printer_end_job();
        ADD_FAILURE() << "a killed renderer ended the job well";
    } catch (const tv::ProgramError& e) {
        EXPECT_EQ(e.code, 57);
        EXPECT_NE(std::string(e.what()).find("ended by a signal (Killed)"), std::string::npos) << e.what();
    }
    tv::printer_abandon();
    // Nothing is left of its output where the file system can hold a file
    // without a name.
    const int probe = ::open(tmp.path.c_str(), O_TMPFILE | O_WRONLY, 0600);
    if (probe >= 0) {
        ::close(probe);
        EXPECT_TRUE(fs::is_empty(tmp.path));
    }
}

TEST(PrinterPort, PreviewFailuresKeepTheirCodes) {
    TempDir tmp;
    tv::job_paper = tv::JobPaper{};
    const std::string disk = (tmp.path / "disk").string();
    fs::create_directories(disk);
    const bool small_disk = std::system(("mount -t tmpfs -o size=64k tmpfs '" + disk + "' 2>/dev/null").c_str()) == 0;
    std::string dots;
    for (int row = 0; row < 4000; ++row) {
        dots += std::string{27, 'L', char(0xC0), 3};
        for (int c = 0; c < 960; ++c) dots += static_cast<char>(c * 37 + row * 11);
        dots += std::string{13, 27, 'J', 24};
    }
    // (A folder that does not exist is refused before the renderer starts:
    // printer_faults_test.cpp.)
    // A FIFO named as the PDF whose reader leaves after a few bytes.
    const std::string fifo = (tmp.path / "FIFO.PDF").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const struct {
        std::string path;
        double paper_width;
        int code;
        bool needs_small_disk;
        std::string says;  // in the error's text
    } cases[] = {
        {disk + "/OUT.PDF", 8.5, 61, true, "No space left on device"},
        {(tmp.path / "OUT.PDF").string(), 99, 0, false, ""},
        {fifo, 8.5, 57, false, "Cannot write " + fifo + ": Broken pipe"},
    };
    for (const auto& c : cases) {
        if (c.needs_small_disk && !small_disk) continue;
        if (c.path == fifo) {
            ASSERT_EQ(std::system(("head -c 100 '" + fifo + "' >/dev/null &").c_str()), 0);
        }
        tv::job_paper.width = c.paper_width;
        tv::set_printer_sink(tv::make_preview_sink(false, c.path));
        tv::printer_begin_job();
        try {
            send_all(bytes_of(dots));
            tv::printer_end_job();
            ADD_FAILURE() << "no failure for " << c.path;
        } catch (const tv::ProgramError& e) {
            EXPECT_EQ(e.code, c.code) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        } catch (const tv::ProgramExit& e) {
            EXPECT_EQ(c.code, 0) << e.message;
            EXPECT_EQ(e.message.rfind("The preview cannot use this paper size", 0), 0u) << e.message;
        }
        tv::printer_abandon();
    }
    tv::job_paper = tv::JobPaper{};
    if (small_disk) {
        EXPECT_EQ(std::distance(fs::directory_iterator(disk), {}), 0);  // no partial PDF
        std::system(("umount '" + disk + "'").c_str());
    }
}

TEST(CapturePrinter, ScriptedLimitsStopOnceEach) {
    tv::CapturePrinter printer;
    printer.accept_limits = {5, 0};
    const std::uint8_t block[] = {1, 2, 3, 4, 5, 6, 7, 8};
    const struct { std::size_t n, taken; } writes[] = {{3, 3}, {3, 2}, {3, 0}, {8, 8}};
    for (const auto& w : writes) {
        bool refused = false;
        EXPECT_EQ(printer.write(block, w.n, refused), w.taken) << w.n;
        EXPECT_EQ(refused, w.taken < w.n) << w.n;
    }
    EXPECT_EQ(printer.bytes, (std::vector<std::uint8_t>{1, 2, 3, 1, 2, 1, 2, 3, 4, 5, 6, 7, 8}));
}

}  // namespace
