// Categories: giving an entry a category by name (existing, added, refused, empty, a
// full table), the F1 prompt on row 25, and the list of all 31 numbers with the
// register screen rebuilt behind it.
#include "categories.h"
#include "ledrik_state.h"
#include "register_screen.h"

#include "entries.h"
#include "headless.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int CURRENT = 5;   // the entry being typed; entries 1-4 stand above it

// The legend line that every category operation leaves on row 25 for entry 5.
constexpr char LEGEND_ROW[] =
    "F1CAT    F2LIST   1986  F4MENU   F5EXIT      RECONCILED BALANCE =       .00     ";
// One mark for each column of LEGEND_ROW: R stands under CAT, LIST, 1986, MENU and EXIT, a dot
// under the key names and the rest. CAT, for example, fills columns 3 to 5.
constexpr char LEGEND_ATTRS[] =
    "..RRR......RRRR...RRRR....RRRR.....RRRR.........................................";

// A checking account of 30 slots holding four deposits, entry 5 dated January 20 with
// "GROCERIES" in its description, and the categories RENT, FOOD and TRAVEL.
struct Categories : ::testing::Test {
    LedrikState ledrik;

    // Slot 0 stays blank and gives the running balance its starting point. Amounts are in cents,
    // so four deposits of 100 bring entry 4 to a balance of 400, shown as 4.00. Entry 5 gets a
    // date and a description but no amount or balance, as it is still being typed.
    Categories() {
        ledrik.reg.entry_table.assign(30, RegisterEntry{});
        ledrik.account.header.last_date = date_of(1986, 1, 1);
        ledrik.slots_left = 25;
        ledrik.disk_records_left = 500;
        Register& reg = ledrik.reg;
        for (int k = 1; k < CURRENT; ++k) {
            reg.entry_table[k].entry = make_entry(date_of(1986, 1, k), FLAG_CREDIT, 0, "ENTRY " + std::to_string(k), 100);
            reg.entry_table[k].balance = reg.entry_table[k - 1].balance + reg.entry_table[k].entry.amount;
        }
        reg.next_slot = CURRENT;
        current().date = date_of(1986, 1, 20);
        set_entry_description(current(), "GROCERIES");
        set_table({"RENT", "FOOD", "TRAVEL"});
    }

    // The reference points into entry_table, so it must not be kept across a resize of that
    // vector.
    EntryRecord& current() { return ledrik.reg.entry_table[CURRENT].entry; }
    int category() { return entry_category(current()); }
    // Replaces the whole flags word with FLAG_CREDIT and the category number, which gives the
    // tests a known flag to look for afterwards. k must fit into CATEGORY_MASK, or it would spill
    // into the other flags.
    void set_category(int k) { current().flags = static_cast<uint16_t>(FLAG_CREDIT | k); }

    // Clearing first keeps names of an earlier case from surviving in higher slots. Names go in
    // from slot 1, and the count becomes the next free slot: three names give 4, no names give 1.
    void set_table(const std::vector<std::string>& names) {
        CategoryTable& t = ledrik.category_table;
        clear_category_table(t);
        for (size_t k = 0; k < names.size(); ++k) set_category_name(t, static_cast<int>(k + 1), names[k]);
        t.category_count = static_cast<int16_t>(names.size() + 1);
    }
    // Categories 1-31 as CAT1 to CAT30 and ABCDEFGHI: the table is full.
    void fill_table() {
        std::vector<std::string> names;
        for (int k = 1; k <= 30; ++k) names.push_back("CAT" + std::to_string(k));
        names.push_back("ABCDEFGHI");
        set_table(names);
    }
};

void expect_cursor(int row, int col) {
    EXPECT_EQ(screen_state.row, row);
    EXPECT_EQ(screen_state.col, col);
}

// The text (UTF-8) followed by blanks up to 80 columns.
std::string padded(const std::string& text) {
    // Continuation bytes of UTF-8 have the top bits 10 and are not counted, so a three-byte box
    // character such as │ takes one column. The text may be at most 80 columns wide, because the
    // subtraction below is unsigned and would wrap round.
    size_t columns = 0;
    for (char ch : text) columns += (static_cast<uint8_t>(ch) & 0xC0) != 0x80;
    return text + std::string(80 - columns, ' ');
}

struct AssignCase {
    const char* what;
    bool full_table;
    int before;          // the entry's category before
    const char* name;
    const char* keys;    // the answer read, if any
    int after;
    int count_after;
    // A null pointer skips the check, while an empty string demands that the slot is still empty
    // after a refusal.
    const char* added;   // the name now in the slot that was category_count, if any
};

