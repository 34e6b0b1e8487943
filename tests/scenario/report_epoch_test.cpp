// ledrep over an account past 2027: the year files HOUSE.28 and HOUSE.31, a version-2
// current file, and an entry of 2156 whose packed date is that of one in 2028, so a
// year test on the packed date alone would list it. ALL of 2028, CATEGORY of 2031,
// and the CSV and journal exports of 2028.
#include "batch_report.h"
#include "headless.h"
#include "report_fixture.h"

#include <gtest/gtest.h>

namespace {

// Builds a command line as main would get it, with the program's name first. The pointers are
// taken only after words is complete, because adding a string could move the others and leave
// pointers to the old places.
ReportCommand command_of(const std::vector<std::string>& args) {
    std::vector<std::string> words = {"ledrep"};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    return parse_report_command_line(static_cast<int>(argv.size()), argv.data());
}

// The numbers are the places of the names in put_categories, counted from 1.
constexpr uint16_t FOOD = 1, RENT = 2;

// SetUp lays out one account whose entries fall in several years, and reported and exported run a
// command line over it and return the text. Both expect success, so a test need only look at what
// was listed.
class ReportEpochTest : public ::testing::Test {
protected:
    TempDrive drive;

    void SetUp() override {
        put_categories(drive, {"FOOD", "RENT"});
        // The year starts at 155.00, which is 100.00 + 55.00 from 2027, and ends at 155.00 - 12.34
        // + 20.00 = 162.66, the start of 2029.
        put_year_file(drive, "HOUSE", 2028, ACCOUNT_CHECKING, 15500,
                      {make_entry(day_of(2028, 1, 2), FLAG_DEBIT_ITEM, 101, "GROCER", -1234, FOOD),
                       make_entry(day_of(2028, 2, 29), FLAG_CREDIT, 0, "DEPOSIT", 2000)});
        // The whole export reads every year from first_year to last_year.
        put_year_file(drive, "HOUSE", 2027, ACCOUNT_CHECKING, 10000,
                      {make_entry(day_of(2027, 12, 30), FLAG_CREDIT, 0, "DEPOSIT", 5500)});
        // Years without entries still need their files, since the header names the range 2027 to
        // 2031 and the whole export opens each file in it.
        put_year_file(drive, "HOUSE", 2029, ACCOUNT_CHECKING, 16266, {});
        put_year_file(drive, "HOUSE", 2030, ACCOUNT_CHECKING, 16266, {});
        put_year_file(drive, "HOUSE", 2031, ACCOUNT_CHECKING, 16266,
                      {make_entry(day_of(2031, 3, 1), FLAG_DEBIT_ITEM, 102, "LANDLORD", -50000, RENT)});
        AccountHeader h{1, 0, ACCOUNT_CHECKING, 10000, 16266, 2027, 2031, 0};
        // Must come before encode_current_file, which is given h and writes the header from it.
        set_header_last_date(h, day_of(2156, 1, 2));
        // One entry for each year that could be mixed up. 2156 is 128 years after 2028, and 2
        // January is also the day of check 101, so only a test on the full year tells FAR OFF from
        // an entry of 2028.
        put_file(drive, "HOUSE.CUR",
                 encode_current_file(h, std::vector<EntryRecord>{
                                            make_entry(day_of(2028, 12, 20), FLAG_DEBIT_ITEM, 103, "GROCER", -500, FOOD),
                                            make_entry(day_of(2031, 4, 1), FLAG_DEBIT_ITEM, 104, "LANDLORD", -50000, RENT),
                                            make_entry(day_of(2156, 1, 2), FLAG_DEBIT_ITEM, 105, "FAR OFF", -100, RENT),
                                        }));
    }

