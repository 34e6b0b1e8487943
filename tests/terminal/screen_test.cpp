// What the presenter draws on a real terminal: code page 437 line drawing as the right
// characters in the right cells, with and without a UTF-8 locale, reverse video from
// ESC p and ESC q, and the notice on a terminal too small for the 80 x 25 screen.
#include "pty_terminal.h"

namespace {

struct CellCase {
    int row, col;
    const char* text;
};

using Cells = std::vector<CellCase>;

// The box cp437_demo draws at rows 3 to 6, column 11, a letter after each row.
const Cells box_cells = {
    {3, 11, "┌"}, {3, 12, "─"}, {3, 13, "┬"}, {3, 14, "─"}, {3, 15, "┐"}, {3, 16, "A"},
    {4, 11, "│"}, {4, 12, " "}, {4, 13, "│"}, {4, 14, " "}, {4, 15, "│"}, {4, 16, "B"},
    {5, 11, "├"}, {5, 12, "─"}, {5, 13, "┼"}, {5, 14, "─"}, {5, 15, "┤"}, {5, 16, "C"},
    {6, 11, "└"}, {6, 12, "─"}, {6, 13, "┴"}, {6, 14, "─"}, {6, 15, "┘"}, {6, 16, "D"},
};

// Characters outside line drawing, which only a UTF-8 locale can show.
const Cells other_cells = {
    {8, 11, "░"}, {8, 12, "█"}, {8, 13, "ß"}, {8, 14, "£"}, {8, 15, "Z"},
};

// The reverse-video word: row 10 reads "left REV right", columns 6 to 8 reversed.
bool reverse_word_shown(const PtyTerminal& t) {
    if (t.row_text(10) != "left REV right") return false;
    for (int col = 1; col <= 14; ++col)
        if (t.cell_reverse(10, col) != (col >= 6 && col <= 8)) return false;
    return true;
}

bool cells_shown(const PtyTerminal& t, const Cells& cells) {
    for (const CellCase& c : cells)
        if (t.cell_text(c.row, c.col) != c.text) return false;
    return true;
}

// Waits for the demo screen, then names every cell that differs.
void expect_demo_screen(PtyTerminal& t, const Cells& cells) {
    bool shown = t.wait_for_screen([&](const PtyTerminal& s) {
        return s.row_text(1) == "CP437 DEMO" && cells_shown(s, cells) && reverse_word_shown(s);
    });
    if (shown) return;
    EXPECT_EQ(t.row_text(1), "CP437 DEMO");
    for (const CellCase& c : cells)
        EXPECT_EQ(t.cell_text(c.row, c.col), c.text) << "row " << c.row << " col " << c.col;
    EXPECT_EQ(t.row_text(10), "left REV right");
    for (int col = 1; col <= 14; ++col)
        EXPECT_EQ(t.cell_reverse(10, col), col >= 6 && col <= 8) << "reverse, row 10 col " << col;
    ADD_FAILURE() << t.dump();
}

struct LocaleCase {
    const char* name;
    std::vector<std::pair<std::string, std::optional<std::string>>> env;
    bool utf8;
};

void PrintTo(const LocaleCase& c, std::ostream* os) { *os << c.name; }

class Cp437Demo : public testing::TestWithParam<LocaleCase> {};

TEST_P(Cp437Demo, DrawsTheCodePageInItsCells) {
    PtyOptions options;
    options.env = GetParam().env;
    PtyTerminal t(led_binary("cp437_demo"), options);
    Cells cells = box_cells;
    if (GetParam().utf8) cells.insert(cells.end(), other_cells.begin(), other_cells.end());
    expect_demo_screen(t, cells);
}

INSTANTIATE_TEST_SUITE_P(
    Locales, Cp437Demo,
    testing::Values(LocaleCase{"Utf8", {}, true},
                    LocaleCase{"PlainC", {{"LANG", "C"}, {"LC_ALL", "C"}}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TerminalSize, TooSmallShowsANoticeUntilResized) {
    PtyOptions options;
    options.rows = 20;
    options.cols = 60;
    PtyTerminal t(led_binary("cp437_demo"), options);
    ASSERT_TRUE(t.wait_for_text("80 x 25"));
    EXPECT_FALSE(t.screen_contains("CP437 DEMO")) << t.dump();

    t.resize(25, 80);
    expect_demo_screen(t, box_cells);
    EXPECT_FALSE(t.screen_contains("80 x 25")) << t.dump();
}

TEST(TerminalSize, LargerTerminalShowsTheScreenAtTheTopLeft) {
    PtyOptions options;
    options.rows = 30;
    options.cols = 100;
    PtyTerminal t(led_binary("cp437_demo"), options);
    expect_demo_screen(t, box_cells);
}

}  // namespace
