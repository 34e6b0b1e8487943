// ledrep --report in-process: the bytes a script gets are those the printer gets for
// the same report, page breaks and all; an account or file that cannot be read gives
// one line naming it and nothing to write.
#include "batch_report.h"
#include "files/drives.h"
#include "headless.h"
#include "report_fixture.h"
#include "report_run.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

// Runs one report in two ways over the same drive: batch() as a script asks for it and printed()
// as the interactive program prints it. The tests compare the two byte for byte, or look for
// single lines in the batch output.
class ReportBatchTest : public ::testing::Test {
protected:
    TempDrive drive;
    // Must stay below drive: members are initialised in the order they are declared, and this one
    // calls drive.file().
    fs::path printer = drive.file("printer.out");

    void SetUp() override { put_house_account(drive); }

    // Goes through the command's own argument parsing. An argument error is reported with its text
    // but does not stop the test, so the run that follows may fail as well.
    BatchResult batch(const std::vector<std::string>& args) {
        ReportCommand command = report_command(args);
        EXPECT_EQ(command.action, ReportAction::run) << command.error;
        return run_batch_report(command, {drive.dir.string(), ""});
    }
    // What the printer of the interactive program gets for the same report.
    std::string printed(Selection selection, int year, const KeyScript& keys = {}, const std::string& account = "HOUSE") {
        drives_reset(drive.dir);
        // The tests call this several times on one path; removing the file first means that what
        // is read back was written by this run.
        fs::remove(printer);
        Ledrep rep;
        // The date stands in the page header, so a test that compares bytes has to pass
        // --date=12/31/86 to batch().
        start_report_settings(rep, "12/31/86", printer.string());
        rep.settings.device = OutputDevice::printer;
        rep.settings.selection = selection;
        rep.settings.report_year = year;
        rep.settings.account_file = account;
        ProgramEnd end = run_headless([&] { run_report(rep); }, keys);
        EXPECT_EQ(end.kind, ProgramEnd::Kind::normal) << end.message << screen_dump();
        return read_text_file(printer);
    }
    // The exact line must come on err and out must stay empty, even when the fault lies behind
    // entries that could be read.
    void expect_unreadable(const std::vector<std::string>& args, const std::string& line) {
        BatchResult r = batch(args);
        EXPECT_EQ(r.status, BatchStatus::unreadable) << line;
        EXPECT_EQ(r.err, line);
        EXPECT_EQ(r.out, "") << line;
    }
};

