// The import preview writes its dates as iso_date does, a day past its month's end
// (the register's 31st of every month) as the month's last, over the years an entry
// holds: the bank's date in the second column, the matched entry's in the eighth.
#include "entries.h"
#include "files/iso_text.h"
#include "import_preview.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

std::vector<std::string> fields_of(const std::string& row) {
    std::vector<std::string> fields;
    std::stringstream in(row);
    for (std::string f; std::getline(in, f, ',');) fields.push_back(f);
    return fields;
}

TEST(ImportPreviewDates, EveryDayAsIsoDateWritesIt) {
    std::vector<BankLine> lines;
    std::vector<MatchEntry> entries;
    std::vector<LineVerdict> verdicts;
    for (int year : {1900, 1986, 1999, 2000, 2024, 2100, 2411})
        for (int month = 1; month <= 12; ++month)
            for (int day : {1, 9, 10, 28, 29, 30, 31}) {
                // A line of this day matched to an entry of the next month's same day.
                BankLine line;
                line.date = make_entry_date(year, month - 1, day);
                line.amount = -100;
                line.id = "X";
                lines.push_back(line);
                const int slot = static_cast<int>(entries.size()) + 1;
                entries.push_back({slot, make_entry(make_entry_date(year, month % 12, day), FLAG_DEBIT_PLAIN, 0, "E", -100), false});
                verdicts.push_back({MatchVerdict::match, MatchRule::amount_and_date, slot});
            }
    std::string out;
    write_import_preview(lines, verdicts, entries, [&](std::string_view text) { out += text; });
    std::stringstream rows(out);
    std::string row;
    std::getline(rows, row);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        ASSERT_TRUE(std::getline(rows, row));
        const std::vector<std::string> f = fields_of(row);
        ASSERT_GE(f.size(), 8u) << row;
        EXPECT_EQ(f[1], iso_date(lines[i].date)) << row;
        EXPECT_EQ(f[7], iso_date(entry_date(entries[i].record))) << row;
    }
}

}  // namespace
