// ledrik --import in a terminal: an OFX download reviewed, applied (the matched
// entries marked X, the new ones added marked X), its ledger balance offered to the
// statement screen and the account saved with NAME.FIT and NAME.IMR; the same download
// again adding nothing; a first CSV import answering its columns; and files that
// cannot be read, told on row 25 with every file left as it was.
#include "account_files.h"
#include "entries.h"
#include "files/records.h"
#include "import_downloads.h"
#include "pty_terminal.h"
#include "statement_rows.h"
#include "temp_drive.h"

#include <filesystem>
#include <regex>

namespace {

namespace fs = std::filesystem;

const VTermKey F4 = static_cast<VTermKey>(VTERM_KEY_FUNCTION(4));

constexpr char REVIEW_TITLE[] = "IMPORT REVIEW";
const std::string STATEMENT_DATE_KEYS = padded("STATEMENT HOME", 18) + "1986  ENTERTAKE  ESCBACK";
const std::string STATEMENT_BALANCE_KEYS = padded("STATEMENT HOME", 18) + "1986  ENTERTAKE  -NEGATIVE  ESCBACK";
const std::string STATEMENT_LIST_KEYS =
    padded("STATEMENT HOME", 18) + "1986  SPACEMARK  F2FIND  F4SAVE  F6DATE  ESCREGISTER";

struct LedrikImportTerminal : testing::Test {
    TempDrive drive;
    void SetUp() override { put_import_home(drive); }

