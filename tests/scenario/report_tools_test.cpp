// The built programs run as a script runs them, without a terminal: ledrep --report
// writes the printer's bytes, bad usage and unreadable accounts give their status and
// one line, and the journal of --export is read by the real ledger and hledger, which
// must take it strictly without a warning, in date order, and end on the account's
// balances, a year's journal on the whole journal's at the year's end.
#include "detached.h"
#include "export_ledger.h"
#include "headless.h"
#include "report_fixture.h"
#include "report_run.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>

namespace {

namespace fs = std::filesystem;

std::string led_program(const char* name) { return std::string(LED_BIN_DIR) + "/" + name; }

// A program on the PATH; empty when it is not there.
std::string on_path(const std::string& name) {
    // With PATH unset the stream is empty, the loop does not run and the result is empty. An empty
    // element between two colons means the current directory: "/usr/bin::/bin" looks in /usr/bin,
    // then ".", then /bin.
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "");
    for (std::string dir; std::getline(dirs, dir, ':');) {
        fs::path candidate = fs::path(dir.empty() ? "." : dir) / name;
        if (access(candidate.c_str(), X_OK) == 0) return candidate.string();
    }
    return {};
}

// The drive's directory is the working directory, so the tests name an account without a path.
Ran ledrep(const TempDrive& drive, const std::vector<std::string>& args) {
    // No TERM either: nothing of the terminal is needed.
    return run_detached(led_program("ledrep"), args, drive.dir, {"PATH=/usr/bin:/bin", "LANG=C.UTF-8"});
}

// GoogleTest builds a new fixture for each test, so files that one test damages or adds are not
// seen by the next.
class ReportToolsTest : public ::testing::Test {
protected:
    TempDrive drive;
};

TEST_F(ReportToolsTest, AReportWithoutATerminalIsThePrintersBytes) {
    put_house_account(drive);
    Ledrep rep;
    start_report_settings(rep, "12/31/86", drive.file("printer.out").string());
    rep.settings.device = OutputDevice::printer;
    rep.settings.selection = Selection::all;
    rep.settings.account_file = "HOUSE";
    ASSERT_EQ(run_headless([&] { run_report(rep); }).kind, ProgramEnd::Kind::normal);
    std::string printed = read_text_file(drive.file("printer.out"));
    fs::remove(drive.file("printer.out"));

    Ran ran = ledrep(drive, {"--report=all", "--year", "1986", "--date=12/31/86", "house"});
    EXPECT_EQ(ran.status, 0) << ran.err;
    EXPECT_EQ(ran.err, "");
    EXPECT_EQ(ran.out, printed);
    EXPECT_FALSE(printed.empty());
}

TEST_F(ReportToolsTest, BadUsageIsStatusTwoAndNothingIsCreated) {
    put_house_account(drive);
    // Taken after the account is written and compared after the last case, so a file created,
    // changed or removed by any of the runs shows up.
    const Snapshot before = snapshot(drive);
    struct Case {
        const char* program;
        std::vector<std::string> args;
        std::string err;
    };
    // The year case sits just past the upper limit: 2411 is the last year taken, 2412 the first
    // refused. In the current report's case --date is the last argument, so no word is left to be
    // its value.
    const Case cases[] = {
        {"ledrik", {"--bogus"}, "ledrik: unknown option '--bogus'\n"},
        {"ledrik", {"-z", "HOUSE"}, "ledrik: unknown option '-z'\n"},
        {"ledrep", {"--bogus"}, "ledrep: unknown option '--bogus'\n"},
        {"ledrep", {"--report=all", "HOUSE"}, "ledrep: --report=all needs --year\n"},
        {"ledrep", {"--report=all", "--year=2412", "HOUSE"}, "ledrep: --year takes a year from 1900 to 2411, not '2412'\n"},
        {"ledrep", {"--report=category", "--year=1986", "--category=x", "HOUSE"},
         "ledrep: --category takes a number from 0 to 99, not 'x'\n"},
        {"ledrep", {"--report=current", "HOUSE", "--date"}, "ledrep: option '--date' needs a value\n"},
        {"ledrep", {"--export=pdf", "HOUSE"}, "ledrep: --export takes csv or ledger, not 'pdf'\n"},
        {"ledrep", {"--printer"}, "ledrep: option '--printer' needs a value\n"},
    };
    for (const Case& c : cases) {
        Ran ran = run_detached(led_program(c.program), c.args, drive.dir, {"PATH=/usr/bin:/bin"});
        EXPECT_EQ(ran.status, 2) << c.err;
        EXPECT_EQ(ran.err, c.err);
        EXPECT_EQ(ran.out, "") << c.err;
    }
    EXPECT_EQ(snapshot(drive), before);
}

