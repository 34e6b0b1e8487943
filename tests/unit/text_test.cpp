// Amount and date text: the forms every screen and report shows.
#include "headless.h"
#include "files/text.h"

#include <gtest/gtest.h>

namespace {

// Checks the conversions between stored values and their text: cents to an amount and back, a
// packed date to month and day, and a typed month prefix to a month number. Each test walks a
// table of values and expected results. The date test also writes its text to the screen, to see
// that it takes exactly its six columns.
TEST(AmountText, RightAlignedWithTwoDecimals) {
    struct Case {
        int32_t cents;
        const char* text;
    };
    // The text is padded to eight characters and grows when the amount needs more. No zero stands
    // before the point. The lowest value is written as a subtraction because 2147483648 does not
    // fit an int.
    const Case cases[] = {
        {0, "     .00"},        {5, "     .05"},        {1, "     .01"},       {-1, "    -.01"},
        {-12, "    -.12"},      {100, "    1.00"},      {-100, "   -1.00"},     {-123, "   -1.23"},
        {123, "    1.23"},      {9999999, "99999.99"},  {-999999, "-9999.99"},  {10000000, "100000.00"},
        {-1000000, "-10000.00"}, {2147483647, "21474836.47"}, {-2147483647 - 1, "-21474836.48"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(amount_string(c.cents), c.text) << c.cents;
        // The longest text, -21474836.48, has 12 characters, and the thirteenth byte holds the
        // NUL.
        char buffer[13];
        amount_to_text(c.cents, buffer);
        EXPECT_STREQ(buffer, c.text);
    }
}

TEST(AmountText, ReadsTypedTextBackIntoCents) {
    struct Case {
        const char* text;
        int32_t cents;
    };
    const Case cases[] = {
        {".00", 0},      {"12.50", 1250},  {"123456.78", 12345678}, {"  1.23", 123},
        {"-1.23", -123}, {"  -.05", -5},   {"999999.99", 99999999}, {"0.01", 1},
    };
    for (const Case& c : cases) EXPECT_EQ(amount_from_text(c.text), c.cents) << c.text;
}

TEST(DateText, MonthNameAndDayInSixColumns) {
    struct Case {
        uint16_t date;
        const char* text;
    };
    // A date is year times 512 plus month times 32 plus day, with months counted from 0: 11 * 32 +
    // 31 is DEC 31. Months 12 to 15 fit the field but have no name.
    const Case cases[] = {
        {86 * 512 + 0 * 32 + 1, "JAN  1"},
        {99 * 512 + 11 * 32 + 31, "DEC 31"},
        {127 * 512 + 5 * 32 + 15, "JUN 15"},
        {86 * 512 + 12 * 32 + 3, "???  3"},   // a damaged month field keeps the columns
        {86 * 512 + 15 * 32 + 0, "???  0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(date_text(c.date), c.text);
        // The screen is shared state, so it is cleared for each case.
        scr_reset();
        scr_goto(2, 3);
        scr_write(date_text(c.date));
        // Text written from column 3 fills columns 3 to 8, so column 9 is still blank and the
        // cursor stands there.
        EXPECT_EQ(screen_row_bytes(2).substr(0, 9), std::string("  ") + c.text + " ");
        EXPECT_EQ(screen_state.col, 9);
    }
}

TEST(MonthPrefix, FirstMonthInCalendarOrder) {
    struct Case {
        const char* prefix;
        int month;
    };
    // Months count from 0. An ambiguous prefix takes the earliest match, so JU is June, 5, and an
    // empty one is January. Names have three letters, which is why JANU fails.
    const Case cases[] = {
        {"", 0},    {"J", 0},    {"JU", 5},   {"JUL", 6},  {"JUN", 5},  {"M", 2},   {"MAY", 4},
        {"A", 3},   {"AU", 7},   {"D", 11},   {"DEC", 11}, {"X", -1},   {"JAB", -1}, {"JANU", -1},
        {"j", -1},  // the caller upper-cases first
    };
    for (const Case& c : cases) EXPECT_EQ(month_from_prefix(c.prefix), c.month) << c.prefix;
}

}  // namespace
