// The disk budget counts a save's peak room: LEFT for a known free space and account,
// the smaller of the byte and the inode figures; the years held back are those the
// register's save can write; dates outside them, typed or changed, grow them; and a
// save started with LEFT at 1 fits in the bytes and the files the budget counted, every
// entry marked cleared, whichever years were typed.
#include "account_fixture.h"
#include "files/safe_files.h"
#include "headless.h"
#include "register_screen.h"
#include "save.h"
#include "save_room.h"
#include "startup.h"

#include <gtest/gtest.h>

namespace {

// HOUSE: three entries of 1987 in its current file, three reconciled entries in
// HOUSE.986 (9 + 3 x 34 = 111 bytes) and none in HOUSE.987 (9 bytes).
void write_house(const TempDrive& drive) {
    std::vector<EntryRecord> stored, current;
    for (int i = 1; i <= 3; ++i) {
        stored.push_back(make_entry(date_of(1986, i, 1), FLAG_CREDIT | FLAG_CLEARED, 0, "OLD", 100));
        current.push_back(make_entry(date_of(1987, i, 1), FLAG_DEBIT_PLAIN, 0, "CUR", -50));
    }
    put_file(drive, "HOUSE.986", encode_year_file(ReconciledHeader{1, 0, ACCOUNT_CHECKING, 10000}, stored));
    put_file(drive, "HOUSE.987", encode_year_file(ReconciledHeader{1, 0, ACCOUNT_CHECKING, 10300}, {}));
    put_file(drive, "HOUSE.CUR",
             encode_current_file(AccountHeader{1, 3, ACCOUNT_CHECKING, 10000, 10300, 1986, 1987, date_of(1987, 3, 1)}, current));
}

// ledrik opens the account on a drive that reports the given free space; the keys
// (none: the script ends at the first date) run in it.
ProgramEnd open_account_named(LedrikState& ledrik, const TempDrive& drive, const std::string& name, FreeSpace space,
                              const KeyScript& keys = {}) {
    LedrikConfig config;
    config.start_dir = drive.dir.string();
    config.free_space = space;
    return run_headless([&] { ledrik_main(ledrik, {name}, config); }, keys);
}

void open_house(LedrikState& ledrik, const TempDrive& drive, FreeSpace space) {
    ASSERT_EQ(open_account_named(ledrik, drive, "HOUSE", space).kind, ProgramEnd::Kind::script_end);
}

TEST(SaveRoom, LeftCountsTheSavesPeakRoom) {
    TempDrive drive;
    LedrikState ledrik;
    write_house(drive);
    open_house(ledrik, drive, FreeSpace{200, 512});
    // 198 units of 512 bytes are free after the reserve of two: 101376 bytes. A save
    // of HOUSE writes the year files of 1986 and 1987 only; held back for it besides
    // its entries:
    //   19 (the current file's header) + 684 (a catalog of 31 names) + 792 (a summary
    //   of 33 accounts) = 1495
    //   + 111 + 9 (HOUSE.986, HOUSE.987)
    //   + 171 (the commit record of 5 files: 12 + 27 + 27 + 29 + 27 + 29, 16 for
    //   TEMP.$$$, 4)
    //   + 6 x 512 (a unit each file may waste: 2 year files, the catalog, the current
    //   file, the summary, the record) = 3072
    //   = 4858, so (101376 - 4858) / 34 = 2838 entries fit, less the 3 on file and the
    //   one being typed.
    EXPECT_EQ(screen_row(25).substr(0, 18), "LEFT = 2834       ");
    EXPECT_EQ(ledrik.disk_records_left, 2834);
    EXPECT_EQ(ledrik.budget.held.inodes, 6u);
}

// LEFT and the full-disk question take the smaller of the two budgets: the entries
// the free bytes hold, and the files the drive can still create beyond the 6 a save of
// HOUSE creates at once (the year files of 1986 and 1987, the catalog, the current
// file, the commit record and the summary). Entries take no files, so the entries on
// file are not charged to the files.
TEST(SaveRoom, LeftIsTheSmallerOfTheByteAndTheInodeBudgets) {
    struct Case {
        uint64_t free_inodes;
        const char* row;
    };
    const Case cases[] = {
        {UNLIMITED_INODES, "LEFT = 2834       1987"},
        {10000, "LEFT = 2834       1987"},
        {20, "LEFT =   14       1987"},
        {7, "LEFT =    1       1987"},
        {6, "DISK FULL - DELETE BACKUP (Y/N)? "},   // the save would just fit, nothing more
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.free_inodes);
        TempDrive drive;
        LedrikState ledrik;
        write_house(drive);
        open_house(ledrik, drive, FreeSpace{200, 512, c.free_inodes});
        EXPECT_EQ(screen_row(25).substr(0, std::string_view(c.row).size()), c.row);
    }
}

