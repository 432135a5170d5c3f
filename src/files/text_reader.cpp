// Text files read line by line with bounded memory.
#include "files/files.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "base/program_error.h"
#include "files/file_open.h"

namespace tv {

namespace {

// The buffer size when `block` is zero; peek_text always works in a buffer of this size.
constexpr std::size_t text_buffer_size = 64 * 1024;
constexpr char ctrl_z = 26;

// Makes bytes available at r.pos; false when the file has no more. A
// Ctrl-Z ends the file: it and everything after it are dropped.
bool fill(TextReader& r) {
    if (r.pos < r.len) return true;
    if (r.eof) return false;
    const std::size_t size = r.block ? r.block : text_buffer_size;
    if (r.buffer.size() != size) r.buffer.resize(size);
    // Reads no more than the byte budget: with byte_limit 100 the first read asks 100 bytes, and
    // once bytes_left is 0 `got` stays 0 and the file counts as ended.
    const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(r.buffer.size(), r.bytes_left));
    ssize_t got = 0;
    if (want > 0) {
        do got = ::read(r.fd, r.buffer.data(), want);
        while (got < 0 && errno == EINTR);
    }
    if (got < 0) throw_errno(errno);
    r.pos = 0;
    r.len = static_cast<std::size_t>(got);
    r.bytes_left -= r.len;
    if (got == 0) r.eof = true;
    return got > 0;
}

// Drops the bytes from `at` on and sets eof, so fill never reads again.
void end_at_ctrl_z(TextReader& r, std::size_t at) {
    r.len = at;
    r.eof = true;
}

}  // namespace

// Resets all state first; returns what open_for_reading returns.
int open_text(TextReader& r, std::string_view name, std::uint64_t byte_limit) {
    close_text(r);
    r.bytes_left = r.byte_limit = byte_limit;
    r.line_limit = max_line_length;
    return open_for_reading(name, r.fd, nullptr);
}

void rewind_text(TextReader& r) {
    if (r.fd < 0) return;
    if (::lseek(r.fd, 0, SEEK_SET) != 0) throw_errno(errno);
    r.pos = r.len = 0;
    r.eof = false;
    // The byte budget starts over with the file.
    r.bytes_left = r.byte_limit;
}

bool at_end(TextReader& r) {
    if (r.fd < 0 || !fill(r)) return true;
    if (r.buffer[r.pos] == ctrl_z) {
        end_at_ctrl_z(r, r.pos);
        return true;
    }
    return false;
}

bool read_line(TextReader& r, std::string& line) {
    line.clear();
    if (at_end(r)) return false;
    while (fill(r)) {
        const char* start = r.buffer.data() + r.pos;
        const std::size_t avail = r.len - r.pos;
        const void* newline = std::memchr(start, '\n', avail);
        // The bytes up to the newline, or all that are buffered when none is; a line may span
        // several fills.
        std::size_t n = newline ? static_cast<std::size_t>(static_cast<const char*>(newline) - start) : avail;
        if (const void* z = std::memchr(start, ctrl_z, n))
            n = static_cast<std::size_t>(static_cast<const char*>(z) - start);
        // One more than the longest line, for a CR that a LF may follow.
        if (line.size() + n > r.line_limit + 1) throw ProgramError(14);
        line.append(start, n);
        r.pos += n;
        if (n == avail) continue;
        if (start[n] == '\n') ++r.pos;
        else end_at_ctrl_z(r, r.pos);
        // A CR goes only before a LF, so a CR before a Ctrl-Z or the end of the file stays in the
        // line.
        if (start[n] == '\n' && !line.empty() && line.back() == '\r') line.pop_back();
        break;
    }
    // With a limit of 255, 255 characters then CR LF pass, but 256 characters then LF pass the
    // first check and fail here.
    if (line.size() > r.line_limit) throw ProgramError(14);
    return true;
}

// Views what is next without consuming it: the unread bytes move to the start of the buffer, and
// read_line later reads them again.
std::string_view peek_text(TextReader& r, std::size_t n, bool& whole) {
    whole = true;
    if (r.fd < 0) return {};
    n = std::min(n, text_peek_limit);
    if (r.buffer.size() != text_buffer_size) {
        r.buffer.resize(text_buffer_size);
        r.pos = r.len = 0;
    }
    if (r.pos > 0) {
        std::memmove(r.buffer.data(), r.buffer.data() + r.pos, r.len - r.pos);
        r.len -= r.pos;
        r.pos = 0;
    }
    // A read may return less than asked: read on until the view is full.
    while (!r.eof && r.len < n) {
        const std::size_t want =
            static_cast<std::size_t>(std::min<std::uint64_t>(r.buffer.size() - r.len, r.bytes_left));
        ssize_t got = 0;
        if (want > 0) {
            do got = ::read(r.fd, r.buffer.data() + r.len, want);
            while (got < 0 && errno == EINTR);
        }
        if (got < 0) throw_errno(errno);
        if (got == 0) r.eof = true;
        r.len += static_cast<std::size_t>(got);
        r.bytes_left -= static_cast<std::uint64_t>(got);
    }
    std::string_view view(r.buffer.data(), r.len);
    if (const std::size_t z = view.find(ctrl_z); z != std::string_view::npos) return view.substr(0, z);
    // With a Ctrl-Z found above, `whole` stays true and the view ends before it.
    whole = r.eof && view.size() <= n;
    return view.substr(0, n);
}

void close_text(TextReader& r) {
    if (r.fd >= 0) ::close(r.fd);
    r.fd = -1;
    r.buffer.clear();
    r.buffer.shrink_to_fit();
    r.pos = r.len = 0;
    r.eof = false;
    // A closed reader reads without a byte limit until open_text sets one.
    r.bytes_left = r.byte_limit = UINT64_MAX;
    r.block = 0;
}

}  // namespace tv
