// Writing to a printer device, a FIFO or a command's pipe without ever
// waiting long, and starting the command that reads such a pipe.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace tv {

// Writes what a non-blocking descriptor takes now; returns the count.
// `refused` is set when it stopped short on an error the user has to
// correct (errno tells which) rather than on a destination that is full.
std::size_t write_now(int fd, const std::uint8_t* data, std::size_t n, bool& refused);

// Waits at most `ms` until the descriptor may take more bytes (or has an
// error for the next write to report).
void wait_writable(int fd, int ms);

// For a pipe or FIFO: shrinks its buffer to the smallest the system allows,
// so that few bytes sit between the program and a slow reader.
void shrink_pipe(int fd);

// The bytes that may be ahead of a reader, from the pace it reads at: what
// it takes in about two seconds, at least `paced_ahead_limit` (so a slow
// printer pauses and stops within two seconds) and at most
// `fast_ahead_limit` (so a fast one, such as a spooler, is never kept
// waiting on a small pipe). `consumed` is the total the reader has taken.
struct ReadingPace {
    std::int64_t last_ms = -1;
    std::size_t last_consumed = 0;
    std::size_t limit = 3000;
};
void note_reading(ReadingPace& pace, std::size_t consumed, std::int64_t now_ms);
// Gives a pipe room for `bytes` (never less than it has); false when refused.
void grow_pipe(int fd, std::size_t bytes);

// For a pipe or FIFO: the bytes written that the reader has not read yet
// (0 for anything else).
std::size_t pipe_unread(int fd);

// For the write end of a pipe or FIFO: true when nobody holds its read
// end any more (the next write would fail with EPIPE), found without
// writing.
bool reader_gone(int fd);

// For the write end of a pipe: a new read end of the same pipe, not
// blocking, opened through /proc; -1 where the system cannot. Taken just
// before the write end is closed, it keeps what the reader leaves unread
// countable after the reader has ended.
int open_read_end(int fd);

// Waits at most `ms` for the reader of a pipe or FIFO to take bytes that
// are in it. The pipe is kept far from full, so there is nothing to poll
// for: the wait is a nap that grows (0.1, 0.2, 0.4 ... 20 ms) while the
// reader takes nothing and starts small again when it does, so a fast
// reader is not held up and a slow one does not keep the processor busy.
struct ReaderNap {
    static constexpr long first_us = 100;
    static constexpr long last_us = 20000;
    long us = first_us;
    std::size_t last_unread = 0;
};
void wait_for_reader(int fd, ReaderNap& nap, int ms);

// Starts `program` with `argv` (ending in nullptr), its standard input,
// output and error on the given descriptors (-1: /dev/null for output and
// error) and SIGPIPE at its default, while this program ignores SIGPIPE so
// that a child that quits shows as EPIPE. With `own_group` the child leads
// a process group of its own, which end_child_group ends as a whole, and
// becomes `printer_child_group` before an ending signal can be taken: the
// signals are held from before the start until the group is recorded, so
// no signal finds a started command that its handler does not know of.
// `fd3` and `fd4`, when not -1, become the child's descriptors 3 and 4.
// Returns the child's pid, or -1 with errno set.
int spawn_child(const char* program, const char* const argv[], int in_fd, int out_fd, int err_fd,
                bool own_group = false, int fd3 = -1, int fd4 = -1);

// A child started with its standard input and its messages on pipes.
struct PipedChild {
    int pid = -1;
    int input = -1;   // write end of its standard input, not blocking
    int said = -1;    // read end of its messages
    int reader = -1;  // a read end of its input kept here, when asked for
};
// Starts `program` as spawn_child does, its input on a pipe and its
// standard error on another; its standard output goes to that second pipe
// too with `output_said`, else to /dev/null. With `keep_reader` this
// program keeps a read end of the input too, so that the bytes the child
// left unread can still be counted after it ended (and a child that quits
// leaves a full pipe, not a broken one). pid -1 (and no descriptors left
// open) when a pipe or the start failed. `fd3` and `fd4` as for spawn_child.
PipedChild spawn_piped(const char* program, const char* const argv[], bool output_said, bool own_group,
                       bool keep_reader = false, int fd3 = -1, int fd4 = -1);

// Ends the process group led by `child` (SIGTERM and SIGCONT, for a group
// that was stopped, then SIGKILL when it has not ended within about a
// second) and collects the child.
void end_child_group(pid_t child);

// Waits for a child to end; its wait status, -1 when there is none.
int collect_child(pid_t child);

// Collects the child without waiting when it has ended: its wait status
// goes to `status`, `child` becomes -1 and no ending signal need end its
// group any more. False while it runs, or when there is none.
bool child_has_ended(pid_t& child, int& status);

// Waits at most `ms` for the child to end, without collecting it; returns
// early when it has. Where the system cannot watch a process, a short nap.
void wait_child_end(pid_t child, int ms);

// The process group (a print command's, the preview renderer's) that an
// ending signal must end before the program ends (0: none); read by the
// printer's part of ending on a signal (signal_ending.h).
extern volatile pid_t printer_child_group;

// Keeps the last `limit` bytes of what a child says on a descriptor that
// is read without blocking.
struct ChildSaid {
    int fd = -1;
    std::string tail;
};
// Reads what is there now; with `to_end`, until the child closes it.
void read_child_said(ChildSaid& said, bool to_end, std::size_t limit = 4096);
void close_child_said(ChildSaid& said);

}  // namespace tv
