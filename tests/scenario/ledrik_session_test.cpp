// Whole ledrik sessions in-process with scripted keys: accounts created and typed
// into, reopened, abandoned, names refused, and the memory-full and disk-full endings;
// checked by the exact bytes of every file and by the screen rows.
#include "account_fixture.h"
#include "headless.h"
#include "open_account.h"
#include "save_room.h"
#include "startup.h"
#include "files/text.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

namespace fs = std::filesystem;

// One typed entry: the date keys (for example "j 5", or "" for the default), the
// description, the check number (asked only of checks) and the amount.
struct Typed {
    std::string date, description, check, amount;
};

KeyScript& type(KeyScript& k, const Typed& t) {
    k.text(t.date).enter().text(t.description).enter();
    // An empty check means the question is not asked, so no Enter is sent for it. A spare Enter
    // here would answer the amount instead and shift every key after it by one question.
    if (!t.check.empty()) k.text(t.check).enter();
    return k.text(t.amount).enter();
}

// The new-account questions: type, opening balance, year.
KeyScript& create(KeyScript& k, char type, const std::string& opening, const std::string& year) {
    // The type is a single key without Enter, while the other two answers are lines. An empty
    // opening balance counts as 0.
    return k.byte(type).text(opening).enter().text(year).enter();
}

std::string text_of(const std::vector<uint8_t>& b) { return std::string(b.begin(), b.end()); }

class Session : public ::testing::Test {
protected:
    TempDrive drive;
    LedrikState ledrik;
    LedrikConfig config(unsigned slots = ENTRY_TABLE_SLOTS) {
        return {drive.dir.string(), slots * REGISTER_SLOT_BYTES + MEMORY_RESERVE_BYTES, std::nullopt};
    }
    ProgramEnd run(const std::vector<std::string>& words, const KeyScript& keys, LedrikConfig c) {
        return run_headless([&] { ledrik_main(ledrik, words, c); }, keys);
    }
    ProgramEnd run(const std::vector<std::string>& words, const KeyScript& keys) { return run(words, keys, config()); }
    std::vector<uint8_t> bytes(const std::string& name) { return file_bytes(drive, name).value_or(std::vector<uint8_t>{}); }
};

TEST_F(Session, ACheckingAccountCreatedAndTyped) {
    KeyScript k;
    create(k, '0', "100", "86");
    type(k, {"j 5", "d", "", "50"});
    type(k, {"j 7", "grocer", "101", "12.34"});
    type(k, {"", "w", "", "20"});          // the date of the entry before
    type(k, {"f 1", "i", "", "1.05"});
    // F4 saves the account and goes back to the chooser, where End leaves the program. Without End
    // the run would stop as script_end.
    k.f(4).key(TermKey::end);
    ProgramEnd end = run({"HOUSE"}, k);
    ASSERT_EQ(end.kind, ProgramEnd::Kind::quit) << screen_dump();
    // The withdrawal was typed after the check of 7 January but is stored before it, because
    // within one day credits come first, then withdrawals, then checks. The single letters d, w
    // and i have become full descriptions.
    std::vector<EntryRecord> want = {
        make_entry(date_of(1986, 1, 5), FLAG_CREDIT, 0, "DEPOSIT", 5000),
        make_entry(date_of(1986, 1, 7), FLAG_DEBIT_PLAIN, 0, "WITHDRAWAL", -2000),
        make_entry(date_of(1986, 1, 7), FLAG_DEBIT_ITEM, 101, "GROCER", -1234),
        make_entry(date_of(1986, 2, 1), FLAG_CREDIT, 0, "INTEREST", 105),
    };
    // Nothing has been reconciled, so the reconciled balance equals the opening one and both year
    // fields stay 0. The last date is that of the latest entry, 1 February.
    AccountHeader h{1, 4, ACCOUNT_CHECKING, 10000, 10000, 0, 0, date_of(1986, 2, 1)};
    EXPECT_EQ(bytes("HOUSE.CUR"), encode_current_file(h, want));
    // 100.00 + 50.00 - 12.34 - 20.00 + 1.05 = 118.71, set to the right in eight columns under the
    // name padded to eight.
    EXPECT_EQ(text_of(bytes("BALANCE.DAT")), "HOUSE   \r\n  118.71\r\n");
    EXPECT_EQ(bytes("CATALOG.LST"), (std::vector<uint8_t>{1, 0}));
    EXPECT_EQ(file_names(drive), (std::vector<std::string>{"BALANCE.DAT", "CATALOG.LST", "HOUSE.CUR"}));
}

