// The look of a report: both frames line for line, the entry line's columns for each
// kind and sign, and the centred titles.
#include "headless.h"
#include "report_fixture.h"
#include "report_layout.h"

#include "console/console.h"
#include "files/text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

namespace {

// Compares report lines with their expected text: the ruled frame of the screen, the plain one of
// the printer, the entry lines and the centred titles. Report lines are code page 437 bytes, which
// shown turns into readable text for the screen frame. BAR is the vertical rule in that code page;
// entry_line takes it as separator for the screen and a blank for the printer. Entry lines are
// checked twice, against hand-written fields and against a slower pattern-based builder fed with
// random entries.
constexpr char BAR = '\xB3';

// A frame line as shown: its code page 437 characters, then the newline it ends with.
std::string shown(const std::string& line) {
    // The marker makes a line without its newline fail the comparison and says why in the output.
    if (line.empty() || line.back() != '\n') return "(no newline) " + cp437_text(line);
    return cp437_text(line.substr(0, line.size() - 1)) + "\n";
}

TEST(ReportFrame, ScreenLinesAreRuledInTheEntryColumns) {
    const ReportFrame& f = screen_frame();
    // The rule is 78 wide, which with two corners makes 80 columns. It is appended piece by piece
    // because the line character takes several bytes in UTF-8.
    std::string rule;
    for (int i = 0; i < 78; ++i) rule += "─";
    EXPECT_EQ(shown(f.top), "┌" + rule + "┐\n");
    EXPECT_EQ(shown(f.below_title),
              "├────────┬─────────────────────────┬──────┬───┬──────────┬──────────┬──────────┤\n");
    EXPECT_EQ(shown(f.heading),
              "│ DATE   │  DESCRIPTION            │  C#  │ X │ DEBIT    │ CREDIT   │ BALANCE  │\n");
    EXPECT_EQ(shown(f.separator),
              "├────────┼─────────────────────────┼──────┼───┼──────────┼──────────┼──────────┤\n");
    EXPECT_EQ(shown(f.bottom),
              "└────────┴─────────────────────────┴──────┴───┴──────────┴──────────┴──────────┘\n");
    EXPECT_EQ(f.column_separator, BAR);
    // The rule characters stand where an entry line has its separators.
    for (int col : RULE_COLUMNS) EXPECT_NE(f.separator[static_cast<size_t>(col - 1)], '\xC4') << col;
}

TEST(ReportFrame, PrinterLinesArePlain) {
    const ReportFrame& f = printer_frame();
    EXPECT_EQ(f.top, "\n");
    EXPECT_EQ(f.below_title, "\n\n");
    EXPECT_EQ(f.heading, "  DATE     DESCRIPTION                C#    X   DEBIT      CREDIT     BALANCE   \n");
    EXPECT_EQ(f.separator, "  ------   -----------------------   ----   -   --------   --------   --------\n");
    EXPECT_EQ(f.bottom, "\n");
    // The blank takes the place of the vertical rule, so printer entry lines keep the same column
    // positions as those on the screen.
    EXPECT_EQ(f.column_separator, ' ');
}

TEST(ReportEntryLine, ColumnsForEachKindAndSign) {
    // The balance is passed beside the entry because entry_line takes it as a separate argument.
    // The fields are listed from left to right: date, description, check number, cleared mark,
    // debit, credit, balance.
    struct Case {
        const char* name;
        EntryRecord entry;
        Amount balance;
        AccountType type;
        LineFields fields;
    };
    // One date has a two-digit day and one a single digit, which is padded to JAN  3 so that the
    // column keeps its width.
    const PackedDate dec22 = date_of(1986, 12, 22), jan3 = date_of(1987, 1, 3);
    EntryRecord cleared_check = make_entry(jan3, FLAG_DEBIT_ITEM | FLAG_CLEARED, 9999, "RENT", -65000, 2);
    // Amounts are cents. In a checking account a debit is stored negative and shown without its
    // sign, so -4550 prints as 45.50, while the balance keeps its sign, -5 printing as -.05. The
    // flags choose the column, not the sign: a credit of zero still prints .00 under credit. A
    // check number of 0 leaves its column blank.
    const Case cases[] = {
        {"check", make_entry(dec22, FLAG_DEBIT_ITEM, 101, "GROCER", -4550), 162950, ACCOUNT_CHECKING,
         {"DEC 22", "GROCER", "101", "", "45.50", "", "1629.50"}},
        {"deposit", make_entry(jan3, FLAG_CREDIT, 0, "DEPOSIT", 20000), -5, ACCOUNT_SAVINGS,
         {"JAN  3", "DEPOSIT", "", "", "", "200.00", "-.05"}},
        {"withdrawal", make_entry(jan3, FLAG_DEBIT_PLAIN, 0, "WITHDRAWAL", -5000), 0, ACCOUNT_CHECKING,
         {"JAN  3", "WITHDRAWAL", "", "", "50.00", "", ".00"}},
        {"zero credit", make_entry(jan3, FLAG_CREDIT, 0, "INTEREST", 0), 100, ACCOUNT_CHECKING,
         {"JAN  3", "INTEREST", "", "", "", ".00", "1.00"}},
        {"cleared", cleared_check, 1, ACCOUNT_CHECKING,
         {"JAN  3", "RENT", "9999", "X", "650.00", "", ".01"}},
        // A credit card shows the stored amounts turned; the balance stays as it is.
        {"card charge", make_entry(dec22, FLAG_DEBIT_ITEM, 0, "STORE", 3000), 3000, ACCOUNT_CREDIT_CARD,
         {"DEC 22", "STORE", "", "", "30.00", "", "30.00"}},
        {"card payment", make_entry(dec22, FLAG_CREDIT, 0, "PAYMENT", -5000), -2000, ACCOUNT_CREDIT_CARD,
         {"DEC 22", "PAYMENT", "", "", "", "50.00", "-20.00"}},
        {"full description", make_entry(dec22, FLAG_DEBIT_ITEM, 1, "ABCDEFGHIJKLMNOPQRSTUVW", -1), 99999999,
         ACCOUNT_CHECKING, {"DEC 22", "ABCDEFGHIJKLMNOPQRSTUVW", "1", "", ".01", "", "999999.99"}},
    };
    for (const Case& c : cases) {
        // The same fields must come out with both separators, so screen and printer lines differ
        // in nothing else.
        for (char separator : {BAR, ' '}) {
            EXPECT_EQ(entry_line(c.entry, c.balance, c.type, separator), entry_columns(separator, c.fields) + "\n")
                << c.name << (separator == ' ' ? " (printer)" : " (screen)");
        }
    }
}

TEST(ReportEntryLine, AWideAmountPushesTheRestOfTheLine) {
    EntryRecord e = make_entry(date_of(1986, 5, 1), FLAG_CREDIT, 0, "LOTTERY", 1234567800);
    std::string line = entry_line(e, 0, ACCOUNT_CHECKING, ' ');
    // Index 57 is the separator in front of the credit column. 12345678.00 has 11 characters in a
    // field of 9, so the balance moves two places to the right and no digit is cut.
    EXPECT_EQ(line.substr(57), " 12345678.00        .00  \n");
}

// The entry line as the printf-style patterns make it: the slow way the line builder
// must agree with byte for byte.
std::string patterned_entry_line(const EntryRecord& e, std::optional<Amount> balance, AccountType type, char v) {
    // This part is 37 characters long: six for the date, 23 for the padded description, three
    // separators and the blanks around them.
    std::string line = format_text("%c %s %c %-23s %c ", {v, date_text(e.date), v, entry_description(e), v});
    // Zero means no check number and gives four blanks. A number with more than four characters
    // widens the line, as a wide amount does.
    line += e.check_number != 0 ? format_text("%4d", {e.check_number}) : "    ";
    line += format_text((e.flags & FLAG_CLEARED) ? " %c X %c" : " %c   %c", {v, v});
    bool card = type == ACCOUNT_CREDIT_CARD;
    auto column = [](const std::string& amount) { return format_text("%9s", {amount}); };
    // Ten blanks match a filled column, which is nine for the amount and one after it.
    const std::string empty_column(10, ' ');
    // An entry without FLAG_CREDIT goes to the debit column, even with no kind flag at all. Card
    // amounts are stored with the opposite sign, so the negation changes sides: a card payment of
    // -5000 is negated to 50.00, a card charge of 3000 is printed as it is.
    if (e.flags & FLAG_CREDIT)
        line += empty_column + v + column(card ? negated_amount_string(e.amount) : amount_string(e.amount)) + " " + v;
    else
        line += column(card ? amount_string(e.amount) : negated_amount_string(e.amount)) + " " + v + empty_column + v;
    // A missing balance prints as asterisks in the same nine places.
    line += (balance ? column(amount_string(*balance)) : format_text("%9s", {"*****.**"})) + " " + v + "\n";
    return line;
}

TEST(ReportEntryLine, TheSameBytesAsThePatternsForAnyEntry) {
    // The fixed seed repeats the same entries on every run of one build, so the number in a
    // failure message can be looked up again. Another compiler may evaluate the picks within one
    // call in another order and get other entries.
    std::mt19937 rng(7);
    auto pick = [&](int64_t lo, int64_t hi) { return std::uniform_int_distribution<int64_t>(lo, hi)(rng); };
    // These lie where the text changes shape: around zero, around one dollar, and at -1000000,
    // whose text -10000.00 fills all nine places.
    const Amount edges[] = {0, 1, -1, 99, -99, 100, -100, 999999, -1000000, AMOUNT_MAX, AMOUNT_MIN};
    // -999 just fits the four places, while 10000 and the limits of the type overrun them.
    const int16_t checks[] = {0, 1, -1, 9999, -999, 10000, INT16_MAX, INT16_MIN};
    const uint16_t kinds[] = {FLAG_CREDIT, FLAG_DEBIT_PLAIN, FLAG_DEBIT_ITEM, 0};
    for (int i = 0; i < 20000; ++i) {
        // The date is any 16-bit value, so damaged months occur too. Every third entry takes its
        // check number from the table and every even one its amount, so i divisible by 6 has both.
        EntryRecord e = make_entry(static_cast<PackedDate>(pick(0, 65535)), kinds[pick(0, 3)],
                                   i % 3 ? static_cast<int16_t>(pick(INT16_MIN, INT16_MAX)) : checks[pick(0, 7)],
                                   std::string(static_cast<size_t>(pick(0, 23)), static_cast<char>(pick(0x20, 0xFF))),
                                   i % 2 ? static_cast<Amount>(pick(AMOUNT_MIN, AMOUNT_MAX)) : edges[pick(0, 10)]);
        if (pick(0, 1)) e.flags |= FLAG_CLEARED;
        if (i % 5 == 0) std::memset(e.description, 'W', DESCRIPTION_SIZE);   // a foreign file's field without its NUL
        std::optional<Amount> balance;
        // About one entry in ten has no balance. The parity is the reverse of the amount's, so an
        // edge amount meets a random balance and a random amount an edge balance.
        if (pick(0, 9)) balance = i % 2 ? edges[pick(0, 10)] : static_cast<Amount>(pick(AMOUNT_MIN, AMOUNT_MAX));
        AccountType type = pick(0, 1) ? ACCOUNT_CREDIT_CARD : ACCOUNT_CHECKING;
        char separator = pick(0, 1) ? BAR : ' ';
        // The first difference stops the test, so that one fault does not print thousands of
        // lines.
        ASSERT_EQ(entry_line(e, balance, type, separator), patterned_entry_line(e, balance, type, separator)) << "entry " << i;
    }
}

TEST(ReportTitle, CentredBetweenTheSeparators) {
    struct Case {
        Selection selection;
        int category;
        int year;
        const char* date;
        const char* account;
        const char* title;
        int left;   // the blanks before the title; the rest go after it
    };
    // Some titles carry a blank of their own, in front for current entries and behind for a year,
    // and it counts as part of the width when centring. Category 0 falls back to the form with the
    // year, and an empty date drops its dash as well. The first title has 33 characters, which
    // leaves 45 blanks: 22 on the left and 23 on the right.
    const Case cases[] = {
        {Selection::current, 0, 1986, "12/31/86", "ABC", " ABC - CURRENT ENTRIES - 12/31/86", 22},
        {Selection::all, 0, 1986, "12/31/86", "ABC", "ABC - 1986 ENTRIES - 12/31/86 ", 24},
        {Selection::category, 0, 2024, "12/31/86", "ABC", "ABC - 2024 ENTRIES - 12/31/86 ", 24},
        {Selection::category, 2, 1986, "12/31/86", "ABC", "ABC - CATEGORY = RENT - 12/31/86", 23},
        {Selection::category, 3, 1986, "", "ABC", "ABC - CATEGORY = ", 30},   // an unused slot has no name
        {Selection::category, 45, 1986, "", "ABC", "ABC - CATEGORY = 45", 29},  // beyond the table
        {Selection::current, 0, 1986, "", "ABC", " ABC - CURRENT ENTRIES", 28},
        {Selection::all, 0, 1900, "", "MY HOME", "MY - 1900 ENTRIES ", 30},
        {Selection::category, 1, 1986, "THE THIRTY-FIRST OF DECEM", "LONGNAME",
         "LONGNAME - CATEGORY = ABCDEFGHIJKLMNOPQRSTU - THE THIRTY-FIRST OF DECEM", 3},
    };
    for (const Case& c : cases) {
        ReportSettings s;
        s.selection = c.selection;
        s.report_year = c.year;
        s.date_text = c.date;
        set_category_name(s.categories, 1, "ABCDEFGHIJKLMNOPQRSTU");
        set_category_name(s.categories, 2, "RENT");
        // Slots 1 and 2 are named and the count is one past the last of them, so slot 3 is the
        // first unused one and 45 lies outside.
        s.categories.category_count = 3;
        ReportRun run;
        run.account_name = c.account;
        run.category_number = c.category;
        std::string title = report_title(s, run);
        EXPECT_EQ(title, c.title);
        std::string line = title_line(title, BAR);
        // Two separators, 78 columns between them and the newline.
        ASSERT_EQ(line.size(), 81u) << c.title;
        int right = 78 - static_cast<int>(title.size()) - c.left;
        EXPECT_EQ(line, BAR + std::string(static_cast<size_t>(c.left), ' ') + c.title +
                            std::string(static_cast<size_t>(right), ' ') + BAR + "\n");
        // An odd blank goes to the right: the longest title has 71 characters and leaves 7, which
        // split into 3 and 4.
        EXPECT_TRUE(right == c.left || right == c.left + 1) << c.title;
    }
}

}  // namespace