TEST_F(Categories, AssignByNameAddsAsksOrRefuses) {
    const AssignCase cases[] = {
        {"an existing name gives its number without a question", false, 1, "FOOD", "", 2, 4, nullptr},
        {"an empty name keeps the old category", false, 1, "", "", 1, 4, nullptr},
        {"a new name is added on y into slot category_count", false, 1, "GAS", "y", 4, 5, "GAS"},
        {"Y adds it as well", false, 0, "GAS", "Y", 4, 5, "GAS"},
        {"a new name refused leaves no category", false, 2, "GAS", "n", 0, 4, ""},
        {"a trailing space makes a different name", false, 0, "FOOD ", "n", 0, 4, ""},
        {"the full table refuses a new name", true, 4, "NEW", " ", 0, 32, nullptr},
        {"the full table still knows its names", true, 4, "ABCDEFGHI", "", 31, 32, nullptr},
    };
    for (const AssignCase& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.full_table) fill_table();
        else set_table({"RENT", "FOOD", "TRAVEL"});
        set_category(c.before);
        // Must be read before the call, since adding a name raises the count. With three names it
        // is 4: GAS lands in slot 4 and the count becomes 5.
        int count_before = ledrik.category_table.category_count;
        ProgramEnd end = run_headless([&] { assign_category(ledrik, c.name, CURRENT); }, KeyScript().text(c.keys));
        // A question asked where the case supplies no key would run off the end of the script and
        // give script_end instead of normal.
        EXPECT_EQ(end.kind, ProgramEnd::Kind::normal) << "a key was read that was not expected";
        EXPECT_EQ(category(), c.after);
        EXPECT_EQ(current().flags & ~CATEGORY_MASK, FLAG_CREDIT) << "the other flags stay";
        EXPECT_EQ(ledrik.category_table.category_count, c.count_after);
        if (c.added) {
            EXPECT_EQ(category_name(ledrik.category_table, count_before), c.added);
        }
        // The bell belongs to the refusal by a full table. ABCDEFGHI is found in the full table
        // and gets number 31, so it must stay silent.
        EXPECT_EQ(screen_state.bell_count, c.full_table && c.after == 0 ? 1 : 0);
        EXPECT_EQ(screen_row(25), LEGEND_ROW);
        EXPECT_EQ(screen_row_attrs(25), LEGEND_ATTRS);
        // The question and the legend are written on row 25, yet the cursor must end at the top
        // left, not where that output stopped.
        expect_cursor(1, 1);
    }
}

// The upper boundary: 30 names leave the count at 31, and slot 31 is still free. Adding there
// brings the count to 32, the value that means full, so a limit set one too low would refuse this
// name.
TEST_F(Categories, TheThirtyFirstNameIsStillAdded) {
    std::vector<std::string> names;
    for (int k = 1; k <= 30; ++k) names.push_back("CAT" + std::to_string(k));
    set_table(names);
    ProgramEnd end = run_headless([&] { assign_category(ledrik, "LAST", CURRENT); }, KeyScript().text("y"));
    EXPECT_EQ(end.kind, ProgramEnd::Kind::normal);
    EXPECT_EQ(category(), 31);
    EXPECT_EQ(ledrik.category_table.category_count, 32);
}

// A special key reaches the program as more than one code. A question that took just the first
// would leave the scan code to be read as the next keystroke, so the script must be empty after
// each of the three waits: the add question, the full-table message and the list. Down does not
// count as a yes either, so no category is added.
TEST_F(Categories, ASpecialKeyAnsweringAQuestionLeavesNothingBehind) {
    struct Case {
        const char* what;
        bool full;
    };
    for (const Case& c : {Case{"the add question", false}, Case{"the full-table message", true}}) {
        SCOPED_TRACE(c.what);
        if (c.full) fill_table();
        else set_table({"RENT"});
        ProgramEnd end = run_headless([&] { assign_category(ledrik, "GAS", CURRENT); }, KeyScript().key(TermKey::down));
        EXPECT_EQ(end.kind, ProgramEnd::Kind::normal);
        EXPECT_TRUE(keyboard_state.script.empty()) << "the scan code was left for the next read";
        EXPECT_EQ(category(), 0);
    }
    set_table({"RENT"});
    ProgramEnd end = run_headless([&] { list_categories(ledrik, 0, CURRENT); }, KeyScript().key(TermKey::down));
    EXPECT_EQ(end.kind, ProgramEnd::Kind::normal);
    EXPECT_TRUE(keyboard_state.script.empty());
}

