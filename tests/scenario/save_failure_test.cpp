// Saves that cannot be written, through the whole of ledrik in-process: a full disk
// (ENOSPC) or another error at every counted file operation of a save in turn, F5
// with a failing save, F4 in the middle of a field, the balance summary failing (it is
// one of the save's files), and the entry loop's own save failing. A save that is not written leaves the drive byte for byte as it was and the
// session (register, marks, categories, screen) exactly as before the key; the next
// save with room writes exactly what a save without faults writes.
#include "account_fixture.h"
#include "files/safe_files.h"
#include "files/save_commit.h"
#include "headless.h"
#include "save_room.h"
#include "startup.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

namespace {


std::string row_text(const std::string& s) { return s + std::string(80 - s.size(), ' '); }

// Every row with its attributes, and the cursor: the whole screen as the user sees it.
std::string whole_screen() {
    std::string out;
    for (int r = 1; r <= SCREEN_ROWS; ++r) out += screen_row(r) + "|" + screen_row_attrs(r) + "\n";
    return out + "cursor " + std::to_string(screen_state.row) + "," + std::to_string(screen_state.col);
}

// HOME, checking: deposits and withdrawals of 1986 and 1988 in its current file, two
// reconciled entries in HOME.986, an empty HOME.987, one category, an old summary.
void write_home(const TempDrive& drive) {
    CategoryTable t;
    set_category_name(t, 1, "FOOD");
    t.category_count = 2;
    put_file(drive, "CATALOG.LST", encode_category_file(t));
    std::vector<EntryRecord> stored = {make_entry(date_of(1986, 1, 2), FLAG_CREDIT | FLAG_CLEARED, 0, "JAN", 1000),
                                       make_entry(date_of(1986, 6, 2), FLAG_CREDIT | FLAG_CLEARED, 0, "JUN", 2000)};
    put_file(drive, "HOME.986", encode_year_file(ReconciledHeader{1, 0, ACCOUNT_CHECKING, 100000}, stored));
    put_file(drive, "HOME.987", encode_year_file(ReconciledHeader{1, 0, ACCOUNT_CHECKING, 103000}, {}));
    std::vector<EntryRecord> current = {make_entry(date_of(1986, 3, 1), FLAG_CREDIT, 0, "DEPOSIT", 50000),
                                        make_entry(date_of(1986, 3, 5), FLAG_DEBIT_PLAIN, 0, "WITHDRAWAL", -2000),
                                        make_entry(date_of(1988, 1, 10), FLAG_CREDIT, 0, "DEPOSIT", 30000),
                                        make_entry(date_of(1988, 2, 1), FLAG_DEBIT_PLAIN, 0, "WITHDRAWAL", -4550)};
    put_file(drive, "HOME.CUR",
             encode_current_file(AccountHeader{1, 4, ACCOUNT_CHECKING, 100000, 103000, 1986, 1987, date_of(1988, 2, 1)}, current));
    std::string summary = "HOME    \r\n    1.00\r\n";
    put_file(drive, "BALANCE.DAT", {summary.begin(), summary.end()});
}

// A session's work: a new entry typed, then in browse mode a new category for it, the
// last withdrawal cleared, the deposit of 1988 deleted, the deposit of 1986 cleared
// (it goes between the records of HOME.986), and back to the new entry's date.
KeyScript session_work() {
    KeyScript k;
    k.enter().text("d").enter().text("7").enter();   // a deposit of 7.00 on the last date
    k.key(TermKey::up).f(1).text("bills").enter().text("y");
    k.key(TermKey::up).byte(9).text("x");           // Tab to the mark column; X goes down
    k.key(TermKey::up).key(TermKey::up).text("d");
    k.key(TermKey::up).key(TermKey::up).key(TermKey::up).text("x");
    return k.esc();
}

KeyScript then(KeyScript k, const KeyScript& more) {
    k.bytes.insert(k.bytes.end(), more.bytes.begin(), more.bytes.end());
    return k;
}

class SaveFailure : public ::testing::Test {
protected:
    TempDrive drive;
    LedrikState ledrik;
    Snapshot before, after;
    std::string screen_before_f4;
    long ops_before_f4 = 0, save_ops = 0;
    size_t commit_files = 0;

