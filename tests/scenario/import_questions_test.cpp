// The questions an import asks before its review, each run in-process with scripted
// keys: the CSV columns from a header's proposal, the roles the keys give and the
// answer handed back, the refusal of an incomplete one; the date order's letters; the
// sign question's Y and N; the statement picked by digit and by Enter; ESC and Ctrl-C
// giving none in each. The screens' rows are asserted whole.
#include "bank/csv_columns.h"
#include "entries.h"
#include "headless.h"
#include "import_questions.h"
#include "statement_rows.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// The text is filled to the screen's 80 columns, so a comparison with it also fails on anything
// left standing to the right of the expected words.
std::string row_text(const std::string& s) { return padded(s, 80); }

const char* const BLANK_ROW = "";

// A ledrik with HOME open, as the import's flow has it when it asks.
struct ImportQuestions : ::testing::Test {
    // The test framework builds a new fixture for each test, so each test starts from a fresh
    // state; the runs made inside one test share it.
    std::unique_ptr<LedrikState> ledrik = std::make_unique<LedrikState>();

    // The key bar's title is read from this name without its extension, so KEY_BAR_TITLE and every
    // expected row 25 depend on it.
    void SetUp() override { std::strcpy(ledrik->account_name, "HOME.CUR"); }

    // The question run with the keys; the result stays unset when the script runs out
    // before it is answered, the screen then showing where it stopped.
    template <typename Ask>
    auto ask(const KeyScript& keys, Ask question) {
        // The questions themselves return an optional, so there are two layers: the outer one says
        // whether the question returned at all, the inner one whether it gave an answer or none.
        // The decltype only names the type and does not run the question.
        std::optional<decltype(question(*ledrik))> answer;
        // The assignment is reached only when the question returns; keys that run out end the run
        // from inside the question, before it.
        ProgramEnd end = run_headless([&] { answer = question(*ledrik); }, keys);
        return std::make_pair(end.kind, answer);
    }
    // The question's screen as the keys leave it, still waiting for its answer.
    template <typename Ask>
    void show(const KeyScript& keys, Ask question) {
        auto [end, answer] = ask(keys, question);
        // Ending on the script's end shows that the keys were used up with the question still
        // open, so the screen asserted afterwards is the live one and not what an answer left
        // behind.
        EXPECT_EQ(end, ProgramEnd::Kind::script_end);
        EXPECT_FALSE(answer.has_value());
    }
    static void expect_rows(const std::vector<std::pair<int, std::string>>& rows) {
        // Rows not listed are not looked at. A mismatch does not stop the loop, so one run reports
        // each wrong row.
        for (const auto& [row, text] : rows) EXPECT_EQ(screen_row(row), row_text(text)) << "row " << row << "\n" << screen_dump();
    }
    static void expect_cursor(int row, int col) {
        // Rows and columns count from 1 here: column 1 is a box's left rule.
        EXPECT_EQ(screen_state.row, row);
        EXPECT_EQ(screen_state.col, col);
    }
};

// ---- The CSV columns ---------------------------------------------------------------------

// A bank's CSV with a header the proposal reads whole: date 1, description 2, amount
// 3, check 4; a UTF-8 letter, a cell too wide for the box, a control character and a
// short row among the first three, and a fourth row not shown.
CsvTable header_table() {
    CsvTable t;
    t.header = {"Date", "Description", "Amount", "Check"};
    add_csv_row(t, {"11/03/1986", "Café Rouge", "-12.34", "101"}, 2);
    // The cell shows 11 characters between its two blanks, so this description must appear as
    // "DEPOSIT THA".
    add_csv_row(t, {"11/05/1986", "DEPOSIT THANK YOU VERY MUCH", "500.00", ""}, 3);
    // The control character is to show as a question mark, and the missing fourth cell as a blank
    // one.
    add_csv_row(t, {"11/20/1986", "ATM\x01", "-20.00"}, 4);
    add_csv_row(t, {"11/21/1986", "NOT SHOWN", "1.00", "7"}, 5);
    return t;
}

// The fields stand in the order date, amount, debit, credit, description, check; columns count
// from 1, and 0 means no column has the role. The cases below start from this value, so a change
// to the header above changes their expected answers too.
const CsvColumns PROPOSED = propose_csv_columns(header_table().header);