// The three calls share one run and two keys. RENT takes slot 1 and FOOD slot 2, each with its own
// y. The second RENT must be found without a question, as no key is left for it, and it sets the
// entry back to category 1.
TEST_F(Categories, NamesAddedOneAfterAnotherTakeTheNextNumbers) {
    set_table({});
    ProgramEnd end = run_headless([&] {
        assign_category(ledrik, "RENT", CURRENT);
        assign_category(ledrik, "FOOD", CURRENT);
        assign_category(ledrik, "RENT", CURRENT);
    }, KeyScript().text("yy"));
    EXPECT_EQ(end.kind, ProgramEnd::Kind::normal);
    EXPECT_EQ(category(), 1);
    EXPECT_EQ(ledrik.category_table.category_count, 3);
    EXPECT_EQ(category_name(ledrik.category_table, 1), "RENT");
    EXPECT_EQ(category_name(ledrik.category_table, 2), "FOOD");
}

TEST_F(Categories, QuestionsOverwriteThePromptFromColumnOne) {
    struct {
        const char* what;
        bool full_table;
        const char* row;
    } cases[] = {
        {"a new name", false, "NEW CATEGORY - DO YOU WANT TO ADD IT (Y/N)? "},
        {"the full table", true, "NO MORE CATEGORY'S AVAILABLE! TYPE SPACE TO CONTINUE."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.full_table) fill_table();
        else set_table({"RENT"});
        // No key comes, so the run stops at the question with the screen as it stands.
        ProgramEnd end = run_headless([&] {
            // Puts the prompt with a typed name on the row first, 23 columns in all. The question
            // has to start at column 1 and cover it, with blanks and plain attributes up to column
            // 80.
            scr_goto(25, 1);
            scr_puts("   CATEGORY = TRAVELLER");
            assign_category(ledrik, "TRAVELLER", CURRENT);
        });
        EXPECT_EQ(end.kind, ProgramEnd::Kind::script_end);
        EXPECT_EQ(screen_row(25), padded(c.row));
        EXPECT_EQ(screen_row_attrs(25), std::string(80, '.'));
    }
}

// Row 23 as the entry loop leaves it while "GROC" of the description is typed.
void type_current_line() {
    scr_goto(23, 1);
    // The date fills columns 3 to 8, the second bar stands in column 10 and GROC takes columns 12
    // to 15. That leaves the cursor in column 16, where the tests expect it back.
    scr_printf("%c JAN 20 %c GROC", COLUMN_BAR, COLUMN_BAR);
}

struct ChooseCase {
    const char* what;
    int before;
    KeyScript keys;
    int after;
    // Not owned: it points into the strings marked and plain of the test, which must outlive the
    // cases.
    const char* line;   // row 23 afterwards
};

// Column 10 shows ┼ when the entry has a category after the call and the plain bar when it has
// none. CR at once must therefore draw the mark for the old category 3, although the line was
// typed with a plain bar, and a refused new name must leave the bar plain.
TEST_F(Categories, ChooseCategoryTypesANameOnRow25AndMarksColumn10) {
    const std::string marked = padded("│ JAN 20 ┼ GROC");
    const std::string plain = padded("│ JAN 20 │ GROC");
    // Letters typed in lower case must match names stored in capitals: food finds FOOD, number 2.
    // With three names in the table, gas is added as number 4.
    const ChooseCase cases[] = {
        {"an existing name, typed in lower case, ended by CR", 0, KeyScript().text("food").enter(), 2, marked.c_str()},
        {"F1 ends the name too", 0, KeyScript().text("rent").f(1), 1, marked.c_str()},
        {"CR at once keeps the old category", 3, KeyScript().enter(), 3, marked.c_str()},
        {"a new name refused clears the mark", 3, KeyScript().text("gas").enter().text("n"), 0, plain.c_str()},
        {"a new name added", 0, KeyScript().text("gas").enter().text("y"), 4, marked.c_str()},
    };
    for (const ChooseCase& c : cases) {
        SCOPED_TRACE(c.what);
        set_table({"RENT", "FOOD", "TRAVEL"});
        set_category(c.before);
        ProgramEnd end = run_headless([&] {
            type_current_line();
            // The 4 is the number of description characters typed so far, the length of GROC.
            choose_category(ledrik, 4, CURRENT);
        }, c.keys);
        EXPECT_EQ(end.kind, ProgramEnd::Kind::normal);
        EXPECT_EQ(category(), c.after);
        EXPECT_EQ(screen_row(23), c.line);
        EXPECT_EQ(screen_row(25), LEGEND_ROW);
        // Back behind GROC, so that typing of the description can go on where F1 interrupted it.
        expect_cursor(23, 16);
    }
}