TEST_F(Session, ACardAndASavingsAccount) {
    struct Case {
        char type;
        std::vector<Typed> typed;
        std::vector<EntryRecord> want;
        std::string balance;
    };
    const PackedDate d = date_of(2001, 3, 9);
    const Case cases[] = {
        {'2',
         {{"m 9", "store", "", "40"}, {"", "p", "", "25"}, {"", "c", "", "5"}, {"", "i", "", "1"}, {"", "d", "", "3"}},
         {make_entry(d, FLAG_CREDIT, 0, "PAYMENT", -2500), make_entry(d, FLAG_CREDIT, 0, "CREDIT", -500),
          make_entry(d, FLAG_DEBIT_PLAIN, 0, "INTEREST", 100), make_entry(d, FLAG_DEBIT_ITEM, 0, "STORE", 4000),
          make_entry(d, FLAG_DEBIT_ITEM, 0, "D", 300)},
         "   14.00"},
        {'1',
         {{"m 9", "d", "", "40"}, {"", "w", "", "25"}, {"", "i", "", "1"}},
         {make_entry(d, FLAG_CREDIT, 0, "DEPOSIT", 4000), make_entry(d, FLAG_CREDIT, 0, "INTEREST", 100),
          make_entry(d, FLAG_DEBIT_PLAIN, 0, "WITHDRAWAL", -2500)},
         "   16.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        TempDrive d2;
        KeyScript k;
        create(k, c.type, "", "2001");
        for (const Typed& t : c.typed) type(k, t);
        k.f(4).key(TermKey::end);
        ProgramEnd end = run_headless([&] { ledrik_main(ledrik, {"ACCT"}, {d2.dir.string(), LedrikConfig{}.memory_bytes, std::nullopt}); }, k);
        ASSERT_EQ(end.kind, ProgramEnd::Kind::quit) << screen_dump();
        AccountHeader h{1, static_cast<int16_t>(c.want.size()), static_cast<AccountType>(c.type - '0'), 0, 0, 0, 0, d};
        EXPECT_EQ(file_bytes(d2, "ACCT.CUR"), encode_current_file(h, c.want));
        EXPECT_EQ(text_of(*file_bytes(d2, "BALANCE.DAT")), "ACCT    \r\n" + c.balance + "\r\n");
    }
}

// The date of entry i of write_entries: one a day from 1 January 1986, 28 days a month.
PackedDate written_date(int i) { return date_of(1986, (i - 1) / 28 + 1, 1 + (i - 1) % 28); }

// A current file of n entries, one a day from 1 January 1986, deposits of n cents.
void write_entries(const TempDrive& drive, const std::string& file, int n) {
    std::vector<EntryRecord> records;
    // Entry 29 falls on 1 February: 28 / 28 + 1 = 2 for the month and 1 + 28 % 28 = 1 for the day.
    // Month 12 ends with entry 336, so n must not go beyond that. Each amount is 100 cents
    // whatever n is.
    for (int i = 1; i <= n; ++i) records.push_back(make_entry(written_date(i), FLAG_CREDIT, 0, "E" + std::to_string(i), 100));
    // The header gives 1 January as the last date even when later records follow. A test that
    // finds a later date after a save therefore knows it was worked out from the entries.
    put_file(drive, file, encode_current_file(AccountHeader{1, static_cast<int16_t>(n), 0, 0, 0, 0, 0, date_of(1986, 1, 1)}, records));
}

TEST_F(Session, TheFirstScreenShowsTheLastTwentyEntries) {
    struct Case {
        int entries;
        int first_shown, box_row;
    };
    for (const Case& c : {Case{25, 6, 1}, Case{3, 1, 18}}) {
        TempDrive d2;
        write_entries(d2, "BIG.CUR", c.entries);
        ProgramEnd end = run_headless([&] {
            ledrik_start(ledrik, {d2.dir.string(), LedrikConfig{}.memory_bytes, std::nullopt});
            std::strcpy(ledrik.account_name, "BIG");
            open_account(ledrik);
        });
        ASSERT_EQ(end.kind, ProgramEnd::Kind::normal);
        EXPECT_EQ(screen_row_bytes(c.box_row + 1).substr(0, 12), "\xb3 DATE   \xb3  ") << screen_dump();
        for (int e = c.first_shown, row = 23 - (c.entries - c.first_shown); e <= c.entries; ++e, ++row) {
            std::string want = "\xb3 " + date_text(written_date(e)) + " \xb3 E" + std::to_string(e) + " ";
            EXPECT_EQ(screen_row_bytes(row).substr(0, want.size()), want) << "entry " << e;
        }
        EXPECT_EQ(screen_row(24), std::string(80, ' '));
        EXPECT_EQ(screen_row(25), std::string(80, ' '));
    }
}

TEST_F(Session, AnEntryDatedBeforeTheOneAboveIsShownLastAndSavedInDateOrder) {
    write_entries(drive, "BOOK.CUR", 2);  // 1 and 2 January
    KeyScript k;
    type(k, {"j 1", "late", "7", "3"});
    k.f(4).key(TermKey::end);
    ASSERT_EQ(run({"BOOK"}, k).kind, ProgramEnd::Kind::quit);
    std::vector<uint8_t> saved = bytes("BOOK.CUR");
    CurrentFileView v = parse_current_file(saved);
    ASSERT_EQ(record_count(v.records), 3u);
    EXPECT_EQ(entry_description(record_at(v.records, 0)), "E1");
    EXPECT_EQ(entry_description(record_at(v.records, 1)), "LATE");   // after the credit of its day
    EXPECT_EQ(entry_description(record_at(v.records, 2)), "E2");
    // The last date follows the latest entry, not the last one typed, which was of 1 January.
    EXPECT_EQ(v.header.last_date, date_of(1986, 1, 2));
}

TEST_F(Session, AnEntryTypedBeforeTheOneAboveIsOnTheLastRowWithTheTypingBalance) {
    write_entries(drive, "BOOK.CUR", 2);
    KeyScript k;
    type(k, {"j 1", "late", "7", "3"});   // the script ends at the next date
    ASSERT_EQ(run({"BOOK"}, k).kind, ProgramEnd::Kind::script_end);
    // The balance is that of the typing order: 1.00 + 1.00 - 3.00 = -1.00. In date order the entry
    // would come second and show -2.00. It stands on row 22 because row 23 is already taken by the
    // next entry being typed.
    EXPECT_EQ(screen_row(22), "│ JAN  1 │ LATE                    │    7 │   │     3.00 │          │    -1.00 │");
}

TEST_F(Session, CtrlCThenYLeavesEveryFileUntouched) {
    write_entries(drive, "BOOK.CUR", 4);
    // The time is compared as well as the bytes, since writing the same contents again would leave
    // the bytes equal.
    fs::file_time_type written = fs::last_write_time(drive.file("BOOK.CUR"));
    std::vector<uint8_t> before = bytes("BOOK.CUR");
    KeyScript k;
    type(k, {"", "new", "1", "5"});
    k.ctrl('c').text("y").key(TermKey::end);
    ASSERT_EQ(run({"BOOK"}, k).kind, ProgramEnd::Kind::quit);
    EXPECT_EQ(bytes("BOOK.CUR"), before);
    EXPECT_EQ(fs::last_write_time(drive.file("BOOK.CUR")), written);
    // The balance and catalog files that a save writes must not appear either.
    EXPECT_EQ(file_names(drive), (std::vector<std::string>{"BOOK.CUR"}));
}

// Nothing has been typed yet, so Ctrl-C leaves at once without the Y that an open account asks
// for.
TEST_F(Session, CtrlCAtTheTypeQuestionCreatesNothing) {
    ASSERT_EQ(run({"NEW"}, KeyScript().ctrl('c').key(TermKey::end)).kind, ProgramEnd::Kind::quit);
    EXPECT_TRUE(file_names(drive).empty());
}

// At the new account's questions there is no register to save: F4 and F5 at the
// opening balance, and all three command keys at the year (where they are plain
// keys), ring the bell and typing goes on; Ctrl-C answered N goes on as well, while Y
// at the opening balance creates nothing.
TEST_F(Session, CommandKeysAtTheNewAccountsQuestions) {
    struct Case {
        const char* what;
        KeyScript keys;   // after the type, up to the saving F4
        int bells;
    };
    const Case cases[] = {
        {"F4 and F5 at the opening balance", KeyScript().text("12").f(4).f(5).text("3\r86\r"), 2},
        {"Ctrl-C answered N at the opening balance", KeyScript().text("12").ctrl('c').text("n3\r86\r"), 0},
        {"F4, F5 and Ctrl-C at the year", KeyScript().text("123\r8").f(4).f(5).ctrl('c').text("6\r"), 3},
    };
    const AccountHeader h{1, 0, ACCOUNT_CHECKING, 12300, 12300, 0, 0, date_of(1986, 1, 1)};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDrive d;
        KeyScript k;
        k.byte('0');
        k.bytes.insert(k.bytes.end(), c.keys.bytes.begin(), c.keys.bytes.end());
        k.f(4).key(TermKey::end);
        ProgramEnd end = run_headless([&] { ledrik_main(ledrik, {"NEW"}, {d.dir.string(), LedrikConfig{}.memory_bytes, std::nullopt}); }, k);
        ASSERT_EQ(end.kind, ProgramEnd::Kind::quit) << screen_dump();
        EXPECT_EQ(screen_state.bell_count, c.bells);
        EXPECT_EQ(file_bytes(d, "NEW.CUR"), encode_current_file(h, {}));
    }
    KeyScript abandon;
    abandon.byte('0').text("12").ctrl('c').text("y").key(TermKey::end);
    ASSERT_EQ(run({"NEW"}, abandon).kind, ProgramEnd::Kind::quit);
    EXPECT_TRUE(file_names(drive).empty());
}