    std::unique_ptr<PtyTerminal> import(const std::string& file) {
        PtyOptions options;
        options.dir = drive.dir.string();
        options.args = {"--import=" + file, "HOME"};
        return std::make_unique<PtyTerminal>(led_binary("ledrik"), options);
    }
    // The review is up: its title on the first row.
    static void wait_for_review(PtyTerminal& t) {
        ASSERT_TRUE(t.wait_for_screen([](const PtyTerminal& p) { return p.row_text(1).find(REVIEW_TITLE) != std::string::npos; }));
    }
    // F4 in the register saved and brought the chooser; End leaves.
    static void save_and_leave(PtyTerminal& t) {
        t.press(F4);
        ASSERT_TRUE(t.wait_for_text("The following LEDRIK files are on default disk C"));
        t.press(VTERM_KEY_END);
        std::optional<int> status = t.wait_for_exit();
        ASSERT_TRUE(status) << t.dump();
        EXPECT_EQ(describe_status(*status), "exited with 0");
    }
    std::string text_of(const std::string& name) {
        std::optional<std::vector<uint8_t>> bytes = file_bytes(drive, name);
        return bytes ? std::string(bytes->begin(), bytes->end()) : "(missing)";
    }
};

TEST_F(LedrikImportTerminal, AnOfxDownloadAppliedOfferedToTheStatementAndSaved) {
    put_text(drive, "NOV.OFX", home_november());
    std::unique_ptr<PtyTerminal> t = import("NOV.OFX");
    wait_for_review(*t);
    t->press(F4);
    // The ledger balance and its date are offered; Enter takes each.
    ASSERT_TRUE(t->wait_for_row(25, STATEMENT_DATE_KEYS));
    t->press(VTERM_KEY_ENTER);
    ASSERT_TRUE(t->wait_for_row(25, STATEMENT_BALANCE_KEYS));
    t->press(VTERM_KEY_ENTER);
    ASSERT_TRUE(t->wait_for_screen(rows_are({{25, STATEMENT_LIST_KEYS},
                                             {4, statement_line("NOV  3", 101, "GROCER", "12.34", "", 'X')},
                                             {5, statement_line("NOV  5", 0, "DEPOSIT", "", "500.00", 'X')},
                                             {6, statement_line("NOV 10", 0, "GAS STATION", "45.00", "", 'X')},
                                             {7, statement_line("NOV 12", 0, "INTEREST PAID", "", "1.23", 'X')},
                                             {23, " DIFFERENCE       .00  BALANCED"}})));
    t->press(VTERM_KEY_ESCAPE);
    ASSERT_TRUE(t->wait_for_screen(rows_are({
        {17, "│ NOV  3 │ GROCER                  │  101 │ X │    12.34 │          │   987.66 │"},
        {18, "│ NOV  5 │ DEPOSIT                 │      │ X │          │   500.00 │  1487.66 │"},
        {19, "│ NOV 20 │ WITHDRAWAL              │      │   │    20.00 │          │  1467.66 │"},
        {20, "│ DEC  2 │ RENT                    │  102 │   │   300.00 │          │  1167.66 │"},
        {21, "│ NOV 10 │ GAS STATION             │      │ X │    45.00 │          │  1122.66 │"},
        {22, "│ NOV 12 │ INTEREST PAID           │      │ X │          │     1.23 │  1123.89 │"},
        {25, "LEFT = 9993       1986  F4MENU   F5EXIT      RECONCILED BALANCE =   1443.89"},
    })));
    EXPECT_EQ(t->bells(), 0);
    EXPECT_FALSE(fs::exists(drive.file("HOME.FIT"))) << "nothing is saved before F4";
    save_and_leave(*t);

    const std::vector<EntryRecord> e = import_home_entries();
    EXPECT_EQ(file_bytes(drive, "HOME.986"),
              encode_year_file(ReconciledHeader{1, 4, ACCOUNT_CHECKING, IMPORT_HOME_OPENING},
                               std::vector<EntryRecord>{cleared(e[0]), cleared(e[1]),
                                cleared(make_entry(date_of(1986, 11, 10), FLAG_DEBIT_PLAIN, 0, "GAS STATION", -4500)),
                                cleared(make_entry(date_of(1986, 11, 12), FLAG_CREDIT, 0, "INTEREST PAID", 123))}));
    EXPECT_EQ(file_bytes(drive, "HOME.CUR"),
              encode_current_file(AccountHeader{1, 2, ACCOUNT_CHECKING, IMPORT_HOME_OPENING, 144389, 1986, 1986, date_of(1986, 12, 2)},
                                  std::vector<EntryRecord>{e[2], e[3]}));
    EXPECT_EQ(text_of("HOME.FIT"), HOME_NOVEMBER_FIT);
    EXPECT_EQ(text_of("HOME.IMR"), HOME_NOVEMBER_IMR);
    EXPECT_EQ(text_of("HOME.STM"), "1986-11-12,1443.89," + today_iso() + ",F,4,0.00\r\n");
    EXPECT_EQ(text_of("BALANCE.DAT"), "HOME    \r\n 1123.89\r\n");
    EXPECT_EQ(file_names(drive), (std::vector<std::string>{"BALANCE.DAT", "CATALOG.LST", "HOME.986", "HOME.CUR",
                                                           "HOME.FIT", "HOME.IMR", "HOME.STM", "NOV.OFX"}));

    // The same download again: every line was imported before, so applying adds and
    // marks nothing, and the save leaves every file as it was.
    const Snapshot saved = snapshot(drive);
    t = import("NOV.OFX");
    wait_for_review(*t);
    t->press(F4);
    ASSERT_TRUE(t->wait_for_row(25, STATEMENT_DATE_KEYS));
    t->press(VTERM_KEY_ESCAPE);
    ASSERT_TRUE(t->wait_for_screen(rows_are({
        {21, "│ NOV 20 │ WITHDRAWAL              │      │   │    20.00 │          │  1423.89 │"},
        {22, "│ DEC  2 │ RENT                    │  102 │   │   300.00 │          │  1123.89 │"},
        {25, "LEFT = 9997       1986  F4MENU   F5EXIT      RECONCILED BALANCE =   1443.89"},
    })));
    save_and_leave(*t);
    EXPECT_EQ(snapshot(drive), saved);
}

// The first CSV import of the account asks its columns, proposed from the header and
// taken with Enter; NAME.IMR keeps them, NAME.FIT the lines' digests.
TEST_F(LedrikImportTerminal, AFirstCsvImportKeepsTheColumnsAnswered) {
    put_text(drive, "NOV.CSV", "Date,Description,Amount\r\n11/20/1986,CASH,-20.00\r\n11/25/1986,BOOKS,-7.50\r\n");
    std::unique_ptr<PtyTerminal> t = import("NOV.CSV");
    ASSERT_TRUE(t->wait_for_screen([](const PtyTerminal& p) { return p.row_text(1).find(REVIEW_TITLE) == std::string::npos && p.row_text(1) != ""; }));
    t->press(VTERM_KEY_ENTER);
    wait_for_review(*t);
    t->press(F4);
    ASSERT_TRUE(t->wait_for_screen(rows_are({
        {21, "│ DEC  2 │ RENT                    │  102 │   │   300.00 │          │  1167.66 │"},
        {22, "│ NOV 25 │ BOOKS                   │      │ X │     7.50 │          │  1160.16 │"},
    })));
    save_and_leave(*t);
    EXPECT_EQ(text_of("HOME.IMR"), "CSV-DATE-COLUMN=1\r\nCSV-AMOUNT-COLUMN=3\r\nCSV-DESCRIPTION-COLUMN=2\r\n");
    EXPECT_TRUE(std::regex_match(text_of("HOME.FIT"),
                                 std::regex("1986-11-20,-20\\.00,H[0-9A-F]{16}\r\n1986-11-25,-7\\.50,H[0-9A-F]{16}\r\n")))
        << text_of("HOME.FIT");
}

// A file that cannot be read: the message on row 25 with the bell; a key gives the
// register back as it was, and nothing on the drive changes.
TEST_F(LedrikImportTerminal, AFileThatCannotBeReadLeavesEveryFile) {
    struct Case {
        const char* name;
        std::optional<std::string> bytes;
        std::string row;
    };
    const Case cases[] = {
        {"missing", std::nullopt, "CANNOT READ GONE.OFX: No such file or directory"},
        {"empty", std::string(), "THE FILE IS EMPTY"},
        {"junk", std::string("\x01\x02\xfe\xff junk\0\0", 11), "THIS IS NOT A FILE OF THAT KIND"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = c.bytes ? "BAD.OFX" : "GONE.OFX";
        if (c.bytes) put_text(drive, file, *c.bytes);
        const Snapshot before = snapshot(drive);
        std::unique_ptr<PtyTerminal> t = import(file);
        ASSERT_TRUE(t->wait_for_row(25, c.row));
        EXPECT_EQ(t->bells(), 1);
        t->type('x');
        ASSERT_TRUE(t->wait_for_screen(rows_are({
            {22, "│ DEC  2 │ RENT                    │  102 │   │   300.00 │          │  1167.66 │"},
            {25, "LEFT = 9995       1986  F4MENU   F5EXIT      RECONCILED BALANCE =   1000.00"},
        })));
        t->press(VTERM_KEY_END);
        ASSERT_TRUE(t->wait_for_exit());
        EXPECT_EQ(snapshot(drive), before);
    }
}

}  // namespace
