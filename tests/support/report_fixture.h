// Report tests' helpers: an account's current and year files written with the record
// encoders, the report settings started as ledrep starts them, expected lines built
// column by column, and printer output read back.
#pragma once
#include "account_fixture.h"
#include "printer.h"
#include "files/records.h"
#include "report_main.h"
#include "report_state.h"

#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

inline PackedDate report_date(int year, int month, int day) {
    return pack_date(year - 1900, month - 1, day);
}

inline void put_current_file(const TempDrive& drive, const std::string& name, AccountType type,
                             Amount brought_forward, const std::vector<EntryRecord>& entries) {
    AccountHeader h;
    h.account_type = type;
    h.opening_balance = brought_forward;
    h.reconciled_balance = brought_forward;
    put_file(drive, name + ".CUR", encode_current_file(h, entries));
}

inline void put_year_file(const TempDrive& drive, const std::string& name, int year, AccountType type,
                          Amount starting_balance, std::vector<EntryRecord> entries) {
    ReconciledHeader h;
    h.account_type = type;
    h.starting_balance = starting_balance;
    for (EntryRecord& e : entries) e.flags |= FLAG_CLEARED;
    put_file(drive, year_file_name(name + ".CUR", year), encode_year_file(h, entries));
}

inline void put_categories(const TempDrive& drive, const std::vector<std::string>& names) {
    CategoryTable t;
    for (const std::string& n : names) set_category_name(t, t.category_count++, n);
    put_file(drive, "CATALOG.LST", encode_category_file(t));
}

// The settings as ledrep has them after its start on the test's drive, with today's
// date text and the report to print into printer_file (empty: the spooler).
inline void start_report_settings(const std::string& date_text = "12/31/86", const std::string& printer_file = "") {
    report_settings = ReportSettings{};
    report_run = ReportRun{};
    printer_state = Printer{};
    printer_state.file = printer_file;
    report_settings.date_text = date_text;
    reset_report_settings();
}

// An 80-column line of blanks with the separator in the eight rule columns and each
// text put in from its column (1-based).
inline constexpr int RULE_COLUMNS[] = {1, 10, 36, 43, 47, 58, 69, 80};
inline std::string columns_line(char separator, std::initializer_list<std::pair<int, std::string>> texts) {
    std::string line(80, ' ');
    for (int c : RULE_COLUMNS) line[static_cast<std::size_t>(c - 1)] = separator;
    for (const auto& [col, text] : texts) line.replace(static_cast<std::size_t>(col - 1), text.size(), text);
    return line;
}
// A text that ends in the given column.
inline std::pair<int, std::string> ending_at(int col, const std::string& text) {
    return {col - static_cast<int>(text.size()) + 1, text};
}

// The columns of an entry line: the date from column 3, the description from 12, the
// check number ending in 41, X in 45, DEBIT ending in 56, CREDIT in 67, BALANCE in 78.
struct LineFields {
    std::string date, description, check, cleared, debit, credit, balance;
};
inline std::string entry_columns(char separator, const LineFields& f) {
    return columns_line(separator, {{3, f.date}, {12, f.description}, ending_at(41, f.check), {45, f.cleared},
                                    ending_at(56, f.debit), ending_at(67, f.credit), ending_at(78, f.balance)});
}

inline std::string read_text_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The account HOUSE, checking: its current file holds two entries of 1986 and two of
// 1987 after a brought-forward balance of 1475.00; its year file of 1986 starts at
// 1000.00 and holds three cleared entries. Categories: 1 FOOD, 2 RENT.
inline void put_house_account(const TempDrive& drive) {
    put_categories(drive, {"FOOD", "RENT"});
    put_current_file(drive, "HOUSE", ACCOUNT_CHECKING, 147500,
                     {make_entry(report_date(1986, 12, 20), FLAG_CREDIT, 0, "DEPOSIT", 20000),
                      make_entry(report_date(1986, 12, 22), FLAG_DEBIT_ITEM, 101, "GROCER", -4550, 1),
                      make_entry(report_date(1987, 1, 3), FLAG_DEBIT_ITEM, 102, "GROCER", -1000, 1),
                      make_entry(report_date(1987, 1, 5), FLAG_DEBIT_PLAIN, 0, "WITHDRAWAL", -5000)});
    put_year_file(drive, "HOUSE", 1986, ACCOUNT_CHECKING, 100000,
                  {make_entry(report_date(1986, 3, 1), FLAG_CREDIT, 0, "DEPOSIT", 60000),
                   make_entry(report_date(1986, 3, 5), FLAG_DEBIT_ITEM, 99, "RENT", -10000, 2),
                   make_entry(report_date(1986, 6, 9), FLAG_DEBIT_ITEM, 100, "GROCER", -2500, 1)});
}