TEST_F(ReportToolsTest, WhatCannotBeReadIsStatusOneAndOneLine) {
    put_house_account(drive);
    std::vector<uint8_t> year = *file_bytes(drive, "HOUSE.986");
    // Three bytes off the end leave HOUSE.986 too short for its contents, while HOUSE.CUR stays
    // whole. That is why the report and the export of 1986 fail below and the current report at
    // the end still works.
    year.resize(year.size() - 3);
    put_file(drive, "HOUSE.986", year);
    struct Case {
        std::vector<std::string> args;
        std::string err;
    };
    const Case cases[] = {
        {{"--report=current", "NOPE"}, "ledrep: THERE IS NO FILE CALLED NOPE.CUR!!!\n"},
        {{"--export=csv", "NOPE"}, "ledrep: THERE IS NO FILE CALLED NOPE.CUR!!!\n"},
        {{"--report=all", "--year=1986", "HOUSE"}, "ledrep: HOUSE.986: ERROR READING INPUT FILE.\n"},
        {{"--export=ledger", "--year=1986", "HOUSE"}, "ledrep: HOUSE.986: ERROR READING INPUT FILE.\n"},
    };
    for (const Case& c : cases) {
        Ran ran = ledrep(drive, c.args);
        EXPECT_EQ(ran.status, 1) << c.err;
        EXPECT_EQ(ran.err, c.err);
        // A report that fails in a year file must not have sent its first part to standard output
        // already.
        EXPECT_EQ(ran.out, "") << c.err;
    }
    // What a report can still do is done.
    EXPECT_EQ(ledrep(drive, {"--report=current", "HOUSE"}).status, 0);
}

// ---- ledger and hledger ----------------------------------------------------------
//
// Each journal is read with both tools' strict checks (every account and, for hledger,
// the commodity-less amounts declared) and hledger's checks of dates and declarations,
// with nothing said on standard error. ledger shows commodity-less amounts without
// trailing zeros whatever a journal declares, so balances are read as either tool
// writes them.

constexpr uint16_t FOOD = 1, CAR_GAS = 2, SALARY = 3;
// The constants above are positions in this list counted from 1, so a change of order here must be
// made there too. "CAR:  GAS" is chosen for its colon and double space, which both have a meaning
// in a journal's account names.
const std::vector<std::string> CATEGORIES = {"FOOD", "CAR:  GAS", "SALARY"};

using Balances = std::map<std::string, int64_t>;   // account name: cents

// Cents from a balance as a tool writes it without a commodity: "-12", "0.5", "1404.50".
int64_t cents_of(const std::string& text) {
    // The sign is taken off first and put back at the end, because the units alone can lose it:
    // "-0.5" has the units "-0", which as a number is plain 0. Here it gives 0 and 50, then -50.
    bool negative = text.starts_with('-');
    std::string digits = negative ? text.substr(1) : text;
    std::size_t point = digits.find('.');
    std::string units = digits.substr(0, point), decimals = point == std::string::npos ? "" : digits.substr(point + 1);
    // Pads or cuts to exactly two digits, so "5" becomes "50", and no decimals at all become "00".
    decimals.resize(2, '0');
    int64_t cents = std::stoll(units.empty() ? "0" : units) * 100 + std::stoll(decimals);
    return negative ? -cents : cents;
}