// The years held back are the span a save of the register as it stands can write:
// its dates (the default date among them) and the header's year files, with every year
// between. CHECK, 300 entries of 2026 with year files of 2024 (120 entries, 4089
// bytes) and 2025 (150 entries, 5109 bytes), holds back with 4096-byte units
//   19 + 684 + 792 + 4089 + 5109 + 9 (a header for 2026) + 195 (the commit record of
//   6 files) + 7 x 4096 = 39569 bytes.
TEST(SaveRoom, HoldsBackTheYearsTheRegistersSaveCanWrite) {
    struct Case {
        const char* what;
        std::vector<int> entry_years;   // one entry of each; none: a new account
        int last_date_year;
        int16_t first_year, last_year;  // the header's year files, each written
        YearSpan held;
    };
    const Case cases[] = {
        {"the year files and the entries after them", std::vector<int>(300, 2026), 2026, 2024, 2025, {2024, 2026}},
        {"the years between the year files and the entries", {2026}, 2026, 2020, 2021, {2020, 2026}},
        {"year files after the entries", {1986}, 1986, 1990, 1991, {1986, 1991}},
        {"the earliest and the latest entry", {1985, 1987, 1987}, 1987, 0, 0, {1985, 1987}},
        {"a default date past the entries", {1986}, 1990, 0, 0, {1986, 1990}},
        {"a new account: its year alone", {}, 1986, 0, 0, {1986, 1986}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDrive drive;
        LedrikState ledrik;
        KeyScript keys;
        if (c.entry_years.empty()) {
            keys.byte('0').enter().text("86").enter();   // a checking account of 1986
        } else {
            std::vector<EntryRecord> entries;
            for (int year : c.entry_years) entries.push_back(make_entry(date_of(year, 6, 1), FLAG_CREDIT, 0, "E", 100));
            AccountHeader h{1, static_cast<int16_t>(entries.size()), ACCOUNT_CHECKING, 0, 0, c.first_year, c.last_year,
                            date_of(c.last_date_year, 6, 1)};
            put_file(drive, "CHECK.CUR", encode_current_file(h, entries));
        }
        for (int year = c.first_year; c.first_year != 0 && year <= c.last_year; ++year) {
            std::vector<EntryRecord> stored(year == 2024 ? 120 : year == 2025 ? 150 : 0,
                                            make_entry(date_of(year, 1, 1), FLAG_CREDIT | FLAG_CLEARED, 0, "OLD", 100));
            put_file(drive, year_file_name("CHECK.CUR", year), encode_year_file(ReconciledHeader{1, 0, ACCOUNT_CHECKING, 0}, stored));
        }
        ASSERT_EQ(open_account_named(ledrik, drive, "CHECK", FreeSpace{1000, 4096}, keys).kind, ProgramEnd::Kind::script_end);
        const DiskBudget& b = ledrik.budget;
        EXPECT_EQ(b.years.first, c.held.first);
        EXPECT_EQ(b.years.last, c.held.last);
        EXPECT_EQ(b.held.inodes, static_cast<uint64_t>(c.held.last - c.held.first + 1 + 4));
        if (c.first_year == 2024) {
            EXPECT_EQ(b.held.bytes, 39569u);
        }
    }
}

// A date outside the span grows it, below as well as above, whether typed for a new
// entry or changed in browse mode: LEFT, here the files the drive can still create,
// shrinks by a year file for each year it adds, and by nothing for a date inside it.
TEST(SaveRoom, DatesOutsideTheSpanGrowItBelowAndAbove) {
    TempDrive drive;
    LedrikState ledrik;
    write_house(drive);
    KeyScript k;
    k.key(TermKey::up).text("j 5 84").enter().text("y");   // MAR 1 1987 becomes JAN 5 1984
    k.esc();
    k.text("j 5 89").enter().text("y").text("d").enter().text("1").enter();   // a deposit of 1989
    k.text("j 6").enter().text("d").enter().text("1").enter();              // and one more
    // 20 files can be created: 14 beside those of a save of 1986 and 1987.
    ASSERT_EQ(open_account_named(ledrik, drive, "HOUSE", FreeSpace{200, 512, 20}, k).kind, ProgramEnd::Kind::script_end);
    EXPECT_EQ(screen_row(25).substr(0, 22), "LEFT =   10       1989") << "1984, 1985, 1988 and 1989 joined";
    EXPECT_EQ(ledrik.budget.years.first, 1984);
    EXPECT_EQ(ledrik.budget.years.last, 1989);
}

// The room the save took at its peak: every file written, in whole units.
uint64_t peak_room(uint64_t unit) {
    uint64_t room = 0;
    for (size_t size : file_faults.sizes_written) room += (size + unit - 1) / unit * unit;
    return room;
}

// Entries of every year of a range are typed as the entry loop types them (each date
// counted in as it is taken), below and above HOUSE's years 1986 and 1987 or past
// 2027, until LEFT shows 1; the free space is the least that lets them all be typed,
// or (files short) the files are what runs out. Then every entry is marked and saved:
// the save writes every year file of the span and fits in the bytes and the files the
// budget counted.
TEST(SaveRoom, ASaveStartedWithLeftOfOneFits) {
    struct Case {
        const char* what;
        uint64_t unit;
        int first, last;   // the years typed, one entry each
        bool descending;   // typed from the last year down
        bool files_short;  // the drive runs out of files before bytes
    };
    const Case cases[] = {
        {"1900 to 2027 up, units of a record", 34, 1900, 2027, false, false},
        {"1900 to 2027 up, units of 512", 512, 1900, 2027, false, false},
        {"1900 to 2027 up, units of 4096", 4096, 1900, 2027, false, false},
        {"2027 down to 1900, files short", 4096, 1900, 2027, true, true},
        {"2028 to 2060, units of a record", 34, 2028, 2060, false, false},
        {"2028 to 2060, units of 4096", 4096, 2028, 2060, false, false},
        {"2028 to 2060, files short", 512, 2028, 2060, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDrive drive;
        LedrikState ledrik;
        write_house(drive);
        const int years = c.last - c.first + 1;
        const YearSpan span = span_with(span_with({1986, 1987}, c.first), c.last);
        const DriveRoom held = save_room_beyond_entries("HOUSE.CUR", span, c.unit);
        // The 3 entries on file, one of each year typed, and two records to spare.
        const uint64_t need = held.bytes + ENTRY_RECORD_SIZE * (3 + years + 2);
        FreeSpace space{2 + (need + c.unit - 1) / c.unit, c.unit};
        if (c.files_short) space = FreeSpace{space.free_units * 2, c.unit, held.inodes + 1};
        open_house(ledrik, drive, space);
        LedrikState& s = ledrik;
        auto type_counted = [&](EntryDate date) {
            EntryRecord e = make_entry(0, FLAG_CREDIT, 0, "NEW", 1);
            set_entry_date(e, date);
            type_entry(ledrik, e);
            budget_years_to(ledrik, date.full_year());
            --s.slots_left;
            --s.disk_records_left;
        };
        for (int i = 0; i < years; ++i) type_counted(day_of(c.descending ? c.last - i : c.first + i, 6, 1));
        // As the entry loop, never past the last slot.
        while (disk_left(s) > 1 && s.slots_left > 1) type_counted(day_of(c.last, 12, 31));
        ASSERT_EQ(disk_left(s), 1);
        EXPECT_EQ(s.budget.years.first, span.first);
        EXPECT_EQ(s.budget.years.last, span.last);
        if (c.files_short) {
            EXPECT_GT(s.disk_records_left, 1) << "the bytes would take more";
        }
        run_headless([&] { draw_status_line(ledrik, 23, 1, ledrik.reg.next_slot - 1); });
        ASSERT_EQ(screen_row(25).substr(0, 11), "LEFT =    1");

        for (int slot = 1; slot < s.reg.next_slot; ++slot) mark_cleared(ledrik, slot);
        size_t entries = static_cast<size_t>(s.reg.next_slot - 1);
        file_faults = FileFaults{};
        ASSERT_EQ(run_headless([&] { save_account(ledrik, ledrik.reg.next_slot); }).kind, ProgramEnd::Kind::normal);
        uint64_t peak = peak_room(c.unit);
        size_t files_written = file_faults.sizes_written.size();
        file_faults = FileFaults{};
        EXPECT_EQ(file_names(drive).size(), static_cast<size_t>(span.last - span.first + 1 + 3))
            << "every year file of the span, the current file, catalog, summary";
        EXPECT_LE(peak, (space.free_units - 2) * c.unit) << "the save fits in the room the budget counted";
        EXPECT_LE(files_written, space.free_inodes) << "and in the files the drive could still create";
        // What LEFT of 1 meant when only the entries were counted would not do.
        EXPECT_GT(peak, ENTRY_RECORD_SIZE * (entries + 2));
    }
}

}  // namespace