TEST_F(Session, MemoryFullSavesAllButTheLastEntry) {
    KeyScript k;
    create(k, '0', "", "86");
    for (int i = 1; i <= 4; ++i) type(k, {"j " + std::to_string(i), "d", "", std::to_string(i)});
    k.text("x").key(TermKey::end);   // the key that takes the message away, then out
    ProgramEnd end = run({"TINY"}, k, config(5));   // slot 0 and four slots
    ASSERT_EQ(end.kind, ProgramEnd::Kind::quit) << screen_dump();
    std::vector<uint8_t> saved = bytes("TINY.CUR");
    CurrentFileView v = parse_current_file(saved);
    ASSERT_EQ(record_count(v.records), 3u);
    EXPECT_EQ(record_at(v.records, 2).amount, 300);
}

const std::string MEMORY_FULL_ROW = "COMPUTER MEMORY IS FULL - FINAL ENTRY DELETED!!!" + std::string(32, ' ');

TEST_F(Session, MemoryFullShowsItsMessageUntilAKey) {
    auto run_tiny = [this](const TempDrive& d, const KeyScript& keys) {
        return run_headless([&] { ledrik_main(ledrik, {"TINY"}, {d.dir.string(), 5 * REGISTER_SLOT_BYTES + MEMORY_RESERVE_BYTES, std::nullopt}); }, keys);
    };
    KeyScript k;
    create(k, '0', "", "86");
    for (int i = 1; i <= 4; ++i) type(k, {"j " + std::to_string(i), "d", "", std::to_string(i)});
    ProgramEnd end = run_tiny(drive, k);
    ASSERT_EQ(end.kind, ProgramEnd::Kind::script_end) << screen_dump();   // waiting for the key
    EXPECT_EQ(screen_row(25), MEMORY_FULL_ROW) << screen_dump();
    EXPECT_EQ(screen_state.bell_count, 1);
    EXPECT_EQ(record_count(parse_current_file(bytes("TINY.CUR")).records), 3u) << "saved before the wait";

    TempDrive d2;
    ProgramEnd after_key = run_tiny(d2, k.text("x"));
    ASSERT_EQ(after_key.kind, ProgramEnd::Kind::script_end);
    EXPECT_EQ(screen_row(4).substr(0, 57), "        The following LEDRIK files are on default disk C ") << "the key leads to the chooser";
    EXPECT_EQ(screen_row(7).substr(0, 17), "        TINY     ");
    EXPECT_EQ(screen_row(9).substr(0, 45), "        Please enter the filename you want?  ") << "and types nothing into its prompt";
}