struct Tool {
    std::string name, path;
};

// EXPECT is used because ASSERT cannot stand in a function that returns a value. When one tool is
// missing the test fails, but the other tool is still returned and checked.
std::vector<Tool> journal_tools() {
    std::vector<Tool> tools;
    for (const char* name : {"ledger", "hledger"}) {
        std::string path = on_path(name);
        // test.sh installs both: a missing one is a failure, not a skipped test.
        EXPECT_FALSE(path.empty()) << name << " is not on the PATH (Debian package " << name << ")";
        if (!path.empty()) tools.push_back({name, path});
    }
    return tools;
}

// Runs a tool on the journal; it must end with status 0 and say nothing on standard
// error, where a journal it misreads would give a warning or an error.
std::string run_tool(const Tool& tool, const fs::path& journal, std::vector<std::string> args) {
    // The journal option goes in front, so the tool's command, first in the caller's list, is
    // args[2] in the messages below. The caller must pass at least that command.
    args.insert(args.begin(), {"-f", journal.string()});
    // A HOME of its own, so no ~/.ledgerrc of the machine takes part; UTF-8 text.
    Ran ran = run_detached(tool.path, args, journal.parent_path(),
                           {"PATH=/usr/bin:/bin", "HOME=" + journal.parent_path().string(), "LANG=C.UTF-8"});
    EXPECT_EQ(ran.status, 0) << tool.name << " " << args[2] << ": " << ran.err;
    EXPECT_EQ(ran.err, "") << tool.name << " " << args[2];
    return ran.out;
}

// Every account's balance, or its cleared balance, read with the tool's strict checks:
// every account declared (and for hledger every commodity), or a warning or an error.
Balances balances(const Tool& tool, const fs::path& journal, bool cleared) {
    std::vector<std::string> args = {"balance", "--strict", "--flat", "--no-total", "--empty"};
    if (cleared) args.push_back("--cleared");
    Balances out;
    std::istringstream lines(run_tool(tool, journal, args));
    for (std::string line; std::getline(lines, line);) {
        std::size_t start = line.find_first_not_of(' ');
        std::size_t gap = line.find("  ", start);
        if (start == std::string::npos || gap == std::string::npos) continue;
        out[line.substr(line.find_first_not_of(' ', gap))] = cents_of(line.substr(start, gap - start));
    }
    return out;
}

// A set, so neither the order of the lines nor repeats matter: a description used by several
// entries counts once.
std::set<std::string> lines_of(const std::string& text) {
    std::set<std::string> out;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) out.insert(line);
    return out;
}

struct ToolCase {
    std::string account;
    Balances total, cleared;
    std::set<std::string> descriptions;   // as typed, in code page 437
};

// The journal of the account (with the arguments given) in a file of the drive.
fs::path export_journal(const TempDrive& drive, const std::string& account, const std::vector<std::string>& args = {}) {
    std::vector<std::string> words = {"--export=ledger"};
    words.insert(words.end(), args.begin(), args.end());
    words.push_back(account);
    Ran exported = ledrep(drive, words);
    EXPECT_EQ(exported.status, 0) << exported.err;
    std::string name = account;
    for (const std::string& a : args) name += a;
    put_text(drive, name + ".journal", exported.out);
    return drive.file(name + ".journal");
}

void expect_tools_read(const TempDrive& drive, const ToolCase& c) {
    fs::path journal = export_journal(drive, c.account);
    std::set<std::string> written;
    for (const std::string& d : c.descriptions) written.insert(journal_description(utf8_of_cp437(d)));
    for (const Tool& tool : journal_tools()) {
        EXPECT_EQ(balances(tool, journal, false), c.total) << tool.name << " " << c.account;
        EXPECT_EQ(balances(tool, journal, true), c.cleared) << tool.name << " " << c.account << " --cleared";
        std::string listed = run_tool(tool, journal, {tool.name == "ledger" ? "payees" : "descriptions"});
        EXPECT_EQ(lines_of(listed), written) << tool.name << " " << c.account;
        if (tool.name == "hledger") run_tool(tool, journal, {"check", "ordereddates", "accounts", "commodities"});
    }
}

