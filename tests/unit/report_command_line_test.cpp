// ledrep's command line: the interactive form, --report and --export with the values
// they take, and for every option a missing or wrong value, an unknown option and the
// rules between options, the one line of the usage error.
#include "report_command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Builds argument lists, runs them through parse_report_command_line and compares the
// ReportCommand that comes back. Both tests go through one helper, which puts the program name in
// front and hands over an argc and argv pair as main would receive it. The first test takes
// accepted lines and checks them field by field; the second is a table of refused lines, each with
// the full text of its error. The argument strings live only as long as the helper's call, so
// whatever a test reads from the result has to be held by the result itself.
ReportCommand ledrep(std::vector<std::string> args) {
    // The name goes in before any pointer is taken, because inserting moves the strings and would
    // leave earlier pointers dangling.
    args.insert(args.begin(), "ledrep");
    std::vector<char*> argv;
    // The loop runs by reference: a copy's data() would be gone after each turn. args is the
    // helper's own copy, so the caller's list stays as it was.
    for (std::string& a : args) argv.push_back(a.data());
    return parse_report_command_line(static_cast<int>(argv.size()), argv.data());
}

TEST(ReportCommandLine, TheFormsItTakes) {
    // The value may be the next argument: out.txt goes to --printer and only the two arguments
    // after it are left as words. With neither --report nor --export the mode is interactive.
    ReportCommand interactive = ledrep({"--printer", "out.txt", "house", "more"});
    EXPECT_EQ(interactive.action, ReportAction::run);
    EXPECT_EQ(interactive.mode, ReportMode::interactive);
    EXPECT_EQ(interactive.printer_file, "out.txt");
    EXPECT_EQ(interactive.words, (std::vector<std::string>{"house", "more"}));
    // The same option with its value joined by an equals sign.
    EXPECT_EQ(ledrep({"--printer=p"}).printer_file, "p");

    // Both ways of giving a value are mixed here, and the account stands before the options. The
    // category 07 reads as 7, so a leading zero is accepted there, while the year 01986 is refused
    // in the next test.
    ReportCommand report = ledrep({"HOUSE", "--report=category", "--year", "2027", "--category=07", "--date=dec 31, 1986"});
    EXPECT_EQ(report.action, ReportAction::run) << report.error;
    EXPECT_EQ(report.mode, ReportMode::report);
    EXPECT_EQ(report.selection, Selection::category);
    EXPECT_EQ(report.year, 2027);
    EXPECT_EQ(report.category, 7);
    EXPECT_EQ(report.date, "DEC 31, 1986");
    EXPECT_EQ(report.words, std::vector<std::string>{"HOUSE"});
    // 1900 is the lowest year accepted; the table of errors below has 1899 just under it.
    EXPECT_EQ(ledrep({"--report=all", "--year=1900", "H"}).selection, Selection::all);
    EXPECT_EQ(ledrep({"--report=current", "H"}).selection, Selection::current);
    // A date that was not given stays unset, which differs from the empty date of the next check.
    EXPECT_FALSE(ledrep({"--report=current", "H"}).date);
    // An empty date is a title without one; the date is typed as code page 437.
    EXPECT_EQ(ledrep({"--report=current", "--date=", "H"}).date, "");
    // The argument is UTF-8 and the result code page 437: C3 A9 becomes 82 and C2 BD becomes AB.
    // The plain letters turn to upper case but 82, the small accented e, stays. The literals are
    // split because a following c would otherwise be read as one more hex digit.
    EXPECT_EQ(ledrep({"--report=current", "--date=d\xc3\xa9" "c \xc2\xbd", "H"}).date, "D\x82" "C \xAB");
    // Twenty-five characters are the longest date taken; the next test refuses 26.
    EXPECT_EQ(ledrep({"--report=current", "--date=" + std::string(25, 'x'), "H"}).date, std::string(25, 'X'));

    ReportCommand csv = ledrep({"--export=csv", "HOUSE"});
    EXPECT_EQ(csv.mode, ReportMode::export_entries);
    EXPECT_EQ(csv.format, ExportFormat::csv);
    // An export without --year is valid and leaves the year unset, unlike --report=all, which must
    // have one.
    EXPECT_FALSE(csv.year);
    // After the bare -- an argument that begins with a dash is a word, so -HOUSE is taken as the
    // account and not as an unknown option.
    ReportCommand journal = ledrep({"--export=ledger", "--year=1986", "--", "-HOUSE"});
    EXPECT_EQ(journal.format, ExportFormat::ledger);
    EXPECT_EQ(journal.year, 1986);
    EXPECT_EQ(journal.words, std::vector<std::string>{"-HOUSE"});

    // The same two arguments in the other order give the other outcome, so a bad value ends the
    // reading before a later -h is seen.
    EXPECT_EQ(ledrep({"--report=bad", "-h"}).action, ReportAction::bad_usage);   // the first that decides
    EXPECT_EQ(ledrep({"-h", "--report=bad"}).action, ReportAction::show_help);
    EXPECT_EQ(ledrep({"-V"}).action, ReportAction::show_version);
}

