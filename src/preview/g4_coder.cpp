#include "preview/g4_coder.h"

#include <algorithm>

namespace tv::preview {

namespace {

// Sheets lower than this are coded by the caller alone; taller ones are
// cut into strips of at least min_strip_rows, at most max_strips of them.
constexpr int split_rows = 512;
constexpr int min_strip_rows = 32;
constexpr int max_strips = 16;

// Cuts the sheet into strips. Rows outside the inked band cost next to
// nothing, so the band is what is shared out; the rows above and below
// it go with the first and the last strip.
void plan_strips(G4Coder& coder, const Bitmap& b) {
    int top = 0;
    int bottom = b.height;
    if (!is_blank(b)) {
        top = std::clamp(b.ink_top, 0, b.height);
        bottom = std::clamp(b.ink_bottom + 1, top, b.height);
    }
    const int band = bottom - top;
    const int n = b.height < split_rows ? 1 : std::clamp(band / min_strip_rows, 1, max_strips);
    coder.strips.resize(static_cast<std::size_t>(n));
    if (coder.parts.size() < coder.strips.size()) coder.parts.resize(coder.strips.size());
    for (int i = 0; i < n; ++i) {
        G4Strip& s = coder.strips[static_cast<std::size_t>(i)];
        s.first = i == 0 ? 0 : top + static_cast<int>(std::int64_t{band} * i / n);
        s.end = i + 1 == n ? b.height : top + static_cast<int>(std::int64_t{band} * (i + 1) / n);
        s.failure = nullptr;
    }
}

// Codes strips until none is left; a failure stays with its strip.
void take_strips(G4Coder& coder) {
    for (;;) {
        const std::size_t i = coder.next_strip.fetch_add(1);
        if (i >= coder.strips.size()) return;
        G4Strip& s = coder.strips[i];
        try {
            encode_g4_rows(*coder.sheet, s.first, s.end, coder.parts[i]);
        } catch (...) {
            s.failure = std::current_exception();
        }
    }
}

void help(G4Coder& coder) {
    std::uint64_t done = 0;
    for (;;) {
        {
            std::unique_lock lock(coder.mutex);
            coder.changed.wait(lock, [&] { return coder.closing || coder.sheets_given > done; });
            if (coder.closing) return;
        }
        take_strips(coder);
        {
            std::lock_guard lock(coder.mutex);
            coder.sheets_done = ++done;
        }
        coder.changed.notify_all();
    }
}

}  // namespace

G4Coder::~G4Coder() {
    if (!helper.joinable()) return;
    {
        std::lock_guard lock(mutex);
        closing = true;
    }
    changed.notify_all();
    helper.join();
}

void encode_g4(G4Coder& coder, const Bitmap& b, std::vector<std::uint8_t>& out) {
    plan_strips(coder, b);
    coder.sheet = &b;
    coder.next_strip = 0;
    if (coder.strips.size() == 1) {
        take_strips(coder);
    } else {
        if (!coder.helper.joinable()) coder.helper = std::thread([&coder] { help(coder); });
        {
            std::lock_guard lock(coder.mutex);
            ++coder.sheets_given;
        }
        coder.changed.notify_all();
        take_strips(coder);
        // The helper may still be coding the last strip it took.
        std::unique_lock lock(coder.mutex);
        coder.changed.wait(lock, [&] { return coder.sheets_done == coder.sheets_given; });
    }
    coder.sheet = nullptr;
    for (const G4Strip& s : coder.strips)
        if (s.failure) std::rethrow_exception(s.failure);
    join_g4(coder.parts.data(), coder.strips.size(), out);
}

void encode_g4(const Bitmap& b, std::vector<std::uint8_t>& out) {
    G4Coder coder;
    encode_g4(coder, b, out);
}

}  // namespace tv::preview