// A current file of `count` deposits of 1.00, all of 1 February 1986, whose header
// holds what a save of them writes, so that a save that keeps them all leaves it
// byte for byte as it was.
std::vector<uint8_t> deposits_file(int count) {
    const PackedDate day = date_of(1986, 2, 1);
    std::vector<EntryRecord> entries(count, make_entry(day, FLAG_CREDIT, 0, "DEPOSIT", 100));
    return encode_current_file(AccountHeader{1, static_cast<int16_t>(count), ACCOUNT_CHECKING, 0, 0, 0, 0, day}, entries);
}

TEST_F(Session, ACurrentFileMayFillEverySlotAfterTheAnchor) {
    struct Case {
        int entries;
        int row;
        std::string text;   // what the screen shows on that row once the file is opened
    };
    const std::string refused = "BIG.CUR HOLDS MORE ENTRIES THAN LEDRIK CAN KEEP IN MEMORY.";
    const Case cases[] = {
        {ENTRY_TABLE_SLOTS - 1, 25, "LEFT =    0       1986  F4MENU   F5EXIT      RECONCILED BALANCE =       .00"},
        {ENTRY_TABLE_SLOTS, 1, refused + std::string(80 - refused.size(), ' ')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entries);
        TempDrive d2;
        std::vector<uint8_t> file = deposits_file(c.entries);
        put_file(d2, "BIG.CUR", file);
        // The script ends in the date field of the next entry, or at the refusal's key.
        ProgramEnd end = run_headless([&] { ledrik_main(ledrik, {"BIG"}, {d2.dir.string(), LedrikConfig{}.memory_bytes, std::nullopt}); });
        EXPECT_EQ(end.kind, ProgramEnd::Kind::script_end);
        EXPECT_EQ(screen_row(c.row).substr(0, c.text.size()), c.text) << screen_dump();
        EXPECT_EQ(file_bytes(d2, "BIG.CUR"), file);
    }
}

