// A sheet coded in Group 4 on two cores: its rows are cut into strips
// that the calling thread and a helper thread of the coder take in turn,
// so a core left free by the rest of the program is put to work at once,
// and the strips' bits are joined in order.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include "preview/ccitt_g4.h"
#include "preview/raster.h"

namespace tv::preview {

struct G4Strip {
    int first = 0;  // rows first..end-1
    int end = 0;
    std::exception_ptr failure;
};

// The helper thread starts with the first sheet tall enough to be cut and
// ends with the coder.
struct G4Coder {
    std::vector<G4Strip> strips;  // of the sheet being coded
    std::vector<G4Part> parts;    // their bits, strip by strip
    const Bitmap* sheet = nullptr;
    std::atomic<std::size_t> next_strip{0};

    std::thread helper;
    std::mutex mutex;
    std::condition_variable changed;
    std::uint64_t sheets_given = 0;  // to the helper
    std::uint64_t sheets_done = 0;   // by the helper
    bool closing = false;

    G4Coder() = default;
    G4Coder(const G4Coder&) = delete;
    G4Coder& operator=(const G4Coder&) = delete;
    ~G4Coder();
};

// Replaces `out` with the coded bitmap. Throws what coding a strip threw
// (std::bad_alloc).
void encode_g4(G4Coder& coder, const Bitmap& b, std::vector<std::uint8_t>& out);
// The same with a coder for this sheet alone.
void encode_g4(const Bitmap& b, std::vector<std::uint8_t>& out);

}  // namespace tv::preview
