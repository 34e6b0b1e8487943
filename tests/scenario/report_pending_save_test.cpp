// ledrep beside a save that is committed but left to be finished: a rename failed after
// the commit record was written, and the ledrik that holds the drive waits for a key.
// Reports and exports then read the account as the record commits it (never entries
// twice, never a mix) with status 0, and once the drive is free ledrep finishes the
// save and lists the very same.
#include "account_files.h"
#include "account_fixture.h"
#include "detached.h"
#include "files/drive_lock.h"
#include "files/safe_files.h"
#include "headless.h"
#include "save.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>

namespace {

namespace fs = std::filesystem;

constexpr int ENTRIES = 40;

// HOUSE with a year file of ten entries and forty current entries of 1986 and 1987.
void write_house(const TempDrive& drive) {
    std::vector<EntryRecord> stored;
    for (int i = 0; i < 10; ++i) stored.push_back(make_entry(date_of(1985, 1 + i, 1), FLAG_CREDIT, 0, "STORED", 100 + i));
    put_year_file(drive, "HOUSE", 1985, ACCOUNT_CHECKING, 100000, stored);
    std::vector<EntryRecord> current;
    for (int i = 0; i < ENTRIES; ++i)
        current.push_back(make_entry(date_of(1986 + i / 20, 1 + (i % 20) / 2, 1 + i % 2), FLAG_DEBIT_PLAIN, 0, "WITHDRAWAL", -(1000 + i)));
    put_reconciled_account(drive, "HOUSE", ACCOUNT_CHECKING, 100000, 101045, 1985, 1985, current);
}

// Opens HOUSE, marks every other entry cleared and saves with the fault set; the key
// for the message of a save left to be finished is in the script.
void save_with_fault(long fail_at) {
    LedrikState ledrik;
    ASSERT_TRUE(open_test_account(ledrik, "HOUSE"));
    for (int k = 1; k <= ENTRIES; k += 2) mark_cleared(ledrik, k);
    file_faults = FileFaults{};
    file_faults.fail_at = fail_at;
    run_headless([&] { save_account(ledrik, ledrik.reg.next_slot); }, KeyScript().text(" "));
    file_faults = FileFaults{};
}

Ran ledrep(const TempDrive& drive, const std::vector<std::string>& args) {
    return run_detached(std::string(LED_BIN_DIR) + "/ledrep", args, drive.dir, {"PATH=/usr/bin:/bin", "LANG=C.UTF-8"});
}

const std::vector<std::vector<std::string>> READS = {
    {"--export=csv", "HOUSE"},
    {"--export=ledger", "HOUSE"},
    {"--report=current", "--date=01/02/27", "HOUSE"},
    {"--report=all", "--year=1986", "--date=01/02/27", "HOUSE"},
};

TEST(LedrepBesideAPendingSave, ReadsTheAccountAsTheRecordCommitsIt) {
    // What the account is once the save is done, and how many operations the save has.
    TempDrive saved;
    write_house(saved);
    save_with_fault(-1);
    ASSERT_FALSE(fs::exists(saved.file("HOUSE.$$C")));
    std::vector<std::string> expected;
    for (const auto& args : READS) {
        Ran ran = ledrep(saved, args);
        ASSERT_EQ(ran.status, 0) << ran.err;
        expected.push_back(ran.out);
    }
    long operations = 0;
    {
        TempDrive count;
        write_house(count);
        LedrikState ledrik;
        ASSERT_TRUE(open_test_account(ledrik, "HOUSE"));
        for (int k = 1; k <= ENTRIES; k += 2) mark_cleared(ledrik, k);
        file_faults = FileFaults{};
        run_headless([&] { save_account(ledrik, ledrik.reg.next_slot); });
        operations = file_faults.count;
        file_faults = FileFaults{};
    }

    int pending = 0;
    for (long k = 1; k <= operations; ++k) {
        SCOPED_TRACE("operation " + std::to_string(k));
        TempDrive drive;
        write_house(drive);
        DriveLock held = try_lock_drive(drive.dir);   // the ledrik that waits for the key
        ASSERT_EQ(held.status, DriveLockStatus::held);
        save_with_fault(k);
        if (!fs::exists(drive.file("HOUSE.$$C"))) continue;
        ++pending;
        for (std::size_t i = 0; i < READS.size(); ++i) {
            Ran ran = ledrep(drive, READS[i]);
            EXPECT_EQ(ran.status, 0) << READS[i][0] << ": " << ran.err;
            EXPECT_EQ(ran.out, expected[i]) << READS[i][0];
        }
        EXPECT_TRUE(fs::exists(drive.file("HOUSE.$$C"))) << "ledrep never finishes a save on a held drive";
        held = DriveLock{};
        for (std::size_t i = 0; i < READS.size(); ++i) EXPECT_EQ(ledrep(drive, READS[i]).out, expected[i]) << READS[i][0];
        EXPECT_FALSE(fs::exists(drive.file("HOUSE.$$C"))) << "finished on the free drive";
    }
    std::cout << pending << " of " << operations << " failing operations left the save to be finished\n";
    EXPECT_GE(pending, 3) << "a failure at each rename leaves the save to be finished";
}

// A record that cannot be read stands for a save that cannot be seen whole: one line
// and status 1, nothing on standard output.
TEST(LedrepBesideAPendingSave, AnUnreadableRecordIsStatusOneAndOneLine) {
    TempDrive drive;
    write_house(drive);
    std::string record = "LEDRIK SAVE\nRENAME\tHOUSE.$00\tHOUSE.CUR\n";   // no END
    put_file(drive, "HOUSE.$$C", {record.begin(), record.end()});
    DriveLock held = try_lock_drive(drive.dir);
    for (const auto& args : READS) {
        Ran ran = ledrep(drive, args);
        EXPECT_EQ(ran.status, 1);
        EXPECT_EQ(ran.err, "ledrep: A SAVE ON DRIVE C: IS BEING FINISHED (HOUSE.$$C) - TRY AGAIN LATER.\n");
        EXPECT_EQ(ran.out, "");
    }
}

}  // namespace
