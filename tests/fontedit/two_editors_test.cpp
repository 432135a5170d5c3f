// Two editors of one font: the second only looks, and a font changed
// behind its editor's back is never written into.
#include <unistd.h>

#include "font_editor_fixture.h"
#include "fontedit/font_form.h"
#include "platform/file_lock.h"
#include "printing/error_messages.h"

namespace tv {
namespace {

struct TwoEditors : FontEditorTest {
    HeldFile other;  // the other editor's hold on the font
    std::string error_text;

    void TearDown() override {
        release_file(other);
        twin->action = nullptr;
        FontEditorTest::TearDown();
    }
    // The font form with the keys; the code of the ProgramError it ends
    // in (its text kept), 0 when it ends otherwise.
    int edit(std::vector<int> keys) {
        twin->keys.assign(keys.begin(), keys.end());
        try {
            font_form(false);
        } catch (const ProgramError& e) {
            error_text = e.what();
            return e.code;
        } catch (const KeysRanOut&) {}
        return 0;
    }
    bool shown(const std::string& text) const {
        for (int r = 1; r <= 25; ++r)
            if (row(r).find(text) != std::string::npos) return true;
        return false;
    }
    static tvtest::FontPicture normal() {
        tvtest::FontPicture f{12, 5, 1, 8, 3};
        f.letters['A'] = {" BBB ", "B   B"};
        f.letters['B'] = {"BBBB ", "B   B"};
        return f;
    }
    static std::string me() { return ", process " + std::to_string(::getpid()) + ": "; }
};

// NORMAL, Enter: capital height 14 and F10, Enter to resize.
const std::vector<int> resize_to_14 = value("NORMAL") + value("14", key::f10) + std::vector<int>{key::enter};
// NORMAL, F10, Enter on A: Space, Enter.
const std::vector<int> change_letter_a = value("NORMAL", key::f10) + std::vector<int>{key::enter, ' ', key::enter};

TEST_F(TwoEditors, TheSecondEditorOfAFontOnlyLooks) {
    write_font("NORMAL.FNT", normal());
    const std::string before = file("NORMAL.FNT");
    other = hold_file("NORMAL.FNT", 20);
    ASSERT_TRUE(other.locked);

    // A resize is refused, and says who edits the font.
    EXPECT_EQ(edit(resize_to_14), 0);
    EXPECT_TRUE(shown("Being edited by ")) << row(12);
    EXPECT_TRUE(shown(me() + "not changed. Press a key.")) << row(12);
    EXPECT_EQ(file("NORMAL.FNT"), before);
    EXPECT_FALSE(std::filesystem::exists("NORMAL.OLD"));

    // Opened to look only: the letters show, a changed one is not saved.
    SetUp();
    EXPECT_EQ(edit(value("NORMAL", key::f10)), 0);
    EXPECT_TRUE(shown(me() + "look only. Press a key.")) << row(12);
    EXPECT_EQ(edit(value("NORMAL", key::f10) + std::vector<int>{'x', key::enter, ' ', key::enter}), 0);
    EXPECT_TRUE(shown(" Another editor has this font: look only, not saved. Press a key. ")) << row(12);
    EXPECT_EQ(file("NORMAL.FNT"), before);

    // Once the other editor is done, the font is this one's.
    release_file(other);
    SetUp();
    EXPECT_EQ(edit(change_letter_a + std::vector<int>{key::esc}), 0);
    EXPECT_NE(file("NORMAL.FNT"), before);
    other = hold_file("NORMAL.FNT", 20);
    EXPECT_TRUE(other.locked);  // given up when the chooser was left
}

// The grid editor is open on a 12-row font when the file changes behind
// its back (another program resized, cut or rewrote it): Space and Enter
// are refused with the reason, and the file is left as the other made it.
TEST_F(TwoEditors, AFontChangedBehindTheEditorIsNotWritten) {
    tvtest::FontPicture taller = normal();
    taller.cap_height = 14;
    const std::string resized = tvtest::font_bytes(taller);
    const std::string header14 = header_record({14, 5, 1, 8, 3});
    const struct {
        const char* what;
        void (*change)(const std::string& resized, const std::string& header14);
        const char* reason;
    } cases[] = {
        {"resized by another program",
         [](const std::string& bytes, const std::string&) { replace_keeping_old("NORMAL.FNT", "NORMAL.OLD", bytes); },
         "NORMAL.FNT was replaced since it was opened: not saved."},
        {"cut short", [](const std::string&, const std::string&) { std::filesystem::resize_file("NORMAL.FNT", 120); },
         "NORMAL.FNT changed length since it was opened: not saved."},
        {"its header rewritten in place",
         [](const std::string&, const std::string& header) {
             std::FILE* f = std::fopen("NORMAL.FNT", "r+b");
             std::fwrite(header.data(), 1, 20, f);
             std::fclose(f);
         },
         "NORMAL.FNT was rewritten since it was opened: not saved."},
        {"removed", [](const std::string&, const std::string&) { std::filesystem::remove("NORMAL.FNT"); },
         "NORMAL.FNT was removed since it was opened: not saved."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        write_font("NORMAL.FNT", normal());
        std::string after;
        twin->action = [&] {
            c.change(resized, header14);
            after = std::filesystem::exists("NORMAL.FNT") ? file("NORMAL.FNT") : "";
        };
        const std::vector<int> keys =
            value("NORMAL", key::f10) + std::vector<int>{key::enter, headless_action, ' ', key::enter};
        EXPECT_EQ(edit(keys), file_held_elsewhere);
        EXPECT_EQ(error_text, c.reason);
        EXPECT_EQ(std::filesystem::exists("NORMAL.FNT") ? file("NORMAL.FNT") : "", after);
        EXPECT_EQ(error_message(file_held_elsewhere, 0, error_text), std::string(c.reason) + " Press a key.");
    }
}

}  // namespace
}  // namespace tv