    ProgramEnd run(const KeyScript& keys, long fail_at = -1, int fail_errno = ENOSPC) {
        restore_drive(before);
        file_faults = FileFaults{};
        file_faults.fail_at = fail_at;
        file_faults.fail_errno = fail_errno;
        LedrikConfig config;
        config.start_dir = drive.dir.string();
        ProgramEnd end = run_headless([&] { ledrik_main(ledrik, {"HOME"}, config); }, keys);
        file_faults.fail_at = -1;
        return end;
    }
    void restore_drive(const Snapshot& s) {
        for (const std::string& name : file_names(drive)) std::filesystem::remove(drive.file(name));
        for (const auto& [name, bytes] : s) put_file(drive, name, bytes);
    }
    void SetUp() override {
        write_home(drive);
        before = snapshot(drive);
        ASSERT_EQ(run(session_work()).kind, ProgramEnd::Kind::script_end);
        screen_before_f4 = whole_screen();
        ops_before_f4 = file_faults.count;
        ASSERT_EQ(run(then(session_work(), KeyScript().f(4).key(TermKey::end))).kind, ProgramEnd::Kind::quit);
        after = snapshot(drive);
        save_ops = file_faults.count - ops_before_f4;
        commit_files = file_faults.sizes_written.size() - 1;   // less the record
        ASSERT_NE(after, before);
    }
    void TearDown() override { file_faults = FileFaults{}; }
    static Snapshot without_summary(Snapshot s) {
        s.erase("BALANCE.DAT");
        return s;
    }
};

TEST_F(SaveFailure, TheSaveBeingCheckedTouchesEveryKindOfFile) {
    EXPECT_EQ(file_names(drive), (std::vector<std::string>{"BALANCE.DAT", "CATALOG.LST", "HOME.986", "HOME.987",
                                                           "HOME.988", "HOME.CUR"}));
    for (const char* name : {"BALANCE.DAT", "CATALOG.LST", "HOME.986", "HOME.987", "HOME.CUR"})
        EXPECT_NE(after.at(name), before.at(name)) << name;
    EXPECT_EQ(commit_files, 6u) << "three year files, the catalog, the current file and the summary";
}

TEST_F(SaveFailure, AFullDiskAtEveryOperationOfTheSaveKeepsTheSession) {
    // The operations of the save in order: 3 for each fresh file (create, write,
    // flush), the summary's among them, 3 for the commit record, its rename and a
    // directory flush; then a rename of each fresh file, the removal of a TEMP.$$$
    // (whose failure does not matter), a flush, the record's removal and a last flush
    // (no matter either).
    enum class Phase { before_commit, putting_in_place, harmless };
    const long f = static_cast<long>(commit_files);
    ASSERT_EQ(save_ops, 4 * f + 9);
    auto phase_of = [f](long k) {
        if (k <= 3 * f + 5) return Phase::before_commit;
        if (k <= 4 * f + 5 || k == 4 * f + 7 || k == 4 * f + 8) return Phase::putting_in_place;
        return Phase::harmless;
    };
    int kept = 0, finished_later = 0, harmless = 0;
    for (long k = 1; k <= save_ops; ++k) {
        SCOPED_TRACE("operation " + std::to_string(k) + " of " + std::to_string(save_ops));
        long fail_at = ops_before_f4 + k;
        Phase phase = phase_of(k);
        if (phase == Phase::before_commit) {
            ProgramEnd end = run(then(session_work(), KeyScript().f(4)), fail_at);
            ASSERT_EQ(end.kind, ProgramEnd::Kind::script_end) << "waiting at the message's key";
            EXPECT_EQ(screen_row(25), row_text("THE DISK IS FULL - THE ACCOUNT WAS NOT SAVED. MAKE ROOM, THEN PRESS F4 AGAIN."));
            EXPECT_EQ(snapshot(drive), before) << "the drive as it was, no fresh file left";

            end = run(then(session_work(), KeyScript().f(4).text(" ")), fail_at);
            ASSERT_EQ(end.kind, ProgramEnd::Kind::script_end);
            EXPECT_EQ(whole_screen(), screen_before_f4) << "the register as before F4";
            EXPECT_EQ(snapshot(drive), before);

            end = run(then(session_work(), KeyScript().f(4).text(" ").f(4).key(TermKey::end)), fail_at);
            ASSERT_EQ(end.kind, ProgramEnd::Kind::quit);
            EXPECT_EQ(snapshot(drive), after) << "F4 with room saves what a save without faults saves";
            ++kept;
        } else if (phase == Phase::putting_in_place) {
            // The commit record is on disk: the save stands, and the next opening of
            // the account puts the rest in place.
            ProgramEnd end = run(then(session_work(), KeyScript().f(4)), fail_at);
            ASSERT_EQ(end.kind, ProgramEnd::Kind::script_end);
            EXPECT_EQ(screen_row(25).substr(0, 44), "SAVED, TO BE FINISHED AT THE NEXT OPENING - ");
            end = run(then(session_work(), KeyScript().f(4).text(" ")), fail_at);
            ASSERT_EQ(end.kind, ProgramEnd::Kind::script_end) << "back at the chooser";
            EXPECT_EQ(screen_row(9).substr(0, 45), "        Please enter the filename you want?  ");
            ASSERT_EQ(finish_interrupted_save("HOME"), RecoveryResult::finished);
            EXPECT_EQ(snapshot(drive), after);
            ++finished_later;
        } else {
            // A clean-up whose failure leaves nothing wrong: nothing to tell.
            ProgramEnd end = run(then(session_work(), KeyScript().f(4).key(TermKey::end)), fail_at);
            EXPECT_EQ(end.kind, ProgramEnd::Kind::quit);
            EXPECT_EQ(snapshot(drive), after);
            ++harmless;
        }
    }
    EXPECT_EQ(kept, 23);
    EXPECT_EQ(finished_later, 8);
    EXPECT_EQ(harmless, 2);
}

TEST_F(SaveFailure, AnotherErrorNamesTheFileAndTheReason) {
    struct Case {
        long operation;   // of the save
        int error;
        std::string message;
    };
    const Case cases[] = {
        {1, EIO, "THE ACCOUNT WAS NOT SAVED - HOME.986: Input/output error"},
        {3 * 4 + 2, EACCES, "THE ACCOUNT WAS NOT SAVED - HOME.CUR: Permission denied"},   // the current file's write
        {3 * 6 + 1, EROFS, "THE ACCOUNT WAS NOT SAVED - HOME.$$T: Read-only file system"},  // the commit record
        {3 * 6 + 1, EDQUOT, "THE DISK IS FULL - THE ACCOUNT WAS NOT SAVED. MAKE ROOM, THEN PRESS F4 AGAIN."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        ASSERT_EQ(run(then(session_work(), KeyScript().f(4)), ops_before_f4 + c.operation, c.error).kind,
                  ProgramEnd::Kind::script_end);
        EXPECT_EQ(screen_row(25), row_text(c.message));
        EXPECT_EQ(snapshot(drive), before);
    }
}

TEST_F(SaveFailure, F5WithAFailingSaveDoesNotEndTheProgram) {
    ProgramEnd end = run(then(session_work(), KeyScript().f(5).text(" ")), ops_before_f4 + 2);
    ASSERT_EQ(end.kind, ProgramEnd::Kind::script_end) << "the program goes on";
    EXPECT_EQ(whole_screen(), screen_before_f4);
    EXPECT_EQ(snapshot(drive), before);
    end = run(then(session_work(), KeyScript().f(5).text(" ").f(5)), ops_before_f4 + 2);
    ASSERT_EQ(end.kind, ProgramEnd::Kind::quit);
    EXPECT_EQ(end.status, 0);
    EXPECT_EQ(snapshot(drive), after);
}

// F4 in the middle of any field of the entry being typed. With room it saves what F4
// in the empty date field saves, since the entry is not in the register yet. A save
// that cannot be written leaves the field as it was: the keys typed after it go on
// there as if F4 had not been pressed, to the same screen and then the same files.
TEST_F(SaveFailure, F4InTheMiddleOfAFieldSavesOrLetsTypingGoOnThere) {
    struct Cut {
        const char* field;
        std::string before, after;   // the entry's keys before and after F4
    };
    const Cut cuts[] = {
        {"month", "d", " 25 88\rabc\r123\r45\r"},
        {"day", "d 2", "5 88\rabc\r123\r45\r"},
        {"year", "d 25 8", "8\rabc\r123\r45\r"},
        {"description", "d 25 88\rab", "c\r123\r45\r"},
        {"check number", "d 25 88\rabc\r12", "3\r45\r"},
        {"amount", "d 25 88\rabc\r123\r4", "5\r"},
    };
    const KeyScript leave = KeyScript().f(4).key(TermKey::end);
    for (const Cut& c : cuts) {
        SCOPED_TRACE(c.field);
        const KeyScript typed = then(session_work(), KeyScript().text(c.before));
        ASSERT_EQ(run(then(typed, leave)).kind, ProgramEnd::Kind::quit);
        EXPECT_EQ(snapshot(drive), after) << "the entry being typed is not saved";

        const KeyScript straight = then(typed, KeyScript().text(c.after));
        const KeyScript resumed = then(typed, KeyScript().f(4).text(" ").text(c.after));
        ASSERT_EQ(run(straight).kind, ProgramEnd::Kind::script_end);
        const std::string screen = whole_screen();
        ASSERT_EQ(run(resumed, ops_before_f4 + 2).kind, ProgramEnd::Kind::script_end);
        EXPECT_EQ(whole_screen(), screen);

        ASSERT_EQ(run(then(straight, leave)).kind, ProgramEnd::Kind::quit);
        const Snapshot saved = snapshot(drive);
        ASSERT_EQ(run(then(resumed, leave), ops_before_f4 + 2).kind, ProgramEnd::Kind::quit);
        EXPECT_EQ(snapshot(drive), saved);
        CurrentFileView v = parse_current_file(saved.at("HOME.CUR"));
        ASSERT_GT(record_count(v.records), 0u);
        EXPECT_EQ(encode_entry(record_at(v.records, record_count(v.records) - 1)),
                  encode_entry(make_entry(date_of(1988, 12, 25), FLAG_DEBIT_ITEM, 123, "ABC", -4500)))
            << "the entry, last in date order";
    }
}

// The summary is one of the save's files: when its fresh file cannot be written the
// account is not saved either, and the session is kept as for any other file.
TEST_F(SaveFailure, ASummaryThatCannotBeWrittenIsNoSave) {
    long summary_create = 3 * static_cast<long>(commit_files - 1) + 1;   // the last fresh file
    ProgramEnd end = run(then(session_work(), KeyScript().f(4)), ops_before_f4 + summary_create, EIO);
    ASSERT_EQ(end.kind, ProgramEnd::Kind::script_end);
    EXPECT_EQ(screen_row(25), row_text("THE ACCOUNT WAS NOT SAVED - BALANCE.DAT: Input/output error"));
    EXPECT_EQ(snapshot(drive), before);
    end = run(then(session_work(), KeyScript().f(4).text(" ")), ops_before_f4 + summary_create, EIO);
    ASSERT_EQ(end.kind, ProgramEnd::Kind::script_end);
    EXPECT_EQ(whole_screen(), screen_before_f4) << "the register as before F4";
    end = run(then(session_work(), KeyScript().f(4).text(" ").f(5)), ops_before_f4 + summary_create, EIO);
    EXPECT_EQ(end.kind, ProgramEnd::Kind::quit);
    EXPECT_EQ(end.status, 0);
    EXPECT_EQ(snapshot(drive), after);
}

// The entry loop's own saves: memory full (a table of 5 slots takes 3 entries) and a
// full disk of a new account (saved at once). When that save fails, nothing more can
// be typed: the register waits on the new entry's line for F4, F5 or Ctrl-C.
TEST(LoopSaveFailure, TheRegisterWaitsForF4AndNothingIsLost) {
    struct Case {
        const char* name;
        bool memory_full;
    };
    for (const Case& c : {Case{"memory full", true}, Case{"disk full", false}}) {
        SCOPED_TRACE(c.name);
        TempDrive drive;
        LedrikState ledrik;
        LedrikConfig config;
        config.start_dir = drive.dir.string();
        if (c.memory_full) {
            config.memory_bytes = 5 * REGISTER_SLOT_BYTES + MEMORY_RESERVE_BYTES;
        } else {
            // Room for three entries beside what the save of an account of 1986 needs
            // besides its entries.
            uint64_t held_back = save_room_beyond_entries("TINY.CUR", YearSpan{1986, 1986}, ENTRY_RECORD_SIZE).bytes;
            config.free_space = FreeSpace{2 + (held_back + ENTRY_RECORD_SIZE - 1) / ENTRY_RECORD_SIZE + 4, ENTRY_RECORD_SIZE};
        }
        KeyScript k;
        k.byte('0').enter().text("86").enter();   // a checking account of 1986
        for (int i = 1; i <= (c.memory_full ? 4 : 3); ++i)
            k.text("j " + std::to_string(i)).enter().text("d").enter().text(std::to_string(i)).enter();
        auto run_failing = [&](const KeyScript& keys) {
            file_faults = FileFaults{};
            file_faults.fail_at = 2;   // the catalog's write: the save fails
            file_faults.fail_errno = ENOSPC;
            ProgramEnd end = run_headless([&] { ledrik_main(ledrik, {"TINY"}, config); }, keys);
            file_faults = FileFaults{};
            return end;
        };
        KeyScript waiting = then(k, KeyScript().text(" "));
        ASSERT_EQ(run_failing(waiting).kind, ProgramEnd::Kind::script_end);
        EXPECT_EQ(screen_row(25), row_text("NOTHING MORE CAN BE TYPED - F4 OR F5 SAVES, CTRL-C LEAVES WITHOUT SAVING"));
        EXPECT_EQ(screen_row(22), "│ JAN  3 │ DEPOSIT                 │      │   │          │     3.00 │     6.00 │");
        EXPECT_EQ(screen_row_bytes(23), "\xb3 " + std::string(78, ' '));
        EXPECT_EQ(screen_state.row, 23);
        EXPECT_EQ(screen_state.col, 3);
        EXPECT_EQ(file_names(drive), std::vector<std::string>{});
        int bells = screen_state.bell_count;
        ASSERT_EQ(run_failing(then(waiting, KeyScript().text("a"))).kind, ProgramEnd::Kind::script_end);
        EXPECT_EQ(screen_state.bell_count, bells + 1) << "a key that types nothing rings the bell";

        ProgramEnd end = run_failing(then(waiting, KeyScript().text("a").f(4).key(TermKey::end)));
        ASSERT_EQ(end.kind, ProgramEnd::Kind::quit) << screen_dump();
        std::vector<uint8_t> saved = *file_bytes(drive, "TINY.CUR");
        CurrentFileView v = parse_current_file(saved);
        ASSERT_EQ(record_count(v.records), 3u);
        EXPECT_EQ(record_at(v.records, 2).amount, 300);
    }
}

}  // namespace
