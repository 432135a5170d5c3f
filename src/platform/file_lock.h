// A file held for editing: kept open with an advisory lock that every
// other editor of the program respects, and remembered as its holder last
// saw it (device, inode, size, first bytes), so that no write lands in a
// file that another program replaced, cut or rewrote in the meantime.
// Every refusal is a ProgramError with code 55 whose text is the reason,
// a sentence the user can read.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tv {

// The error code of a write refused because the file is held by another
// editor or is no longer the file that was opened.
constexpr int file_held_elsewhere = 55;

struct HeldFile {
    int fd = -1;
    std::string name;  // as the program names it, for the messages
    std::string path;  // resolved
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::string head;  // the first bytes, as many as asked for when held
    std::size_t head_length = 0;
    // The lock is ours: false when another editor held it at the open,
    // and the file is open to look only.
    bool locked = false;
    // Who held the lock then ("bob, process 1234"; empty when unknown).
    std::string holder;
};

// Opens the existing regular file `name` and takes its lock unless another
// editor holds it (then `locked` is false and `holder` says who). Throws
// ProgramError when it cannot be opened.
HeldFile hold_file(std::string_view name, std::size_t head_length);
// Creates the file `name` with `bytes`, locked from before it has its
// name; refuses (58) when a file of that name already exists.
HeldFile hold_new_file(std::string_view name, std::string_view bytes, std::size_t head_length);
// Gives the lock up and closes the file; nothing when not held.
void release_file(HeldFile& f);

// Who holds a lock on the file of `device` and `inode`, as Linux lists
// the locks: "USER, process PID"; empty when no lock is listed.
std::string lock_holder(std::uint64_t device, std::uint64_t inode);

// Why the file may no longer be written ("was replaced since it was
// opened", ...); empty when it is still the file as last seen and locked.
std::string held_file_fault(const HeldFile& f);

// Writes `bytes` at `offset` of the held file, as write_into_file does,
// after checking that it is still the file as last seen (else refused
// with its reason, the file untouched); the file is then remembered as
// written.
void write_into_held(HeldFile& f, std::int64_t offset, std::string_view bytes);
// Replaces the held file's contents as replace_keeping_old does, with the
// same check first; the new file is locked from before it takes the name,
// and is the one held afterwards.
void replace_held_keeping_old(HeldFile& f, std::string_view old_name, std::string_view bytes);

}  // namespace tv