// Cells of 5, 16 and four times 13 columns make 73, and the seven rules bring the box to the full
// 80.
const std::string COLUMN_BOX_TOP = "┌─────┬────────────────┬─────────────┬─────────────┬─────────────┬─────────────┐";
const std::string COLUMN_BOX_BOTTOM = "└─────┴────────────────┴─────────────┴─────────────┴─────────────┴─────────────┘";
const std::string COLUMN_EMPTY_LINE = "│     │                │             │             │             │             │";
const std::string COLUMN_LEGEND = " D DATE   A AMOUNT   B DEBIT   C CREDIT   T DESCRIPTION   N CHECK NUMBER";
const std::string KEY_BAR_TITLE = padded("IMPORT HOME", 18);
// Each key's name runs straight into its word, as in F4TAKE, because only the video attribute
// parts them on the screen.
const std::string COLUMN_KEYS = KEY_BAR_TITLE + "  UP/DOWNCOLUMN  SPACENEXT  DELCLEAR  F4TAKE  ESCDROP";

TEST_F(ImportQuestions, ColumnsScreenShowsTheFileBesideTheProposedRoles) {
    // Checked first and fatally, because the rows below and the other column tests' expected
    // answers are written for exactly these roles.
    ASSERT_EQ(PROPOSED, (CsvColumns{1, 3, 0, 0, 2, 4}));
    const CsvTable table = header_table();
    // With no keys the run ends at the first key asked for, which leaves the screen as it was
    // first drawn.
    show(KeyScript{}, [&](LedrikState& s) { return ask_csv_columns(s, table, PROPOSED); });
    expect_rows({
        {1, "IMPORT - CSV COLUMNS"},
        {2, COLUMN_BOX_TOP},
        {3, "│   # │ NAME           │ LINE 2      │ LINE 3      │ LINE 4      │ TAKEN AS    │"},
        {4, "├─────┼────────────────┼─────────────┼─────────────┼─────────────┼─────────────┤"},
        {5, "│   1 │ Date           │ 11/03/1986  │ 11/05/1986  │ 11/20/1986  │ DATE        │"},
        {6, "│   2 │ Description    │ Café Rouge  │ DEPOSIT THA │ ATM?        │ DESCRIPTION │"},
        {7, "│   3 │ Amount         │ -12.34      │ 500.00      │ -20.00      │ AMOUNT      │"},
        {8, "│   4 │ Check          │ 101         │             │             │ CHECK       │"},
        {9, COLUMN_EMPTY_LINE},
        {19, COLUMN_EMPTY_LINE},
        {20, COLUMN_BOX_BOTTOM},
        {21, " COLUMN 1 OF 4"},
        {22, COLUMN_LEGEND},
        {23, BLANK_ROW},
        {24, BLANK_ROW},
        {25, COLUMN_KEYS},
    });
    // The é is code page 437's own byte; the cursor's column is in reverse video
    // between the outer rules, the cursor on its role.
    EXPECT_EQ(screen_row_bytes(6).substr(25, 4), "Caf\x82");
    EXPECT_EQ(screen_row_attrs(5), "." + std::string(78, 'R') + ".");
    EXPECT_EQ(screen_row_attrs(6), std::string(80, '.'));
    // The words are in reverse video and the key names are not: the title's 18 columns, two blanks
    // and the 7 of UP/DOWN make the 27 plain ones, then COLUMN takes 6. NEXT, CLEAR, TAKE and DROP
    // follow in the same way, and 9 plain columns fill the row to 80.
    EXPECT_EQ(screen_row_attrs(25), std::string(27, '.') + std::string(6, 'R') + std::string(7, '.') + std::string(4, 'R') +
                                        std::string(5, '.') + std::string(5, 'R') + std::string(4, '.') +
                                        std::string(4, 'R') + std::string(5, '.') + std::string(4, 'R') +
                                        std::string(9, '.'));
    // Column 68 is the first letter of the role: the TAKEN AS cell lies between the rules at 66
    // and 80, and its text starts after one blank.
    expect_cursor(5, 68);
}