// In a journal a colon starts a sub-account and two spaces end the name, so the expected account
// uses the converted form of the category.
const std::string CAR_GAS_ACCOUNT = journal_account_part("CAR:  GAS");

TEST_F(ReportToolsTest, LedgerAndHledgerReadACheckingAccount) {
    put_categories(drive, CATEGORIES);
    // The descriptions hold characters that journals give a meaning to, such as ";" and "(". The
    // last entry is dated 30 February, which is no calendar day, yet the tools must read the
    // export without complaint.
    put_year_file(drive, "HOUSE", 1990, ACCOUNT_CHECKING, 50000,
                  {make_entry(date_of(1990, 1, 2), FLAG_CREDIT, 0, "DEPOSIT", 100000, SALARY),
                   make_entry(date_of(1990, 1, 9), FLAG_DEBIT_ITEM, 1049, "2 FOR 1;  SALE", -2550, FOOD),
                   make_entry(date_of(1990, 2, 30), FLAG_DEBIT_PLAIN, 0, "(ATM) CASH", -4000)});
    // A year without entries between two that have some. It opens with 50000 + 100000 - 2550 -
    // 4000 = 143450, and 1992 opens with the same amount.
    put_year_file(drive, "HOUSE", 1991, ACCOUNT_CHECKING, 143450, {});
    put_year_file(drive, "HOUSE", 1992, ACCOUNT_CHECKING, 143450,
                  {make_entry(date_of(1992, 3, 3), FLAG_DEBIT_ITEM, 1050, "GAS STATION", -3000, CAR_GAS)});
    // 140450 is the balance after the year files, 143450 - 3000, and so the cleared one. The
    // entries here are not cleared and bring the total to 140450 + 100000 - 1225 + 75 = 239300.
    put_reconciled_account(drive, "HOUSE", ACCOUNT_CHECKING, 50000, 140450, 1990, 1992,
                {make_entry(date_of(1992, 5, 1), FLAG_CREDIT, 0, "DEPOSIT", 100000, SALARY),
                 make_entry(date_of(1992, 5, 2), FLAG_DEBIT_ITEM, 1051, "*STAR MARKET", -1225, FOOD),
                 make_entry(date_of(1993, 1, 1), FLAG_CREDIT, 0, "INTEREST", 75)});
    expect_tools_read(drive, {"HOUSE",
                              {{"Assets:Checking:HOUSE", 239300},
                               {"Equity:Opening Balances", -50000},
                               {"Income:SALARY", -200000},
                               {"Expenses:FOOD", 3775},
                               {"Expenses:" + CAR_GAS_ACCOUNT, 3000},
                               {"Expenses:Uncategorized", 4000},
                               {"Income:Uncategorized", -75}},
                              {{"Assets:Checking:HOUSE", 140450},
                               {"Equity:Opening Balances", -50000},
                               {"Income:SALARY", -100000},
                               {"Expenses:FOOD", 2550},
                               {"Expenses:" + CAR_GAS_ACCOUNT, 3000},
                               {"Expenses:Uncategorized", 4000}},
                              {"Opening balance", "DEPOSIT", "2 FOR 1;  SALE", "(ATM) CASH", "GAS STATION",
                               "*STAR MARKET", "INTEREST"}});
}

