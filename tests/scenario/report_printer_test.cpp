// Printer reports as the printer receives them, byte for byte: the plain page header,
// entry lines, a page break before the 51st entry, the bottom line and form feed, an
// abandoned listing; and the way to the printer, the spooler lp on the PATH or a file.
#include "headless.h"
#include "report_fixture.h"
#include "report_run.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

const std::string HEADING = "  DATE     DESCRIPTION                C#    X   DEBIT      CREDIT     BALANCE   \r\n";
const std::string DASHES = "  ------   -----------------------   ----   -   --------   --------   --------\r\n";
const std::string END_OF_REPORT = "\r\n\f";
const std::string ABORTED = "\r\n\r\n\r\nINCOMPLETE - REPORT ABORTED.\f";

// A printer page header: an empty line, the title with `left` blanks before it (the
// rest of the 78 after it) between two blank separators, two empty lines, the heading.
std::string page_header(const std::string& title, int left) {
    int right = 78 - static_cast<int>(title.size()) - left;
    return "\r\n " + std::string(static_cast<size_t>(left), ' ') + title + std::string(static_cast<size_t>(right), ' ') +
           " \r\n\r\n\r\n" + HEADING + DASHES;
}

std::string line(const LineFields& f) { return entry_columns(' ', f) + "\r\n"; }

const std::string HOUSE_CURRENT_HEADER = page_header(" HOUSE - CURRENT ENTRIES - 12/31/86", 21);
const std::string HOUSE_1986_HEADER = page_header("HOUSE - 1986 ENTRIES - 12/31/86 ", 23);

class ReportPrinterTest : public ::testing::Test {
protected:
    TempDrive drive;
    fs::path printer = drive.file("printer.out");
    Ledrep rep;

    void SetUp() override {
        put_house_account(drive);
        start_report_settings(rep, "12/31/86", printer.string());
        rep.settings.device = OutputDevice::printer;
        rep.settings.account_file = "HOUSE";
    }

    // Runs one report; returns everything the printer has received so far.
    std::string print(Selection selection, const KeyScript& keys = {}) {
        rep.settings.selection = selection;
        ProgramEnd end = run_headless([&] { run_report(rep); }, keys);
        EXPECT_EQ(end.kind, ProgramEnd::Kind::normal) << end.message << screen_dump();
        return read_text_file(printer);
    }

    // The line of deposit i of put_deposits: one unit each, so the balance is i units.
    static std::string deposit_line(int i) {
        return line({"FEB  1", "DEPOSIT " + std::to_string(i), "", "", "", "1.00", std::to_string(i) + ".00"});
    }
};

TEST_F(ReportPrinterTest, CurrentEntriesOfEveryYear) {
    EXPECT_EQ(print(Selection::current),
              HOUSE_CURRENT_HEADER +
                  line({"DEC 20", "DEPOSIT", "", "", "", "200.00", "1675.00"}) +
                  line({"DEC 22", "GROCER", "101", "", "45.50", "", "1629.50"}) +
                  line({"JAN  3", "GROCER", "102", "", "10.00", "", "1619.50"}) +
                  line({"JAN  5", "WITHDRAWAL", "", "", "50.00", "", "1569.50"}) + END_OF_REPORT);
}

TEST_F(ReportPrinterTest, AllEntriesOfTheYearFileThenTheCurrentFile) {
    EXPECT_EQ(print(Selection::all),
              HOUSE_1986_HEADER +
                  line({"MAR  1", "DEPOSIT", "", "X", "", "600.00", "1600.00"}) +
                  line({"MAR  5", "RENT", "99", "X", "100.00", "", "1500.00"}) +
                  line({"JUN  9", "GROCER", "100", "X", "25.00", "", "1475.00"}) +
                  line({"DEC 20", "DEPOSIT", "", "", "", "200.00", "1675.00"}) +
                  line({"DEC 22", "GROCER", "101", "", "45.50", "", "1629.50"}) + END_OF_REPORT);
}

TEST_F(ReportPrinterTest, OneCategoryOfTheYear) {
    EXPECT_EQ(print(Selection::category, KeyScript().text("1").enter()),
              page_header("HOUSE - CATEGORY = FOOD - 12/31/86", 22) +
                  line({"JUN  9", "GROCER", "100", "X", "25.00", "", "25.00"}) +
                  line({"DEC 22", "GROCER", "101", "", "45.50", "", "70.50"}) + END_OF_REPORT);
}