TEST_F(ImportQuestions, ColumnsWithoutHeaderAreNumberedAndStartBlank) {
    CsvTable table;
    add_csv_row(table, {"03/11/1986", "12.50"}, 1);
    show(KeyScript{}.key(TermKey::down), [&](LedrikState& s) {
        return ask_csv_columns(s, table, CsvColumns{});
    });
    expect_rows({
        {3, "│   # │ NAME           │ LINE 1      │             │             │ TAKEN AS    │"},
        {5, "│   1 │ COLUMN 1       │ 03/11/1986  │             │             │             │"},
        {6, "│   2 │ COLUMN 2       │ 12.50       │             │             │             │"},
        {7, COLUMN_EMPTY_LINE},
        {21, " COLUMN 2 OF 2"},
    });
    // Down moved the highlight and the cursor with it.
    EXPECT_EQ(screen_row_attrs(5), std::string(80, '.'));
    EXPECT_EQ(screen_row_attrs(6), "." + std::string(78, 'R') + ".");
    expect_cursor(6, 68);
}

// Each case starts again from the proposal with the cursor on column 1. A column has one role and
// a role one column, so giving a role can take away two others.
TEST_F(ImportQuestions, ColumnKeysGiveRolesAndTheAnswer) {
    struct Case {
        const char* name;
        KeyScript keys;
        CsvColumns expected;
        int bells;
    };
    // Take the first letter case: D on column 2 moves the date there from column 1 and pushes out
    // the description, giving 2, 3, 0, 0, 0, 4. An amount excludes a debit and a credit: B on
    // column 3 drops the amount, C on column 4 drops the check, and a later A on column 2 clears
    // both sides and the description. Two spaces on column 2 go to blank, the check being held by
    // column 4, and then back to the description.
    const Case cases[] = {
        {"enter takes the proposal", KeyScript{}.enter(), PROPOSED, 0},
        {"F4 takes it", KeyScript{}.f(4), PROPOSED, 0},
        {"a letter in either case moves a role to the cursor's column",
         KeyScript{}.key(TermKey::down).text("d").enter(), CsvColumns{2, 3, 0, 0, 0, 4}, 0},
        {"debit and credit take the amount's place",
         KeyScript{}.key(TermKey::down).key(TermKey::down).text("B").key(TermKey::down).text("C").enter(),
         CsvColumns{1, 0, 3, 4, 2, 0}, 0},
        {"an amount takes the debit's and the credit's place",
         KeyScript{}.key(TermKey::down).key(TermKey::down).text("b").key(TermKey::down).text("c").key(TermKey::up)
             .key(TermKey::up).text("a").enter(),
         CsvColumns{1, 2, 0, 0, 0, 0}, 0},
        {"T and N give description and check",
         KeyScript{}.key(TermKey::down).text("n").key(TermKey::down).key(TermKey::down).text("t").enter(),
         CsvColumns{1, 3, 0, 0, 4, 2}, 0},
        {"space passes by roles another column holds", KeyScript{}.key(TermKey::down).text("  ").enter(),
         CsvColumns{1, 3, 0, 0, 2, 4}, 0},
        {"space on the last column blanks it", KeyScript{}.key(TermKey::down).key(TermKey::down).key(TermKey::down)
                                                     .text(" ").enter(),
         CsvColumns{1, 3, 0, 0, 2, 0}, 0},
        {"del clears, a letter gives back", KeyScript{}.key(TermKey::del).text("D").enter(), PROPOSED, 0},
        {"up from the first column and F5 ring", KeyScript{}.key(TermKey::up).f(5).text("x").enter(), PROPOSED, 3},
    };
    const CsvTable table = header_table();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto [end, answer] = ask(c.keys, [&](LedrikState& s) { return ask_csv_columns(s, table, PROPOSED); });
        EXPECT_EQ(end, ProgramEnd::Kind::normal);
        // Both layers must be set before the double dereference below; a fatal check keeps a
        // failing case from reading an empty optional.
        ASSERT_TRUE(answer.has_value() && answer->has_value());
        EXPECT_EQ(**answer, c.expected);
        EXPECT_EQ(screen_state.bell_count, c.bells);
    }
}

