// The text forms of bank files by table: charsets into UTF-8, a bank's text as a
// code page 437 description, amounts as banks write them, numeric dates in each order.
#include "bank/bank_dates.h"
#include "bank/cp437_text.h"
#include "bank/money_text.h"
#include "bank/text_encoding.h"
#include "console/cp437.h"
#include "files/iso_text.h"

#include <gtest/gtest.h>

namespace {

// The declared charset is only a fallback. A byte-order mark or bytes that form valid UTF-8 settle
// the matter first, and bytes that fail as UTF-8 are read as 1252 unless Latin-1 was declared.
TEST(BankText, FileTextIntoUtf8) {
    struct Case {
        const char* what;
        std::string bytes;
        Charset declared;
        std::string utf8;
    };
    // Byte 80 tells the two single-byte sets apart: U+0080 in Latin-1, the euro sign in 1252.
    // Rejected UTF-8 is read byte by byte, so ED A0 80 gives three characters. The UTF-16 rows
    // pass a length because they hold zero bytes; D83D DE00 joins into U+1F600, while a lone
    // surrogate or a leftover byte gives U+FFFD.
    const Case cases[] = {
        {"valid UTF-8 whatever is declared", "Caf\xc3\xa9", Charset::latin1, "Caf\u00e9"},
        {"a UTF-8 byte-order mark dropped", "\xef\xbb\xbf;a", Charset::undeclared, ";a"},
        {"Latin-1 as declared", "Caf\xe9 \x80", Charset::latin1, "Caf\u00e9 \u0080"},
        {"1252 as declared", "Caf\xe9 \x80 \x92", Charset::cp1252, "Caf\u00e9 \u20ac \u2019"},
        {"1252 when nothing is declared", "\x93hi\x94", Charset::undeclared, "\u201chi\u201d"},
        {"1252 when UTF-8 is declared falsely", "\xe9t\xe9", Charset::utf8, "\u00e9t\u00e9"},
        {"a byte 1252 lacks", "a\x81z", Charset::cp1252, "a\ufffdz"},
        {"an overlong form is no UTF-8", "\xc0\xaf", Charset::undeclared, "\u00c0\u00af"},
        {"a surrogate is no UTF-8", "\xed\xa0\x80", Charset::undeclared, "\u00ed\u00a0\u20ac"},
        {"UTF-16 little-endian", std::string("\xff\xfe" "A\0\xe9\0\x3d\xd8\x00\xde", 10), Charset::undeclared,
         "A\u00e9\U0001F600"},
        {"UTF-16 big-endian, an odd byte and a lone surrogate",
         std::string("\xfe\xff\0A\xd8\x00\0B\0", 9), Charset::undeclared, "A\ufffdB\ufffd"},
    };
    for (const Case& c : cases) EXPECT_EQ(text_as_utf8(c.bytes, c.declared), c.utf8) << c.what;
    EXPECT_EQ(charset_named("windows-1252"), Charset::cp1252);
    EXPECT_EQ(charset_named("1252"), Charset::cp1252);
    EXPECT_EQ(charset_named("ISO-8859-1"), Charset::latin1);
    EXPECT_EQ(charset_named("8859-1"), Charset::latin1);
    EXPECT_EQ(charset_named("utf-8"), Charset::utf8);
    // A name that is not known gives the same result as no declaration, so such a file is still
    // read, as UTF-8 or 1252.
    EXPECT_EQ(charset_named("NONE"), Charset::undeclared);
    EXPECT_EQ(charset_named("KOI8-R"), Charset::undeclared);
}

// Blanks of every kind tested shrink to one and vanish at the ends, letters become capitals where
// the code page has them, and the result is held to 23 bytes. The cut can land on a blank: 22
// letters and a blank make 23, and the blank is then dropped, leaving 22.
TEST(BankText, DescriptionsInCodePage437) {
    struct Case {
        const char* text;
        // These are code page 437 bytes, not UTF-8: 90 is the capital of the accented e. Some
        // literals are split because a following C or E would be taken as part of the hex escape.
        std::string description;
    };
    const Case cases[] = {
        {"Caf\u00e9 M\u00fcller", "CAF\x90 M\x9aLLER"},               // capitals code page 437 has
        {"cr\u00e8me fra\u00eeche", "CR\x8aME FRA\x8c" "CHE"},        // no capital: the small letter stays
        {"Stra\u00dfe \u00bd", "STRA\xe1" "E \xab"},
        {"  many   blanks\t\r\nhere  ", "MANY BLANKS HERE"},
        {"Joe\u2019s \u65e5\u672c", "JOE?S ??"},                       // characters it lacks
        {"a\x01" "b\x7f" "c\u0085", "A?B?C?"},                         // controls
        {"\u00a0no-break\u2003spaces\u00a0", "NO-BREAK SPACES"},
        {"abcdefghijklmnopqrstuvwxyz", "ABCDEFGHIJKLMNOPQRSTUVW"},    // cut at 23
        {"abcdefghijklmnopqrstuvw xyz", "ABCDEFGHIJKLMNOPQRSTUVW"},
        {"abcdefghijklmnopqrstuv wxyz", "ABCDEFGHIJKLMNOPQRSTUV"},    // no blank at the end
        {"abcdefghijklmnopqrstu vwxyz", "ABCDEFGHIJKLMNOPQRSTU V"},
        {"bad \xff utf8", "BAD ? UTF8"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(bank_description(c.text), c.description) << c.text;
}

// The reverse table here is a copy of the console's: the two must give the same byte
// for every character.
TEST(BankText, Cp437TableAgreesWithTheConsole) {
    for (char32_t ch = 0; ch < 0x2600; ++ch) {
        std::optional<uint8_t> ours = cp437_byte(ch);
        // Printable ASCII must map to itself, so it is checked without asking the console's table.
        if (ch >= 0x20 && ch <= 0x7e) {
            EXPECT_EQ(ours, static_cast<uint8_t>(ch));
            continue;
        }
        // The console reports a missing character as a negative number, the bank side as an empty
        // optional; the two branches match these up.
        int console = cp437_from_unicode(ch);
        if (console < 0) EXPECT_FALSE(ours) << std::hex << static_cast<uint32_t>(ch);
        else EXPECT_EQ(ours, static_cast<uint8_t>(console)) << std::hex << static_cast<uint32_t>(ch);
    }
    // The other direction: each byte of the upper half goes to its character and must come back as
    // the same byte.
    for (int b = 128; b < 256; ++b) EXPECT_EQ(cp437_byte(cp437_to_unicode(static_cast<uint8_t>(b))), b);
}

TEST(BankText, AmountsAsBanksWriteThem) {
    struct Case {
        const char* text;
        DecimalMark mark;
        // In cents; empty means the text is refused, never rounded or read in part.
        std::optional<int64_t> cents;
    };
    const auto P = DecimalMark::point, C = DecimalMark::comma, U = DecimalMark::undecided;
    // With the mark known, the other sign may only group by threes, so 12.34 fails under comma.
    // Undecided, a single sign with three digits after it groups (1,234 is 123400 cents) and with
    // one digit it is decimal (12,5 is 1250). 12.340 passes because the extra digit is zero;
    // 12.345 does not.
    const Case cases[] = {
        {"1,234.56", P, 123456},   {"1.234,56", C, 123456},   {"-12.5", P, -1250},
        {"(12.34)", P, -1234},     {"12.34-", P, -1234},      {"+7", P, 700},
        {"$-5.00", P, -500},       {"-$5.00", P, -500},       {"-5,00 \u20ac", C, -500},
        {"\u00a312", U, 1200},     {" 0.05 ", P, 5},          {".50", P, 50},
        {"12.340", P, 1234},       {"1,234", U, 123400},      {"1.234", U, 123400},
        {"1,234,567.89", U, 123456789}, {"12,5", U, 1250},    {"1.234.567", U, 123456700},
        {"12.345", P, {}},         {"1,234", C, {}},          {"12.34", C, {}},
        {"1,23,456", P, {}},       {"12.", P, {}},            {"", P, {}},
        {"-", P, {}},              {"--1", P, {}},            {"(-1)", P, {}},
        {"1 234", P, {}},          {"12-34", P, {}},          {"1e3", P, {}},
        {"N/A", P, {}},            {"9999999999999999", P, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(parse_money(c.text, c.mark), c.cents) << c.text;

    // The mark is judged over all the amounts together. -3,20 has two digits after its comma, so
    // that comma cannot be grouping.
    const std::vector<std::string> comma_file = {"-3,20", "1.250,00", "12"};
    EXPECT_EQ(decimal_mark_of(comma_file), DecimalMark::comma);
    const std::vector<std::string> point_file = {"1,234", "-3.2", "1,234,567"};
    EXPECT_EQ(decimal_mark_of(point_file), DecimalMark::point);
    // 1,234 could be either grouping or decimals and the others hold no mark, so nothing decides.
    const std::vector<std::string> whole_file = {"1,234", "12", "-3"};
    EXPECT_EQ(decimal_mark_of(whole_file), DecimalMark::undecided);

    // OFX amounts take a comma or a point as the decimal mark but no grouping and no currency
    // sign. Zeros beyond the cents are accepted.
    EXPECT_EQ(parse_ofx_amount("-1,50"), -150);
    EXPECT_EQ(parse_ofx_amount("+0012.3400"), 1234);
    EXPECT_EQ(parse_ofx_amount("-1,234.56"), std::nullopt);
    EXPECT_EQ(parse_ofx_amount("$1.00"), std::nullopt);
    EXPECT_EQ(parse_ofx_amount("-"), std::nullopt);
    // The range is symmetric, so that an amount can be negated without overflow.
    EXPECT_EQ(entry_amount(2147483647), 2147483647);
    EXPECT_EQ(entry_amount(-2147483647), -2147483647);
    EXPECT_EQ(entry_amount(-2147483648LL), std::nullopt);   // its negation is no amount
}

TEST(BankText, NumericDatesInEachOrder) {
    struct Case {
        const char* text;
        const char* mdy;   // the ISO date in each order, "" where it does not fit
        const char* dmy;
        const char* ymd;
    };
    // A two-digit year is placed in a century: 99 gives 1999, but 79 gives 2079. A time after the
    // date is dropped if it reads as one; other trailing text refuses the date. Three-digit and
    // five-digit years fit no order.
    const Case cases[] = {
        {"01/02/2024", "2024-01-02", "2024-02-01", ""},
        {"13/01/2024", "", "2024-01-13", ""},
        {"1/13'05", "2005-01-13", "", ""},
        {" 1/ 5/99", "1999-01-05", "1999-05-01", ""},
        {"1/5/79", "2079-01-05", "2079-05-01", ""},
        {"15.01.2024", "", "2024-01-15", ""},
        {"2024-02-29", "", "", "2024-02-29"},
        {"20240131", "", "", "2024-01-31"},
        {"2024-01-31 14:02:00", "", "", "2024-01-31"},
        {"2024-01-31T14:02", "", "", "2024-01-31"},
        {"02/29/2023", "", "", ""},
        {"1/2/3/4", "", "", ""},
        {"1/2", "", "", ""},
        {"01/02/202", "", "", ""},
        {"12345/1/2", "", "", ""},
        {"Jan 5 2024", "", "", ""},
        {"2024-01-31 noon", "", "", ""},
    };
    for (const Case& c : cases) {
        std::optional<DateParts> parts = date_parts(c.text);
        // Kept in the order of DateOrder's values, because k is cast to the enum below.
        const char* wanted[] = {c.mdy, c.dmy, c.ymd};
        for (int k = 0; k < 3; ++k) {
            // Text that does not even split into parts counts as fitting none of the orders.
            std::optional<EntryDate> d = parts ? date_in_order(*parts, static_cast<DateOrder>(k)) : std::nullopt;
            EXPECT_EQ(d ? iso_date(*d) : "", wanted[k]) << c.text << " order " << k;
        }
    }
    // The date is taken as written and the zone does not shift it: 23:00 at -8 is already the 11th
    // in UTC, but the entry stays on the 10th. make_entry_date counts months from 0, so 0 is
    // January.
    EXPECT_EQ(parse_ofx_date("20240110230000[-8:PST]"), make_entry_date(2024, 0, 10));
    EXPECT_EQ(parse_ofx_date("20240110.5"), make_entry_date(2024, 0, 10));
    EXPECT_EQ(parse_ofx_date("2024011"), std::nullopt);
    EXPECT_EQ(parse_ofx_date("20241301"), std::nullopt);
    EXPECT_EQ(parse_ofx_date("20240110Z"), std::nullopt);
    EXPECT_EQ(parse_ofx_date("18991231"), std::nullopt);
    // Day numbers start at 0 on 1 January 1900; the date one day before it is refused above.
    EXPECT_EQ(day_number(make_entry_date(1900, 0, 1)), 0);
    EXPECT_EQ(day_number(make_entry_date(2024, 2, 1)) - day_number(make_entry_date(2024, 1, 28)), 2);   // leap day
    EXPECT_EQ(day_number(make_entry_date(2028, 0, 1)) - day_number(make_entry_date(2027, 11, 31)), 1);  // epochs
    // FEB 31, which the register takes, counts on into March.
    EXPECT_EQ(day_number(make_entry_date(2023, 1, 31)), day_number(make_entry_date(2023, 2, 3)));
}

}  // namespace
