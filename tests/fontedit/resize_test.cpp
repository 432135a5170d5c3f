/*
 * Checks that changing a font's five dimensions in the font form rewrites its file. The old bytes
 * go to F.OLD, every record is rebuilt at the new length, and each cell keeps its row and column
 * from the top left. change() types the name into field A and the values into B to F, then answers
 * the explanation prompt; only Enter goes ahead. When a write fails, F.FNT and any earlier F.OLD
 * keep their contents and no extra file is left in the folder.
 */
#include "fontedit/font_form.h"
#include "fontedit/font_editor_state.h"

#include "font_editor_fixture.h"

namespace tv {
namespace {

struct Resize : FontEditorTest {
    // Changes the font F to the five values (typed into B to F) and
    // answers the explanation with `answer`.
    bool change(const FontDims& d, int answer) {
        std::vector<int> keys = value("F");
        for (int v : {d.cap_height, d.cap_width, d.spacing, d.lower_height, d.descender})
            keys = keys + value(std::to_string(v));
        keys.push_back(answer);
        return run(keys, [] { font_form(false); });
    }
};

// Every cell of a letter marked: "B" where row + column is even, else "b"
// (no dot, but a byte that shows where it came from).
std::vector<std::string> marked(int w, int h) {
    // The alternating 'B' and 'b' make any cell shifted by one row or column show up as a wrong
    // byte.
    std::vector<std::string> rows;
    for (int r = 0; r < h; ++r) {
        std::string row;
        for (int c = 0; c < w; ++c) row += (r + c) % 2 == 0 ? 'B' : 'b';
        rows.push_back(row);
    }
    return rows;
}

TEST_F(Resize, CellsKeepTheirPlaceFromTheTopLeft) {
    const struct {
        const char* what;
        FontDims from, to;
    } cases[] = {
        {"shrinking W 8 to 6 drops two columns", {12, 7, 1, 8, 3}, {12, 5, 1, 8, 3}},
        {"growing H 15 to 17 adds two blank rows", {12, 5, 1, 8, 3}, {14, 5, 1, 8, 3}},
        {"growing both ways", {6, 4, 0, 4, 0}, {20, 20, 2, 10, 2}},
        {"shrinking both ways", {20, 20, 2, 10, 2}, {4, 4, 0, 4, 0}},
        {"taller but narrower", {12, 9, 1, 8, 3}, {16, 5, 0, 8, 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        tvtest::FontPicture f{c.from.cap_height, c.from.cap_width, c.from.spacing, c.from.lower_height,
                              c.from.descender};
        const int ow = letter_cells(c.from), oh = letter_rows(c.from);
        f.letters['!'] = marked(ow, oh);
        f.letters['~'] = marked(ow, oh);
        write_font("F.FNT", f);
        const std::string before = file("F.FNT");
        change(c.to, key::enter);
        ASSERT_EQ(row(1).find("Select a letter"), 1u);

        const std::string after = file("F.FNT");
        EXPECT_EQ(file("F.OLD"), before);
        EXPECT_EQ(after.size(), 95u * record_length(c.to));
        EXPECT_EQ(after.substr(0, 20), header_fields(c.to, false));
        const int nw = letter_cells(c.to), nh = letter_rows(c.to);
        for (int n : {2, 95}) {
            const std::string rec = record(after, c.to, n);
            for (int r = 0; r < nh; ++r) {
                for (int col = 0; col < nw; ++col) {
                    // A cell keeps its old byte only if it lay inside the old letter; otherwise it
                    // is blank. Growing from W 4, H 6 to W 22, H 22, for instance, keeps rows 0 to
                    // 5 and columns 0 to 3.
                    const char want = r < oh && col < ow ? ((r + col) % 2 == 0 ? 'B' : 'b') : ' ';
                    // Each record row is nw cells followed by CR LF, hence the stride nw + 2.
                    ASSERT_EQ(rec[static_cast<std::size_t>(r * (nw + 2) + col)], want) << r << "," << col;
                }
                ASSERT_EQ(rec.substr(static_cast<std::size_t>(r * (nw + 2) + nw), 2), "\r\n");
            }
        }
        EXPECT_EQ(font_editor.editing.old_dims.cap_height, c.to.cap_height);
    }
}

TEST_F(Resize, AnOldCopyIsReplacedWithoutAQuestion) {
    write_font("F.FNT", {12, 5, 1, 8, 3});
    tvtest::write_file("F.OLD", "an older copy");
    const std::string before = file("F.FNT");
    change({14, 5, 1, 8, 3}, key::enter);
    EXPECT_EQ(file("F.OLD"), before);
    // No temporary file is left beside the font.
    int files = 0;
    // Only F.FNT and F.OLD remain, because the earlier F.OLD is overwritten rather than kept
    // beside the new one.
    for (const auto& e : std::filesystem::directory_iterator(".")) files += e.is_regular_file();
    EXPECT_EQ(files, 2);
}

TEST_F(Resize, AnyKeyButEnterWritesNothing) {
    write_font("F.FNT", {12, 5, 1, 8, 3});
    const std::string before = file("F.FNT");
    change({14, 5, 1, 8, 3}, key::esc);
    EXPECT_EQ(row(7).substr(6, 36), "A.  Name of the font to be modified:");  // field A again
    EXPECT_EQ(file("F.FNT"), before);
    EXPECT_FALSE(std::filesystem::exists("F.OLD"));
}

TEST_F(Resize, AFullDiskInTheMiddleLosesNoFont) {
    tvtest::FontPicture f{12, 5, 1, 8, 3};
    f.letters['A'] = {"BBB"};
    write_font("F.FNT", f);
    tvtest::write_file("F.OLD", "an older copy");
    const std::string before = file("F.FNT");
    write_budget = 5000;  // about half of the new file
    // Only field B gets a new value before F10; the write budget then runs out partway through the
    // new file.
    std::vector<int> keys = value("F") + value("14", key::f10);
    keys.push_back(key::enter);
    EXPECT_EQ(error_code(keys, [] { font_form(false); }), 61);
    EXPECT_EQ(file("F.FNT"), before);
    EXPECT_EQ(file("F.OLD"), "an older copy");
    int files = 0;
    for (const auto& e : std::filesystem::directory_iterator(".")) files += e.is_regular_file();
    EXPECT_EQ(files, 2);
}

}  // namespace
}  // namespace tv