TEST_F(ImportQuestions, SpaceStepsAColumnThroughTheFreeRoles) {
    // Space turns the amount into a debit at once on the screen; two more, a credit and
    // then nothing, since the description and the check are held by other columns.
    const CsvTable table = header_table();
    // One space gives DEBIT: the amount was this column's own role, so once it is left nothing
    // bars a debit.
    show(KeyScript{}.key(TermKey::down).key(TermKey::down).text(" "), [&](LedrikState& s) {
        return ask_csv_columns(s, table, PROPOSED);
    });
    EXPECT_EQ(screen_row(7), row_text("│   3 │ Amount         │ -12.34      │ 500.00      │ -20.00      │ DEBIT       │"));
    // This run starts afresh from the proposal, so its three spaces pass DEBIT and CREDIT and end
    // on no role.
    show(KeyScript{}.key(TermKey::down).key(TermKey::down).text("   "), [&](LedrikState& s) {
        return ask_csv_columns(s, table, PROPOSED);
    });
    EXPECT_EQ(screen_row(7), row_text("│   3 │ Amount         │ -12.34      │ 500.00      │ -20.00      │             │"));
}

// Enter and F4 are both tried, since either asks for the answer and must meet the same refusal.
// The message names the date, the amount or both, and a debit without its credit counts as no
// amount.
TEST_F(ImportQuestions, IncompleteColumnsAreRefusedWithWhatIsMissing) {
    struct Case {
        const char* name;
        KeyScript keys;
        std::string message;
    };
    const Case cases[] = {
        {"no date", KeyScript{}.key(TermKey::del).f(4), " A DATE COLUMN IS NEEDED"},
        {"no amount", KeyScript{}.key(TermKey::down).key(TermKey::down).key(TermKey::del).enter(),
         " AN AMOUNT COLUMN (OR DEBIT AND CREDIT) IS NEEDED"},
        {"a debit without a credit", KeyScript{}.key(TermKey::down).key(TermKey::down).text("b").f(4),
         " AN AMOUNT COLUMN (OR DEBIT AND CREDIT) IS NEEDED"},
        {"neither", KeyScript{}.key(TermKey::del).key(TermKey::down).key(TermKey::down).key(TermKey::del).f(4),
         " A DATE AND AN AMOUNT (OR DEBIT AND CREDIT) COLUMN ARE NEEDED"},
    };
    const CsvTable table = header_table();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto [end, answer] = ask(c.keys, [&](LedrikState& s) { return ask_csv_columns(s, table, PROPOSED); });
        // The refusal does not return: the question is still waiting when the keys run out.
        EXPECT_EQ(end, ProgramEnd::Kind::script_end);
        EXPECT_EQ(screen_row(24), row_text(c.message));
        EXPECT_EQ(screen_state.bell_count, 1);
        // The message has row 24 to itself, so the key bar under it must stay whole.
        EXPECT_EQ(screen_row(25), row_text(COLUMN_KEYS));
    }
    // The next key takes the message away; the answer made complete is taken.
    show(KeyScript{}.key(TermKey::del).f(4).text("d"), [&](LedrikState& s) {
        return ask_csv_columns(s, table, PROPOSED);
    });
    // The D that takes the message away is also obeyed as a role letter, as the complete answer in
    // the next run shows.
    EXPECT_EQ(screen_row(24), row_text(BLANK_ROW));
    auto [end2, answer2] = ask(KeyScript{}.key(TermKey::del).f(4).text("d").f(4), [&](LedrikState& s) {
        return ask_csv_columns(s, table, PROPOSED);
    });
    ASSERT_TRUE(answer2.has_value());
    // The inner optional is compared as a whole, so a question that gave none would fail here
    // without being dereferenced.
    EXPECT_EQ(*answer2, PROPOSED);
}

// The box has 15 column rows, screen rows 5 to 19, so twenty columns cannot all show at once.
TEST_F(ImportQuestions, ManyColumnsScrollInTheWindow) {
    CsvTable table;
    for (int i = 1; i <= 20; ++i) table.header.push_back("H" + std::to_string(i));
    add_csv_row(table, std::vector<std::string>(20, "x"), 2);
    KeyScript keys;
    // Sixteen steps down from column 1 reach column 17. The window moves only as far as it must,
    // so 17 stands on the last row and 17 - 14 = 3 on the first.
    for (int i = 0; i < 16; ++i) keys.key(TermKey::down);
    keys.text("d");
    show(keys, [&](LedrikState& s) { return ask_csv_columns(s, table, CsvColumns{}); });
    expect_rows({
        {5, "│   3 │ H3             │ x           │             │             │             │"},
        {19, "│  17 │ H17            │ x           │             │             │ DATE        │"},
        {21, " COLUMN 17 OF 20"},
    });
    EXPECT_EQ(screen_row_attrs(19), "." + std::string(78, 'R') + ".");
    // PgUp goes a window back; Home to the first.
    auto [end2, answer2] = ask(KeyScript{}.key(TermKey::page_down).key(TermKey::page_down).key(TermKey::page_up).text("a")
                                   .key(TermKey::home).text("d").enter(),
                               [&](LedrikState& s) { return ask_csv_columns(s, table, CsvColumns{}); });
    ASSERT_TRUE(answer2.has_value() && answer2->has_value());
    // The first page down goes from 1 to 16 and the second stops at the last column, 20; page up
    // goes back 15 to 5, which takes the amount. Home then puts the date on column 1.
    EXPECT_EQ(**answer2, (CsvColumns{1, 5, 0, 0, 0, 0}));
}

