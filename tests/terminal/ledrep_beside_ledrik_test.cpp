// The real ledrep beside the real ledrik on one drive: a report while ledrik has the
// account open shows the last save and writes nothing; a report waits, saying so, while
// a save holds the commit lock; and reports in a loop beside saves in a loop each show
// the account exactly as before or as after the save they met, with no fatal end.
#include "deposit_rounds.h"
#include "drive_files.h"
#include "files/drive_lock.h"
#include "pty_terminal.h"

#include <sys/stat.h>

#include <cstdlib>
#include <iostream>
#include <optional>

namespace {

namespace fs = std::filesystem;

constexpr char REGISTER_OPEN[] = "RECONCILED BALANCE =";
const std::string LEDRIK_CHOOSER = "The following LEDRIK files are on default disk C";
const std::string OPTIONS_HEADING = "        The following Ledrik files are on default disk C";
const std::string END_OF_REPORT = "End of Report, Type Any Key to Return To Menu.";

VTermKey function_key(int n) { return static_cast<VTermKey>(VTERM_KEY_FUNCTION(n)); }

// A row of ledrep's screen report: a deposit of 1 January with its credit and balance.
std::string report_row(long credit, long balance) {
    return "│ JAN  1 │ DEPOSIT                 │      │   │          │" + units_column(credit) + " │" +
           units_column(balance) + " │";
}

void start_ledrep(PtyTerminal& t) {
    ASSERT_TRUE(t.wait_for_row(5, "What is todays date?"));
    t.type_text("12/31/86\r");
}

TEST(LedrepBesideLedrik, AReportWhileTheAccountIsOpenShowsTheLastSave) {
    TestDrive drive;
    drive.put("HOUSE.CUR", current_file_of({deposit_entry(100)}));
    PtyOptions options;
    options.dir = drive.dir.string();
    options.args = {"HOUSE"};
    PtyTerminal ledrik(led_binary("ledrik"), options);
    ASSERT_TRUE(ledrik.wait_for_text(REGISTER_OPEN));
    ledrik.type_text("\rd\r5\r");
    ASSERT_TRUE(ledrik.wait_for_text(deposit_register_row(5, 6)));
    ledrik.press(function_key(4));
    ASSERT_TRUE(ledrik.wait_for_text(LEDRIK_CHOOSER));
    ledrik.type_text("HOUSE\r");
    ASSERT_TRUE(ledrik.wait_for_text(REGISTER_OPEN));
    ledrik.type_text("\rd\r7\r");   // typed, not saved
    ASSERT_TRUE(ledrik.wait_for_text(deposit_register_row(7, 13)));

    // A committed save of another account that a report on a free drive would finish.
    drive.put("OTHER.$00", current_file_of({deposit_entry(300)}));
    drive.put("OTHER.$$C", "LEDRIK SAVE\nRENAME\tOTHER.$00\tOTHER.CUR\nEND\n");
    const auto before = drive.files();

    PtyTerminal ledrep(led_binary("ledrep"), options);
    start_ledrep(ledrep);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(ledrep.wait_for_screen(rows_are({{6, report_row(1, 1)}, {7, report_row(5, 6)}, {25, END_OF_REPORT}})));
    EXPECT_EQ(ledrep.row_text(8), "└────────┴─────────────────────────┴──────┴───┴──────────┴──────────┴──────────┘");
    EXPECT_EQ(drive.files(), before) << "ledrep wrote while ledrik held the drive";

    // Once ledrik has ended, the drive is free and the report finishes OTHER's save.
    ledrik.press(VTERM_KEY_END);
    std::optional<int> status = ledrik.wait_for_exit();
    ASSERT_TRUE(status);
    EXPECT_EQ(describe_status(*status), "exited with 0");
    ledrep.type_text(" ");
    ASSERT_TRUE(ledrep.wait_for_row(4, OPTIONS_HEADING));
    ledrep.type_text("OTHER\r");
    ASSERT_TRUE(ledrep.wait_for_screen(rows_are({{6, report_row(3, 3)}, {25, END_OF_REPORT}})));
    EXPECT_FALSE(fs::exists(drive.dir / "OTHER.$$C"));
    EXPECT_EQ(drive.bytes("HOUSE.CUR"), current_file_of({deposit_entry(100), deposit_entry(500)}));
}

// The runtime directory of the test and the programs it starts alike: none (the lock
// place is /tmp/ledrik-UID), or a private one, which holds the lock place itself.
enum class RuntimeDir { none, private_dir };

void PrintTo(RuntimeDir dir, std::ostream* os) { *os << (dir == RuntimeDir::none ? "none" : "private"); }

class CommitLockBesideLedrep : public ::testing::TestWithParam<RuntimeDir> {
protected:
    TempDir runtime;   // mkdtemp makes it 0700, the user's own
    std::optional<std::string> saved;
    fs::path lock_place;
    void SetUp() override {
        if (const char* value = std::getenv("XDG_RUNTIME_DIR")) saved = value;
        if (GetParam() == RuntimeDir::private_dir) {
            ::setenv("XDG_RUNTIME_DIR", runtime.dir.c_str(), 1);
            lock_place = runtime.dir;
        } else {
            ::unsetenv("XDG_RUNTIME_DIR");
            lock_place = "/tmp/ledrik-" + std::to_string(::geteuid());
        }
    }
    void TearDown() override {
        if (saved) ::setenv("XDG_RUNTIME_DIR", saved->c_str(), 1);
        else ::unsetenv("XDG_RUNTIME_DIR");
    }
};

// The test holds the commit lock as a saving ledrik does; the report, finding the same
// lock place in the same environment, waits, says so after a second, and once the lock
// is let go lists the files as the save left them.
TEST_P(CommitLockBesideLedrep, AReportWaitsForACommitAndSaysSo) {
    TestDrive drive;
    drive.put("HOUSE.CUR", current_file_of({deposit_entry(100)}));
    PtyOptions options;
    options.dir = drive.dir.string();
    PtyTerminal ledrep(led_binary("ledrep"), options);
    start_ledrep(ledrep);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(ledrep.wait_for_row(7, "        HOUSE"));

    HeldLock saving = lock_commits(drive.dir, LockMode::exclusive).lock;
    ASSERT_TRUE(saving.held());
    EXPECT_EQ(fs::path(saving.lock_file).parent_path(), lock_place);
    ledrep.type_text("HOUSE\r");
    ASSERT_TRUE(ledrep.wait_for_row(25, "WAITING FOR A SAVE ON DRIVE C: TO FINISH"));
    EXPECT_EQ(ledrep.row_text(4), OPTIONS_HEADING) << "nothing listed while the save holds the drive's files";
    drive.put("HOUSE.$00", current_file_of({deposit_entry(100), deposit_entry(200)}));
    fs::rename(drive.dir / "HOUSE.$00", drive.dir / "HOUSE.CUR");
    const std::string lock_file = saving.lock_file;
    saving = HeldLock{};
    ASSERT_TRUE(ledrep.wait_for_screen(rows_are({{6, report_row(1, 1)}, {7, report_row(2, 3)}, {25, END_OF_REPORT}})));
    EXPECT_FALSE(fs::exists(lock_file)) << "the last holder removes the lock file";
}

INSTANTIATE_TEST_SUITE_P(RuntimeDirs, CommitLockBesideLedrep,
                         ::testing::Values(RuntimeDir::none, RuntimeDir::private_dir),
                         [](const auto& info) { return info.param == RuntimeDir::none ? "None" : "Private"; });

// The printer file of ledrep: each report is appended whole, ending in a form feed.
struct PrinterFile {
    fs::path path;
    std::size_t read = 0;
    // Waits for the next report and returns it.
    std::string next(PtyTerminal& ledrep) {
        std::string report;
        auto complete = [&](const PtyTerminal&) {
            std::ifstream in(path, std::ios::binary);
            std::string all{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
            if (all.size() <= read || all.back() != '\f') return false;
            report = all.substr(read);
            read = all.size();
            return true;
        };
        EXPECT_TRUE(ledrep.wait_for_screen(complete));
        return report;
    }
};

// Each round ledrik marks the last entry cleared and types a deposit of one unit more,
// and F4 saves (the cleared entry moves into the year file, the new one stays in the
// current file). From the F4 until ledrik is back at its chooser, ledrep prints report
// after report of ALL 1986; each must equal the report before the save or the one
// after it (a mix would list an entry twice or miss one), and none may go back.
TEST(LedrepBesideLedrik, ReportsInALoopBesideSavesInALoop) {
    constexpr int ROUNDS = 49;   // 50 entries at the end: one printer page
    TestDrive drive;
    TempDir printer_dir;
    drive.put("HOUSE.CUR", current_file_of({deposit_entry(100)}));
    PrinterFile printed{printer_dir.dir / "printer.txt"};

    PtyOptions ledrep_options;
    ledrep_options.dir = drive.dir.string();
    ledrep_options.args = {"--printer=" + printed.path.string()};
    PtyTerminal ledrep(led_binary("ledrep"), ledrep_options);
    start_ledrep(ledrep);
    if (HasFatalFailure()) return;
    ledrep.press(function_key(2));
    ledrep.press(function_key(7));
    ASSERT_TRUE(ledrep.wait_for_row(25, "      F1RESET F2PRINT           F5EXIT               F7  ALL       F81986"));
    auto report = [&] {
        ledrep.type_text("HOUSE\r");
        return printed.next(ledrep);
    };

    PtyOptions ledrik_options;
    ledrik_options.dir = drive.dir.string();
    PtyTerminal ledrik(led_binary("ledrik"), ledrik_options);
    ASSERT_TRUE(ledrik.wait_for_text(LEDRIK_CHOOSER));

    std::string settled = report();
    ASSERT_NE(settled.find("DEPOSIT                                             1.00       1.00"), std::string::npos)
        << settled;
    std::size_t reports = 0, before = 0, after = 0;
    for (int round = 1; round <= ROUNDS; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        ASSERT_TRUE(clear_last_and_deposit_next(ledrik, round));

        ledrik.press(function_key(4));
        std::vector<std::string> met;
        auto saved = [](const PtyTerminal& t) { return t.screen_contains(LEDRIK_CHOOSER); };
        do met.push_back(report());
        while (!ledrik.wait_for_screen(saved, 0ms) && !ledrik.exited());
        ASSERT_TRUE(ledrik.wait_for_text(LEDRIK_CHOOSER)) << "the save must end well";
        std::string now = report();
        ASSERT_NE(now, settled) << "the save changed the report";
        bool went_on = false;
        for (const std::string& r : met) {
            if (r == settled && !went_on) ++before;
            else if (r == now) ++after, went_on = true;
            else ADD_FAILURE() << "a report mixed two saves or went back:\n" << r << "\nbefore:\n" << settled << "\nafter:\n" << now;
        }
        reports += met.size();
        settled = now;
    }
    std::cout << reports << " reports during " << ROUNDS << " saves: " << before << " before the save, " << after
              << " after it\n";
    ledrik.press(function_key(5));
    std::optional<int> status = ledrik.wait_for_exit();
    ASSERT_TRUE(status);
    EXPECT_EQ(describe_status(*status), "exited with 0");
}

}  // namespace
