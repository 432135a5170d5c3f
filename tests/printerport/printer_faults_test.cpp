// The printer destinations where they fail: opening errors said at once,
// a file that holds one whole job or a failed one, a command that leaves
// bytes unread, a preview that never ends, what is a device.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "base/program_error.h"
#include "base/settings.h"
#include "printerport/printer_port.h"
#include "support/environment_guard.h"
#include "support/printer_choice.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using tvtest::read_file;
using tvtest::TempDir;
using tvtest::write_file;
constexpr auto choose = tvtest::choose_printer;

// Sends the bytes and ends the job; the closing line. A printer that does
// not respond fails the test.
std::string print_job(const std::string& bytes) {
    // Sends one byte at a time and gives up at the first not-responding answer instead of sending
    // it again, so a destination that stalls fails the test with the refusal's text rather than
    // hanging it.
    for (char c : bytes)
        if (tv::send_printer_byte(static_cast<std::uint8_t>(c)) == tv::printer_not_responding) {
            ADD_FAILURE() << "not responding: " << tv::printer_refusal();
            // The empty line returned on failure is also what a device's job ends with (see
            // /dev/null below), so the failure is carried by ADD_FAILURE, not by the value.
            return {};
        }
    if (tv::printer_flush() == tv::printer_not_responding) {
        ADD_FAILURE() << "not responding at the end: " << tv::printer_refusal();
        return {};
    }
    return tv::printer_end_job();
}