// Year files of 2027 and 2028 and a version-2 current file of 2031: the tools take
// the journal's dates as those years, so only the check of 2028 falls in 2028.
TEST_F(ReportToolsTest, LedgerAndHledgerReadDatesPast2027) {
    put_categories(drive, CATEGORIES);
    put_year_file(drive, "LATER", 2027, ACCOUNT_CHECKING, 50000,
                  {make_entry(day_of(2027, 12, 31), FLAG_CREDIT, 0, "DEPOSIT", 100000, SALARY)});
    put_year_file(drive, "LATER", 2028, ACCOUNT_CHECKING, 150000,
                  {make_entry(day_of(2028, 2, 29), FLAG_DEBIT_ITEM, 7, "GROCER", -2550, FOOD)});
    // 147450 is 150000 - 2550, the balance after 2028. The last date starts as 0 and is set by the
    // next call to the day of the file's only entry.
    AccountHeader h{1, 0, ACCOUNT_CHECKING, 50000, 147450, 2027, 2028, 0};
    set_header_last_date(h, day_of(2031, 1, 1));
    put_file(drive, "LATER.CUR",
             encode_current_file(h, std::vector<EntryRecord>{make_entry(day_of(2031, 1, 1), FLAG_DEBIT_PLAIN, 0, "(ATM) CASH", -4000)}));
    expect_tools_read(drive, {"LATER",
                              {{"Assets:Checking:LATER", 143450},
                               {"Equity:Opening Balances", -50000},
                               {"Income:SALARY", -100000},
                               {"Expenses:FOOD", 2550},
                               {"Expenses:Uncategorized", 4000}},
                              {{"Assets:Checking:LATER", 147450},
                               {"Equity:Opening Balances", -50000},
                               {"Income:SALARY", -100000},
                               {"Expenses:FOOD", 2550}},
                              {"Opening balance", "DEPOSIT", "GROCER", "(ATM) CASH"}});
    // expect_tools_read left this journal on the drive.
    fs::path journal = drive.file("LATER.journal");
    for (const Tool& tool : journal_tools()) {
        // The end date of -e is not part of the range, so this covers 2028 to its last day. The
        // deposit of 31 December 2027 lies one day before the range.
        std::string in_2028 = run_tool(tool, journal, {"print", "-b", "2028-01-01", "-e", "2029-01-01"});
        EXPECT_NE(in_2028.find("GROCER"), std::string::npos) << tool.name << ": " << in_2028;
        EXPECT_EQ(in_2028.find("DEPOSIT"), std::string::npos) << tool.name << ": " << in_2028;
        EXPECT_EQ(in_2028.find("CASH"), std::string::npos) << tool.name << ": " << in_2028;
        std::string in_2031 = run_tool(tool, journal, {"print", "-b", "2031-01-01", "-e", "2032-01-01"});
        EXPECT_NE(in_2031.find("CASH"), std::string::npos) << tool.name << ": " << in_2031;
    }
}

// Interest is income, the withdrawal to checking a transfer, and the payroll deposit
// goes to its category.
TEST_F(ReportToolsTest, LedgerAndHledgerReadASavingsAccount) {
    put_categories(drive, CATEGORIES);
    put_year_file(drive, "SAVE", 1995, ACCOUNT_SAVINGS, 200000,
                  {make_entry(date_of(1995, 6, 30), FLAG_CREDIT, 0, "INTEREST", 1000),
                   make_entry(date_of(1995, 7, 1), FLAG_DEBIT_PLAIN, 0, "TO CHECKING", -50000)});
    put_reconciled_account(drive, "SAVE", ACCOUNT_SAVINGS, 200000, 151000, 1995, 1995,
                {make_entry(date_of(1996, 1, 15), FLAG_CREDIT, 0, "PAYROLL", 25000, SALARY),
                 make_entry(date_of(1996, 1, 31), FLAG_CREDIT, 0, "INTEREST", 125)});
    expect_tools_read(drive, {"SAVE",
                              {{"Assets:Savings:SAVE", 176125},
                               {"Equity:Opening Balances", -200000},
                               {"Income:Uncategorized", -1125},
                               {"Assets:Transfers", 50000},
                               {"Income:SALARY", -25000}},
                              {{"Assets:Savings:SAVE", 151000},
                               {"Equity:Opening Balances", -200000},
                               {"Income:Uncategorized", -1000},
                               {"Assets:Transfers", 50000}},
                              {"Opening balance", "INTEREST", "TO CHECKING", "PAYROLL"}});
}