// ---- The date order ------------------------------------------------------------------------

std::string rule(int width) {
    std::string line;
    // The rule character is several bytes long in UTF-8, so it is added as a string, once per
    // screen column; a string built from a repeated char could not hold it.
    for (int i = 0; i < width; ++i) line += "─";
    return line;
}
const std::string ASK_BOX_TOP = "┌" + rule(78) + "┐";
const std::string ASK_BOX_BOTTOM = "└" + rule(78) + "┘";
// The left rule, a blank, 77 columns of text and the right rule make 80.
std::string ask_line(const std::string& text) { return "│ " + padded(text, 77) + "│"; }
// A downloaded line of the sign question: its date, description, amount as read and
// what that makes it.
std::string sign_line(const std::string& date, const std::string& description, const std::string& amount,
                      const std::string& meaning) {
    // Fields of 12, 24 and 11 put the amount's last digit on screen column 49, with the meaning
    // starting at 52. The heading line has no meaning and so ends after its amount.
    return ask_line(padded(date, 12) + padded(description, 24) + right(amount, 11) + (meaning.empty() ? "" : "  " + meaning));
}

// Day first is left out of the orders offered, so its line must be missing and the box one row
// shorter, not show a gap.
TEST_F(ImportQuestions, DateOrderScreenListsTheOrdersThatFit) {
    const DateOrder orders[] = {DateOrder::mdy, DateOrder::ymd};
    show(KeyScript{}, [&](LedrikState& s) { return ask_date_order(s, orders); });
    expect_rows({
        {1, "IMPORT - DATE ORDER"},
        {2, BLANK_ROW},
        {3, ASK_BOX_TOP},
        {4, ask_line("THE FILE'S DATES READ MORE THAN ONE WAY")},
        {5, ask_line("")},
        {6, ask_line("M  MONTH/DAY/YEAR")},
        {7, ask_line("Y  YEAR/MONTH/DAY")},
        {8, ask_line("")},
        {9, ask_line("WHICH ORDER ARE THEY WRITTEN IN?")},
        {10, ASK_BOX_BOTTOM},
        {11, BLANK_ROW},
        {25, KEY_BAR_TITLE + "  LETTERORDER  ESCDROP"},
    });
    // The 32 characters of the question fill columns 3 to 34; the cursor waits one blank after
    // them.
    expect_cursor(9, 36);
}

