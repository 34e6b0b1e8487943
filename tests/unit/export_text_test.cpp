// The text forms of the exports: ISO dates a calendar has, amounts with two decimals,
// CSV fields quoted when they must be, and journal text that reads back as typed.
#include "export_csv.h"
#include "export_ledger.h"
#include "export_text.h"
#include "entries.h"

#include <gtest/gtest.h>

#include <climits>

namespace {


// Each test feeds fixed inputs to one export text function and compares the complete result, so a
// single wrong character or byte fails it. The dates, amounts, CSV fields and journal texts run
// through tables of input and expected output, while the code page and category checks are written
// out one by one. No state passes between the tests, so they can run in any order. The two journal
// tables hold different rules, because a description and an account part protect different
// characters.
TEST(ExportText, IsoDatesOfDaysTheCalendarHas) {
    // A day past the end of its month is pulled back to the last day and does not roll over: 30
    // February 1987 gives the 28th, not 2 March. Day 0 rises to 1 and month 14 drops to 12, so the
    // text is a real date for damaged input too.
    const std::pair<PackedDate, const char*> cases[] = {
        {date_of(1986, 3, 1), "1986-03-01"},
        {date_of(1999, 12, 31), "1999-12-31"},
        {date_of(2027, 1, 9), "2027-01-09"},
        {date_of(1900, 1, 1), "1900-01-01"},
        // the date editor takes any day to 31 in every month
        {date_of(1987, 2, 30), "1987-02-28"},
        {date_of(1988, 2, 31), "1988-02-29"},
        {date_of(1900, 2, 29), "1900-02-28"},   // not a leap year
        {date_of(2000, 2, 29), "2000-02-29"},
        {date_of(1986, 4, 31), "1986-04-30"},
        // only a damaged file holds these
        {date_of(1986, 5, 0), "1986-05-01"},
        {date_of(1986, 14, 5), "1986-12-05"},
    };
    for (const auto& [d, text] : cases) EXPECT_EQ(iso_date(EntryDate{0, d}), text);
}

TEST(ExportText, AmountsWithTwoDecimals) {
    // The sign must survive when the whole part is zero, as in -5 giving -0.05. The last case is
    // -4294967296 cents, which needs more than 32 bits.
    const std::pair<int64_t, const char*> cases[] = {
        {0, "0.00"},       {5, "0.05"},          {-5, "-0.05"},         {100, "1.00"},
        {123456, "1234.56"}, {-99999999, "-999999.99"}, {int64_t{INT32_MIN} * 2, "-42949672.96"},
    };
    for (const auto& [cents, text] : cases) EXPECT_EQ(decimal_amount(cents), text);
}

TEST(ExportText, CodePage437AsUtf8) {
    EXPECT_EQ(utf8_of_cp437("CAF\x82"), "CAF\xc3\xa9");
    EXPECT_EQ(utf8_of_cp437("\xb3\xdb"), "\xe2\x94\x82\xe2\x96\x88");   // a box rule and a block
    EXPECT_EQ(utf8_of_cp437(std::string("A\tB", 3)), "A B");             // a control byte shows as a blank
}

TEST(ExportText, CategoryNames) {
    CategoryTable t;
    set_category_name(t, 1, "FOOD");
    set_category_name(t, 2, "");
    // The count is one more than the highest used index, so 1 and 2 are in use while 9 and 31 lie
    // past it. An empty name and an index past the count both fall back to the number; index 0
    // gives an empty text.
    t.category_count = 3;
    EXPECT_EQ(export_category_name(t, 0), "");
    EXPECT_EQ(export_category_name(t, 1), "FOOD");
    EXPECT_EQ(export_category_name(t, 2), "CATEGORY 2");
    EXPECT_EQ(export_category_name(t, 9), "CATEGORY 9");
    EXPECT_EQ(export_category_name(t, 31), "CATEGORY 31");
}

TEST(ExportText, CsvFieldsAreQuotedWhenTheyMustBe) {
    // A comma, a quote, a line break or a blank at either end forces quotes; inner blanks and a
    // semicolon do not. A quote inside the field is doubled.
    const std::pair<const char*, const char*> cases[] = {
        {"GROCER", "GROCER"},         {"", ""},
        {"A, B", "\"A, B\""},         {"SAY \"HI\"", "\"SAY \"\"HI\"\"\""},
        {" LEAD", "\" LEAD\""},       {"TRAIL ", "\"TRAIL \""},
        {"IN  SIDE", "IN  SIDE"},     {"A;B", "A;B"},
        {"LINE\nBREAK", "\"LINE\nBREAK\""},
    };
    for (const auto& [text, field] : cases) EXPECT_EQ(csv_field(text), field) << text;
}

TEST(ExportText, JournalTextReadsBackAsTyped) {
    const std::string zwsp = "\xe2\x80\x8b", semicolon = "\xcd\xbe", colon = "\xe2\x88\xb6", nbsp = "\xc2\xa0";
    const std::pair<std::string, std::string> descriptions[] = {
        {"GROCER", "GROCER"},
        {"2 FOR 1;  SALE", "2 FOR 1" + semicolon + "  SALE"},
        {" LEAD", zwsp + " LEAD"},
        {"TRAIL ", "TRAIL " + zwsp},
        {"A:B|C@D=E", "A:B|C@D=E"},
        // hledger drops a no-break space at either end as it drops a blank
        {"TRAIL" + nbsp, "TRAIL" + nbsp + zwsp},
        {nbsp + "LEAD", zwsp + nbsp + "LEAD"},
        {"IN" + nbsp + " SIDE", "IN" + nbsp + " SIDE"},
    };
    for (const auto& [text, written] : descriptions) EXPECT_EQ(journal_description(text), written) << text;
    const std::pair<std::string, std::string> account_parts[] = {
        {"FOOD", "FOOD"},
        {"CAR:GAS", "CAR" + colon + "GAS"},
        {"A  B", "A " + zwsp + " B"},
        {"A   B", "A " + zwsp + " " + zwsp + " B"},
        {"END ", "END " + zwsp},
        {" LEAD", " LEAD"},
        {"2ND;CAR", "2ND;CAR"},
        // hledger reads a no-break space in a name as a blank: it is written as one
        {"A" + nbsp + "B", "A B"},
        {"A" + nbsp + " B", "A " + zwsp + " B"},
        {"TIP" + nbsp, "TIP " + zwsp},
    };
    for (const auto& [text, written] : account_parts) EXPECT_EQ(journal_account_part(text), written) << text;
}

}  // namespace
