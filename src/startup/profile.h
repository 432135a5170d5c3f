// The profile file TORVEL.PRO in the current folder: the user's settings
// kept between runs, one "KEY value" text line per setting.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace tv {

// Fills `settings` from the profile, over the defaults that must have been
// applied just before. A missing profile reads as empty and is not
// created (only write_profile writes it). A profile that is not a regular file (a
// folder, a FIFO, a device) reads as empty too, and only its first 64 KiB
// are read. Any other failure throws ProgramError.
void read_profile();
// The same for profile content already in memory (nothing is created).
void read_profile_content(std::string_view content);

// Replaces the profile with the saved part of `settings`. `colours` are the
// six colour attributes as they stand on the setup screen, in the order
// background, menu, message, cursor, heading, shadow. Throws ProgramError
// on failure (61 for a full disk), leaving the lines written so far.
void write_profile(const std::array<std::uint8_t, 6>& colours);

// Closes the profile if it is open (the profile's file role).
void close_profile();

}  // namespace tv