// On a credit card the liability's balance is minus what is owed; the payments are
// transfers, and the refund goes to its category.
TEST_F(ReportToolsTest, LedgerAndHledgerReadACreditCard) {
    put_categories(drive, CATEGORIES);
    put_year_file(drive, "VISA", 1998, ACCOUNT_CREDIT_CARD, 10000,
                  {make_entry(date_of(1998, 4, 1), FLAG_DEBIT_ITEM, 0, "HARDWARE", 6000, FOOD),
                   make_entry(date_of(1998, 4, 20), FLAG_CREDIT, 0, "PAYMENT", -10000)});
    put_reconciled_account(drive, "VISA", ACCOUNT_CREDIT_CARD, 10000, 6000, 1998, 1998,
                {make_entry(date_of(1998, 5, 2), FLAG_DEBIT_ITEM, 0, "DINER", 4500, FOOD),
                 make_entry(date_of(1998, 5, 31), FLAG_DEBIT_PLAIN, 0, "INTEREST", 90),
                 make_entry(date_of(1998, 6, 1), FLAG_CREDIT, 0, "PAYMENT", -6000),
                 make_entry(date_of(1998, 6, 3), FLAG_CREDIT, 0, "REFUND", -500, FOOD)});
    expect_tools_read(drive, {"VISA",
                              {{"Liabilities:Credit Card:VISA", -4090},
                               {"Equity:Opening Balances", 10000},
                               {"Expenses:FOOD", 10500},
                               {"Income:FOOD", -500},
                               {"Expenses:Uncategorized", 90},
                               {"Assets:Transfers", -16000}},
                              {{"Liabilities:Credit Card:VISA", -6000},
                               {"Equity:Opening Balances", 10000},
                               {"Expenses:FOOD", 6000},
                               {"Assets:Transfers", -10000}},
                              {"Opening balance", "HARDWARE", "PAYMENT", "DINER", "INTEREST", "REFUND"}});
}

// The current file holds a deposit of 2027 that was not yet cleared when 2028 was
// reconciled, and entries of 2028 and 2029 after it; the year files hold 2027's and
// 2028's cleared entries, so the entries as taken run back in time twice (and across
// the end of 2027, where the dates' epoch changes).
void put_late_clearing_account(const TempDrive& drive) {
    put_categories(drive, CATEGORIES);
    put_year_file(drive, "LATE", 2027, ACCOUNT_CHECKING, 100000,
                  {make_entry(day_of(2027, 3, 1), FLAG_CREDIT, 0, "DEPOSIT", 50000, SALARY),
                   make_entry(day_of(2027, 12, 31), FLAG_DEBIT_ITEM, 101, "GROCER", -4550, FOOD)});
    put_year_file(drive, "LATE", 2028, ACCOUNT_CHECKING, 145450,
                  {make_entry(day_of(2028, 2, 29), FLAG_DEBIT_ITEM, 102, "GROCER", -25000, FOOD),
                   make_entry(day_of(2028, 7, 1), FLAG_CREDIT, 0, "INTEREST", 5)});
    put_reconciled_account(drive, "LATE", ACCOUNT_CHECKING, 100000, 120455, 2027, 2028,
                           {make_entry(day_of(2027, 11, 15), FLAG_CREDIT, 0, "DEPOSIT", 6450, SALARY),
                            make_entry(day_of(2028, 3, 1), FLAG_DEBIT_PLAIN, 0, "WITHDRAWAL", -2000),
                            make_entry(day_of(2029, 1, 2), FLAG_CREDIT, 0, "DEPOSIT", 10000, SALARY)});
}

// Lines of a tool's output.
std::vector<std::string> output_lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) out.push_back(line);
    return out;
}

