// Checks the shipped default font file byte by byte, with a reader of its
// own, so that a damaged or regenerated NORMAL.FNT is caught whatever the
// program's font reader does.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>

namespace {

constexpr int kRows = 15;  // capital height 12 + descender 3
constexpr int kCells = 6;  // capital width 5 + spacing 1
constexpr int kRecord = (kCells + 2) * kRows;
constexpr int kFirstCode = 33;
constexpr int kLastCode = 254;

const std::string& font_bytes() {
    static const std::string bytes = [] {
        std::ifstream in(TORVEL_SOURCE_DIR "/fonts/NORMAL.FNT", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    return bytes;
}

// Byte of row r, column c (both from 1) of the letter for a code.
char cell_byte(int code, int row, int col) {
    return font_bytes().at((code - 32) * kRecord + (row - 1) * (kCells + 2) + col - 1);
}

bool dot(int code, int row, int col) { return cell_byte(code, row, col) == 'B'; }

int dot_count(int code) {
    int n = 0;
    for (int r = 1; r <= kRows; ++r)
        for (int c = 1; c <= kCells; ++c) n += dot(code, r, c);
    return n;
}

std::set<int> rows_in_column(int code, int col) {
    std::set<int> rows;
    for (int r = 1; r <= kRows; ++r)
        if (dot(code, r, col)) rows.insert(r);
    return rows;
}

std::set<int> columns_in_row(int code, int row) {
    std::set<int> cols;
    for (int c = 1; c <= kCells; ++c)
        if (dot(code, row, c)) cols.insert(c);
    return cols;
}

int first_inked_row(int code) {
    for (int r = 1; r <= kRows; ++r)
        if (!columns_in_row(code, r).empty()) return r;
    return 0;
}

int last_inked_row(int code) {
    for (int r = kRows; r >= 1; --r)
        if (!columns_in_row(code, r).empty()) return r;
    return 0;
}

TEST(NormalFont, HoldsHeaderAndOneRecordPerLetter) {
    const std::string& bytes = font_bytes();
    ASSERT_EQ(bytes.size(), 26760u);
    EXPECT_EQ(bytes.substr(0, 20), "12  5   1   8   3   ");
    EXPECT_EQ(bytes.substr(20, kRecord - 20), std::string(kRecord - 20, ' '));
}

TEST(NormalFont, EveryLetterIsRowsOfDotsAndBlanksEndingInCrLf) {
    for (int code = kFirstCode; code <= kLastCode; ++code) {
        for (int r = 1; r <= kRows; ++r) {
            for (int c = 1; c <= kCells; ++c) {
                char b = cell_byte(code, r, c);
                ASSERT_TRUE(b == 'B' || b == ' ') << "code " << code << " row " << r;
            }
            ASSERT_EQ(cell_byte(code, r, kCells + 1), '\r') << "code " << code << " row " << r;
            ASSERT_EQ(cell_byte(code, r, kCells + 2), '\n') << "code " << code << " row " << r;
        }
        EXPECT_GT(dot_count(code), 0) << "code " << code << " is blank";
    }
}

TEST(NormalFont, LettersSitOnTheBaseLine) {
    // Capitals and digits fill the capital height, small letters the x
    // height, descenders reach the bottom row.
    for (char ch : std::string("ABCDEFGHIJKLMNOPRSTUVWXYZ0123456789")) {
        EXPECT_EQ(first_inked_row(ch), 1) << ch;
        EXPECT_EQ(last_inked_row(ch), 12) << ch;
    }
    for (char ch : std::string("acemnorsuvwxz")) {
        EXPECT_EQ(first_inked_row(ch), 5) << ch;
        EXPECT_EQ(last_inked_row(ch), 12) << ch;
    }
    for (char ch : std::string("gpqy")) {
        EXPECT_EQ(first_inked_row(ch), 5) << ch;
        EXPECT_EQ(last_inked_row(ch), kRows) << ch;
    }
    // Letters keep their spacing column blank.
    for (char ch : std::string("AMWmw#")) EXPECT_TRUE(rows_in_column(ch, kCells).empty()) << ch;
}

TEST(NormalFont, BoxDrawingJoinsAcrossCells) {
    const std::set<int> none, single_row{8}, double_rows{6, 10}, single_col{3}, double_cols{2, 4};
    // Lines leave every box letter only at the shared positions, so any
    // two of them placed side by side or one above the other meet.
    for (int code = 179; code <= 218; ++code) {
        for (int col : {1, kCells}) {
            auto rows = rows_in_column(code, col);
            EXPECT_TRUE(rows == none || rows == single_row || rows == double_rows)
                << "code " << code << " column " << col;
        }
        for (int row : {1, kRows}) {
            auto cols = columns_in_row(code, row);
            EXPECT_TRUE(cols == none || cols == single_col || cols == double_cols) << "code " << code << " row " << row;
        }
    }
    struct Case {
        int code;
        std::set<int> top, bottom, left, right;
    };
    const Case cases[] = {
        {179, single_col, single_col, none, none},              // vertical
        {196, none, none, single_row, single_row},              // horizontal
        {186, double_cols, double_cols, none, none},            // double vertical
        {205, none, none, double_rows, double_rows},            // double horizontal
        {218, none, single_col, none, single_row},              // top left corner
        {188, double_cols, none, double_rows, none},            // double bottom right
        {197, single_col, single_col, single_row, single_row},  // cross
        {206, double_cols, double_cols, double_rows, double_rows},
        {216, single_col, single_col, double_rows, double_rows},
        {215, double_cols, double_cols, single_row, single_row},
        {181, single_col, single_col, double_rows, none},
        {210, none, double_cols, single_row, single_row},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(columns_in_row(k.code, 1), k.top) << k.code;
        EXPECT_EQ(columns_in_row(k.code, kRows), k.bottom) << k.code;
        EXPECT_EQ(rows_in_column(k.code, 1), k.left) << k.code;
        EXPECT_EQ(rows_in_column(k.code, kCells), k.right) << k.code;
    }
    // The single cross and the mixed crossings run straight through.
    EXPECT_EQ(columns_in_row(197, 8).size(), size_t(kCells));
    EXPECT_EQ(rows_in_column(197, 3).size(), size_t(kRows));
    EXPECT_EQ(rows_in_column(216, 3).size(), size_t(kRows));
    EXPECT_EQ(columns_in_row(215, 8).size(), size_t(kCells));
}

TEST(NormalFont, BlocksAndShadesCoverTheCell) {
    EXPECT_EQ(dot_count(219), kRows * kCells);
    // Halves are complements: together they make the full block.
    for (auto [a, b] : {std::pair{223, 220}, std::pair{221, 222}}) {
        for (int r = 1; r <= kRows; ++r)
            for (int c = 1; c <= kCells; ++c)
                EXPECT_NE(dot(a, r, c), dot(b, r, c)) << a << "/" << b << " at " << r << "," << c;
    }
    EXPECT_TRUE(dot(223, 1, 1) && dot(220, kRows, 1));
    EXPECT_TRUE(dot(221, 1, 1) && dot(222, 1, kCells));
    EXPECT_LT(dot_count(176), dot_count(177));
    EXPECT_LT(dot_count(177), dot_count(178));
    // Shades spread over the whole cell: dots in every band of 3 rows and
    // every pair of columns.
    for (int code : {176, 177, 178}) {
        for (int r = 1; r <= kRows; r += 3) {
            int n = 0;
            for (int k = r; k < r + 3; ++k) n += int(columns_in_row(code, k).size());
            EXPECT_GT(n, 0) << code << " rows from " << r;
        }
        for (int c = 1; c <= kCells; c += 2)
            EXPECT_FALSE(rows_in_column(code, c).empty() && rows_in_column(code, c + 1).empty())
                << code << " columns from " << c;
    }
}

}  // namespace