// Sorted so that the results compare equal to fixed vectors whatever order the directory lists its
// entries in.
std::vector<std::string> names_in(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(PrinterFaults, ADestinationThatCannotBeOpenedSaysWhyAtOnce) {
    TempDir tmp;
    const std::string base = tmp.path.string();
    fs::create_directories(tmp.path / "folder");
    write_file(tmp.path / "plain", "x");
    tv::apply_defaults();
    const struct {
        std::string printer, line;
    } cases[] = {
        {base + "/missing/y.bin", "Cannot open the printer " + base + "/missing/y.bin: No such file or directory"},
        {base + "/folder", "Cannot open the printer " + base + "/folder: Is a directory"},
        {base + "/plain/y.bin", "Cannot open the printer " + base + "/plain/y.bin: Not a directory"},
        {"/dev/nonexistent-torvel", "Cannot open the printer /dev/nonexistent-torvel: No such file or directory"},
        {"pdf:" + base + "/missing/y.pdf",
         "Cannot open the printer " + base + "/missing/y.pdf: No such file or directory"},
        {"pdf:" + base + "/folder", "Cannot open the printer " + base + "/folder: Is a directory"},
        {"png:" + base + "/plain", "Cannot open the printer " + base + "/plain: Not a directory"},
    };
    for (const auto& c : cases) {
        choose(c.printer);
        // Only the start is tried: each of these destinations must be refused when the job begins,
        // with the system's reason, before any byte is sent.
        EXPECT_EQ(tv::printer_begin_job(), c.line) << c.printer;
        // Abandoning after each refused start leaves no half-begun job behind for the next case's
        // choice.
        tv::printer_abandon();
    }
    // Only the two entries made above remain: no case created the missing folder, nor anything
    // inside the folder or under the plain file.
    EXPECT_EQ(names_in(tmp.path), (std::vector<std::string>{"folder", "plain"}));
    EXPECT_FALSE(fs::exists("/dev/nonexistent-torvel"));
}

// Two sinks on one file, their writes interleaved: a goes out in five chunks of 1000, b in three
// (only while i is 0, 1000 or 2000, all below 3000).
TEST(PrinterFaults, TwoJobsToOneFileLeaveOneWholeJob) {
    TempDir tmp;
    const fs::path out = tmp.path / "out.prn";
    write_file(out, "an older and much longer job than either");
    auto first = tv::make_file_sink(out);
    auto second = tv::make_file_sink(out);
    ASSERT_TRUE(first->begin_job());
    ASSERT_TRUE(second->begin_job());
    bool refused = false;
    const std::string a(5000, 'a'), b(3000, 'b');
    for (std::size_t i = 0; i < a.size(); i += 1000) {
        first->write(reinterpret_cast<const std::uint8_t*>(a.data()) + i, 1000, refused);
        if (i < b.size()) second->write(reinterpret_cast<const std::uint8_t*>(b.data()) + i, 1000, refused);
    }
    // Neither job touches the named file while it writes, so the older content is still whole
    // after all 8000 bytes.
    EXPECT_EQ(read_file(out), "an older and much longer job than either");  // until a job ends
    first->end_job();
    EXPECT_EQ(read_file(out), a);
    second->end_job();
    // The job that ends last wins whole, 3000 b's with nothing of a's tail, because each end puts
    // a complete file in place rather than writing over the old one.
    EXPECT_EQ(read_file(out), b);
    // No temporary name from either job is left beside the file.
    EXPECT_EQ(names_in(tmp.path), std::vector<std::string>{"out.prn"});
}

// The job has no name until its end, so only its folder can be taken
// from under it: a new file, and a file written in place through a link.
TEST(PrinterFaults, ARemovedDestinationFailsTheJobWithItsReason) {
    const struct {
        const char* what;
        bool through_link;
    } cases[] = {{"a new file", false}, {"a file through a link", true}};
    for (const auto& c : cases) {
        TempDir tmp;
        const fs::path folder = tmp.path / "out";
        fs::create_directories(folder);
        const fs::path out = folder / "job.prn";
        if (c.through_link) {
            write_file(folder / "target.prn", "old");
            // A relative link resolved inside the folder, so removing the folder takes away both
            // the link and the file it names.
            fs::create_symlink("target.prn", out);
        }
        tv::set_printer_sink(tv::make_file_sink(out));
        ASSERT_EQ(tv::printer_begin_job(), "");
        ASSERT_EQ(tv::send_printer_byte('x'), tv::printer_ready);
        ASSERT_EQ(tv::printer_flush(), tv::printer_ready);
        // Removed after the byte is flushed and before the end, when the job's bytes exist but
        // have no name yet.
        fs::remove_all(folder);
        try {
            // Ending must throw; a returned line would mean a vanished file had been reported as
            // written.
            const std::string line = tv::printer_end_job();
            ADD_FAILURE() << c.what << " ended with: " << line;
        } catch (const tv::ProgramError& e) {
            EXPECT_EQ(std::string(e.what()),
                      "Cannot write the printer file " + out.string() + ": No such file or directory")
                << c.what;
        }
    }
}

TEST(PrinterFaults, AFileIsAFileWhereverItLiesAndADeviceIsADevice) {
    TempDir tmp;
    // A file under /dev/shm holds the job alone: the older tail is gone.
    const fs::path shm = "/dev/shm/torvel-faults-test.prn";
    // A file lying under /dev is still a plain file, emptied by the job as any other file is; the
    // case is skipped where /dev/shm is missing.
    if (fs::is_directory("/dev/shm")) {
        write_file(shm, "an older, longer content");
        choose(shm.string());
        ASSERT_EQ(tv::printer_begin_job(), "");
        EXPECT_EQ(print_job("new"), "Printer output written to " + shm.string() + ".");
        EXPECT_EQ(read_file(shm), "new");
        fs::remove(shm);
    }
    // A character device is written in place.
    choose("/dev/null");
    ASSERT_EQ(tv::printer_begin_job(), "");
    // A device's job ends with an empty line, unlike a file's "Printer output written to".
    EXPECT_EQ(print_job("to nowhere"), "");
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    // A socket a print server listens on gets the stream.
    const fs::path sock = tmp.path / "lp.sock";
    const int server = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(server, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, sock.c_str());
    ASSERT_EQ(bind(server, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(listen(server, 1), 0);
    choose(sock.string());
    ASSERT_EQ(tv::printer_begin_job(), "");
    EXPECT_EQ(print_job("to the server"), "");
    const int peer = accept(server, nullptr, nullptr);
    ASSERT_GE(peer, 0);
    char got[64] = {};
    // 13 is the length of "to the server"; got was zeroed, so the string comparison finds its
    // terminator.
    EXPECT_EQ(read(peer, got, sizeof got), 13);
    EXPECT_STREQ(got, "to the server");
    close(peer);
    close(server);
    // The socket is written through, not replaced by a file of the same name.
    EXPECT_TRUE(fs::is_socket(sock));
}

TEST(PrinterFaults, APreviewIntoAFifoWithoutAReaderDoesNotRespond) {
    TempDir tmp;
    // A FIFO named as the PDF with no reader, so the renderer can never hand its output on.
    const fs::path fifo = tmp.path / "sheets.pdf";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    tv::apply_defaults();
    tv::set_printer_stall_limit(300);
    choose("pdf:" + fifo.string());
    ASSERT_EQ(tv::printer_begin_job(), "");
    ASSERT_EQ(tv::send_printer_byte('\f'), tv::printer_ready);
    tv::PrinterWait w = tv::PrinterWait::busy;
    // At most 400 slices, more than enough to pass the 300 ms stall limit set above; a busy answer
    // keeps the loop going.
    for (int i = 0; i < 400 && w == tv::PrinterWait::busy; ++i) w = tv::printer_drain(50);
    EXPECT_EQ(w, tv::PrinterWait::not_responding);
    // Without this the renderer would stay blocked on the FIFO after the test.
    tv::printer_abandon();  // ends the renderer, which waits on the FIFO
    // Puts back the 15000 ms limit that the other tests expect.
    tv::set_printer_stall_limit(15000);
}

}  // namespace