// A letter answers at once, without Enter. One that was not offered rings and leaves the question
// open, so "yd" gives one bell and then day first.
TEST_F(ImportQuestions, DateOrderLettersPickOnlyAnOrderOffered) {
    struct Case {
        const char* name;
        std::vector<DateOrder> orders;
        KeyScript keys;
        std::optional<DateOrder> expected;
        int bells;
    };
    const Case cases[] = {
        {"M", {DateOrder::mdy, DateOrder::dmy}, KeyScript{}.text("m"), DateOrder::mdy, 0},
        {"D", {DateOrder::mdy, DateOrder::dmy}, KeyScript{}.text("D"), DateOrder::dmy, 0},
        {"Y not offered rings", {DateOrder::mdy, DateOrder::dmy}, KeyScript{}.text("yd"), DateOrder::dmy, 1},
        {"M not offered rings", {DateOrder::dmy, DateOrder::ymd}, KeyScript{}.text("mY"), DateOrder::ymd, 1},
        {"enter and F4 ring", {DateOrder::dmy, DateOrder::ymd}, KeyScript{}.enter().f(4).text("d"), DateOrder::dmy, 2},
        {"ESC gives none", {DateOrder::mdy, DateOrder::dmy}, KeyScript{}.esc(), std::nullopt, 0},
        {"Ctrl-C gives none", {DateOrder::mdy, DateOrder::dmy}, KeyScript{}.ctrl('C'), std::nullopt, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto [end, answer] = ask(c.keys, [&](LedrikState& s) { return ask_date_order(s, c.orders); });
        EXPECT_EQ(end, ProgramEnd::Kind::normal);
        // Set even for ESC and Ctrl-C: they make the question return normally with none, and do
        // not end the program.
        ASSERT_TRUE(answer.has_value());
        EXPECT_EQ(*answer, c.expected);
        // The bells are counted afresh in each run; the cases expecting 0 right after the one
        // expecting 2 rely on it.
        EXPECT_EQ(screen_state.bell_count, c.bells);
    }
}

// ---- The signs ---------------------------------------------------------------------------

// A card's download whose charges came in negative: six lines, of which five show.
BankStatement inverted_card() {
    BankStatement st;
    st.kind = StatementKind::credit_card;
    const char* names[] = {"Grocer", "Café Rouge", "", "Fuel", "Books", "Not shown"};
    for (int i = 0; i < 6; ++i) {
        BankLine line;
        line.date = day_of(1986, 11, 3 + i);
        // Amounts are in cents and grow with the line: -12.34, -24.68, -37.02 and so on.
        line.amount = -1234 * (i + 1);
        line.name = names[i];
        // Only the third line has a memo, and it has no name, so the screen must fall back on the
        // memo for its description.
        line.memo = i == 2 ? "memo text" : "";
        st.lines.push_back(line);
    }
    // On a card a positive amount is a charge, so this fifth line shows CHARGE among the payments
    // and proves that the meaning is worked out line by line.
    st.lines[4].amount = 5;   // one that reads as a charge
    return st;
}

TEST_F(ImportQuestions, SignScreenShowsTheFirstLinesAsRead) {
    const BankStatement st = inverted_card();
    show(KeyScript{}, [&](LedrikState& s) { return ask_sign_turn(s, st); });
    // Descriptions come out in capitals, the accented letter too, and the sixth line must not
    // appear: row 12 is already the blank one before the question.
    expect_rows({
        {1, "IMPORT - SIGNS"},
        {3, ASK_BOX_TOP},
        {4, ask_line("THE FILE'S CHARGES LOOK LIKE PAYMENTS")},
        {5, ask_line("")},
        {6, sign_line("DATE", "DESCRIPTION", "AS READ", "")},
        {7, sign_line("1986-11-03", "GROCER", "-12.34", "PAYMENT")},
        {8, sign_line("1986-11-04", "CAFÉ ROUGE", "-24.68", "PAYMENT")},
        {9, sign_line("1986-11-05", "MEMO TEXT", "-37.02", "PAYMENT")},
        {10, sign_line("1986-11-06", "FUEL", "-49.36", "PAYMENT")},
        {11, sign_line("1986-11-07", "BOOKS", "0.05", "CHARGE")},
        {12, ask_line("")},
        {13, ask_line("TURN THE SIGNS? (Y/N)")},
        {14, ASK_BOX_BOTTOM},
        {25, KEY_BAR_TITLE + "  YTURN  NAS READ  ESCDROP"},
    });
    expect_cursor(13, 25);
}

TEST_F(ImportQuestions, SignQuestionTakesYOrN) {
    struct Case {
        const char* name;
        KeyScript keys;
        std::optional<SignAnswer> expected;
        int bells;
    };
    // Enter and F4 ring like any wrong key, so the question has no default answer that a hurried
    // key could take.
    const Case cases[] = {
        {"y turns", KeyScript{}.text("y"), SignAnswer::flipped, 0},
        {"Y turns", KeyScript{}.text("Y"), SignAnswer::flipped, 0},
        {"n keeps", KeyScript{}.text("n"), SignAnswer::as_read, 0},
        {"other keys ring", KeyScript{}.text("x").enter().f(4).text("N"), SignAnswer::as_read, 3},
        {"ESC gives none", KeyScript{}.esc(), std::nullopt, 0},
        {"Ctrl-C gives none", KeyScript{}.ctrl('C'), std::nullopt, 0},
    };
    const BankStatement st = inverted_card();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto [end, answer] = ask(c.keys, [&](LedrikState& s) { return ask_sign_turn(s, st); });
        EXPECT_EQ(end, ProgramEnd::Kind::normal);
        ASSERT_TRUE(answer.has_value());
        EXPECT_EQ(*answer, c.expected);
        EXPECT_EQ(screen_state.bell_count, c.bells);
    }
}