    std::string reported(const std::vector<std::string>& args) {
        std::vector<std::string> all = args;
        // The date and the account are added here; the callers of exported name the account
        // themselves.
        all.insert(all.end(), {"--date=12/31/28", "HOUSE"});
        ReportCommand command = command_of(all);
        EXPECT_EQ(command.action, ReportAction::run) << command.error;
        BatchResult r = run_batch_report(command, {drive.dir.string(), ""});
        EXPECT_EQ(r.status, BatchStatus::done) << r.err;
        EXPECT_EQ(r.err, "");
        return r.out;
    }
    std::string exported(const std::vector<std::string>& args) {
        ReportCommand command = command_of(args);
        EXPECT_EQ(command.action, ReportAction::run) << command.error;
        BatchResult r = run_export(command, {drive.dir.string(), ""});
        EXPECT_EQ(r.status, BatchStatus::done) << r.err;
        return r.out;
    }
};

// The entry lines of a report, in order.
std::vector<std::string> entry_lines(const std::string& report, const std::vector<std::string>& descriptions) {
    std::vector<std::string> out;
    std::size_t at = 0;
    // Goes from one line end to the next and steps back to the line feed before it to find where
    // the line begins. Text after the last line end is not looked at.
    while ((at = report.find("\r\n", at)) != std::string::npos) {
        std::size_t start = report.rfind('\n', at - 1);
        start = start == std::string::npos ? 0 : start + 1;
        std::string line = report.substr(start, at - start);
        // The description column begins at offset 11. The length is tested first because compare
        // throws when the offset lies past the end of the line. A line is added once for each name
        // that matches, so no name passed in should be the beginning of another.
        for (const std::string& d : descriptions)
            if (line.size() >= 11 + d.size() && line.compare(11, d.size(), d) == 0) out.push_back(line);
        // Steps over the line end just handled; without it find would stop at the same place for
        // ever.
        at += 2;
    }
    return out;
}

TEST_F(ReportEpochTest, AllOf2028ListsItsYearFileAndItsCurrentEntriesOnly) {
    std::string out = reported({"--report=all", "--year=2028"});
    EXPECT_NE(out.find("HOUSE - 2028 ENTRIES - 12/31/28"), std::string::npos) << out;
    // LANDLORD and FAR OFF are searched for though neither belongs here, so an entry of a wrong
    // year would show as an extra line. The balances run 155.00 - 12.34 = 142.66, + 20.00 =
    // 162.66, - 5.00 = 157.66.
    EXPECT_EQ(entry_lines(out, {"GROCER", "DEPOSIT", "LANDLORD", "FAR OFF"}),
              (std::vector<std::string>{
                  entry_columns(' ', {"JAN  2", "GROCER", "101", "X", "12.34", "", "142.66"}),
                  entry_columns(' ', {"FEB 29", "DEPOSIT", "", "X", "", "20.00", "162.66"}),
                  entry_columns(' ', {"DEC 20", "GROCER", "103", "", "5.00", "", "157.66"}),
              }))
        << out;
}

TEST_F(ReportEpochTest, CategoryOf2031TakesNeither2028Nor2156) {
    std::string out = reported({"--report=category", "--year=2031", "--category=2"});
    EXPECT_NE(out.find("HOUSE - CATEGORY = RENT - 12/31/28"), std::string::npos) << out;
    // FAR OFF is in RENT too, so only its year keeps it out. The total starts at 0 with the sign
    // turned and goes on into the current file: 500.00, then 1000.00.
    EXPECT_EQ(entry_lines(out, {"LANDLORD", "FAR OFF", "GROCER"}),
              (std::vector<std::string>{
                  entry_columns(' ', {"MAR  1", "LANDLORD", "102", "X", "500.00", "", "500.00"}),
                  entry_columns(' ', {"APR  1", "LANDLORD", "104", "", "500.00", "", "1000.00"}),
              }))
        << out;
}

TEST_F(ReportEpochTest, ExportsOf2028GiveIsoDatesOf2028) {
    EXPECT_EQ(exported({"--export=csv", "--year=2028", "HOUSE"}),
              "date,number,description,category,cleared,debit,credit,balance\r\n"
              "2028-01-02,101,GROCER,FOOD,X,12.34,,142.66\r\n"
              "2028-02-29,,DEPOSIT,,X,,20.00,162.66\r\n"
              "2028-12-20,103,GROCER,FOOD,,5.00,,157.66\r\n");
    // Without --year all years are written, and the entry of 2156 must keep its own year and not
    // come out as 2028.
    std::string all = exported({"--export=csv", "HOUSE"});
    EXPECT_NE(all.find("\r\n2156-01-02,105,FAR OFF,RENT,,1.00,,"), std::string::npos) << all;
    EXPECT_NE(all.find("\r\n2031-04-01,104,"), std::string::npos) << all;
    std::string journal = exported({"--export=ledger", "--year=2028", "HOUSE"});
    // The star marks an entry from a year file; the one from the current file, below, has none.
    EXPECT_NE(journal.find("\n2028-01-02 * (101) GROCER"), std::string::npos) << journal;
    EXPECT_NE(journal.find("\n2028-12-20 (103) GROCER"), std::string::npos) << journal;
    EXPECT_EQ(journal.find("2156"), std::string::npos) << journal;
}

}  // namespace
