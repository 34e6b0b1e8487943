// ledrep beside balances out of the 32-bit range: a current file, a year file's
// starting balance with its entries, a category total, all listed entry by entry with
// the balance left out from where it leaves the range, and a message saying so.
#include "account_fixture.h"
#include "headless.h"
#include "report_fixture.h"
#include "report_run.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

const PackedDate JAN_5 = date_of(1986, 1, 5), FEB_1 = date_of(1986, 2, 1);

// A row of 80 characters: the text (UTF-8, one character a cell) and blanks.
std::string padded(const std::string& text) {
    size_t cells = 0;
    for (char c : text) cells += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return text + std::string(80 - cells, ' ');
}

std::string report_row(const LineFields& f) { return cp437_text(entry_columns('\xB3', f)); }

// The file ledrik refuses to open: 21474830.00 brought forward, then 999999.00.
TEST(ReportRange, ACurrentFileOutOfRangeIsListedWithoutAWrappedBalance) {
    TempDrive drive;
    put_current_file(drive, "HOUSE", ACCOUNT_CHECKING, 2147483000,
                     {make_entry(JAN_5, FLAG_CREDIT, 0, "DEPOSIT", 99999900),
                      make_entry(JAN_5, FLAG_DEBIT_PLAIN, 0, "WITHDRAWAL", -100000000),
                      make_entry(FEB_1, FLAG_CREDIT, 0, "INTEREST", 100)});
    Ledrep rep;
    start_report_settings(rep, "12/31/86");
    rep.settings.account_file = "HOUSE";

    // The first entry's balance leaves the range: the listing says so, after its line.
    EXPECT_EQ(run_headless([&] { run_report(rep); }, KeyScript().idle()).kind, ProgramEnd::Kind::script_end);
    EXPECT_EQ(screen_row(22), padded("THE RUNNING BALANCE IN HOUSE.CUR LEAVES -21474836.48 TO 21474836.47"));
    EXPECT_EQ(screen_row(23), padded("AT THE ENTRY OF JAN  5: IT IS NOT SHOWN FROM THERE ON."));
    EXPECT_EQ(screen_row(24), padded(""));
    EXPECT_EQ(screen_row(25), padded("TYPE ANY KEY TO CONTINUE."));

    // After the key every entry is listed; no balance is shown from there on, even
    // where the true one is back in range.
    start_report_settings(rep, "12/31/86");
    rep.settings.account_file = "HOUSE";
    EXPECT_EQ(run_headless([&] { run_report(rep); }, KeyScript().idle().text("k")).kind, ProgramEnd::Kind::script_end);
    EXPECT_EQ(screen_row(6), report_row({"JAN  5", "DEPOSIT", "", "", "", "999999.00", "*****.**"}));
    // An amount of a million is wider than its column and pushes the rest along.
    EXPECT_EQ(screen_row(7), "│ JAN  5 │ WITHDRAWAL              │      │   │1000000.00 │          │ *****.**│");
    EXPECT_EQ(screen_row(8), report_row({"FEB  1", "INTEREST", "", "", "", "1.00", "*****.**"}));
    EXPECT_EQ(screen_row(25), padded("End of Report, Type Any Key to Return To Menu."));
}

TEST(ReportRange, YearFilesAndCategoryTotalsBeyondTheRange) {
    const PackedDate apr = date_of(1986, 4, 1);
    constexpr uint16_t FOOD = 3;
    struct Case {
        const char* name;
        Amount year_start;
        std::vector<EntryRecord> year_entries, current;
        Selection selection;
        KeyScript keys;   // the category, a key-check per entry up to the lost balance, the message's key
        std::vector<std::string> balances;
    };
    const Case cases[] = {
        {"ALL: a year file's starting balance and its entries, and on through the current file", 2147483000,
         {make_entry(apr, FLAG_CREDIT, 0, "DEPOSIT", 1000), make_entry(apr, FLAG_DEBIT_ITEM, 7, "RENT", -100)},
         {make_entry(apr, FLAG_CREDIT, 0, "DEPOSIT", 100)}, Selection::all, KeyScript().idle().text("k"),
         {"*****.**", "*****.**", "*****.**"}},
        {"CATEGORY: a total beyond the range while the account stays within it", 0,
         {make_entry(apr, FLAG_CREDIT, 0, "SALARY", 2000000000, FOOD), make_entry(apr, FLAG_DEBIT_ITEM, 8, "CAR", -2000000000)},
         {make_entry(apr, FLAG_CREDIT, 0, "SALARY", 200000000, FOOD)}, Selection::category,
         KeyScript().text("3").enter().idle().idle().text("k"), {"20000000.00", "*****.**"}},
        {"CATEGORY of payments: the smallest amount turned", 0, {},
         {make_entry(apr, FLAG_DEBIT_ITEM, 9, "LOAN", AMOUNT_MIN, FOOD), make_entry(apr, FLAG_DEBIT_ITEM, 9, "LOAN", -1, FOOD)},
         Selection::category, KeyScript().text("3").enter().idle().text("k"), {"*****.**", "*****.**"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDrive d2;
        Ledrep rep;
        put_current_file(d2, "ACCT", ACCOUNT_CHECKING, 0, c.current);
        if (!c.year_entries.empty()) put_year_file(d2, "ACCT", 1986, ACCOUNT_CHECKING, c.year_start, c.year_entries);
        start_report_settings(rep, "", d2.file("printer.out").string());
        rep.settings.device = OutputDevice::printer;
        rep.settings.selection = c.selection;
        rep.settings.account_file = "ACCT";
        ProgramEnd end = run_headless([&] { run_report(rep); }, c.keys);
        EXPECT_EQ(end.kind, ProgramEnd::Kind::normal) << screen_dump();
        EXPECT_EQ(printed_balances(read_text_file(d2.file("printer.out"))), c.balances);
    }
}

}  // namespace
