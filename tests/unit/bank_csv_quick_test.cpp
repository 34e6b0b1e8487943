// The quick readings of a CSV download held to the full ones: plain lines split by
// hand against libcsv reading each line itself, on the lines banks write and on
// random ones mixing quotes, blanks, carriage returns and every separator; plain
// amounts and the common dates read at once against the rules that read any.
#include "bank/bank_dates.h"
#include "bank/csv_table.h"
#include "bank/money_text.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

// A table as text that tells every difference: the separator, the header, and each
// row's line and cells with their lengths.
std::string shown(const CsvTableRead& read) {
    if (read.failed) return "failed at " + std::to_string(read.failed->error.line) + ": " + read.failed->error.message;
    const CsvTable& t = read.table;
    std::string out = std::string("sep ") + t.separator + "\nheader";
    for (const std::string& cell : t.header) out += " [" + cell + "]";
    for (const CsvRow& row : t.rows) {
        out += "\n" + std::to_string(row.line) + ":";
        for (std::string_view cell : row.cells) out += " " + std::to_string(cell.size()) + "[" + std::string(cell) + "]";
    }
    return out;
}

TEST(CsvQuickReading, PlainLinesAsLibcsvSplitsThem) {
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"header, line ends of both kinds", "Date,Amount,Memo\r\n2024-01-02,-1.00,A\n2024-01-03,2.00,B\r\n"},
        {"blanks around cells, blank cells", "d,a,m\n 2024-01-02 ,  -1.00,   \n2024-01-03,,x y \n"},
        {"lines of blanks and empty lines", "d,a\n\n   \n2024-01-02,1\n\r\n2024-01-03,2\n"},
        {"separators at the ends", ",d,a,\n,2024-01-02,1,\n"},
        {"quoted cell over two lines", "d,t\n2024-01-02,\"a\nb\",c\n2024-01-03,plain\n"},
        {"a quote inside a plain cell", "d,t\n2024-01-02,12\" TV\n2024-01-03,x\n"},
        {"a carriage return inside a line", "d,t\n2024-01-02,a\rb,c\n2024-01-03,x\n"},
        {"no line end at the last line", "d;t\n2024-01-02;a\n2024-01-03;b"},
        {"tabs as separator, blanks kept inside", "d\tt\n2024-01-02\t a  b \n"},
        {"tabs inside comma cells", "d,t\n2024-01-02,\ta\t\n"},
        {"a quote left open", "d,t\n2024-01-02,\"open\n2024-01-03,x\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(shown(read_csv_table(c.text)), shown(read_csv_table_by_libcsv(c.text))) << c.what;
}

TEST(CsvQuickReading, RandomLinesAsLibcsvSplitsThem) {
    std::mt19937 random(437);
    static constexpr char PIECES[] = {'a', '1', '-', ' ', ' ', ',', ',', ';', '\t', '"', '\r', '\n', '\n', '.', '/'};
    for (int round = 0; round < 3000; ++round) {
        // A first line of dates, so most tables have rows after their header, then noise.
        std::string text = round % 2 ? "2024-01-02,1.00,x\n" : "Date;Amount\n";
        const int length = static_cast<int>(random() % 60);
        for (int k = 0; k < length; ++k) text += PIECES[random() % sizeof PIECES];
        if (random() % 3 == 0) text += "\n";
        ASSERT_EQ(shown(read_csv_table(text)), shown(read_csv_table_by_libcsv(text))) << "text: " << text;
    }
}

// A blank in front keeps an amount from the quick reading: the rules trim it and read
// the rest, so both readings meet on every text.
TEST(CsvQuickReading, PlainAmountsAsTheRulesReadThem) {
    std::mt19937 random(1252);
    static constexpr char PIECES[] = {'0', '1', '9', '5', '.', '.', ',', '-', '+', '$', '(', ')'};
    int read = 0;
    for (int round = 0; round < 20000; ++round) {
        std::string text;
        const int length = 1 + static_cast<int>(random() % 9);
        for (int k = 0; k < length; ++k) text += PIECES[random() % sizeof PIECES];
        if (round % 4 == 0) text = std::to_string(random() % 100000) + "." + std::to_string(10 + random() % 90);
        if (round % 8 == 0) text = "-" + text;
        for (DecimalMark mark : {DecimalMark::undecided, DecimalMark::point, DecimalMark::comma}) {
            const std::optional<int64_t> quick = parse_money(text, mark);
            ASSERT_EQ(quick, parse_money(" " + text, mark)) << text << " mark " << static_cast<int>(mark);
            read += quick.has_value();
        }
    }
    EXPECT_GT(read, 10000);
    EXPECT_EQ(parse_money("-1234.56", DecimalMark::point), -123456);
    EXPECT_EQ(parse_money("0012.30", DecimalMark::undecided), 1230);
    EXPECT_EQ(parse_money("12.30", DecimalMark::comma), std::nullopt);
}

std::string parts_text(const std::optional<DateParts>& p) {
    if (!p) return "none";
    return std::to_string(p->first) + " " + std::to_string(p->second) + " " + std::to_string(p->third) + " " +
           std::to_string(p->first_digits) + " " + std::to_string(p->third_digits) + (p->apostrophe ? " '" : "");
}

// As with amounts, a blank in front sends a date to the rules.
TEST(CsvQuickReading, CommonDatesAsTheRulesReadThem) {
    std::mt19937 random(1986);
    static constexpr char PIECES[] = {'0', '1', '2', '9', '-', '/', '.', ' ', 'T', ':'};
    int read = 0;
    for (int round = 0; round < 20000; ++round) {
        std::string text;
        for (int k = 0; k < 10; ++k) text += PIECES[random() % sizeof PIECES];
        // Most rounds take a common form, a character or two changed perhaps.
        if (round % 3 == 0) text = round % 2 ? "2024-12-31" : "12/31/2024";
        if (round % 3 == 0 && random() % 2) text[random() % text.size()] = PIECES[random() % sizeof PIECES];
        if (round % 5 == 0) text += PIECES[random() % sizeof PIECES];
        const std::optional<DateParts> quick = date_parts(text);
        ASSERT_EQ(parts_text(quick), parts_text(date_parts(" " + text))) << text;
        read += quick.has_value();
    }
    EXPECT_GT(read, 3000);
    EXPECT_EQ(parts_text(date_parts("2024-01-15")), "2024 1 15 4 2");
    EXPECT_EQ(parts_text(date_parts("01/15/2024")), "1 15 2024 2 4");
}

}  // namespace