TEST_F(Session, AnEntryTypedIntoAFullRegisterFillsMemoryAndLosesNoneOfTheFile) {
    std::vector<uint8_t> file = deposits_file(ENTRY_TABLE_SLOTS - 1);
    put_file(drive, "BIG.CUR", file);
    KeyScript k;
    type(k, {"", "d", "", "5"});
    ProgramEnd end = run({"BIG"}, k);
    ASSERT_EQ(end.kind, ProgramEnd::Kind::script_end) << screen_dump();
    EXPECT_EQ(screen_row(25), MEMORY_FULL_ROW) << screen_dump();
    EXPECT_EQ(screen_state.bell_count, 1);
    EXPECT_EQ(bytes("BIG.CUR"), file) << "the typed entry is dropped, every loaded one is saved";
    EXPECT_EQ(text_of(bytes("BALANCE.DAT")), "BIG     \r\n 9999.00\r\n");
}

// A drive with room for 5 records beside what a save of the account (its dates all of
// 1986) needs besides its entries, in units of one record, and the two units in reserve.
LedrikConfig small_disk(const TempDrive& d, const std::string& account) {
    drives_reset(d.dir);
    uint64_t held_back = save_room_beyond_entries(account + ".CUR", YearSpan{1986, 1986}, ENTRY_RECORD_SIZE).bytes;
    uint64_t units = 2 + (held_back + ENTRY_RECORD_SIZE - 1) / ENTRY_RECORD_SIZE + 5;
    return {d.dir.string(), LedrikConfig{}.memory_bytes, FreeSpace{units, ENTRY_RECORD_SIZE}};
}

TEST_F(Session, DiskFullAsksToDeleteTheBackup) {
    struct Case {
        const char* answer;
        size_t leftover_backup;   // bytes of a TEMP.$$$ an older save left; 0 none
        int typed;                // entries typed before the save
    };
    // 2 entries on file: 5 - 3 = 2 more fit. The old file stays until the new one is
    // written, so Y frees only a leftover TEMP.$$$: 2 records' room; with none, Y
    // saves as N does.
    for (const Case& c : {Case{"n", 68, 2}, Case{"y", 68, 4}, Case{"y", 0, 2}}) {
        SCOPED_TRACE(std::string(c.answer) + " " + std::to_string(c.leftover_backup));
        TempDrive d2;
        write_entries(d2, "BOOK.CUR", 2);
        if (c.leftover_backup) put_file(d2, "TEMP.$$$", std::vector<uint8_t>(c.leftover_backup, 'T'));
        KeyScript k;
        for (int i = 0; i < c.typed; ++i) {
            type(k, {"", "d", "", "1"});
            if (i == 1) k.text(c.answer);
        }
        k.key(TermKey::end);
        ProgramEnd end = run_headless([&] { ledrik_main(ledrik, {"BOOK"}, small_disk(d2, "BOOK")); }, k);
        ASSERT_EQ(end.kind, ProgramEnd::Kind::quit) << screen_dump();
        std::vector<uint8_t> saved = *file_bytes(d2, "BOOK.CUR");
        CurrentFileView v = parse_current_file(saved);
        EXPECT_EQ(record_count(v.records), static_cast<size_t>(2 + c.typed));
        EXPECT_EQ(file_names(d2), (std::vector<std::string>{"BALANCE.DAT", "BOOK.CUR", "CATALOG.LST"}));
    }
}