// The kind is left at its default, and the wording turns to deposits and withdrawals. With one
// line in place of five the box closes up, and the question moves from row 13 to row 9.
TEST_F(ImportQuestions, SignQuestionOfABankSpeaksOfDeposits) {
    BankStatement st;
    BankLine line;
    line.date = day_of(1986, 11, 3);
    line.amount = 50000;
    line.name = "Payroll";
    st.lines = {line};
    show(KeyScript{}, [&](LedrikState& s) { return ask_sign_turn(s, st); });
    expect_rows({
        {4, ask_line("THE FILE'S DEPOSITS LOOK LIKE WITHDRAWALS")},
        {7, sign_line("1986-11-03", "PAYROLL", "500.00", "DEPOSIT")},
        {8, ask_line("")},
        {9, ask_line("TURN THE SIGNS? (Y/N)")},
    });
}

// ---- Which statement ---------------------------------------------------------------------

BankStatement statement_of(StatementKind kind, const std::string& id, std::vector<EntryDate> dates) {
    BankStatement st;
    st.kind = kind;
    st.account_id = id;
    // An empty id stays empty and is not masked, which is what the screen's NO ACCOUNT ID row is
    // tested with.
    st.masked_id = id.empty() ? std::string() : masked_account_id(id);
    for (EntryDate d : dates) {
        BankLine line;
        line.date = d;
        st.lines.push_back(line);
    }
    return st;
}

std::vector<BankStatement> two_statements() {
    return {
        statement_of(StatementKind::bank, "9876543210",
                     {day_of(1986, 11, 5), day_of(1986, 11, 3), day_of(1986, 11, 30)}),
        statement_of(StatementKind::credit_card, "", {}),
    };
}

const std::string PICK_KEYS = KEY_BAR_TITLE + "  1-9PICK  UP/DOWNMOVE  ENTERTAKE  ESCDROP";

// The second statement has neither an id nor lines, so its count is 0 and both its dates stay
// blank. The account imported before matches neither statement; it is only shown.
TEST_F(ImportQuestions, StatementScreenListsEveryStatementAndTheOneBefore) {
    const std::vector<BankStatement> statements = two_statements();
    show(KeyScript{}, [&](LedrikState& s) { return ask_which_statement(s, statements, "****1234"); });
    expect_rows({
        {1, "IMPORT - WHICH STATEMENT"},
        {2, "┌────┬──────────────────┬─────────────┬────────┬────────────┬────────────┐"},
        {3, "│  # │ ACCOUNT          │ KIND        │  LINES │ FIRST      │ LAST       │"},
        {4, "├────┼──────────────────┼─────────────┼────────┼────────────┼────────────┤"},
        {5, "│  1 │ ****3210         │ BANK        │      3 │ 1986-11-03 │ 1986-11-30 │"},
        {6, "│  2 │ (NO ACCOUNT ID)  │ CREDIT CARD │      0 │            │            │"},
        {7, "│    │                  │             │        │            │            │"},
        {13, "│    │                  │             │        │            │            │"},
        {14, "└────┴──────────────────┴─────────────┴────────┴────────────┴────────────┘"},
        {16, " WHICH STATEMENT IS THIS ACCOUNT'S?"},
        {18, " THE ACCOUNT IMPORTED BEFORE IS ****1234"},
        {25, PICK_KEYS},
    });
    // The box is 74 columns wide: 72 in reverse video between its outer rules, then the right rule
    // and the six columns beyond it make the seven plain ones.
    EXPECT_EQ(screen_row_attrs(5), "." + std::string(72, 'R') + std::string(7, '.'));
    expect_cursor(5, 4);

    // Nothing imported before: no such line.
    show(KeyScript{}, [&](LedrikState& s) { return ask_which_statement(s, statements, ""); });
    EXPECT_EQ(screen_row(18), row_text(BLANK_ROW));
}

