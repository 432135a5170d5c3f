// Keeping pace with a slow printer on a manual clock: the program never
// waits on the printer for more than a slice, few bytes are ever ahead of
// the paper, and "not responding" means a stall, however slow the printer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "printerport/printer_port.h"
#include "printerport/printer_write.h"
#include "process/clock.h"

namespace {

// A printer behind a pipe of `pipe_size` bytes that it empties at `per_ms`
// bytes for each millisecond of the manual clock; its waits move that
// clock.
struct SlowPrinter : tv::PrinterSink {
    std::int64_t* clock = nullptr;
    double per_ms = 1.5;
    std::size_t pipe_size = 4096;
    std::string pipe;
    std::string printed;
    std::int64_t last_ms = 0;
    double owed = 0;

    void run() {
        owed += static_cast<double>(*clock - last_ms) * per_ms;
        last_ms = *clock;
        const std::size_t n = std::min(pipe.size(), static_cast<std::size_t>(owed));
        printed += pipe.substr(0, n);
        pipe.erase(0, n);
        owed -= static_cast<double>(n);
        if (pipe.empty()) owed = 0;
    }
    bool begin_job() override { return true; }
    std::size_t write(const std::uint8_t* data, std::size_t n, bool& refused) override {
        run();
        refused = false;
        const std::size_t take = std::min(n, pipe_size - pipe.size());
        pipe.append(reinterpret_cast<const char*>(data), take);
        return take;
    }
    std::size_t unread() override {
        run();
        return pipe.size();
    }
    void wait_for_room(int ms) override { *clock += ms; }
    std::size_t ahead_limit() const override { return tv::paced_ahead_limit; }
    std::string end_job() override { return {}; }
};

struct Pacing : ::testing::Test {
    std::int64_t* clock = nullptr;
    SlowPrinter* printer = nullptr;
    void SetUp() override {
        clock = &tv::use_manual_clock();
        auto sink = std::make_unique<SlowPrinter>();
        sink->clock = clock;
        printer = sink.get();
        tv::set_printer_sink(std::move(sink));
        tv::set_printer_stall_limit(15000);
        tv::printer_begin_job();
    }
    void send(const std::string& bytes) {
        ASSERT_EQ(tv::send_printer_bytes(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()),
                  bytes.size());
    }
};

TEST_F(Pacing, NoWaitLongerThanASliceAndLittleAheadOfThePaper) {
    // Passes of about 1 KB, as the print run sends them.
    std::size_t sent = 0;
    for (int pass = 0; pass < 40; ++pass) {
        const std::string bytes(1000, static_cast<char>('a' + pass % 26));
        send(bytes);
        sent += bytes.size();
        for (;;) {
            const std::int64_t before = *clock;
            const tv::PrinterWait w = tv::printer_keep_pace(50);
            EXPECT_LE(*clock - before, 50);
            ASSERT_NE(w, tv::PrinterWait::not_responding);
            if (w == tv::PrinterWait::done) break;
        }
        // Bytes not yet on paper: at most two seconds' worth (plus a pass
        // that is only queued, never handed over).
        EXPECT_LE(sent - printer->printed.size() - printer->pipe.size(), 1000u + 3000u);
        EXPECT_LE(printer->pipe.size(), tv::paced_ahead_limit);
    }
    while (tv::printer_drain(50) == tv::PrinterWait::busy) {}
    tv::printer_end_job();
}

TEST_F(Pacing, NotRespondingCountsTimeWithoutProgressNotTimeInAWrite) {
    // 0.1 bytes a millisecond: slow, but never 15 seconds without a byte.
    printer->per_ms = 0.1;
    send(std::string(6000, 'x'));
    for (;;) {
        const tv::PrinterWait w = tv::printer_drain(50);
        ASSERT_NE(w, tv::PrinterWait::not_responding) << "at " << *clock << " ms";
        if (w == tv::PrinterWait::done) break;
    }
    EXPECT_GT(*clock, 15000);

    printer->per_ms = 0;  // stops taking bytes altogether
    send(std::string(5000, 'y'));
    const std::int64_t stopped = *clock;
    tv::PrinterWait w;
    while ((w = tv::printer_drain(50)) == tv::PrinterWait::busy) {}
    EXPECT_EQ(w, tv::PrinterWait::not_responding);
    EXPECT_GE(*clock - stopped, 15000);
    EXPECT_LE(*clock - stopped, 15100);
}

TEST_F(Pacing, TakeBackReturnsWholeCallsNotYetBegun) {
    printer->per_ms = 0;
    printer->pipe_size = 2500;
    const std::vector<std::string> calls = {std::string(2000, 'a'), std::string(1000, 'b'),
                                            "\x1b"
                                            "3\x15",
                                            std::string(700, 'c')};
    for (const auto& c : calls) send(c);
    tv::printer_keep_pace(50);  // hands over 'a' whole and half of 'b'
    ASSERT_EQ(printer->pipe, std::string(2000, 'a') + std::string(500, 'b'));
    const auto back = tv::printer_take_back();
    EXPECT_EQ(back, std::vector<std::string>(calls.begin() + 2, calls.end()));
    printer->per_ms = 1000;
    while (tv::printer_drain(50) == tv::PrinterWait::busy) {}
    *clock += 10;  // the last bytes handed over reach the paper
    printer->run();
    EXPECT_EQ(printer->printed, std::string(2000, 'a') + std::string(1000, 'b'));
}

}  // namespace

namespace tv {
namespace {

// How much may be ahead of a command follows the pace it reads at: two
// seconds of it, within the slow printer's bound and the fast one's.
TEST(ReadingPace, TwoSecondsOfWhatTheReaderTakes) {
    const struct {
        std::size_t per_second;
        std::size_t limit;
    } cases[] = {{0, paced_ahead_limit}, {1500, paced_ahead_limit}, {10000, 20000}, {5'000'000, fast_ahead_limit}};
    for (const auto& c : cases) {
        ReadingPace pace;
        note_reading(pace, 0, 1000);
        EXPECT_EQ(pace.limit, paced_ahead_limit);
        note_reading(pace, c.per_second / 10, 1100);  // too soon to tell
        EXPECT_EQ(pace.limit, paced_ahead_limit);
        note_reading(pace, c.per_second / 2, 1500);
        EXPECT_EQ(pace.limit, c.limit) << c.per_second;
    }
}

}  // namespace
}  // namespace tv