TEST_F(Session, TheDeleteBackupQuestionDropsTheRestOfASpecialKey) {
    write_entries(drive, "BOOK.CUR", 2);
    KeyScript k;
    type(k, {"", "d", "", "1"});
    type(k, {"", "d", "", "1"});
    k.f(3);   // its scan code must not reach the chooser's name prompt
    k.text("BOOK").enter();
    ProgramEnd end = run_headless([&] { ledrik_main(ledrik, {"BOOK"}, small_disk(drive, "BOOK")); }, k);
    EXPECT_EQ(end.kind, ProgramEnd::Kind::script_end);
    EXPECT_EQ(record_count(parse_current_file(bytes("BOOK.CUR")).records), 4u);
    EXPECT_EQ(screen_row(25).substr(0, 9), "DISK FULL") << "BOOK was opened again and is full again";
}

TEST_F(Session, ANewAccountOnAFullDiskIsSavedAtOnce) {
    KeyScript k;
    create(k, '0', "", "86");
    for (int i = 0; i < 4; ++i) type(k, {"", "d", "", "1"});
    k.key(TermKey::end);
    ProgramEnd end = run_headless([&] { ledrik_main(ledrik, {"NEW"}, small_disk(drive, "NEW")); }, k);
    ASSERT_EQ(end.kind, ProgramEnd::Kind::quit);
    EXPECT_EQ(record_count(parse_current_file(bytes("NEW.CUR")).records), 4u);
}

TEST_F(Session, NamesOpenTheSameFileAndTakeTheDrive) {
    fs::create_directories(drive.dir / "B");
    write_entries(drive, "HOUSE.CUR", 1);
    KeyScript k;
    type(k, {"", "d", "", "1"});
    k.f(4).key(TermKey::end);
    ASSERT_EQ(run({"house.dat"}, k).kind, ProgramEnd::Kind::quit);
    EXPECT_EQ(record_count(parse_current_file(bytes("HOUSE.CUR")).records), 2u);

    KeyScript b;
    create(b, '0', "", "86");
    b.f(4).key(TermKey::end);
    ASSERT_EQ(run({"b:house"}, b).kind, ProgramEnd::Kind::quit);
    EXPECT_TRUE(fs::exists(drive.dir / "B" / "HOUSE.CUR"));
    EXPECT_TRUE(fs::exists(drive.dir / "B" / "BALANCE.DAT"));
    EXPECT_EQ(ledrik.default_drive, 'B') << "the drive of the name stays the default";
}

TEST_F(Session, FilesThatCannotBeLoadedAreRefusedAndLeftAlone) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        std::string message;
    };
    std::vector<uint8_t> wrong_version = encode_current_file(AccountHeader{}, {});
    wrong_version[0] = 3;
    // A version-2 header without its epoch byte is damaged, as a short version-1 one is.
    std::vector<uint8_t> short_epoch_header = encode_current_file(AccountHeader{}, {});
    short_epoch_header[0] = 2;
    std::vector<uint8_t> negative = encode_current_file(AccountHeader{}, {});
    negative[1] = 0xFF;
    negative[2] = 0xFF;
    std::vector<uint8_t> short_record = encode_current_file(AccountHeader{}, std::vector<EntryRecord>(2));
    short_record.resize(short_record.size() - 1);
    // Five slots hold the anchor and four entries.
    std::vector<uint8_t> too_many = encode_current_file(AccountHeader{}, std::vector<EntryRecord>(5));
    const Case cases[] = {
        {"the wrong version", wrong_version, "BAD.CUR IS EITHER FOR THE WRONG VERSION OF LEDRIK OR NOT A LEDRIK DATA FILE."},
        {"a short header", {1, 0, 0}, "BAD.CUR IS DAMAGED: ITS HEADER OR ITS ENTRIES ARE INCOMPLETE."},
        {"a version-2 header cut short", short_epoch_header, "BAD.CUR IS DAMAGED: ITS HEADER OR ITS ENTRIES ARE INCOMPLETE."},
        {"a negative count", negative, "BAD.CUR IS DAMAGED: ITS HEADER OR ITS ENTRIES ARE INCOMPLETE."},
        {"a short record", short_record, "BAD.CUR IS DAMAGED: ITS HEADER OR ITS ENTRIES ARE INCOMPLETE."},
        {"more entries than the table", too_many, "BAD.CUR HOLDS MORE ENTRIES THAN LEDRIK CAN KEEP IN MEMORY."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDrive d2;
        put_file(d2, "BAD.CUR", c.bytes);
        // The script stops at the key the message waits for.
        ProgramEnd end = run_headless([&] { ledrik_main(ledrik, {"BAD"}, {d2.dir.string(), 5 * REGISTER_SLOT_BYTES + MEMORY_RESERVE_BYTES, std::nullopt}); });
        EXPECT_EQ(end.kind, ProgramEnd::Kind::script_end);
        EXPECT_EQ(screen_row(1), c.message + std::string(80 - c.message.size(), ' '));
        EXPECT_EQ(screen_row(3).substr(0, 25), "Type any key to continue.");
        EXPECT_EQ(file_bytes(d2, "BAD.CUR"), c.bytes);
        EXPECT_EQ(file_names(d2), (std::vector<std::string>{"BAD.CUR"}));
    }
}