TEST(ReportCommandLine, EachWrongUseIsOneLine) {
    // Where a row carries more valid options, they supply what the tested one needs:
    // --report=category and --year=1986 stand before --category=100 so that only the category can
    // be refused. The year rows sit on both sides of the range, 1899 and 2412, and also refuse a
    // short form, a leading zero and a plus sign. In the date rows a tab is shown as a question
    // mark, while the byte FF and the euro sign come back unchanged.
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{"--bogus"}, "ledrep: unknown option '--bogus'\n"},
        {{"-q", "H"}, "ledrep: unknown option '-q'\n"},
        {{"--help=1"}, "ledrep: option '--help' takes no value\n"},
        // each option's missing value, at the end or empty
        {{"--printer"}, "ledrep: option '--printer' needs a value\n"},
        {{"--printer="}, "ledrep: option '--printer' needs a value\n"},
        {{"H", "--report"}, "ledrep: option '--report' needs a value\n"},
        {{"--report=", "H"}, "ledrep: option '--report' needs a value\n"},
        {{"--report=all", "H", "--year"}, "ledrep: option '--year' needs a value\n"},
        {{"--report=all", "--year=", "H"}, "ledrep: option '--year' needs a value\n"},
        {{"--report=category", "--year=1986", "H", "--category"}, "ledrep: option '--category' needs a value\n"},
        {{"--report=category", "--year=1986", "--category=", "H"}, "ledrep: option '--category' needs a value\n"},
        {{"--report=current", "H", "--date"}, "ledrep: option '--date' needs a value\n"},
        {{"H", "--export"}, "ledrep: option '--export' needs a value\n"},
        {{"--export=", "H"}, "ledrep: option '--export' needs a value\n"},
        // each option's wrong value
        {{"--report=year", "H"}, "ledrep: --report takes current, all or category, not 'year'\n"},
        {{"--report=ALL", "H"}, "ledrep: --report takes current, all or category, not 'ALL'\n"},
        {{"--report=all", "--year=1899", "H"}, "ledrep: --year takes a year from 1900 to 2411, not '1899'\n"},
        {{"--report=all", "--year=2412", "H"}, "ledrep: --year takes a year from 1900 to 2411, not '2412'\n"},
        {{"--report=all", "--year=86", "H"}, "ledrep: --year takes a year from 1900 to 2411, not '86'\n"},
        {{"--report=all", "--year=01986", "H"}, "ledrep: --year takes a year from 1900 to 2411, not '01986'\n"},
        {{"--report=all", "--year=+1986", "H"}, "ledrep: --year takes a year from 1900 to 2411, not '+1986'\n"},
        {{"--report=category", "--year=1986", "--category=100", "H"}, "ledrep: --category takes a number from 0 to 99, not '100'\n"},
        {{"--report=category", "--year=1986", "--category=-1", "H"}, "ledrep: --category takes a number from 0 to 99, not '-1'\n"},
        {{"--report=category", "--year=1986", "--category=FOOD", "H"}, "ledrep: --category takes a number from 0 to 99, not 'FOOD'\n"},
        {{"--report=current", "--date=" + std::string(26, 'x'), "H"}, "ledrep: --date takes at most 25 characters\n"},
        {{"--report=current", "--date=a\tb", "H"}, "ledrep: --date takes characters a title can print, not 'a?b'\n"},
        {{"--report=current", "--date=\xff", "H"}, "ledrep: --date takes characters a title can print, not '\xff'\n"},
        {{"--report=current", "--date=\xe2\x82\xac", "H"}, "ledrep: --date takes characters a title can print, not '\xe2\x82\xac'\n"},
        {{"--export=xml", "H"}, "ledrep: --export takes csv or ledger, not 'xml'\n"},
        {{"--export=csv", "--year=2412", "H"}, "ledrep: --year takes a year from 1900 to 2411, not '2412'\n"},
        // the rules between them
        {{"--report=all", "H"}, "ledrep: --report=all needs --year\n"},
        {{"--report=category", "--category=1", "H"}, "ledrep: --report=category needs --year\n"},
        {{"--report=current", "--year=1986", "H"}, "ledrep: --year goes with --report=all, --report=category or --export\n"},
        {{"--year=1986", "H"}, "ledrep: --year goes with --report=all, --report=category or --export\n"},
        {{"--report=all", "--year=1986", "--category=1", "H"}, "ledrep: --category goes with --report=category\n"},
        {{"--export=csv", "--date=x", "H"}, "ledrep: --date goes with --report\n"},
        {{"--report=current", "--export=csv", "H"}, "ledrep: --report and --export cannot be given together\n"},
        {{"--report=current", "--printer=p", "H"}, "ledrep: --printer goes with the interactive program, not with --report or --export\n"},
        {{"--report=current"}, "ledrep: --report needs an ACCOUNT\n"},
        {{"--export=ledger"}, "ledrep: --export needs an ACCOUNT\n"},
        {{"--export=ledger", "A", "B"}, "ledrep: --export takes one ACCOUNT, and 'B' is one more\n"},
    };
    // error is a plain C string, but c.error makes the comparison one of contents, newline
    // included. A failure names its row only by the first argument, so rows that start alike are
    // told apart by the two texts printed.
    for (const auto& [args, error] : cases) {
        ReportCommand c = ledrep(args);
        EXPECT_EQ(c.action, ReportAction::bad_usage) << args[0];
        EXPECT_EQ(c.error, error) << args[0];
    }
}

}  // namespace