// A no-break space (code page 437's 255) at either end of a description is kept, and
// in a category's name reads as the same blank in both tools, also beside another.
TEST_F(ReportToolsTest, LedgerAndHledgerReadNoBreakSpaces) {
    put_categories(drive, {"TIP\xff", "A\xff B"});
    put_reconciled_account(drive, "BLANKS", ACCOUNT_CHECKING, 10000, 10000, 0, 0,
                           {make_entry(date_of(1995, 1, 2), FLAG_DEBIT_ITEM, 1, "TRAIL\xff", -100, 1),
                            make_entry(date_of(1995, 1, 3), FLAG_DEBIT_ITEM, 2, "\xffLEAD", -200, 2),
                            make_entry(date_of(1995, 1, 4), FLAG_CREDIT, 0, "IN\xff SIDE\xff\xff", 300)});
    const std::string tip = "Expenses:" + journal_account_part(utf8_of_cp437("TIP\xff"));
    const std::string a_b = "Expenses:" + journal_account_part(utf8_of_cp437("A\xff B"));
    expect_tools_read(drive, {"BLANKS",
                              {{"Assets:Checking:BLANKS", 10000},
                               {"Equity:Opening Balances", -10000},
                               {tip, 100},
                               {a_b, 200},
                               {"Income:Uncategorized", -300}},
                              {{"Assets:Checking:BLANKS", 10000}, {"Equity:Opening Balances", -10000}},
                              {"Opening balance", "TRAIL\xff", "\xffLEAD", "IN\xff SIDE\xff\xff"}});
}

// hledger checks that the dates never run back; ledger's register, which keeps the
// journal's order, goes through the account's postings day by day.
TEST_F(ReportToolsTest, BothToolsTakeTheJournalInDateOrder) {
    put_late_clearing_account(drive);
    fs::path journal = export_journal(drive, "LATE");
    for (const Tool& tool : journal_tools()) {
        if (tool.name == "hledger") {
            run_tool(tool, journal, {"check", "ordereddates"});
            continue;
        }
        std::vector<std::string> days = output_lines(
            run_tool(tool, journal, {"register", "Assets:Checking:LATE", "--date-format", "%Y-%m-%d", "--format", "%(date)\n"}));
        EXPECT_EQ(days, (std::vector<std::string>{"2027-01-01", "2027-03-01", "2027-11-15", "2027-12-31", "2028-02-29",
                                                  "2028-03-01", "2028-07-01", "2029-01-02"}));
    }
}

// A year's journal opens at the balance the whole journal has at the end of the year
// before, the entries of earlier years not yet cleared included; so at the end of
// each year both journals hold the same balance and the same cleared balance.
TEST_F(ReportToolsTest, AYearsJournalEndsAsTheWholeJournalAtTheYearsEnd) {
    put_late_clearing_account(drive);
    const std::string own = "Assets:Checking:LATE";
    fs::path whole = export_journal(drive, "LATE");
    for (int year : {2027, 2028, 2029}) {
        fs::path journal = export_journal(drive, "LATE", {"--year=" + std::to_string(year)});
        const std::string end = std::to_string(year + 1) + "-01-01";
        for (const Tool& tool : journal_tools()) {
            for (bool cleared : {false, true}) {
                std::vector<std::string> args = {"balance", "--strict", "--flat", "--no-total", own};
                if (cleared) args.push_back("--cleared");
                std::string in_year = run_tool(tool, journal, args);
                args.insert(args.end(), {"-e", end});
                EXPECT_EQ(in_year, run_tool(tool, whole, args)) << tool.name << " " << year << (cleared ? " --cleared" : "");
            }
            if (tool.name == "hledger") run_tool(tool, journal, {"check", "ordereddates", "accounts", "commodities"});
        }
    }
    // The figures themselves, once: 2028 opens at its starting balance of 1454.50 and
    // the deposit of 64.50 of November 2027, and ends at 1249.05 (1204.55 cleared).
    for (const Tool& tool : journal_tools()) {
        fs::path journal = drive.file("LATE--year=2028.journal");
        EXPECT_EQ(balances(tool, journal, false)[own], 124905) << tool.name;
        EXPECT_EQ(balances(tool, journal, true)[own], 120455) << tool.name;
    }
}

}  // namespace
