// The statement history as part of a save's commit: a statement save killed at any
// file operation and then finished (by ledrep on a free drive, or by ledrik opening the
// account) leaves the account and NAME.STM both as before or both as after; and the
// disk budget holds the room of NAME.STM's fresh copy once a statement is open, so a
// statement save fits in what LEFT counted.
#include "account_files.h"
#include "account_fixture.h"
#include "batch_report.h"
#include "headless.h"
#include "save_kill.h"
#include "report_fixture.h"
#include "save.h"
#include "save_room.h"
#include "startup.h"
#include "statement.h"
#include "files/safe_files.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The state of the ledrik these tests run in-process.
LedrikState ledrik;

namespace fs = std::filesystem;

constexpr char HISTORY[] = "1986-10-31,1000.00,1986-11-02,F,0,0.00\r\nA DAMAGED LINE\r\n";


// HOME, checking, reconciled 1000.00: a year file of 1986 with one entry, three
// entries of November in the current file and one of December; a statement history
// with a damaged line.
void put_home(const TempDrive& drive) {
    put_year_file(drive, "HOME", 1986, ACCOUNT_CHECKING, 90000,
                  {make_entry(date_of(1986, 10, 1), FLAG_CREDIT, 0, "OCTOBER", 10000)});
    put_reconciled_account(drive, "HOME", ACCOUNT_CHECKING, 90000, 100000, 1986, 1986,
                           {make_entry(date_of(1986, 11, 3), FLAG_DEBIT_ITEM, 101, "GROCER", -1234),
                            make_entry(date_of(1986, 11, 5), FLAG_CREDIT, 0, "DEPOSIT", 50000),
                            make_entry(date_of(1986, 11, 20), FLAG_DEBIT_PLAIN, 0, "WITHDRAWAL", -2000),
                            make_entry(date_of(1986, 12, 2), FLAG_DEBIT_ITEM, 102, "RENT", -30000)});
    put_text(drive, "HOME.STM", HISTORY);
    put_text(drive, "BALANCE.DAT", "CAR     \r\n   10.00\r\nHOME    \r\n 1167.66\r\n");
}

// The statement of November 30 opened and balanced, as the statement screen leaves it.
void open_home_statement() {
    ASSERT_TRUE(open_test_account(ledrik, "HOME"));
    LedrikState& s = ledrik;
    s.account.statement = StatementSession{true, day_of(1986, 11, 30), 146766};
    for (SlotRef e = 1; e <= 3; ++e) ASSERT_EQ(set_statement_mark(s, s.reg.next_slot, e, true), StatementMark::done);
    ASSERT_TRUE(statement_balanced(s, s.reg.next_slot));
}

// Whether the history and the current file are the ones the statement's save writes.
struct AccountSide {
    bool history_after;
    bool current_after;
};

AccountSide side_of(const TempDrive& drive, const Snapshot& after) {
    return {file_bytes(drive, "HOME.STM") == after.at("HOME.STM"), file_bytes(drive, "HOME.CUR") == after.at("HOME.CUR")};
}

TEST(StatementSaveKills, AKillAtEveryOperationLeavesTheHistoryWithTheAccount) {
    TempDrive drive;
    put_home(drive);
    const Snapshot before = snapshot(drive);
    open_home_statement();
    file_faults = FileFaults{};
    ASSERT_EQ(run_headless([] { save_account(ledrik, ledrik.reg.next_slot); }).kind, ProgramEnd::Kind::normal);
    const long operations = file_faults.count;
    const Snapshot after = snapshot(drive);
    const std::string added = std::string(HISTORY) + "1986-11-30,1467.66,";
    ASSERT_EQ(std::string(after.at("HOME.STM").begin(), after.at("HOME.STM").begin() + static_cast<long>(added.size())),
              added);
    ASSERT_NE(after.at("HOME.CUR"), before.at("HOME.CUR"));
    LedrikConfig config;
    config.start_dir = drive.dir.string();

    int as_before = 0, as_after = 0;
    for (long k = 1; k <= operations; ++k) {
        SCOPED_TRACE("killed at operation " + std::to_string(k) + " of " + std::to_string(operations));
        restore_snapshot(drive, before);
        open_home_statement();
        ASSERT_TRUE(save_killed_at(ledrik, k));
        ledrik = LedrikState{};   // this process holds the drive no longer
        const Snapshot killed = snapshot(drive);

        // ledrep on a free drive finishes a committed save, the history with the rest.
        BatchResult report = run_batch_report(report_command({"--report=current", "HOME"}), {drive.dir.string(), ""});
        EXPECT_EQ(report.status, BatchStatus::done) << report.err;
        AccountSide side = side_of(drive, after);
        EXPECT_EQ(side.history_after, side.current_after) << "ledrep: the history goes with the account";

        // ledrik opening the account, on the drive as the kill left it.
        restore_snapshot(drive, killed);
        ASSERT_EQ(run_headless([&] { ledrik_main(ledrik, {"HOME"}, config); }).kind, ProgramEnd::Kind::script_end);
        Snapshot now = snapshot(drive);
        EXPECT_TRUE(now == before || now == after) << "the whole drive before or after the save";
        (now == after ? as_after : as_before)++;
        ledrik = LedrikState{};
    }
    EXPECT_GT(as_before, 0);
    EXPECT_GT(as_after, 0);
}