TEST_F(Categories, ChooseCategoryPromptsAtColumnOneOfRow25) {
    ProgramEnd end = run_headless([&] {
        // Draws the legend first, so the check of row 25 also shows that the prompt clears it up
        // to column 80.
        draw_status_line(ledrik, 23, 1, CURRENT);
        type_current_line();
        choose_category(ledrik, 4, CURRENT);
    }, KeyScript().text("tra"));
    EXPECT_EQ(end.kind, ProgramEnd::Kind::script_end);
    EXPECT_EQ(screen_row(25), padded("   CATEGORY = TRA"));
    // The prompt text is 14 columns wide and TRA takes 15 to 17, which leaves the cursor in 18.
    expect_cursor(25, 18);
}

// Numbers 1 to 16 run down rows 4 to 19 and 17 to 31 down rows 4 to 18 beside them, so 17 shares
// row 4 with 1. The right half of row 19 stays blank, because a number 32 does not exist. Three
// names leave 31 - 3 = 28 numbers marked NOT USED.
TEST_F(Categories, ListShowsBothColumnsWithNotUsedUpTo31) {
    struct {
        const char* what;
        bool full_table;
        int not_used;                      // how many numbers show NOT USED
        std::vector<std::pair<int, std::string>> rows;
    } cases[] = {
        {"three categories", false, 28,
         {{4, "        1 -         RENT               17 -     NOT USED                        "},
          {6, "        3 -       TRAVEL               19 -     NOT USED                        "},
          {7, "        4 -     NOT USED               20 -     NOT USED                        "},
          {19, "       16 -     NOT USED                                                        "}}},
        {"a full table, 32 never shown", true, 0,
         {{4, "        1 -         CAT1               17 -        CAT17                        "},
          {18, "       15 -        CAT15               31 -    ABCDEFGHI                        "},
          {19, "       16 -        CAT16                                                        "}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.full_table) fill_table();
        else set_table({"RENT", "FOOD", "TRAVEL"});
        // The run stops at the wait for a key, with the list on the screen.
        ProgramEnd end = run_headless([&] { list_categories(ledrik, 4, CURRENT); });
        EXPECT_EQ(end.kind, ProgramEnd::Kind::script_end);
        for (int r : {1, 2, 3, 20, 21, 22, 23, 24}) EXPECT_EQ(screen_row(r), padded("")) << "row " << r;
        for (const auto& [row, text] : c.rows) EXPECT_EQ(screen_row(row), text) << "row " << row;
        int not_used = 0;
        // A row can hold the words twice, once in each column, so the search goes on behind each
        // hit until none is left.
        for (int r = 4; r <= 19; ++r)
            for (size_t at = screen_row(r).find("NOT USED"); at != std::string::npos;
                 at = screen_row(r).find("NOT USED", at + 1))
                ++not_used;
        EXPECT_EQ(not_used, c.not_used);
        EXPECT_EQ(screen_row(25), padded("        TYPE ANY KEY TO CONTINUE"));
    }
}

// The list overwrites the register, so a key press has to bring back the frame, the earlier
// entries and the line being typed. Entry k returns to row 18 + k, which puts entry 4 on row 22
// and the current line on row 23.
TEST_F(Categories, ListRebuildsTheRegisterAndRetypesTheLine) {
    set_category(2);   // column 10 shows the rule all the same
    ProgramEnd end = run_headless([&] { list_categories(ledrik, 4, CURRENT); }, KeyScript().text("x"));
    EXPECT_EQ(end.kind, ProgramEnd::Kind::normal);
    EXPECT_EQ(screen_row(15), padded(""));
    EXPECT_EQ(screen_row(16), "┌────────┬─────────────────────────┬──────┬───┬──────────┬──────────┬──────────┐");
    EXPECT_EQ(screen_row(18), "├────────┼─────────────────────────┼──────┼───┼──────────┼──────────┼──────────┤");
    EXPECT_EQ(screen_row(19), "│ JAN  1 │ ENTRY 1                 │      │   │          │     1.00 │     1.00 │");
    EXPECT_EQ(screen_row(22), "│ JAN  4 │ ENTRY 4                 │      │   │          │     1.00 │     4.00 │");
    // Nothing typed this line during the run, so it must come from the entry itself: its date and
    // the first 4 characters of GROCERIES.
    EXPECT_EQ(screen_row(23), padded("│ JAN 20 │ GROC"));
    EXPECT_EQ(screen_row(24), padded(""));
    EXPECT_EQ(screen_row(25), LEGEND_ROW);
    EXPECT_EQ(screen_row_attrs(25), LEGEND_ATTRS);
    // The description starts in column 12, and 4 characters on is column 16, the place for the
    // next letter.
    expect_cursor(23, 16);
}

}  // namespace
