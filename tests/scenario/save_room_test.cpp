// The disk budget counts a save's peak room: LEFT for a known free space and account,
// and a save started with LEFT at 1 fits in the room the budget counted, every entry
// marked cleared, with year files from 1900 to 2027 written; and years past 2027
// counted as they are typed.
#include "account_fixture.h"
#include "files/safe_files.h"
#include "headless.h"
#include "reconcile.h"
#include "register_screen.h"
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

// ledrik HOUSE on a drive that reports the given free space, up to the first date.
void open_house(const TempDrive& drive, FreeSpace space) {
    LedrikConfig config;
    config.start_dir = drive.dir.string();
    config.free_space = space;
    ASSERT_EQ(run_headless([&] { ledrik_main({"HOUSE"}, config); }).kind, ProgramEnd::Kind::script_end);
}

TEST(SaveRoom, LeftCountsTheSavesPeakRoom) {
    TempDrive drive;
    write_house(drive);
    open_house(drive, FreeSpace{200, 512});
    // 198 units of 512 bytes are free after the reserve of two: 101376 bytes. Held
    // back for a save besides its entries:
    //   19 (the current file's header) + 684 (a catalog of 31 names) + 792 (a summary
    //   of 33 accounts) = 1495
    //   + 111 + 9 (HOUSE.986, HOUSE.987) + 126 x 9 (a header for each other year from
    //   1900 to 2027) = 1254
    //   + 3535 (the commit record of 131 files: 12 + 131 x (9 + 9) + 1145 of names,
    //   16 for TEMP.$$$, 4)
    //   + 132 x 512 (a unit each file may waste: 128 year files, the catalog, the
    //   current file, the summary, the record) = 67584
    //   = 73868, so (101376 - 73868) / 34 = 809 entries fit, less the 3 on file and the
    //   one being typed.
    EXPECT_EQ(screen_row(25).substr(0, 18), "LEFT =  805       ");
    EXPECT_EQ(ledrik_state.disk_records_left, 805);
}

// The room the save took at its peak: every file written, in whole units.
uint64_t peak_room(uint64_t unit) {
    uint64_t room = 0;
    for (size_t size : file_faults.sizes_written) room += (size + unit - 1) / unit * unit;
    return room;
}

TEST(SaveRoom, ASaveStartedWithLeftOfOneFits) {
    for (uint64_t unit : {uint64_t{34}, uint64_t{512}, uint64_t{4096}}) {
        SCOPED_TRACE("unit " + std::to_string(unit));
        TempDrive drive;
        write_house(drive);
        // Entries of every year from 1900 to 2027 are typed, so the save writes every
        // year file; the free space is the least that lets them all be typed.
        const int years = DATE_YEAR_FIELD_MAX + 1;
        uint64_t held_back = save_room_beyond_entries("HOUSE.CUR", unit);
        uint64_t need = held_back + ENTRY_RECORD_SIZE * (3 + years + 2);
        FreeSpace space{2 + (need + unit - 1) / unit, unit};
        open_house(drive, space);
        LedrikState& s = ledrik_state;
        // Typed as the entry loop counts them, until LEFT shows 1.
        auto type_counted = [&](PackedDate date) {
            type_entry(make_entry(date, FLAG_CREDIT, 0, "NEW", 1));
            --s.slots_left;
            --s.disk_records_left;
        };
        for (int y = 0; y < years; ++y) type_counted(date_of(DATE_BASE_YEAR + y, 6, 1));
        while (s.disk_records_left > 1) type_counted(date_of(DATE_BASE_YEAR + DATE_YEAR_FIELD_MAX, 12, 31));
        ASSERT_EQ(s.disk_records_left, 1);
        run_headless([] { draw_status_line(23, 1, ledrik_state.reg.next_slot - 1); });
        ASSERT_EQ(screen_row(25).substr(0, 11), "LEFT =    1");

        for (int slot = 1; slot < s.reg.next_slot; ++slot) mark_cleared(slot);
        size_t entries = static_cast<size_t>(s.reg.next_slot - 1);
        file_faults = FileFaults{};
        ASSERT_EQ(run_headless([] { save_account(ledrik_state.reg.next_slot); }).kind, ProgramEnd::Kind::normal);
        uint64_t peak = peak_room(unit);
        file_faults = FileFaults{};
        EXPECT_EQ(file_names(drive).size(), years + 3u) << "every year file, the current file, catalog, summary";
        EXPECT_LE(peak, (space.free_units - 2) * unit) << "the save fits in the room the budget counted";
        // What LEFT of 1 meant when only the entries were counted would not do.
        EXPECT_GT(peak, ENTRY_RECORD_SIZE * (entries + 2));
    }
}

// Past 2027 the budget grows as later years appear: typed as the entry loop types
// them (each date counted in as it is taken), entries of 2028 to 2060 take LEFT to 1,
// and a save with every entry marked, which creates every year file to 2060 and the
// longer current-file header, still fits.
TEST(SaveRoom, YearsPast2027AreCountedAsTheyAreTyped) {
    for (uint64_t unit : {uint64_t{34}, uint64_t{4096}}) {
        SCOPED_TRACE("unit " + std::to_string(unit));
        TempDrive drive;
        write_house(drive);
        const int first = 2028, last = 2060;
        uint64_t held_back = save_room_beyond_entries("HOUSE.CUR", unit);
        // Room for every year's entry and its year file, and some entries more.
        uint64_t need = held_back + (last - DATE_LAST_EPOCH0_YEAR) * (ENTRY_RECORD_SIZE + 9 + 33 + unit) +
                        ENTRY_RECORD_SIZE * 100;
        FreeSpace space{2 + (need + unit - 1) / unit, unit};
        open_house(drive, space);
        LedrikState& s = ledrik_state;
        auto type_counted = [&](EntryDate date) {
            EntryRecord e = make_entry(0, FLAG_CREDIT, 0, "NEW", 1);
            set_entry_date(e, date);
            type_entry(e);
            budget_years_to(date.full_year());
            --s.slots_left;
            --s.disk_records_left;
        };
        for (int y = first; y <= last; ++y) type_counted(make_entry_date(y, 5, 1));
        ASSERT_GT(s.disk_records_left, 1);
        while (s.disk_records_left > 1) type_counted(make_entry_date(last, 11, 31));
        ASSERT_EQ(s.disk_records_left, 1);
        ASSERT_EQ(s.budget_last_year, last);

        for (int slot = 1; slot < s.reg.next_slot; ++slot) mark_cleared(slot);
        file_faults = FileFaults{};
        ASSERT_EQ(run_headless([] { save_account(ledrik_state.reg.next_slot); }).kind, ProgramEnd::Kind::normal);
        uint64_t peak = peak_room(unit);
        file_faults = FileFaults{};
        EXPECT_TRUE(file_bytes(drive, "HOUSE.60").has_value()) << "the year files reach 2060";
        EXPECT_LE(peak, (space.free_units - 2) * unit) << "the save fits in the room the budget counted";
    }
}

}  // namespace