// Once a statement is open, LEFT holds back NAME.STM's fresh copy: its size, the line
// the save adds and the unit it may waste, with the commit record's line for it, and a
// file; and a save of every entry cleared with the statement fits in that room.
TEST(StatementSaveRoom, AnOpenStatementHoldsTheRoomOfTheHistory) {
    constexpr uint64_t UNIT = 512;
    TempDrive drive;
    put_home(drive);
    // A long history, so that its copy weighs.
    std::string history;
    for (int i = 0; i < 200; ++i) history += "1986-10-31,1000.00,1986-11-02,F,1,0.00\r\n";
    put_text(drive, "HOME.STM", history);
    LedrikConfig config;
    config.start_dir = drive.dir.string();
    config.free_space = FreeSpace{400, UNIT};
    ASSERT_EQ(run_headless([&] { ledrik_main(ledrik, {"HOME"}, config); }).kind, ProgramEnd::Kind::script_end);
    const int32_t left_before = ledrik.disk_records_left;
    const DriveRoom held_before = ledrik.budget.held;

    KeyScript keys;
    keys.f(6).text("n 30").enter().text("1467.66").enter().esc();
    ASSERT_EQ(run_headless([&] { ledrik_main(ledrik, {"HOME"}, config); }, keys).kind, ProgramEnd::Kind::script_end);
    const DiskBudget& b = ledrik.budget;
    // 8000 bytes of history, a line of at most 66 bytes, a unit, and the record's
    // "RENAME\tHOME.$04\tHOME.STM\n" of 25 bytes.
    EXPECT_EQ(b.held.bytes - held_before.bytes, 8000u + 66u + UNIT + 25u);
    EXPECT_EQ(b.held.inodes, held_before.inodes + 1);
    const int64_t room = int64_t{(400 - 2) * UNIT};
    EXPECT_EQ(left_before - ledrik.disk_records_left,
              (room - int64_t(held_before.bytes)) / 34 - (room - int64_t(b.held.bytes)) / 34);
    EXPECT_EQ(screen_row(25).substr(0, 18), "LEFT = " + std::to_string(ledrik.disk_records_left) + std::string(7, ' '));

    // The save of every entry, cleared, with the statement: its files at their peak fit
    // in the room held beside the entries, and in the files held.
    for (SlotRef e = 1; e < ledrik.reg.next_slot; ++e)
        (void)set_statement_mark(ledrik, ledrik.reg.next_slot, e, true);
    ledrik.account.statement.ending_balance = 116766;
    const size_t entries = static_cast<size_t>(ledrik.reg.next_slot - 1);
    file_faults = FileFaults{};
    ASSERT_EQ(run_headless([] { save_account(ledrik, ledrik.reg.next_slot); }).kind, ProgramEnd::Kind::normal);
    uint64_t peak = 0;
    for (size_t size : file_faults.sizes_written) peak += (size + UNIT - 1) / UNIT * UNIT;
    const size_t files = file_faults.sizes_written.size();
    file_faults = FileFaults{};
    ASSERT_EQ(files, held_before.inodes + 1) << "the year file, catalog, current file, summary, history and record";
    EXPECT_LE(peak, b.held.bytes + ENTRY_RECORD_SIZE * entries);
    EXPECT_GT(peak, held_before.bytes + ENTRY_RECORD_SIZE * entries) << "without the history's room it would not fit";
    const std::string written = read_text_file(drive.file("HOME.STM"));
    EXPECT_TRUE(written.starts_with(history)) << "the history as it was";
    EXPECT_EQ(written.substr(history.size(), 19), "1986-11-30,1167.66,");
    EXPECT_TRUE(written.ends_with(",F,4,0.00\r\n")) << written.substr(history.size());
}

}  // namespace
