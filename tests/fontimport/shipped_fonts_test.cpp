// The shipped fonts are what the importer makes of their public-domain
// sources, byte for byte, with the commands fonts/README gives: a change
// to the importer that would alter them shows here. And they read on
// paper: no two letters alike, NARROW's hand-drawn letters as drawn.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <map>
#include <sstream>

#include "fontimport/hand_letters.h"
#include "fontimport/letter_building.h"
#include "fontimport/source_font.h"
#include "support/temp_dir.h"

namespace tvfont {
namespace {

struct ShippedFont {
    const char* name;
    const char* source;
    SizeRequest request;
    const char* letters;  // the file of hand-drawn letters, or ""
};

// The font's name in test listings, instead of the record's raw bytes.
void PrintTo(const ShippedFont& font, std::ostream* out) { *out << font.name; }

const std::string fonts_dir = std::string(TORVEL_SOURCE_DIR) + "/fonts/";

class Shipped : public testing::TestWithParam<ShippedFont> {};

TEST_P(Shipped, IsRebuiltByteForByte) {
    const std::string source = std::string("/usr/share/fonts/X11/misc/") + GetParam().source;
    if (!std::filesystem::exists(source)) GTEST_SKIP() << source << " is not installed (xfonts-base)";
    const SourceFont font = read_source_font(source);
    const FontDims dims = choose_dims(font, GetParam().request);
    std::map<int, Grid> drawn;
    if (*GetParam().letters) drawn = read_hand_letters(fonts_dir + GetParam().letters, dims);
    std::vector<int> missing;
    const std::string built = build_font_file(font, dims, missing, drawn);
    const std::string shipped = tvtest::read_file(fonts_dir + GetParam().name + ".FNT");
    ASSERT_EQ(built.size(), shipped.size());
    const auto record = static_cast<std::size_t>(tv::record_length(dims));
    for (std::size_t at = 0; at < built.size(); at += record)
        EXPECT_EQ(built.substr(at, record), shipped.substr(at, record)) << "the letter " << at / record + 32;
}

// The commands fonts/README gives for rebuilding the fonts, by font name:
// the words of each "build/torvel-font import SOURCE fonts/NAME ..." over
// its continued lines.
std::map<std::string, std::vector<std::string>> readme_commands() {
    std::istringstream in(tvtest::read_file(fonts_dir + "README"));
    std::map<std::string, std::vector<std::string>> commands;
    std::string line, command;
    while (std::getline(in, line)) {
        command += line;
        if (!command.empty() && command.back() == '\\') {
            command.pop_back();
            continue;
        }
        std::istringstream words(command);
        command.clear();
        std::vector<std::string> w{std::istream_iterator<std::string>(words), {}};
        if (w.size() >= 4 && w[0] == "build/torvel-font" && w[1] == "import" && w[3].starts_with("fonts/"))
            commands[w[3].substr(6)] = w;
    }
    return commands;
}

// Run as fonts/README writes it, the font comes out as shipped.
TEST_P(Shipped, IsRebuiltByTheCommandInTheReadme) {
    const std::string source = std::string("/usr/share/fonts/X11/misc/") + GetParam().source;
    if (!std::filesystem::exists(source)) GTEST_SKIP() << source << " is not installed (xfonts-base)";
    const auto commands = readme_commands();
    const auto found = commands.find(GetParam().name);
    ASSERT_NE(found, commands.end()) << "fonts/README gives no command for " << GetParam().name;
    tvtest::TempDir dir;
    std::string command = std::string(TORVEL_BINARY_DIR) + "/torvel-font";
    for (std::size_t k = 1; k < found->second.size(); ++k) {
        const std::string& word = found->second[k];
        // The font made here, not over the shipped one; other files of fonts/ from the sources.
        command += " '" + (k == 3 ? "made" : word.starts_with("fonts/") ? fonts_dir + word.substr(6) : word) + "'";
    }
    const int status = std::system((command + " >/dev/null").c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
    EXPECT_TRUE(tvtest::read_file("made.FNT") == tvtest::read_file(fonts_dir + GetParam().name + ".FNT"))
        << GetParam().name << " differs from what " << command << " makes";
}

// Every letter with dots differs from every other: each of codes 33 to 254
// stands for its own character. (A letter the source has no glyph for is empty.)
TEST_P(Shipped, NoTwoLettersAreAlike) {
    const std::string file = tvtest::read_file(fonts_dir + GetParam().name + ".FNT");
    const FontDims dims = tv::parse_font_header(reinterpret_cast<const std::uint8_t*>(file.data()), file.size());
    const auto record = static_cast<std::size_t>(tv::record_length(dims));
    std::map<std::string, int> seen;
    for (int code = 33; code <= 254; ++code) {
        const std::string letter = file.substr(static_cast<std::size_t>(code - 32) * record, record);
        if (letter.find('B') == std::string::npos) continue;
        const auto [at, fresh] = seen.emplace(letter, code);
        EXPECT_TRUE(fresh) << GetParam().name << ": " << code << " is drawn as " << at->second;
    }
}

INSTANTIATE_TEST_SUITE_P(Fonts, Shipped,
                         testing::Values(ShippedFont{"NORMAL", "6x13.pcf.gz", {15, 5, 1}, ""},
                                         ShippedFont{"NARROW", "5x7.pcf.gz", {11, 4, 1}, "NARROW.letters"},
                                         ShippedFont{"BOLD", "7x13B.pcf.gz", {15, 6, 1}, ""},
                                         ShippedFont{"LARGE", "7x14.pcf.gz", {0, 0, 1}, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

// The letters that printed as a blob (e) and almost as H (W, M), and the
// five-column m, w and &, as torvel-font shows them.
TEST(Narrow, ShowsItsHandDrawnLetters) {
    tvtest::TempDir dir;
    const std::string command =
        std::string(TORVEL_BINARY_DIR) + "/torvel-font show " + fonts_dir + "NARROW.FNT 'eWMwm&' >out.txt";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(tvtest::read_file("out.txt"),
              "capital height 9, capital width 4, spacing 1, lower-case height 6, descender 2\n"
              "101:\n.....\n.....\n.....\n.##..\n#..#.\n####.\n#....\n#..#.\n.##..\n.....\n.....\n"
              "87:\n#...#\n#...#\n#...#\n#...#\n#...#\n#.#.#\n#.#.#\n##.##\n#...#\n.....\n.....\n"
              "77:\n#...#\n##.##\n#.#.#\n#.#.#\n#...#\n#...#\n#...#\n#...#\n#...#\n.....\n.....\n"
              "119:\n.....\n.....\n.....\n#...#\n#...#\n#...#\n#.#.#\n#.#.#\n.#.#.\n.....\n.....\n"
              "109:\n.....\n.....\n.....\n##.#.\n#.#.#\n#.#.#\n#.#.#\n#.#.#\n#.#.#\n.....\n.....\n"
              "38:\n.#...\n#.#..\n#.#..\n.#...\n.#..#\n#.#.#\n#..#.\n#..#.\n.##.#\n.....\n.....\n");
}

}  // namespace
}  // namespace tvfont
