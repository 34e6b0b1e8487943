// Saving an account in-process: the exact bytes of the current file, the year files,
// "CATALOG.LST" and "BALANCE.DAT" after saves of hand-built registers.
#include "account_files.h"
#include "account_fixture.h"
#include "balance_summary.h"
#include "headless.h"
#include "save.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

namespace {

// Entries made with this one date fall in the same year file, so their order there rests on kind
// and check number alone, not on the calendar.
const PackedDate D = date_of(1986, 3, 1);

// The number passed is one past the last slot to save: two typed entries need 3, an account with
// no finished entry needs 1. The register is captured by reference, so the save works on the
// caller's state, and a save that ends the program shows as a kind other than normal.
ProgramEnd save(LedrikState& ledrik, int16_t n) {
    return run_program([&, n] { save_account(ledrik, n); });
}

// Starts behind the header and steps by whole records, so a short tail is ignored. Each
// description is followed by a blank, the last one too, which is why the expected strings end in
// one: "CHECK DEP ".
std::string descriptions(const std::vector<uint8_t>& bytes, size_t header_size) {
    std::string out;
    for (size_t at = header_size; at + ENTRY_RECORD_SIZE <= bytes.size(); at += ENTRY_RECORD_SIZE) {
        EntryRecord e = decode_entry(std::span<const uint8_t, ENTRY_RECORD_SIZE>(bytes.data() + at, ENTRY_RECORD_SIZE));
        out += std::string(entry_description(e)) + " ";
    }
    return out;
}

class SaveTest : public ::testing::Test {
protected:
    TempDrive drive;
    LedrikState ledrik;
    // The screen state is global and outlives a test, and tests here read message rows and the
    // bell count from it, so it is reset before each one.
    void SetUp() override { scr_reset(); }
};

TEST_F(SaveTest, FirstSaveWritesTheCurrentFileCatalogAndSummaryOnly) {
    ASSERT_TRUE(open_test_account(ledrik, "HOUSE", ACCOUNT_CHECKING, 10000, 1986));
    EntryRecord dep = make_entry(date_of(1986, 1, 5), FLAG_CREDIT, 0, "DEPOSIT", 5000);
    EntryRecord chk = make_entry(date_of(1986, 1, 3), FLAG_DEBIT_ITEM, 101, "GROCER", -1234, 2);
    type_entry(ledrik, dep);
    type_entry(ledrik, chk);  // typed later, dated earlier: saved in its date position
    set_category_name(ledrik.category_table, 1, "FOOD");
    set_category_name(ledrik.category_table, 2, "RENT");
    // The count stands one above the number of names: two names give 3, and the catalog opens with
    // it as two bytes, low byte first. With no names it is 1, as the empty account's catalog
    // shows.
    ledrik.category_table.category_count = 3;
    ASSERT_EQ(save(ledrik, 3).kind, ProgramEnd::Kind::normal);

    // Nothing was marked cleared, so the reconciled balance is still the opening 10000 and both
    // years are 0, meaning no year file. The date is that of the deposit, the later entry,
    // although the check was typed last.
    AccountHeader h{1, 2, ACCOUNT_CHECKING, 10000, 10000, 0, 0, date_of(1986, 1, 5)};
    EXPECT_EQ(file_bytes(drive, "HOUSE.CUR"), encode_current_file(h, std::vector<EntryRecord>{chk, dep}));
    std::vector<uint8_t> catalog = {3, 0};
    for (const char* name : {"FOOD", "RENT"}) {
        // Each name takes a fixed 22 bytes, filled up with zeros, so "FOOD" is four letters and 18
        // zeros.
        std::vector<uint8_t> slot(22, 0);
        std::copy(name, name + std::strlen(name), slot.begin());
        catalog.insert(catalog.end(), slot.begin(), slot.end());
    }
    EXPECT_EQ(file_bytes(drive, "CATALOG.LST"), catalog);
    // The balance is that of the last slot typed: 100.00 + 50.00 - 12.34.
    std::string summary = "HOUSE   \r\n  137.66\r\n";
    EXPECT_EQ(file_bytes(drive, "BALANCE.DAT"), std::vector<uint8_t>(summary.begin(), summary.end()));
    EXPECT_EQ(file_names(drive), (std::vector<std::string>{"BALANCE.DAT", "CATALOG.LST", "HOUSE.CUR"}));
}

TEST_F(SaveTest, AnEmptyAccountSavedWhileItsFirstEntryIsTypedIsTheHeaderAlone) {
    ASSERT_TRUE(open_test_account(ledrik, "NEW", ACCOUNT_CREDIT_CARD, 2500, 1986));
    // The entry is put straight into the slot without type_entry, as it stands while still being
    // typed. Saving with 1 must leave it out: the count stays 0 and the file ends after its
    // header.
    ledrik.reg.entry_table[1].entry = make_entry(D, 0, 0, "HALF TYPED", 0);  // slot 1, not finished
    ASSERT_EQ(save(ledrik, 1).kind, ProgramEnd::Kind::normal);
    // With no entry to take a date from, the header carries January 1 of the year the account was
    // opened with.
    AccountHeader h{1, 0, ACCOUNT_CREDIT_CARD, 2500, 2500, 0, 0, date_of(1986, 1, 1)};
    AccountHeaderBytes want = encode_account_header(h);
    EXPECT_EQ(file_bytes(drive, "NEW.CUR"), std::vector<uint8_t>(want.begin(), want.end()));
    std::string summary = "NEW     \r\n   25.00\r\n";
    EXPECT_EQ(file_bytes(drive, "BALANCE.DAT"), std::vector<uint8_t>(summary.begin(), summary.end()));
    EXPECT_EQ(file_bytes(drive, "CATALOG.LST"), (std::vector<uint8_t>{1, 0}));
}

TEST_F(SaveTest, NoMarksTouchNoYearFile) {
    put_current_file(drive, "HOUSE", AccountHeader{1, 0, 0, 0, 700, 1986, 1986, D}, {});
    // The year file starts at 0 and holds one entry of 700, which matches the reconciled 700 in
    // the current file's header. The two have to agree for the register to be consistent.
    put_file(drive, "HOUSE.986", year_file(0, {cleared(make_entry(D, FLAG_CREDIT, 0, "OLD", 700))}));
    ASSERT_TRUE(open_test_account(ledrik, "HOUSE"));
    type_entry(ledrik, make_entry(D, FLAG_CREDIT, 0, "NEW", 100));
    // The time is taken before the save because comparing bytes alone would not notice a year file
    // rewritten with the same content.
    std::filesystem::file_time_type written = std::filesystem::last_write_time(drive.file("HOUSE.986"));
    ASSERT_EQ(save(ledrik, 2).kind, ProgramEnd::Kind::normal);
    EXPECT_EQ(std::filesystem::last_write_time(drive.file("HOUSE.986")), written);
    EXPECT_EQ(file_bytes(drive, "HOUSE.986"), year_file(0, {cleared(make_entry(D, FLAG_CREDIT, 0, "OLD", 700))}));
}

TEST_F(SaveTest, MergeOrderOnOneDate) {
    struct Case {
        const char* name;
        std::vector<EntryRecord> stored;
        EntryRecord typed;
        std::string year_order;
    };
    // These orders do not amount to one ranking of kinds: a new check goes before a stored credit,
    // a new credit before a stored withdrawal, and a new check after a stored withdrawal. That is
    // a circle, which no plain sort by kind can reproduce, so the outcome depends on what was
    // stored and what is new. Between checks the number decides, and an equal number puts the new
    // one last.
    const Case cases[] = {
        {"a new check goes before a stored credit", {make_entry(D, FLAG_CREDIT, 0, "DEP", 900)},
         make_entry(D, FLAG_DEBIT_ITEM, 5, "CHECK", -100), "CHECK DEP "},
        {"a new check goes after a stored withdrawal", {make_entry(D, FLAG_DEBIT_PLAIN, 0, "WD", -50)},
         make_entry(D, FLAG_DEBIT_ITEM, 5, "CHECK", -100), "WD CHECK "},
        {"a new credit goes before a stored withdrawal", {make_entry(D, FLAG_DEBIT_PLAIN, 0, "WD", -50)},
         make_entry(D, FLAG_CREDIT, 0, "DEP", 300), "DEP WD "},
        {"a new credit goes after a stored credit", {make_entry(D, FLAG_CREDIT, 0, "DEP1", 300)},
         make_entry(D, FLAG_CREDIT, 0, "DEP2", 300), "DEP1 DEP2 "},
        {"a check one higher goes after", {make_entry(D, FLAG_DEBIT_ITEM, 100, "C100", -10)},
         make_entry(D, FLAG_DEBIT_ITEM, 101, "C101", -10), "C100 C101 "},
        {"a check one lower goes before", {make_entry(D, FLAG_DEBIT_ITEM, 100, "C100", -10)},
         make_entry(D, FLAG_DEBIT_ITEM, 99, "C99", -10), "C99 C100 "},
        {"a check of the same number goes after", {make_entry(D, FLAG_DEBIT_ITEM, 100, "FIRST", -10)},
         make_entry(D, FLAG_DEBIT_ITEM, 100, "SECOND", -20), "FIRST SECOND "},
        {"a check without a number goes after a stored one without", {make_entry(D, FLAG_DEBIT_ITEM, 0, "FIRST", -10)},
         make_entry(D, FLAG_DEBIT_ITEM, 0, "SECOND", -20), "FIRST SECOND "},
        {"a new withdrawal goes after a stored withdrawal", {make_entry(D, FLAG_DEBIT_PLAIN, 0, "WD1", -50)},
         make_entry(D, FLAG_DEBIT_PLAIN, 0, "WD2", -60), "WD1 WD2 "},
        {"between two stored records, in the later one's place",
         {make_entry(date_of(1986, 2, 1), FLAG_CREDIT, 0, "FEB", 10), make_entry(date_of(1986, 4, 1), FLAG_CREDIT, 0, "APR", 20),
          make_entry(date_of(1986, 5, 1), FLAG_CREDIT, 0, "MAY", 30)},
         make_entry(D, FLAG_DEBIT_ITEM, 1, "MAR", -5), "FEB MAR APR MAY "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A drive for each case keeps the HOUSE files saved by the case before out of this one.
        TempDrive d;
        std::vector<EntryRecord> stored;
        Amount sum = 0;
        for (const EntryRecord& e : c.stored) {
            // The table lists the stored entries without the mark to stay readable; a year file
            // holds cleared entries, so the mark is added here.
            stored.push_back(cleared(e));
            sum += e.amount;
        }
        // The reconciled balance must equal the year file's starting 1000 plus its stored amounts.
        // In the last case that is 1000 + 10 + 20 + 30 = 1060, and the new check of -5 brings it
        // to 1055 after the save.
        put_current_file(d, "HOUSE", AccountHeader{1, 0, 0, 1000, 1000 + sum, 1986, 1986, D}, {});
        put_file(d, "HOUSE.986", year_file(1000, stored));
        ASSERT_TRUE(open_test_account(ledrik, "HOUSE"));
        // The slot returned by type_entry is the one to mark, since the register may place an
        // entry by date rather than by typing order. Once marked, it moves to the year file and
        // leaves the current file with no entries.
        mark_cleared(ledrik, type_entry(ledrik, c.typed));
        ASSERT_EQ(save(ledrik, 2).kind, ProgramEnd::Kind::normal);
        std::vector<uint8_t> bytes = *file_bytes(d, "HOUSE.986");
        EXPECT_EQ(descriptions(bytes, RECONCILED_HEADER_SIZE), c.year_order);
        YearFileView v = parse_year_file(bytes);
        EXPECT_EQ(v.header.entry_count, static_cast<int16_t>(c.stored.size() + 1));
        // The starting balance belongs to the time before the year's first entry, so merging an
        // entry into the same year must not change it.
        EXPECT_EQ(v.header.starting_balance, 1000);
        CurrentFileView cur = parse_current_file(*file_bytes(d, "HOUSE.CUR"));
        EXPECT_EQ(cur.header.entry_count, 0);
        EXPECT_EQ(cur.header.reconciled_balance, 1000 + sum + c.typed.amount);
    }
}

TEST_F(SaveTest, ADisplacedStoredCreditIsWrittenAgainEvenAheadOfAnUnclearedCheck) {
    // A stored credit displaced by a new check goes back in front of every debit of
    // its date, here in front of an uncleared check; it must still be written again.
    const EntryRecord credit = cleared(make_entry(D, FLAG_CREDIT, 0, "DEP", 900));
    put_current_file(drive, "HOUSE", AccountHeader{1, 0, 0, 0, 900, 1986, 1986, D}, {});
    put_file(drive, "HOUSE.986", year_file(0, {credit}));
    ASSERT_TRUE(open_test_account(ledrik, "HOUSE"));
    EntryRecord open_check = make_entry(D, FLAG_DEBIT_ITEM, 100, "C100", -10);
    EntryRecord new_check = make_entry(D, FLAG_DEBIT_ITEM, 101, "C101", -20);
    // This check is left unmarked on purpose: it has to stay in the current file while the one
    // typed after it moves to the year file.
    type_entry(ledrik, open_check);
    mark_cleared(ledrik, type_entry(ledrik, new_check));
    ASSERT_EQ(save(ledrik, 3).kind, ProgramEnd::Kind::normal);
    EXPECT_EQ(file_bytes(drive, "HOUSE.986"), year_file(0, {cleared(new_check), credit}));
    // Only the cleared check counts: 900 - 20 = 880. The open check of -10 is the one entry left
    // and is not in the reconciled balance.
    AccountHeader h{1, 1, 0, 0, 880, 1986, 1986, D};
    EXPECT_EQ(file_bytes(drive, "HOUSE.CUR"), encode_current_file(h, std::vector<EntryRecord>{open_check}));
}

TEST_F(SaveTest, GapYearsGetEmptyFilesWithTheRightStartingBalances) {
    ASSERT_TRUE(open_test_account(ledrik, "HOUSE", ACCOUNT_CHECKING, 10000, 1986));
    EntryRecord a = make_entry(date_of(1986, 6, 1), FLAG_CREDIT, 0, "A", 500);
    EntryRecord b = make_entry(date_of(1988, 2, 1), FLAG_DEBIT_ITEM, 7, "B", -200);
    EntryRecord c = make_entry(date_of(1988, 3, 1), FLAG_CREDIT, 0, "C", 40);
    mark_cleared(ledrik, type_entry(ledrik, a));
    mark_cleared(ledrik, type_entry(ledrik, b));
    type_entry(ledrik, c);
    ASSERT_EQ(save(ledrik, 4).kind, ProgramEnd::Kind::normal);
    EXPECT_EQ(file_bytes(drive, "HOUSE.986"), year_file(10000, {cleared(a)}));
    // Each year starts with what the year before ended with: 10000 + 500 = 10500 for 1987. That
    // year has no entries, yet its file is written so that the chain has no hole, and 1988 starts
    // at 10500 as well.
    EXPECT_EQ(file_bytes(drive, "HOUSE.987"), year_file(10500, {}));
    EXPECT_EQ(file_bytes(drive, "HOUSE.988"), year_file(10500, {cleared(b)}));
    // The cleared -200 takes 10500 down to 10300. The uncleared deposit of 40 stays out of that
    // figure, but it is the latest entry and gives the header its date.
    AccountHeader h{1, 1, 0, 10000, 10300, 1986, 1988, c.date};
    EXPECT_EQ(file_bytes(drive, "HOUSE.CUR"), encode_current_file(h, std::vector<EntryRecord>{c}));
}

TEST_F(SaveTest, AnEntryBeforeTheFirstYearAddsToEveryLaterYear) {
    EntryRecord s86 = cleared(make_entry(date_of(1986, 1, 2), FLAG_CREDIT, 0, "S86", 100));
    EntryRecord s87 = cleared(make_entry(date_of(1987, 1, 2), FLAG_CREDIT, 0, "S87", 50));
    // The figures chain up before the save: 1000 + 100 = 1100 starts 1987, and 1100 + 50 = 1150 is
    // the reconciled balance.
    put_current_file(drive, "HOUSE", AccountHeader{1, 0, 0, 1000, 1150, 1986, 1987, D}, {});
    put_file(drive, "HOUSE.986", year_file(1000, {s86}));
    put_file(drive, "HOUSE.987", year_file(1100, {s87}));
    ASSERT_TRUE(open_test_account(ledrik, "HOUSE"));
    EntryRecord old = make_entry(date_of(1984, 7, 4), FLAG_DEBIT_ITEM, 12, "OLD", -30);
    mark_cleared(ledrik, type_entry(ledrik, old));
    ASSERT_EQ(save(ledrik, 2).kind, ProgramEnd::Kind::normal);
    // The new earliest file takes over the starting 1000 that HOUSE.986 had. The -30 then lowers
    // every later start: 970 for 1985 and 1986, 970 + 100 = 1070 for 1987, and 1070 + 50 = 1120
    // reconciled. So files whose own entries did not change still have to be rewritten.
    EXPECT_EQ(file_bytes(drive, "HOUSE.984"), year_file(1000, {cleared(old)}));
    EXPECT_EQ(file_bytes(drive, "HOUSE.985"), year_file(970, {}));
    EXPECT_EQ(file_bytes(drive, "HOUSE.986"), year_file(970, {s86}));
    EXPECT_EQ(file_bytes(drive, "HOUSE.987"), year_file(1070, {s87}));
    CurrentFileView cur = parse_current_file(*file_bytes(drive, "HOUSE.CUR"));
    EXPECT_EQ(cur.header.first_year, 1984);
    EXPECT_EQ(cur.header.last_year, 1987);
    EXPECT_EQ(cur.header.reconciled_balance, 1120);
}

TEST_F(SaveTest, EverythingClearedOrDeletedKeepsTheLastDate) {
    // Later than both entries, so the test can tell a date kept from the old header from one
    // worked out anew from the entries.
    const PackedDate last = date_of(1986, 12, 24);
    put_current_file(drive, "HOUSE", AccountHeader{1, 2, 0, 0, 0, 0, 0, last},
                     {make_entry(date_of(1986, 1, 1), FLAG_CREDIT, 0, "A", 100),
                      make_entry(date_of(1986, 2, 1), FLAG_DEBIT_ITEM, 3, "B", -40)});
    ASSERT_TRUE(open_test_account(ledrik, "HOUSE"));
    mark_cleared(ledrik, 1);
    mark_deleted(ledrik, 2);
    ASSERT_EQ(save(ledrik, 3).kind, ProgramEnd::Kind::normal);
    // The cleared 100 moves to a year file of 1986, which sets both years. The deleted -40 goes
    // into neither file and is left out of the reconciled balance.
    AccountHeader h{1, 0, 0, 0, 100, 1986, 1986, last};
    AccountHeaderBytes want = encode_account_header(h);
    EXPECT_EQ(file_bytes(drive, "HOUSE.CUR"), std::vector<uint8_t>(want.begin(), want.end()));
    std::string summary = "HOUSE   \r\n     .60\r\n";  // the balance of the last slot, deleted or not
    EXPECT_EQ(file_bytes(drive, "BALANCE.DAT"), std::vector<uint8_t>(summary.begin(), summary.end()));
}

TEST_F(SaveTest, AFullYearFileLeavesTheEntriesThatDoNotFitInTheCurrentFile) {
    // One entry short of the limit, so of the two entries marked below exactly one still fits.
    // Each stored amount is 1, which makes the reconciled balance equal to the number of entries,
    // 32766.
    std::vector<EntryRecord> stored(MAX_FILE_ENTRIES - 1, cleared(make_entry(date_of(1986, 1, 1), FLAG_CREDIT, 0, "S", 1)));
    put_current_file(drive, "BIG", AccountHeader{1, 0, 0, 0, static_cast<Amount>(stored.size()), 1986, 1986, D}, {});
    std::vector<uint8_t> before = year_file(0, stored);
    put_file(drive, "BIG.986", before);
    ASSERT_TRUE(open_test_account(ledrik, "BIG"));
    EntryRecord fits = make_entry(date_of(1986, 6, 1), FLAG_CREDIT, 0, "FITS", 5);
    EntryRecord over = make_entry(date_of(1986, 7, 1), FLAG_CREDIT, 0, "OVER", 7);
    mark_cleared(ledrik, type_entry(ledrik, fits));
    mark_cleared(ledrik, type_entry(ledrik, over));
    // The message about the full file is answered by the single key in the script.
    ProgramEnd end = run_headless([&] { save_account(ledrik, 3); }, KeyScript().text(" "));
    ASSERT_EQ(end.kind, ProgramEnd::Kind::normal);
    std::string message = "BIG.986 IS FULL - 1 CLEARED ENTRIES STAY IN THE CURRENT FILE";
    EXPECT_EQ(screen_row(25), message + std::string(80 - message.size(), ' '));
    YearFileView v = parse_year_file(*file_bytes(drive, "BIG.986"));
    EXPECT_EQ(v.header.entry_count, 32767);
    // Only the entry that found room is reconciled: 32766 + 5 = 32771. The 7 of the other one is
    // not counted, so the balance keeps agreeing with what the year file holds.
    AccountHeader h{1, 1, 0, 0, static_cast<Amount>(stored.size()) + 5, 1986, 1986, over.date};
    // The entry that stayed is expected as it was typed, without the cleared flag, although it had
    // been marked before the save.
    EXPECT_EQ(file_bytes(drive, "BIG.CUR"), encode_current_file(h, std::vector<EntryRecord>{over}));
}

TEST_F(SaveTest, BlanksAreRemovedFromTheCurrentFileName) {
    ASSERT_TRUE(open_test_account(ledrik, "MY BOOK"));
    type_entry(ledrik, make_entry(D, FLAG_CREDIT, 0, "X", 1));
    ASSERT_EQ(save(ledrik, 2).kind, ProgramEnd::Kind::normal);
    EXPECT_TRUE(file_bytes(drive, "MYBOOK.CUR"));
    // The summary's key is the file name without blanks and extension, filled up to eight
    // characters, not the name as it was given.
    std::string summary = "MYBOOK  \r\n     .01\r\n";
    EXPECT_EQ(file_bytes(drive, "BALANCE.DAT"), std::vector<uint8_t>(summary.begin(), summary.end()));
}

// The balance summary on its own, over files put in place by hand: its new bytes put
// in place as a save's commit puts them, then what it has to tell.
class BalanceSummary : public SaveTest {
protected:
    void save_balance(const char* account, Amount balance) {
        // A fresh state for every call empties the balance table, so whatever a second call knows
        // about the accounts comes from the file and not from the call before.
        ledrik = LedrikState{};
        SummaryUpdate update =
            updated_balance_summary(file_bytes(drive, "BALANCE.DAT"), account, balance, ledrik.balance_table);
        // An update may come without bytes; the file then stays exactly as it was, which the tests
        // with too many accounts rely on.
        if (update.bytes) put_file(drive, "BALANCE.DAT", *update.bytes);
        // The note comes after the file is in place, and how it ended is kept, because one kind of
        // note waits for a key and another ends the program.
        end = run_headless([&] { tell_summary_note(update.note); }, keys);
    }
    std::string summary() {
        std::optional<std::vector<uint8_t>> b = file_bytes(drive, "BALANCE.DAT");
        // A missing file reads as "(none)", so it cannot be mistaken for an empty one.
        return b ? std::string(b->begin(), b->end()) : "(none)";
    }
    void put_summary(const std::string& text) { put_text(drive, "BALANCE.DAT", text); }
    ProgramEnd end;
    KeyScript keys;
};

TEST_F(BalanceSummary, ReplacesInPlaceOrAppends) {
    save_balance("HOME.CUR", 0);
    EXPECT_EQ(summary(), "HOME    \r\n     .00\r\n");
    save_balance("CAR.CUR", -1234);
    // HOME already has a record, so its balance changes where it stands and CAR stays second.
    // Amounts are in cents, set to the right in eight columns: 123456 becomes " 1234.56".
    save_balance("HOME.CUR", 123456);
    EXPECT_EQ(summary(), "HOME    \r\n 1234.56\r\n" "CAR     \r\n  -12.34\r\n");
    EXPECT_EQ(file_names(drive), (std::vector<std::string>{"BALANCE.DAT"}));
}

TEST_F(BalanceSummary, ReadsBareLineFeedsAndAnUnfinishedLastLine) {
    put_summary("CAR     \n   10.00\nBOAT    \n   20.00");    // the last balance line has no line feed
    save_balance("HOME.CUR", 5);
    // Both forms of line end are read, but every line is written back with carriage return and
    // line feed. The unfinished balance of BOAT counts as complete, unlike an unfinished key line.
    EXPECT_EQ(summary(), "CAR     \r\n   10.00\r\n" "BOAT    \r\n   20.00\r\n" "HOME    \r\n     .05\r\n");
    put_summary("CAR     \r\n   10.00\r\nBOAT    ");        // a key line without its line feed is dropped
    save_balance("HOME.CUR", 5);
    EXPECT_EQ(summary(), "CAR     \r\n   10.00\r\n" "HOME    \r\n     .05\r\n");
}

TEST_F(BalanceSummary, OverlongLinesAreCutAndLargeBalancesKeptWhole) {
    put_summary("VERYLONGNAME\r\n123456789012345\r\n");
    save_balance("HOME.CUR", 2000000000);
    // A key line is cut to 8 characters and a balance line to 12. The new balance needs 11, more
    // than the usual eight columns, and is written in full rather than cut.
    EXPECT_EQ(summary(), "VERYLONG\r\n123456789012\r\n" "HOME    \r\n20000000.00\r\n");
}

TEST_F(BalanceSummary, ThirtyTwoAccountsTakeNoThirtyThird) {
    std::string full;
    // The numbers run from ACCT10 to ACCT41, so the names all have six characters and two blanks
    // fill the key.
    for (int i = 0; i < 32; ++i) full += "ACCT" + std::to_string(10 + i) + "  \r\n     .00\r\n";
    put_summary(full);
    // The note about the full table waits for a key, so the script has one ready.
    keys = KeyScript().text(" ");
    save_balance("HOME.CUR", 5);
    EXPECT_EQ(end.kind, ProgramEnd::Kind::normal);
    EXPECT_EQ(summary(), full);
    std::string message = "THERE ARE TO MANY FILES FOR THE BALANCE DATA FILE - TYPE ANY KEY";
    EXPECT_EQ(screen_row(25), message + std::string(80 - message.size(), ' '));
    EXPECT_EQ(screen_state.bell_count, 1);
    // The limit concerns new records only. ACCT41 is the last of the 32, so finding it also shows
    // that the search reaches the end of a full table.
    save_balance("ACCT41.CUR", 7);  // a known account is still brought up to date
    EXPECT_NE(summary(), full);
}

TEST_F(BalanceSummary, AThirtyThirdRecordEndsTheProgramAndKeepsTheFile) {
    std::string full;
    for (int i = 0; i < 33; ++i) full += "ACCT" + std::to_string(10 + i) + "  \r\n     .00\r\n";
    put_summary(full);
    // ACCT10 has a record already, so no new one is needed; the length of the file alone ends the
    // program, with status 1, and no bytes are written.
    save_balance("ACCT10.CUR", 5);
    EXPECT_EQ(end.kind, ProgramEnd::Kind::quit);
    EXPECT_EQ(end.status, 1);
    EXPECT_EQ(end.message, "THERE ARE TO MANY FILES FOR THE BALANCE DATA FILE\n");
    EXPECT_EQ(summary(), full);
}

}  // namespace
