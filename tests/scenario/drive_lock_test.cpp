// ledrik and ledrep in-process beside a drive another program holds (the test takes the
// drive lock as a second ledrik would): ledrik is turned away on row 25 with nothing
// read, recovered or written, by the command line and by the chooser, and can open an
// account on another drive; a closed account frees the drive; ledrep reports but never
// finishes a save on a held drive, and does on a free one; a save waits for a reader
// of the commit lock before it changes a file.
#include "account_fixture.h"
#include "headless.h"
#include "open_account.h"
#include "report_fixture.h"
#include "report_run.h"
#include "save.h"
#include "startup.h"
#include "files/drive_lock.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <fstream>
#include <thread>

namespace {

namespace fs = std::filesystem;

const PackedDate D = date_of(1986, 3, 1);
const std::string IN_USE = "DRIVE C: IS IN USE BY ANOTHER LEDRIK - TYPE ANY KEY";
const std::string CHOOSER_HEADING = "        The following LEDRIK files are on default disk C";

std::string padded(const std::string& text) { return text + std::string(80 - text.size(), ' '); }

// The regular files of a directory with their bytes (drive B is a directory in drive C).
Snapshot files_of(const fs::path& dir) {
    Snapshot s;
    for (const fs::directory_entry& e : fs::directory_iterator(dir))
        if (e.is_regular_file()) s[e.path().filename().string()] = *read_whole_file(e.path(), SIZE_MAX);
    return s;
}

// HOUSE with two entries, and what a program opening the drive would change: a
// committed save of OTHER to finish and a fresh file of an unfinished HOUSE save to undo.
class BesideAHeldDrive : public ::testing::Test {
protected:
    TempDrive drive;
    LedrikState ledrik;
    void SetUp() override {
        put_file(drive, "HOUSE.CUR",
                 encode_current_file(AccountHeader{1, 2, 0, 0, 0, 0, 0, D},
                                     std::vector<EntryRecord>{make_entry(D, FLAG_CREDIT, 0, "A", 500),
                                                              make_entry(D, FLAG_CREDIT, 0, "B", 700)}));
        put_file(drive, "OTHER.$00", encode_current_file(AccountHeader{1, 0, 0, 0, 0, 0, 0, D}, {}));
        std::string record = "LEDRIK SAVE\nRENAME\tOTHER.$00\tOTHER.CUR\nEND\n";
        put_file(drive, "OTHER.$$C", {record.begin(), record.end()});
        put_file(drive, "HOUSE.$01", {1, 2, 3});
        fs::create_directory(drive.file("B"));
    }
    ProgramEnd run_ledrik(const std::vector<std::string>& words, const KeyScript& keys) {
        return run_headless([&] { ledrik_main(ledrik, words, {drive.dir.string(), LedrikConfig{}.memory_bytes, std::nullopt}); }, keys);
    }
    ProgramEnd report(const std::string& account) {
        Ledrep rep;
        start_report_settings(rep, "12/31/86");
        rep.settings.account_file = account;
        return run_headless([&] { run_report(rep); });
    }
    // Both changes of opening the drive made: OTHER's save finished, HOUSE's undone.
    void expect_recovered() {
        EXPECT_TRUE(fs::exists(drive.file("OTHER.CUR")));
        EXPECT_FALSE(fs::exists(drive.file("OTHER.$$C")));
        EXPECT_FALSE(fs::exists(drive.file("HOUSE.$01")));
    }
};

TEST_F(BesideAHeldDrive, LedrikIsTurnedAwayByTheCommandLineAndByTheChooser) {
    DriveLock other = try_lock_drive(drive.dir);
    ASSERT_EQ(other.status, DriveLockStatus::held);
    Snapshot before = files_of(drive.dir);

    ProgramEnd end = run_ledrik({"HOUSE"}, {});   // the script ends at the key wait
    ASSERT_EQ(end.kind, ProgramEnd::Kind::script_end);
    EXPECT_EQ(screen_row(25), padded(IN_USE)) << screen_dump();
    for (int r = 1; r < 25; ++r) EXPECT_EQ(screen_row(r), padded("")) << "row " << r;
    EXPECT_EQ(screen_state.bell_count, 1);

    // The key leads to the chooser, where the same name is turned away again.
    end = run_ledrik({"HOUSE"}, KeyScript().text(" "));
    ASSERT_EQ(end.kind, ProgramEnd::Kind::script_end);
    EXPECT_EQ(screen_row(4), padded(CHOOSER_HEADING)) << screen_dump();
    end = run_ledrik({"HOUSE"}, KeyScript().text(" ").text("HOUSE").enter());
    EXPECT_EQ(screen_row(25), padded(IN_USE)) << screen_dump();
    EXPECT_EQ(files_of(drive.dir), before) << "nothing read-recovered, created or changed";

    // Another drive is free: B:NEW gets the new-account questions there.
    end = run_ledrik({"HOUSE"}, KeyScript().text(" ").text("B:NEW").enter());
    EXPECT_EQ(screen_row(5), padded("    CANNOT FIND DATA FILE WILL CREATE IT!!!")) << screen_dump();
    EXPECT_EQ(files_of(drive.dir), before);
    EXPECT_TRUE(fs::is_empty(drive.file("B")));

    other = DriveLock{};
    end = run_ledrik({"HOUSE"}, {});
    EXPECT_EQ(screen_row(25).substr(0, 7), "LEFT = ") << screen_dump();
    expect_recovered();
}

// However an account is closed, the drive is free again while ledrik waits at the
// chooser (where the script ends), and the same ledrik can open it anew.
TEST_F(BesideAHeldDrive, AClosedAccountFreesTheDrive) {
    struct Case {
        const char* how;
        KeyScript close;
    };
    for (const Case& c : {Case{"F4", KeyScript().f(4)}, Case{"Ctrl-C", KeyScript().ctrl('c').text("y")}}) {
        SCOPED_TRACE(c.how);
        ProgramEnd end = run_ledrik({"HOUSE"}, c.close);
        ASSERT_EQ(end.kind, ProgramEnd::Kind::script_end);
        ASSERT_EQ(screen_row(4), padded(CHOOSER_HEADING)) << screen_dump();
        EXPECT_EQ(try_lock_drive(drive.dir).status, DriveLockStatus::held);
        KeyScript again = c.close;
        again.text("HOUSE").enter();
        end = run_ledrik({"HOUSE"}, again);
        EXPECT_EQ(screen_row(25).substr(0, 7), "LEFT = ") << screen_dump();
    }
    // An open account holds it.
    run_headless([&] {
        ledrik_start(ledrik, {drive.dir.string(), LedrikConfig{}.memory_bytes, std::nullopt});
        std::strcpy(ledrik.account_name, "HOUSE");
        open_account(ledrik);
    });
    EXPECT_EQ(try_lock_drive(drive.dir).status, DriveLockStatus::in_use);
    ledrik.drive_lock = HeldLock{};
    EXPECT_EQ(try_lock_drive(drive.dir).status, DriveLockStatus::held);
}

TEST_F(BesideAHeldDrive, LedrepFinishesASaveOnlyOnAFreeDrive) {
    std::optional<DriveLock> other = try_lock_drive(drive.dir);
    ASSERT_EQ(other->status, DriveLockStatus::held);
    Snapshot before = files_of(drive.dir);
    // The save stands: while the ledrik that holds the drive has yet to finish it,
    // the report reads the account as the record commits it, from its fresh files.
    report("OTHER");
    EXPECT_EQ(screen_row(25), padded("End of Report, Type Any Key to Return To Menu.")) << screen_dump();
    EXPECT_NE(screen_row(2).find("OTHER - CURRENT ENTRIES - 12/31/86"), std::string::npos) << screen_dump();
    EXPECT_EQ(files_of(drive.dir), before) << "ledrep wrote while a ledrik held the drive";

    other.reset();
    ProgramEnd end = report("OTHER");
    EXPECT_EQ(end.kind, ProgramEnd::Kind::script_end);
    EXPECT_EQ(screen_row(25), padded("End of Report, Type Any Key to Return To Menu.")) << screen_dump();
    EXPECT_TRUE(fs::exists(drive.file("OTHER.CUR")));
    EXPECT_FALSE(fs::exists(drive.file("OTHER.$$C")));
    EXPECT_TRUE(fs::exists(drive.file("HOUSE.$01"))) << "undoing is ledrik's alone";
    EXPECT_EQ(try_lock_drive(drive.dir).status, DriveLockStatus::held) << "ledrep let the drive go";
}

// Whether a flock request on the file waits, as the kernel lists it in /proc/locks
// ("-> FLOCK ..." with the file's device and inode).
bool someone_waits_on(const fs::path& file) {
    struct stat st;
    if (::stat(file.c_str(), &st) != 0) return false;
    std::ifstream locks("/proc/locks");
    std::string suffix = ":" + std::to_string(st.st_ino) + " ";
    for (std::string line; std::getline(locks, line);)
        if (line.find("-> FLOCK") != std::string::npos && line.find(suffix) != std::string::npos) return true;
    return false;
}

// The test reads under the commit lock as ledrep does; a save started meanwhile waits
// for it without writing a byte, and goes on once the reader is done.
TEST(SaveBesideAReader, WaitsForTheCommitLockBeforeItWrites) {
    TempDrive drive;
    LedrikState ledrik;
    ASSERT_TRUE(open_test_account(ledrik, "HOUSE"));
    type_entry(ledrik, make_entry(D, FLAG_CREDIT, 0, "A", 500));
    HeldLock reading = lock_commits(drive.dir, LockMode::shared).lock;
    ASSERT_TRUE(reading.held());
    const Snapshot before = snapshot(drive);
    ProgramEnd end;
    std::thread saver([&] { end = run_program([&] { save_account(ledrik, ledrik.reg.next_slot); }); });
    auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!someone_waits_on(*commit_lock_path(drive.dir)) && std::chrono::steady_clock::now() < give_up)
        std::this_thread::yield();
    EXPECT_TRUE(someone_waits_on(*commit_lock_path(drive.dir))) << "the save did not wait for the reader";
    EXPECT_EQ(snapshot(drive), before) << "the save wrote while a report was reading";
    reading = HeldLock{};
    saver.join();
    EXPECT_EQ(end.kind, ProgramEnd::Kind::normal);
    EXPECT_EQ(file_names(drive), (std::vector<std::string>{"BALANCE.DAT", "CATALOG.LST", "HOUSE.CUR"}));
}

}  // namespace
