// Importing a bank download into the open account: applying a review's plan (marks,
// new entries in date order with their balances, the ids noted, the refusals that
// change nothing), the whole import run from ledrik --import (dropped, applied and
// saved with NAME.FIT and NAME.IMR, imported again), a download that cannot be read,
// and the import's save killed at every file operation.
#include "account_fixture.h"
#include "batch_report.h"
#include "headless.h"
#include "import_apply.h"
#include "entry_loop.h"
#include "import_downloads.h"
#include "report_fixture.h"
#include "save.h"
#include "save_kill.h"
#include "startup.h"
#include "statement_rows.h"
#include "statement.h"
#include "statement_save.h"
#include "bank/download.h"
#include "bank/import_review.h"
#include "files/iso_text.h"
#include "files/safe_files.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>

namespace {

LedrikState ledrik;

constexpr char DOWNLOAD[] = "NOV.OFX";

// The review of HOME's November as the matcher leaves it.
std::vector<ReviewLine> home_review(const LedrikState& s, const std::string& ofx = home_november()) {
    Download d = read_download(ofx, ImportAnswers{}, StatementKind::bank);
    EXPECT_EQ(d.status, DownloadStatus::ready) << d.error.message;
    std::vector<MatchEntry> entries;
    for (SlotRef e = 1; e < s.reg.next_slot; ++e) entries.push_back({e, entry_at(s, e), false});
    if (d.statements.empty()) return {};
    return review_lines(d.statements[0].lines, entries, FitFile{}, ACCOUNT_CHECKING);
}

// The entry of each slot, in slot order, as "DESCRIPTION AMOUNT BALANCE X".
std::vector<std::string> slots_text(const LedrikState& s) {
    std::vector<std::string> out;
    for (SlotRef e = 1; e < s.reg.next_slot; ++e) {
        const EntryRecord& r = entry_at(s, e);
        out.push_back(std::string(entry_description(r)) + " " + std::to_string(r.amount) + " " +
                      std::to_string(slot(s, e).balance) + ((r.flags & FLAG_CLEARED) ? " X" : ""));
    }
    return out;
}

std::vector<std::string> date_order(const LedrikState& s) {
    std::vector<std::string> out;
    for (SlotRef e = s.reg.head; e != NO_SLOT; e = slot(s, e).next)
        out.push_back(std::string(entry_description(entry_at(s, e))));
    return out;
}

struct ImportApply : testing::Test {
    TempDrive drive;
    void SetUp() override { put_import_home(drive); }
};

// HOME opened with a table of `slots`, both budgets counted as the entry loop counts
// them, the disk with room to spare.
void open_home(unsigned slots = 200) {
    ASSERT_TRUE(open_test_account(ledrik, "HOME", ACCOUNT_CHECKING, 0, 1986, slots));
    ledrik.slots_left = static_cast<int16_t>(ledrik.slots_left - ledrik.reg.next_slot);
    ledrik.disk_records_left = 1000;
}

TEST_F(ImportApply, MarksTheMatchedAndAddsTheNewInDateOrderMarked) {
    open_home();
    LedrikState& s = ledrik;
    std::vector<ReviewLine> lines = home_review(s);
    ASSERT_EQ(lines.size(), 4u);
    const int left = s.slots_left;
    int n = s.reg.next_slot;
    ApplyResult result = apply_import(s, n, import_plan(lines), PendingImport{});
    ASSERT_EQ(result.status, ApplyStatus::applied);
    EXPECT_EQ(n, 7);
    EXPECT_EQ(s.reg.next_slot, 7);
    EXPECT_EQ(s.slots_left, left - 2);
    EXPECT_EQ(slots_text(s), (std::vector<std::string>{
                                 "GROCER -1234 98766 X", "DEPOSIT 50000 148766 X", "WITHDRAWAL -2000 146766",
                                 "RENT -30000 116766", "GAS STATION -4500 112266 X", "INTEREST PAID 123 112389 X"}));
    EXPECT_EQ(date_order(s), (std::vector<std::string>{"GROCER", "DEPOSIT", "GAS STATION", "INTEREST PAID",
                                                        "WITHDRAWAL", "RENT"}));
    EXPECT_EQ(s.account.cleared_count, 4);
    EXPECT_EQ(s.account.reconciled_balance_shown, 144389);
    EXPECT_EQ(entry_at(s, 5).flags & ~FLAG_CLEARED, FLAG_DEBIT_PLAIN);
    EXPECT_EQ(entry_at(s, 6).flags & ~FLAG_CLEARED, FLAG_CREDIT);
    EXPECT_EQ(encode_fitid_file(s.account.import.fit), HOME_NOVEMBER_FIT);
    EXPECT_TRUE(s.account.import.fit_changed);
    EXPECT_FALSE(s.account.import.answers_changed);
    EXPECT_EQ(entry_at(s, n).flags, 0) << "the new line starts blank";
}

// Lines skipped, ambiguous or reused are neither applied nor noted.
TEST_F(ImportApply, NotesOnlyTheLinesItApplies) {
    open_home();
    LedrikState& s = ledrik;
    std::vector<ReviewLine> lines = home_review(s);
    lines[2].action = ReviewAction::skip;
    lines[3].action = ReviewAction::reused;
    int n = s.reg.next_slot;
    ASSERT_EQ(apply_import(s, n, import_plan(lines), PendingImport{}).status, ApplyStatus::applied);
    EXPECT_EQ(n, 5);
    EXPECT_EQ(encode_fitid_file(s.account.import.fit), "1986-11-05,-12.34,N1\r\n1986-11-06,500.00,N2\r\n");
}

// Refused, the import changes nothing: not the register, its marks, the budgets nor
// the files pending.
TEST_F(ImportApply, RefusedWhenTheNewEntriesDoNotFitOrABalanceWouldLeaveTheRange) {
    struct Case {
        const char* name;
        unsigned slots;
        Amount new_amount;   // the amount of the interest line
        ApplyStatus status;
        int fit;
    };
    const Case cases[] = {
        // Of 7 slots, slot 0, the 4 entries and the line being typed leave LEFT 2: one
        // more entry fits, as the entry typed at LEFT 1 fills memory.
        {"one fits of two", 7, 123, ApplyStatus::too_many, 1},
        {"none fits", 6, 123, ApplyStatus::too_many, 0},
        {"both fit", 8, 123, ApplyStatus::applied, 0},
        {"a balance past the range", 200, INT32_MAX - 100, ApplyStatus::out_of_range, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open_home(c.slots);
        LedrikState& s = ledrik;
        std::vector<ReviewLine> lines = home_review(s);
        lines[3].entry.record.amount = c.new_amount;
        const std::vector<std::string> before = slots_text(s);
        const int left = s.slots_left, next = s.reg.next_slot;
        int n = next;
        PendingImport files;
        files.fit = parse_fitid_file("1986-10-01,1.00,OLD\r\n");
        ApplyResult result = apply_import(s, n, import_plan(lines), files);
        EXPECT_EQ(result.status, c.status);
        if (c.status == ApplyStatus::applied) continue;
        EXPECT_EQ(result.fit, c.fit);
        EXPECT_EQ(n, next);
        EXPECT_EQ(s.reg.next_slot, next);
        EXPECT_EQ(s.slots_left, left);
        EXPECT_EQ(slots_text(s), before);
        EXPECT_EQ(date_order(s), (std::vector<std::string>{"GROCER", "DEPOSIT", "WITHDRAWAL", "RENT"}));
        EXPECT_EQ(s.account.cleared_count, 0);
        EXPECT_EQ(s.account.reconciled_balance_shown, IMPORT_HOME_OPENING);
        EXPECT_FALSE(import_pending(s.account.import));
    }
}

// ---- The whole import from the command line ----------------------------------------

struct ImportSession : testing::Test {
    TempDrive drive;
    LedrikConfig config;
    void SetUp() override {
        put_import_home(drive);
        put_text(drive, DOWNLOAD, home_november());
        config.start_dir = drive.dir.string();
        config.import_file = drive.file(DOWNLOAD).string();
    }
    ProgramEnd::Kind run(const KeyScript& keys) {
        return run_headless([&] { ledrik_main(ledrik, {"HOME"}, config); }, keys).kind;
    }
};

// F4 applies; the statement screen then offers the ledger balance, taken with Enter
// twice; ESC goes back to the register, where nothing is saved until F4.
KeyScript apply_and_take_the_statement() {
    KeyScript keys;
    keys.f(4).enter().enter().esc();
    return keys;
}

TEST_F(ImportSession, EscapeDropsTheImportAndTheSaveWritesNoImportFile) {
    const Snapshot before = snapshot(drive);
    KeyScript keys;
    keys.esc();
    ASSERT_EQ(run(keys), ProgramEnd::Kind::script_end);
    EXPECT_EQ(snapshot(drive), before);
    EXPECT_EQ(ledrik.reg.next_slot, 5);
    EXPECT_EQ(ledrik.account.cleared_count, 0);
    EXPECT_FALSE(import_pending(ledrik.account.import));
    ASSERT_EQ(run_headless([] { save_account(ledrik, ledrik.reg.next_slot); }).kind, ProgramEnd::Kind::normal);
    EXPECT_FALSE(file_bytes(drive, "HOME.FIT"));
    EXPECT_FALSE(file_bytes(drive, "HOME.IMR"));
}

TEST_F(ImportSession, AppliedTheSaveWritesTheAccountWithItsIdsAndAnswers) {
    const Snapshot before = snapshot(drive);
    ASSERT_EQ(run(apply_and_take_the_statement()), ProgramEnd::Kind::script_end);
    EXPECT_EQ(snapshot(drive), before) << "nothing is saved by applying";
    EXPECT_TRUE(ledrik.account.statement.open);
    EXPECT_EQ(ledrik.account.statement.date, day_of(1986, 11, 12));
    EXPECT_EQ(ledrik.account.statement.ending_balance, 144389);
    EXPECT_TRUE(statement_balanced(ledrik, ledrik.reg.next_slot));
    // The register on screen: the last two lines the new ones, marked.
    EXPECT_EQ(screen_row(21), "│ NOV 10 │ GAS STATION             │      │ X │    45.00 │          │  1122.66 │");
    EXPECT_EQ(screen_row(22), "│ NOV 12 │ INTEREST PAID           │      │ X │          │     1.23 │  1123.89 │");

    ASSERT_EQ(run_headless([] { save_account(ledrik, ledrik.reg.next_slot); }).kind, ProgramEnd::Kind::normal);
    EXPECT_EQ(read_text_file(drive.file("HOME.FIT")), HOME_NOVEMBER_FIT);
    EXPECT_EQ(read_text_file(drive.file("HOME.IMR")), HOME_NOVEMBER_IMR);
    const std::vector<EntryRecord> e = import_home_entries();
    EXPECT_EQ(file_bytes(drive, "HOME.986"),
              year_file(IMPORT_HOME_OPENING, {cleared(e[0]), cleared(e[1]),
                                       cleared(make_entry(date_of(1986, 11, 10), FLAG_DEBIT_PLAIN, 0, "GAS STATION", -4500)),
                                       cleared(make_entry(date_of(1986, 11, 12), FLAG_CREDIT, 0, "INTEREST PAID", 123))}));
    EXPECT_EQ(file_bytes(drive, "HOME.CUR"),
              encode_current_file(AccountHeader{1, 2, ACCOUNT_CHECKING, IMPORT_HOME_OPENING, 144389, 1986, 1986, date_of(1986, 12, 2)},
                                  std::vector<EntryRecord>{e[2], e[3]}));
    EXPECT_EQ(read_text_file(drive.file("HOME.STM")),
              "1986-11-12,1443.89," + iso_date(today_date()) + ",F,4,0.00\r\n");

    // The same download again: every line was imported, so nothing changes.
    ledrik = LedrikState{};
    const Snapshot saved = snapshot(drive);
    KeyScript again;
    again.f(4).esc();
    ASSERT_EQ(run(again), ProgramEnd::Kind::script_end);
    EXPECT_EQ(ledrik.reg.next_slot, 3);
    EXPECT_EQ(ledrik.account.cleared_count, 0);
    EXPECT_FALSE(import_pending(ledrik.account.import));
    ASSERT_EQ(run_headless([] { save_account(ledrik, ledrik.reg.next_slot); }).kind, ProgramEnd::Kind::normal);
    for (const char* name : {"HOME.CUR", "HOME.986", "HOME.FIT", "HOME.IMR", "HOME.STM"})
        EXPECT_EQ(file_bytes(drive, name), saved.at(name)) << name;
}

// Once applied, LEFT holds back the fresh copies of NAME.FIT and NAME.IMR: their bytes,
// a unit each they may waste and the commit record's line for each, and a file each;
// and the two new entries count against it as typed ones do.
TEST_F(ImportSession, AnAppliedImportHoldsTheRoomOfItsFiles) {
    constexpr uint64_t UNIT = 512;
    config.free_space = FreeSpace{400, UNIT};
    LedrikConfig plain = config;
    plain.import_file.clear();
    ASSERT_EQ(run_headless([&] { ledrik_main(ledrik, {"HOME"}, plain); }).kind, ProgramEnd::Kind::script_end);
    const DriveRoom held_before = ledrik.budget.held;
    const int32_t left_before = ledrik.disk_records_left;

    KeyScript keys;
    keys.f(4).esc();   // applied; the statement's date question left
    ASSERT_EQ(run(keys), ProgramEnd::Kind::script_end);
    ASSERT_FALSE(ledrik.account.statement.open);
    const DriveRoom held = ledrik.budget.held;
    // "RENAME\tHOME.$05\tHOME.FIT\n" and its like for HOME.IMR.
    const uint64_t record_lines = 2 * 25;
    EXPECT_EQ(held.bytes - held_before.bytes,
              std::strlen(HOME_NOVEMBER_FIT) + std::strlen(HOME_NOVEMBER_IMR) + 2 * UNIT + record_lines);
    EXPECT_EQ(held.inodes, held_before.inodes + 2);
    const int64_t room = int64_t{(400 - 2) * UNIT};
    EXPECT_EQ(left_before - ledrik.disk_records_left,
              (room - int64_t(held_before.bytes)) / 34 - (room - int64_t(held.bytes)) / 34 + 2);
    EXPECT_EQ(screen_row(25).substr(0, 18), "LEFT = " + std::to_string(ledrik.disk_records_left) + std::string(7, ' '));
}

// The row 25 HOME opens with on a drive of that many free 512-byte units, with no import.
std::string home_opening_row(const LedrikConfig& config, uint64_t units) {
    LedrikConfig plain = config;
    plain.import_file.clear();
    plain.free_space = FreeSpace{units, 512};
    LedrikState probe;
    run_headless([&] { ledrik_main(probe, {"HOME"}, plain); });
    return screen_row(25);
}

// The largest drive on which HOME opens with LEFT 0, so the register's full-disk
// question comes before the first entry; one unit more and the register opens.
std::optional<FreeSpace> home_opening_full(const LedrikConfig& config) {
    std::optional<FreeSpace> full;
    for (uint64_t units = 1; units < 400; ++units) {
        const std::string row = home_opening_row(config, units);
        if (row.starts_with(MSG_DISK_FULL)) full = FreeSpace{units, 512};
        else if (full) return full;
    }
    return std::nullopt;
}

// A disk too full for the register's next entry is too full for the import: row 25
// says so before the full-disk question, which then stands for the register alone;
// and an import whose new entries, or its own files, have no room at all says the
// same rather than that none of its entries fit.
TEST_F(ImportSession, NoRoomForTheImportIsSaidAsSuch) {
    std::optional<FreeSpace> full = home_opening_full(config);
    ASSERT_TRUE(full);
    config.free_space = full;
    const Snapshot before = snapshot(drive);
    ASSERT_EQ(run({}), ProgramEnd::Kind::script_end);
    EXPECT_EQ(screen_row(25), padded(MSG_IMPORT_NO_ROOM, 80));
    EXPECT_EQ(screen_state.bell_count, 1);
    ledrik = LedrikState{};
    KeyScript key;
    key.text(" ");
    ASSERT_EQ(run(key), ProgramEnd::Kind::script_end);
    EXPECT_TRUE(screen_row(25).starts_with(std::string(MSG_DISK_FULL) + MSG_DELETE_BACKUP)) << screen_row(25);
    EXPECT_EQ(snapshot(drive), before);
    ledrik = LedrikState{};

    // One unit more than that: the register opens, but the import's files do not fit.
    config.free_space = FreeSpace{full->free_units + 1, full->unit_size};
    KeyScript apply;
    apply.f(4);
    ASSERT_EQ(run(apply), ProgramEnd::Kind::script_end);
    EXPECT_EQ(screen_row(25), padded(MSG_IMPORT_NO_ROOM, 80));
    EXPECT_EQ(ledrik.reg.next_slot, 5);
    EXPECT_FALSE(import_pending(ledrik.account.import));
    EXPECT_EQ(snapshot(drive), before);
}

// A download that cannot be read is told on row 25 with the bell, and the register
// is left as it was, every file too.
TEST_F(ImportSession, ADownloadThatCannotBeReadChangesNothing) {
    struct Case {
        const char* name;
        std::optional<std::string> bytes;   // none: no file at all
        std::string row;
    };
    const std::string path = drive.file(DOWNLOAD).string();
    static constexpr char JUNK[] = "\x7f" "ELF\x02\x01\x01\0\0\0\xff\xfe junk";
    const Case cases[] = {
        {"missing", std::nullopt, "CANNOT READ " + path + ": No such file or directory"},
        {"empty", std::string(), "THE FILE IS EMPTY"},
        {"binary junk", std::string(JUNK, sizeof JUNK - 1), "THIS IS NOT A FILE OF THAT KIND"},
        {"truncated", home_november().substr(0, 700), "LINE 8: THE FILE ENDS EARLY"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.bytes)
            put_text(drive, DOWNLOAD, *c.bytes);
        else
            std::filesystem::remove(drive.file(DOWNLOAD));
        const Snapshot before = snapshot(drive);
        // The script ends at the key the message waits for.
        ASSERT_EQ(run_headless([&] { ledrik_main(ledrik, {"HOME"}, config); }).kind, ProgramEnd::Kind::script_end);
        EXPECT_EQ(screen_row(25), padded(c.row, 80));
        EXPECT_EQ(screen_state.bell_count, 1);
        EXPECT_EQ(snapshot(drive), before);
        EXPECT_EQ(ledrik.reg.next_slot, 5);
        EXPECT_FALSE(import_pending(ledrik.account.import));
        ledrik = LedrikState{};
    }
}

// ---- The import's save killed -------------------------------------------------------

// HOME with November applied, as the review leaves it with every line taken.
void apply_home_november() {
    open_home();
    std::vector<ReviewLine> lines = home_review(ledrik);
    int n = ledrik.reg.next_slot;
    PendingImport files;
    files.answers.answers.ofx_account = "****6789";
    files.answers_changed = true;
    ASSERT_EQ(apply_import(ledrik, n, import_plan(lines), files).status, ApplyStatus::applied);
}

// Killed at any file operation of the save and then opened again, the account and its
// import files are all as before the save or all as after it: NAME.FIT never lists an
// id whose entry is not in the account, nor misses one that is.
TEST(ImportSaveKills, AKillAtEveryOperationLeavesTheIdsWithTheAccount) {
    TempDrive drive;
    put_import_home(drive);
    const Snapshot before = snapshot(drive);
    apply_home_november();
    file_faults = FileFaults{};
    ASSERT_EQ(run_headless([] { save_account(ledrik, ledrik.reg.next_slot); }).kind, ProgramEnd::Kind::normal);
    const long operations = file_faults.count;
    const Snapshot after = snapshot(drive);
    ASSERT_EQ(read_text_file(drive.file("HOME.FIT")), HOME_NOVEMBER_FIT);
    ASSERT_EQ(read_text_file(drive.file("HOME.IMR")), HOME_NOVEMBER_IMR);
    LedrikConfig config;
    config.start_dir = drive.dir.string();

    int as_before = 0, as_after = 0;
    for (long k = 1; k <= operations; ++k) {
        SCOPED_TRACE("killed at operation " + std::to_string(k) + " of " + std::to_string(operations));
        restore_snapshot(drive, before);
        apply_home_november();
        ASSERT_TRUE(save_killed_at(ledrik, k));
        ledrik = LedrikState{};   // this process holds the drive no longer
        ASSERT_EQ(run_headless([&] { ledrik_main(ledrik, {"HOME"}, config); }).kind, ProgramEnd::Kind::script_end);
        const Snapshot now = snapshot(drive);
        EXPECT_TRUE(now == before || now == after) << "the whole drive before or after the save";
        (now == after ? as_after : as_before)++;
        ledrik = LedrikState{};
    }
    EXPECT_GT(as_before, 0);
    EXPECT_GT(as_after, 0);
}

}  // namespace
