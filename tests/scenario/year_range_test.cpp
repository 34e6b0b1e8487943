// Year files that the current file's header does not cover (a current file restored
// from an older backup, an edited header) are never written over: ledrik refuses such
// an account at opening, naming the file and the header's years, and a year file that
// appears after opening stops the save before anything is written.
#include "account_files.h"
#include "account_fixture.h"
#include "headless.h"
#include "save.h"
#include "startup.h"
#include "files/year_range.h"

#include <gtest/gtest.h>

namespace {

const EntryRecord STORED = cleared(make_entry(date_of(2024, 3, 1), FLAG_CREDIT, 0, "STORED", 12000));
const EntryRecord TYPED = make_entry(date_of(2025, 5, 1), FLAG_DEBIT_PLAIN, 0, "TYPED", -500);

std::vector<uint8_t> year_2024() {
    return encode_year_file(ReconciledHeader{1, 0, ACCOUNT_CHECKING, 10000}, std::vector<EntryRecord>{STORED, STORED, STORED});
}

std::string padded_row(const std::string& text) { return text + std::string(80 - text.size(), ' '); }

// Opens HOUSE from the command line, then a key and F5: were the account open, F5
// would save it.
ProgramEnd open_and_leave(const TempDrive& drive) {
    KeyScript keys = KeyScript().text(" ").f(5);
    LedrikState ledrik;
    return run_headless([&] { ledrik_main(ledrik, {"HOUSE"}, {drive.dir.string(), LedrikConfig{}.memory_bytes, std::nullopt}); }, keys);
}

TEST(YearFilesOutsideTheHeader, AreNeverWrittenOverAndTheAccountIsNotOpened) {
    struct Case {
        const char* name;
        int16_t first_year, last_year;
        const char* stray;   // the year file's name on the drive
        std::string row25;
    };
    const Case cases[] = {
        {"a current file of no years", 0, 0, "HOUSE.24", "HOUSE.24 IS THERE, BUT HOUSE.CUR NAMES NO YEAR FILE - NOT OPENED"},
        {"an edited header", 2025, 2025, "HOUSE.24", "HOUSE.24 LIES OUTSIDE THE YEARS OF HOUSE.CUR (2025 TO 2025) - NOT OPENED"},
        {"a year file in lower case", 2025, 2026, "house.27", "house.27 LIES OUTSIDE THE YEARS OF HOUSE.CUR (2025 TO 2026) - NOT OPENED"},
        {"years that run backwards", 2026, 2025, "HOUSE.24", "HOUSE.CUR NAMES YEAR FILES FROM 2026 TO 2025 - THE FILE IS DAMAGED!!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDrive drive;
        LedrikState ledrik;
        AccountHeader h{1, 1, ACCOUNT_CHECKING, 10000, 10000, c.first_year, c.last_year, TYPED.date};
        put_file(drive, "HOUSE.CUR", encode_current_file(h, std::vector<EntryRecord>{TYPED}));
        for (int y = c.first_year; c.first_year != 0 && y <= c.last_year; ++y)
            put_file(drive, year_file_name("HOUSE.CUR", y), encode_year_file(ReconciledHeader{1, 0, ACCOUNT_CHECKING, 10000}, std::vector<EntryRecord>{}));
        put_file(drive, c.stray, year_2024());
        const Snapshot before = snapshot(drive);

        ProgramEnd end = run_headless([&] { ledrik_main(ledrik, {"HOUSE"}, {drive.dir.string(), LedrikConfig{}.memory_bytes, std::nullopt}); });
        ASSERT_EQ(end.kind, ProgramEnd::Kind::script_end);
        EXPECT_EQ(screen_row(25), padded_row(c.row25)) << screen_dump();
        EXPECT_EQ(screen_state.bell_count, 1);

        end = open_and_leave(drive);
        EXPECT_EQ(snapshot(drive), before) << "nothing written";
    }
}

TEST(YearFilesOutsideTheHeader, AStrayYearFileKeepsANewAccountFromBeingCreated) {
    TempDrive drive;
    LedrikState ledrik;
    put_file(drive, "HOUSE.24", year_2024());
    const Snapshot before = snapshot(drive);
    ProgramEnd end = run_headless([&] { ledrik_main(ledrik, {"HOUSE"}, {drive.dir.string(), LedrikConfig{}.memory_bytes, std::nullopt}); });
    ASSERT_EQ(end.kind, ProgramEnd::Kind::script_end);
    EXPECT_EQ(screen_row(25), padded_row("HOUSE.24 IS THERE, BUT HOUSE.CUR NAMES NO YEAR FILE - NOT OPENED")) << screen_dump();
    EXPECT_EQ(screen_row(5), padded_row("")) << "no new-account questions";
    EXPECT_EQ(snapshot(drive), before);
}

// A year file put on the drive after the account was opened (by another program) is
// never read by the save that would create it: the save writes nothing, says so and
// keeps the session.
TEST(YearFilesOutsideTheHeader, OneThatAppearsAfterOpeningStopsTheSave) {
    TempDrive drive;
    LedrikState ledrik;
    AccountHeader h{1, 1, ACCOUNT_CHECKING, 10000, 10000, 0, 0, TYPED.date};
    put_file(drive, "HOUSE.CUR", encode_current_file(h, std::vector<EntryRecord>{cleared(TYPED)}));
    ASSERT_TRUE(open_test_account(ledrik, "HOUSE"));
    mark_cleared(ledrik, 1);
    put_file(drive, "HOUSE.25", year_2024());
    const Snapshot before = snapshot(drive);
    // The script ends at the message's key wait.
    ProgramEnd end = run_headless([&] { save_account(ledrik, ledrik.reg.next_slot); });
    ASSERT_EQ(end.kind, ProgramEnd::Kind::script_end);
    EXPECT_EQ(screen_row(25), padded_row("THE ACCOUNT WAS NOT SAVED - HOUSE.25: File exists")) << screen_dump();
    EXPECT_EQ(snapshot(drive), before);
}

TEST(YearFileNames, TheExtensionsOfYearFiles) {
    struct Case {
        const char* extension;
        int year;
    };
    for (const Case& c : {Case{"0", 2000}, Case{"24", 2024}, Case{"411", 2411}, Case{"412", 0}, Case{"899", 0},
                          Case{"900", 1900}, Case{"986", 1986}, Case{"999", 1999}, Case{"024", 0}, Case{"CUR", 0},
                          Case{"", 0}, Case{"1986", 0}, Case{"$$C", 0}}) {
        EXPECT_EQ(year_of_extension(c.extension), c.year) << c.extension;
    }
}

}  // namespace
