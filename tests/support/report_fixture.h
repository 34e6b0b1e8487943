// Report tests' helpers: a ledrep started as the program starts one, expected
// lines built column by column, and the account HOUSE that most report tests list.
#pragma once
#include "account_files.h"
#include "entries.h"
#include "printer.h"
#include "files/records.h"
#include "report_command_line.h"
#include "report_main.h"
#include "report_state.h"
#include "temp_drive.h"

#include <cstddef>
#include <initializer_list>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

// A ledrep as it is after its start on the test's drive, with today's date text and
// the report to print into printer_file (empty: the spooler).
inline void start_report_settings(Ledrep& rep, const std::string& date_text = "12/31/86",
                                  const std::string& printer_file = "") {
    rep = Ledrep{};
    rep.printer.file = printer_file;
    rep.settings.date_text = date_text;
    reset_report_settings(rep.settings);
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

// The account HOUSE, checking: its current file holds two entries of 1986 and two of
// 1987 after a reconciled balance of 1475.00; its one year file, of 1986, starts at
// the opening balance of 1000.00 and holds three cleared entries. Categories: 1 FOOD, 2 RENT.
inline void put_house_account(const TempDrive& drive) {
    put_categories(drive, {"FOOD", "RENT"});
    put_reconciled_account(drive, "HOUSE", ACCOUNT_CHECKING, 100000, 147500, 1986, 1986,
                     {make_entry(date_of(1986, 12, 20), FLAG_CREDIT, 0, "DEPOSIT", 20000),
                      make_entry(date_of(1986, 12, 22), FLAG_DEBIT_ITEM, 101, "GROCER", -4550, 1),
                      make_entry(date_of(1987, 1, 3), FLAG_DEBIT_ITEM, 102, "GROCER", -1000, 1),
                      make_entry(date_of(1987, 1, 5), FLAG_DEBIT_PLAIN, 0, "WITHDRAWAL", -5000)});
    put_year_file(drive, "HOUSE", 1986, ACCOUNT_CHECKING, 100000,
                  {make_entry(date_of(1986, 3, 1), FLAG_CREDIT, 0, "DEPOSIT", 60000),
                   make_entry(date_of(1986, 3, 5), FLAG_DEBIT_ITEM, 99, "RENT", -10000, 2),
                   make_entry(date_of(1986, 6, 9), FLAG_DEBIT_ITEM, 100, "GROCER", -2500, 1)});
}

// ledrep's command line read from the words after the program name.
inline ReportCommand report_command(const std::vector<std::string>& args) {
    std::vector<std::string> words = {"ledrep"};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    return parse_report_command_line(static_cast<int>(argv.size()), argv.data());
}

// The BALANCE column of every entry line of a one-page printer report: the last word
// of each line between the page header and the end (an amount of a million or more
// widens its column, so the column is not read by position).
inline std::vector<std::string> printed_balances(const std::string& printed) {
    std::vector<std::string> out;
    std::istringstream in(printed);
    std::string line;
    int at = 0;
    while (std::getline(in, line)) {
        if (++at <= 6) continue;   // the page header
        if (line == "\r" || line.starts_with("\f")) break;
        std::istringstream words(line);
        std::string word, last;
        while (words >> word) last = word;
        out.push_back(last);
    }
    return out;
}