TEST_F(Session, ACurrentFileThatCannotBeReadIsNeverTakenForANewAccount) {
    // A directory of that name exists but cannot be read as a file. Treating every failed read as
    // a missing file would bring up the new-account questions and later save over the account.
    fs::create_directory(drive.dir / "HOME.CUR");   // there, but not a file that can be read
    ProgramEnd end = run({"HOME"}, KeyScript());
    EXPECT_EQ(end.kind, ProgramEnd::Kind::script_end);
    std::string message = "HOME.CUR IS THERE BUT CANNOT BE READ.";
    EXPECT_EQ(screen_row(1), message + std::string(80 - message.size(), ' '));
    EXPECT_EQ(file_names(drive), (std::vector<std::string>{"HOME.CUR"}));
}

TEST_F(Session, ASpecialKeyAtAKeyPromptLeaksNothingIntoTheNextField) {
    put_file(drive, "BAD.CUR", {2, 0, 0});   // the wrong version: "Type any key to continue."
    // Up arrives as a zero byte followed by its scan code 72, which is also the letter H. If the
    // prompt took only the zero, the H would become the first letter of the file name.
    ProgramEnd end = run({"BAD"}, KeyScript().key(TermKey::up));
    ASSERT_EQ(end.kind, ProgramEnd::Kind::script_end);
    EXPECT_EQ(screen_row(9).substr(0, 45), "        Please enter the filename you want?  ") << "no H from the Up key";

    // The far-year question: F3 keeps the year and types nothing into the description.
    write_entries(drive, "BOOK.CUR", 1);
    KeyScript k;
    // The year 1990 is far enough from 1986 to bring up the question. F3 has to be used up whole
    // by it, so that x is the first character of the description.
    k.text("j 5 1990").enter().f(3).text("x");
    ASSERT_EQ(run({"BOOK"}, k).kind, ProgramEnd::Kind::script_end);
    EXPECT_EQ(screen_row_bytes(23).substr(0, 13), "\xb3 JAN  5 \xb3 X ");
}

TEST_F(Session, TheChooserListsFourNamesALine) {
    for (const char* name : {"A1", "B2", "C3", "D4", "E5", "F6", "G7", "H8", "I9"}) write_entries(drive, std::string(name) + ".CUR", 1);
    // Not an account file, so it must not raise the count of nine names below.
    put_file(drive, "notes.txt", {});
    ProgramEnd end = run({}, KeyScript());
    ASSERT_EQ(end.kind, ProgramEnd::Kind::script_end);
    EXPECT_EQ(screen_row(4).substr(0, 57), "        The following LEDRIK files are on default disk C ");
    int lines = 0, names = 0;
    for (int r = 5; r <= 10; ++r) {
        std::string row = screen_row(r);
        int here = 0;
        // The four name columns start 16 apart, and a character other than a blank at the start of
        // one counts as a name. Nine names make lines of 4, 4 and 1.
        for (int col : {8, 24, 40, 56})
            if (row.size() > static_cast<size_t>(col) && row[col] != ' ') ++here;
        if (here) ++lines;
        names += here;
    }
    EXPECT_EQ(names, 9) << screen_dump();
    EXPECT_EQ(lines, 3);
    std::string bar = std::string(7, ' ') + "F1RESET" + std::string(19, ' ') + "F5EXIT";
    EXPECT_EQ(screen_row(25), bar + std::string(80 - bar.size(), ' '));
    // The attributes line up with the text: 7 blanks and F1 make nine plain columns, RESET five
    // marked ones, 19 blanks and F5 another 21 plain, and EXIT four marked.
    EXPECT_EQ(screen_row_attrs(25).substr(0, bar.size()), std::string(9, '.') + "RRRRR" + std::string(21, '.') + "RRRR");
}