TEST_F(ReportPrinterTest, TheFiftyFirstEntryStartsAFreshPage) {
    put_deposits(drive, "HOUSE", 101);
    std::string expected = HOUSE_CURRENT_HEADER;
    for (int i = 1; i <= 101; ++i) {
        if (i == 51 || i == 101) expected += END_OF_REPORT + HOUSE_CURRENT_HEADER;
        expected += deposit_line(i);
    }
    EXPECT_EQ(print(Selection::current), expected + END_OF_REPORT);
}

// A listing that fills its last page ends on that page, with no page of a header alone.
TEST_F(ReportPrinterTest, FiftyEntriesMakeOnePage) {
    put_deposits(drive, "HOUSE", 50);
    std::string expected = HOUSE_CURRENT_HEADER;
    for (int i = 1; i <= 50; ++i) expected += deposit_line(i);
    EXPECT_EQ(print(Selection::current), expected + END_OF_REPORT);
}

TEST_F(ReportPrinterTest, CtrlCAbandonsTheListing) {
    // Three entries go by, then Ctrl-C as the key that stops the listing.
    std::string out = print(Selection::current, KeyScript().idle().idle().idle().ctrl('c'));
    EXPECT_EQ(out, HOUSE_CURRENT_HEADER +
                       line({"DEC 20", "DEPOSIT", "", "", "", "200.00", "1675.00"}) +
                       line({"DEC 22", "GROCER", "101", "", "45.50", "", "1629.50"}) +
                       line({"JAN  3", "GROCER", "102", "", "10.00", "", "1619.50"}) + ABORTED);
    EXPECT_EQ(screen_row(25), "Type any key to Start/Stop." + std::string(53, ' '));

    // In the year file, Ctrl-C as the second key: the current file is not listed.
    fs::remove(printer);
    EXPECT_EQ(print(Selection::all, KeyScript().idle().text("x").ctrl('c')),
              HOUSE_1986_HEADER + line({"MAR  1", "DEPOSIT", "", "X", "", "600.00", "1600.00"}) + ABORTED);
}

TEST_F(ReportPrinterTest, APauseLeavesThePrinterOutputAlone) {
    std::string plain = print(Selection::current);
    fs::remove(printer);
    EXPECT_EQ(print(Selection::current, KeyScript().idle().text("x").text("y")), plain);
}

TEST_F(ReportPrinterTest, AMessageGoesToTheScreenAndThePrinterGoesOn) {
    // The year file ends in the middle of its second entry.
    std::vector<uint8_t> bytes = *file_bytes(drive, "HOUSE.986");
    bytes.resize(RECONCILED_HEADER_SIZE + ENTRY_RECORD_SIZE + 20);
    put_file(drive, "HOUSE.986", bytes);
    rep.settings.selection = Selection::all;
    // One entry goes by; the message waits for its key; the run stops at the next wait.
    ProgramEnd at_message = run_headless([&] { run_report(rep); }, KeyScript().idle());
    EXPECT_EQ(at_message.kind, ProgramEnd::Kind::script_end);
    EXPECT_EQ(screen_row(23), "ERROR READING INPUT FILE." + std::string(55, ' '));
    EXPECT_EQ(screen_row(25), "TYPE ANY KEY TO CONTINUE." + std::string(55, ' '));

    std::string out = print(Selection::all, KeyScript().idle().text("k").idle().idle());
    EXPECT_EQ(out, HOUSE_1986_HEADER + line({"MAR  1", "DEPOSIT", "", "X", "", "600.00", "1600.00"}) +
                       line({"DEC 20", "DEPOSIT", "", "", "", "200.00", "1800.00"}) +
                       line({"DEC 22", "GROCER", "101", "", "45.50", "", "1754.50"}) + END_OF_REPORT);
    EXPECT_EQ(screen_row(25), "Type any key to Start/Stop." + std::string(53, ' '));
}

TEST_F(ReportPrinterTest, ReportsAreAppendedToThePrinterFile) {
    std::string first = print(Selection::current);
    EXPECT_EQ(print(Selection::current), first + first);
}

TEST_F(ReportPrinterTest, NothingIsPrintedForAMissingAccount) {
    rep.settings.account_file = "NOPE";
    ProgramEnd end = run_headless([&] { run_report(rep); }, KeyScript().text("k"));
    EXPECT_EQ(end.kind, ProgramEnd::Kind::normal);
    EXPECT_EQ(read_text_file(printer), "");
}

TEST(ReportPrinterBytes, LineFeedsBecomeCarriageReturnAndLineFeed) {
    EXPECT_EQ(printer_bytes("A\n\nB\fC\n"), "A\r\n\r\nB\fC\r\n");
    EXPECT_EQ(printer_bytes(""), "");
}