TEST_F(ImportQuestions, StatementIsPickedByDigitOrEnter) {
    struct Case {
        const char* name;
        KeyScript keys;
        std::optional<std::size_t> expected;
        int bells;
    };
    // The answers are indexes from 0 while the screen counts from 1, so digit 1 gives 0. In the
    // ringing case 3, 0, up and F4 ring once each and leave the question open for the 2.
    const Case cases[] = {
        {"digit 1", KeyScript{}.text("1"), 0, 0},
        {"digit 2", KeyScript{}.text("2"), 1, 0},
        {"enter on the first", KeyScript{}.enter(), 0, 0},
        {"down and enter", KeyScript{}.key(TermKey::down).enter(), 1, 0},
        {"a digit past the last, 0, up and F4 ring", KeyScript{}.text("30").key(TermKey::up).f(4).text("2"), 1, 4},
        {"down past the last rings", KeyScript{}.key(TermKey::down).key(TermKey::down).enter(), 1, 1},
        {"ESC gives none", KeyScript{}.esc(), std::nullopt, 0},
        {"Ctrl-C gives none", KeyScript{}.key(TermKey::down).ctrl('C'), std::nullopt, 0},
    };
    const std::vector<BankStatement> statements = two_statements();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto [end, answer] = ask(c.keys, [&](LedrikState& s) { return ask_which_statement(s, statements, ""); });
        EXPECT_EQ(end, ProgramEnd::Kind::normal);
        ASSERT_TRUE(answer.has_value());
        // Comparing the optionals keeps index 0, the first statement, apart from no answer.
        EXPECT_EQ(*answer, c.expected);
        EXPECT_EQ(screen_state.bell_count, c.bells);
    }
}

// The box lists nine statements at a time, and a digit can name only the first nine; the later
// ones are reached with the cursor and Enter.
TEST_F(ImportQuestions, MoreThanNineStatementsScrollAndEnterTakesTheCursors) {
    std::vector<BankStatement> statements;
    for (int i = 0; i < 12; ++i)
        statements.push_back(statement_of(StatementKind::bank, "ACCT" + std::to_string(1000 + i), {day_of(1986, 11, 1 + i)}));
    KeyScript keys;
    // Ten steps down from statement 1 reach 11, which stands on the last of the nine rows, with 11
    // - 8 = 3 on the first.
    for (int i = 0; i < 10; ++i) keys.key(TermKey::down);
    show(keys, [&](LedrikState& s) { return ask_which_statement(s, statements, ""); });
    expect_rows({
        {5, "│  3 │ ****1002         │ BANK        │      1 │ 1986-11-03 │ 1986-11-03 │"},
        {13, "│ 11 │ ****1010         │ BANK        │      1 │ 1986-11-11 │ 1986-11-11 │"},
    });
    EXPECT_EQ(screen_row_attrs(13), "." + std::string(72, 'R') + std::string(7, '.'));
    expect_cursor(13, 4);
    // The script is copied because adding Enter changes the script it is called on, and the same
    // ten steps are needed again below.
    auto [end2, answer2] = ask(KeyScript(keys).enter(), [&](LedrikState& s) { return ask_which_statement(s, statements, ""); });
    ASSERT_TRUE(answer2.has_value());
    EXPECT_EQ(*answer2, std::optional<std::size_t>(10));
    // A digit picks among the first nine wherever the cursor is.
    auto [end3, answer3] = ask(KeyScript(keys).text("9"), [&](LedrikState& s) { return ask_which_statement(s, statements, ""); });
    ASSERT_TRUE(answer3.has_value());
    // The 9 gives index 8 although the cursor is on statement 11 and the window starts at 3:
    // digits follow the statement's number, not its row.
    EXPECT_EQ(*answer3, std::optional<std::size_t>(8));
}

TEST_F(ImportQuestions, ColumnsGiveNoneOnEscOrCtrlC) {
    const CsvTable table = header_table();
    // The second script has already turned a column into a debit, so Ctrl-C must drop a changed
    // set of roles as well as an untouched one.
    for (const KeyScript& keys : {KeyScript{}.esc(), KeyScript{}.key(TermKey::down).text("b").ctrl('C')}) {
        auto [end, answer] = ask(keys, [&](LedrikState& s) { return ask_csv_columns(s, table, PROPOSED); });
        EXPECT_EQ(end, ProgramEnd::Kind::normal);
        ASSERT_TRUE(answer.has_value());
        EXPECT_EQ(*answer, std::nullopt);
        // The register's commands were off only while the question asked.
        EXPECT_EQ(ledrik->commands_off, 0);
    }
}

}  // namespace