TEST_F(Session, TheChooserRefusesIllegalNamesAndChangesTheDrive) {
    fs::create_directories(drive.dir / "B");
    write_entries(drive, "B/ONB.CUR", 1);
    KeyScript k;
    k.text("MY HOME").enter();           // a blank: illegal
    k.text("Q:HOME").enter();            // a drive beyond P: illegal
    // F1 asks for the drive, which is one key without Enter. The two bells counted at the end are
    // those of the two illegal names, so the change of drive itself rings none.
    k.f(1).text("b");                   // drive B
    ProgramEnd end = run({}, k);
    ASSERT_EQ(end.kind, ProgramEnd::Kind::script_end);
    EXPECT_EQ(screen_row(4).substr(0, 57), "        The following LEDRIK files are on default disk B ");
    EXPECT_EQ(screen_row(7).substr(8, 8), "ONB     ");
    EXPECT_EQ(screen_state.bell_count, 2);
}

// A name given on the command line or typed into the chooser, then F5, the answers
// of a new account and F4. At the chooser's prompt, after a refused name, F5 ends the
// program; at the type question of an account the name opened, it rings the bell and
// the account is created and saved.
ProgramEnd run_name(const TempDrive& d, const std::string& name, bool chooser) {
    KeyScript k;
    if (chooser) k.text(name).enter();
    k.f(5);
    create(k, '0', "", "86").f(4).key(TermKey::end);
    std::vector<std::string> words;
    if (!chooser) words.push_back(name);
    LedrikState ledrik;
    return run_headless([&] { ledrik_main(ledrik, words, {d.dir.string(), LedrikConfig{}.memory_bytes, std::nullopt}); }, k);
}

TEST_F(Session, NamesThatTheChooserCannotListAreRefused) {
    struct Case {
        std::string name;
        bool typeable;      // the chooser's prompt takes it (it rings at control characters and above 127; DEL erases)
        std::string file;   // the current file of a legal name; empty when the name is refused
    };
    const Case cases[] = {
        {"AB:C", true, ""}, {"A*B", true, ""}, {"A?B", true, ""}, {"A\"B", true, ""}, {"A<B", true, ""},
        {"A>B", true, ""}, {"A|B", true, ""}, {"A+B", true, ""}, {"A,B", true, ""}, {"A;B", true, ""},
        {"A=B", true, ""}, {"A[B", true, ""}, {"A]B", true, ""}, {"A/B", true, ""}, {"A\\B", true, ""},
        {"HOUSE.C*R", true, ""},           // the extension follows the same rule
        {"A\x01" "B", false, ""},
        {"A\x7f" "B", false, ""},           // DEL
        {"A\x9b" "B", false, ""},           // ESC in its low seven bits
        {"A\xff" "B", false, ""},           // DEL in its low seven bits
        {"B:HOUSE", true, "B/HOUSE.CUR"},  // the colon of a drive prefix
        {"A\xae" "B", false, "A.CUR"},      // a full stop in its low seven bits starts the extension
    };
    for (const Case& c : cases) {
        for (bool chooser : {false, true}) {
            if (chooser && !c.typeable) continue;
            SCOPED_TRACE(testing::PrintToString(c.name) + (chooser ? " typed into the chooser" : " on the command line"));
            TempDrive d2;
            fs::create_directories(d2.dir / "B");
            ProgramEnd end = run_name(d2, c.name, chooser);
            EXPECT_EQ(end.kind, ProgramEnd::Kind::quit) << screen_dump();
            if (c.file.empty()) {
                EXPECT_EQ(screen_state.bell_count, 1) << "the bell of \"Illegal filename!!!!\"";
                EXPECT_EQ(file_names(d2), (std::vector<std::string>{"B"}));
                EXPECT_TRUE(fs::is_empty(d2.dir / "B"));
            } else {
                EXPECT_TRUE(fs::exists(d2.file(c.file)));
            }
        }
    }
}

TEST_F(Session, ASpecialKeyAtTheDriveQuestionKeepsTheDrive) {
    ProgramEnd end = run({}, KeyScript().f(1).key(TermKey::up));
    ASSERT_EQ(end.kind, ProgramEnd::Kind::script_end);
    EXPECT_EQ(ledrik.default_drive, 'C');
    EXPECT_EQ(screen_row(4).substr(0, 57), "        The following LEDRIK files are on default disk C ");
    EXPECT_EQ(screen_row(8).substr(0, 45), "        Please enter the filename you want?  ") << "no scan code was typed into the name";
}

TEST_F(Session, F5AtTheChooserEndsTheProgram) {
    ProgramEnd end = run({}, KeyScript().f(5));
    EXPECT_EQ(end.kind, ProgramEnd::Kind::quit);
    EXPECT_EQ(end.status, 0);
}

}  // namespace