// The spooler: a fake lp found on the PATH that keeps each job it is given.
class ReportSpoolerTest : public ReportPrinterTest {
protected:
    fs::path bin = drive.file("bin");
    std::string saved_path = std::getenv("PATH") ? std::getenv("PATH") : "";

    void SetUp() override {
        ReportPrinterTest::SetUp();
        rep.printer.file.clear();
        fs::create_directories(bin);
    }
    void TearDown() override { setenv("PATH", saved_path.c_str(), 1); }

    void install_lp(const std::string& body) {
        put_text(drive, "bin/lp", "#!/bin/sh\n" + body);
        fs::permissions(bin / "lp", fs::perms::owner_all);
        setenv("PATH", (bin.string() + ":/usr/bin:/bin").c_str(), 1);
    }
};

TEST_F(ReportSpoolerTest, EachReportIsOneJobOnLpsInput) {
    install_lp("cat >> '" + (bin / "jobs").string() + "'\necho \"job with $# arguments\" >> '" +
               (bin / "log").string() + "'\n");
    print(Selection::current);
    print(Selection::current);
    std::string job = HOUSE_CURRENT_HEADER +
                      line({"DEC 20", "DEPOSIT", "", "", "", "200.00", "1675.00"}) +
                      line({"DEC 22", "GROCER", "101", "", "45.50", "", "1629.50"}) +
                      line({"JAN  3", "GROCER", "102", "", "10.00", "", "1619.50"}) +
                      line({"JAN  5", "WITHDRAWAL", "", "", "50.00", "", "1569.50"}) + END_OF_REPORT;
    EXPECT_EQ(read_text_file(bin / "jobs"), job + job);
    EXPECT_EQ(read_text_file(bin / "log"), "job with 0 arguments\njob with 0 arguments\n");

    // A report that prints nothing sends no job.
    rep.settings.account_file = "NOPE";
    run_headless([&] { run_report(rep); }, KeyScript().text("k"));
    EXPECT_EQ(read_text_file(bin / "log"), "job with 0 arguments\njob with 0 arguments\n");
}

TEST_F(ReportSpoolerTest, ASpoolerThatFailsIsReported) {
    install_lp("cat > /dev/null\necho 'lp: Error - no default destination available.' >&2\nexit 1\n");
    ProgramEnd end = run_headless([&] { run_report(rep); }, {});
    EXPECT_EQ(end.kind, ProgramEnd::Kind::script_end);   // waiting for the key of the message
    EXPECT_EQ(screen_row(22), "THE PRINT SPOOLER lp FAILED - THE REPORT WAS NOT PRINTED." + std::string(23, ' '));
    EXPECT_EQ(screen_row(23), "lp: Error - no default destination available." + std::string(35, ' '));
    EXPECT_EQ(screen_row(25), "TYPE ANY KEY TO CONTINUE." + std::string(55, ' '));
}

// Without lp the report says so on the screen and the options screen comes back.
TEST_F(ReportSpoolerTest, NoSpoolerOnThePath) {
    setenv("PATH", "", 1);
    KeyScript keys = KeyScript().enter().f(2).text("HOUSE").enter();
    ProgramEnd at_message = run_headless([&] { report_main(rep, {}, {drive.dir.string(), ""}); }, keys);
    EXPECT_EQ(at_message.kind, ProgramEnd::Kind::script_end);
    EXPECT_EQ(screen_row(23), std::string(MSG_SPOOLER_MISSING) + std::string(80 - sizeof MSG_SPOOLER_MISSING + 1, ' '));

    ProgramEnd at_options = run_headless([&] { report_main(rep, {}, {drive.dir.string(), ""}); }, keys.text("k"));
    EXPECT_EQ(at_options.kind, ProgramEnd::Kind::script_end);
    EXPECT_EQ(screen_row(4).substr(0, 52), "        The following Ledrik files are on default di");
    EXPECT_EQ(screen_row(25).substr(16, 5), "PRINT");
}

TEST_F(ReportSpoolerTest, APrinterFileThatCannotBeWritten) {
    rep.printer.file = (drive.dir / "no such dir" / "out").string();
    ProgramEnd end = run_headless([&] { run_report(rep); }, {});
    EXPECT_EQ(end.kind, ProgramEnd::Kind::script_end);
    EXPECT_EQ(screen_row(23).substr(0, 30), "CANNOT WRITE THE PRINTER FILE ");
}

}  // namespace