TEST_F(ReportBatchTest, EachSelectionGivesThePrintersBytes) {
    struct Case {
        std::vector<std::string> args;
        Selection selection;
        int year;
        std::string typed_category;
    };
    // typed_category is what the interactive run types at the prompt. An empty one is Enter alone,
    // which has to give the same report as leaving --category out.
    const Case cases[] = {
        {{"--report=current"}, Selection::current, 1986, ""},
        {{"--report=all", "--year=1986"}, Selection::all, 1986, ""},
        {{"--report=all", "--year=1987"}, Selection::all, 1987, ""},   // no year file: from 0
        {{"--report=category", "--year=1986", "--category=1"}, Selection::category, 1986, "1"},
        {{"--report=category", "--year=1986"}, Selection::category, 1986, ""},   // 0: no category
        {{"--report=category", "--year=1986", "--category=45"}, Selection::category, 1986, "45"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        // The account is given in lower case here but as HOUSE to printed(), so equal bytes also
        // show that the case typed does not reach the report.
        args.insert(args.end(), {"--date=12/31/86", "house"});
        BatchResult r = batch(args);
        EXPECT_EQ(r.status, BatchStatus::done) << r.err;
        EXPECT_EQ(r.err, "");
        KeyScript keys = c.selection == Selection::category ? KeyScript().text(c.typed_category).enter() : KeyScript();
        std::string expected = printed(c.selection, c.year, keys);
        EXPECT_EQ(r.out, expected) << args[0] << " " << args[1];
        // Checks the printer's own bytes as well, since two empty outputs would compare equal
        // above.
        EXPECT_TRUE(expected.ends_with("\r\n\f")) << args[0];
    }
}

// A year file of 120 entries and a current file of 40 of its year: the page header
// comes every 50 entries, across the two files, as on the printer.
TEST_F(ReportBatchTest, PagesBreakAsOnThePrinter) {
    std::vector<EntryRecord> year, current;
    // Days stay within 1 to 28, so every date exists in its month. The entries are not in date
    // order: the first is of February 2, the twelfth of January 13.
    for (int i = 1; i <= 120; ++i)
        year.push_back(make_entry(date_of(1990, 1 + i % 12, 1 + i % 28), FLAG_CREDIT, 0, "DEPOSIT " + std::to_string(i), 100 * i));
    // All 40 are of December 1990, so ALL lists them after the year file's 120. That makes 160
    // entries: three full pages of 50 and a last one of 10.
    for (int i = 1; i <= 40; ++i)
        current.push_back(make_entry(date_of(1990, 12, 1 + i % 28), FLAG_DEBIT_ITEM, static_cast<int16_t>(i), "CHECK", -50));
    put_year_file(drive, "BIG", 1990, ACCOUNT_CHECKING, 500, year);
    put_current_file(drive, "BIG", ACCOUNT_CHECKING, 0, current);
    BatchResult r = batch({"--report=all", "--year=1990", "--date=12/31/86", "BIG"});
    EXPECT_EQ(r.status, BatchStatus::done) << r.err;
    std::string expected = printed(Selection::all, 1990, {}, "BIG");
    EXPECT_EQ(r.out, expected);
    std::size_t form_feeds = 0;
    for (char c : r.out) form_feeds += c == '\f';
    EXPECT_EQ(form_feeds, 4u);   // after entries 50, 100 and 150, and at the end
}

// ledrik saves a reconciled entry of 2026 in HOUSE.26; its year can be reported.
TEST_F(ReportBatchTest, TheYearsUpTo2027CanBeReported) {
    put_year_file(drive, "HOUSE", 2026, ACCOUNT_CHECKING, 1000, {make_entry(date_of(2026, 5, 4), FLAG_CREDIT, 0, "DEPOSIT", 250)});
    BatchResult r = batch({"--report=all", "--year=2026", "--date=12/31/86", "HOUSE"});
    EXPECT_EQ(r.status, BatchStatus::done) << r.err;
    EXPECT_NE(r.out.find("HOUSE - 2026 ENTRIES "), std::string::npos) << r.out;
    // The year file starts at 1000 cents, so the deposit of 2.50 brings the balance to 12.50.
    EXPECT_NE(r.out.find(entry_columns(' ', {"MAY  4", "DEPOSIT", "", "X", "", "2.50", "12.50"}) + "\r\n"),
              std::string::npos)
        << r.out;
    EXPECT_EQ(r.out, printed(Selection::all, 2026));
}

TEST_F(ReportBatchTest, TheDateDefaultsToToday) {
    BatchResult r = batch({"--report=current", "HOUSE"});
    EXPECT_EQ(r.status, BatchStatus::done);
    EXPECT_NE(r.out.find(" HOUSE - CURRENT ENTRIES - " + today_date_text() + " "), std::string::npos) << r.out;
    // Eight characters with a slash at index 2 is the shape of 12/31/86, the form the other tests
    // pass to --date.
    EXPECT_EQ(today_date_text().size(), 8u);
    EXPECT_EQ(today_date_text()[2], '/');
}

TEST_F(ReportBatchTest, TheAccountIsNamedAsAtTheOptionsScreen) {
    // Drive B: is the directory B inside the test's drive, so it must exist before an account can
    // be named with the b: prefix.
    fs::create_directories(drive.dir / "B");
    put_current_file(drive, "B/savings", ACCOUNT_SAVINGS, 12345, {});
    // A lower-case file, a drive prefix, a name cut to eight characters.
    BatchResult r = batch({"--report=current", "--date=X", "b:SaVings"});
    EXPECT_EQ(r.status, BatchStatus::done) << r.err;
    EXPECT_NE(r.out.find(" SAVINGS - CURRENT ENTRIES - X "), std::string::npos) << r.out;
    put_current_file(drive, "LONGNAME", ACCOUNT_CHECKING, 0, {});
    // The extension is dropped and the name cut after eight characters, so longnamexyz.abc finds
    // LONGNAME.CUR.
    r = batch({"--report=current", "--date=X", "longnamexyz.abc"});
    EXPECT_EQ(r.status, BatchStatus::done) << r.err;
    EXPECT_NE(r.out.find(" LONGNAME - CURRENT ENTRIES - X "), std::string::npos) << r.out;
}

TEST_F(ReportBatchTest, WhatCannotBeReadIsOneLineAndNothingIsWritten) {
    expect_unreadable({"--report=current", "NOPE"}, "ledrep: THERE IS NO FILE CALLED NOPE.CUR!!!\n");
    expect_unreadable({"--report=current", "Q:HOUSE"}, "ledrep: THERE IS NO DRIVE Q: - DRIVES ARE A: TO P:!!!\n");
    // B is a letter within A to P, unlike Q above, but this test makes no directory for it, hence
    // the other message.
    expect_unreadable({"--report=current", "B:HOUSE"}, "ledrep: THERE IS NO DRIVE B: - NO DIRECTORY B HERE!!!\n");

    // The year file ends in its second entry: its listing is not written, nor the
    // current file's.
    std::vector<uint8_t> year = *file_bytes(drive, "HOUSE.986");
    // Keeps the header, one whole entry and 20 bytes of the next, so the reading fails only after
    // an entry has been read.
    put_file(drive, "HOUSE.986", std::vector<uint8_t>(year.begin(), year.begin() + RECONCILED_HEADER_SIZE + ENTRY_RECORD_SIZE + 20));
    expect_unreadable({"--report=all", "--year=1986", "HOUSE"}, "ledrep: HOUSE.986: ERROR READING INPUT FILE.\n");
    // Five bytes do not even fill the header, which has a message of its own.
    put_file(drive, "HOUSE.986", std::vector<uint8_t>(year.begin(), year.begin() + 5));
    expect_unreadable({"--report=all", "--year=1986", "HOUSE"}, "ledrep: HOUSE.986: CANNOT READ RECONCILED DATA FILE!!\n");
    // Each file is put back whole before the next one is damaged, so that a message can come from
    // one fault only.
    put_file(drive, "HOUSE.986", year);

    std::vector<uint8_t> current = *file_bytes(drive, "HOUSE.CUR");
    // One byte short is enough: the last entry is then incomplete.
    put_file(drive, "HOUSE.CUR", std::vector<uint8_t>(current.begin(), current.end() - 1));
    expect_unreadable({"--report=current", "HOUSE"}, "ledrep: HOUSE.CUR: ERROR READING INPUT FILE.\n");
    // The year file is sound again and comes first in ALL, yet its listing must not be written
    // when the current file fails after it.
    expect_unreadable({"--report=all", "--year=1986", "HOUSE"}, "ledrep: HOUSE.CUR: ERROR READING INPUT FILE.\n");
    put_file(drive, "HOUSE.CUR", std::vector<uint8_t>(current.begin(), current.begin() + 18));
    expect_unreadable({"--report=current", "HOUSE"}, "ledrep: HOUSE.CUR: CANNOT READ CURRENT DATA FILE!!\n");
    put_file(drive, "HOUSE.CUR", current);

    // The file opens with the category count, low byte first: 40 is refused as a count. Below, a
    // count of 3 is accepted, but the file ends one byte into the names, which gives the reading
    // error instead.
    put_file(drive, "CATALOG.LST", {40, 0});
    expect_unreadable({"--report=current", "HOUSE"}, "ledrep: CATALOG.LST IS DAMAGED - BAD CATEGORY COUNT\n");
    put_file(drive, "CATALOG.LST", {3, 0, 'F'});
    expect_unreadable({"--report=current", "HOUSE"}, "ledrep: CATALOG.LST: ERROR ENCOUNTERED WHILE READING INPUT FILE\n");
}

}  // namespace
