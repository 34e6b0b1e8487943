// HOME, the account of the save's fault tests: what it holds on the drive and the
// session's work that makes its save write every kind of file.
#pragma once
#include "account_files.h"
#include "account_fixture.h"

#include <gtest/gtest.h>

// HOME, checking: a current file of 1986 and 1988 entries, year files of 1986 (two
// records) and 1987 (none), a catalog, and a summary of CAR's balance and HOME's.
inline void put_home_account(const TempDrive& drive) {
    put_categories(drive, {"FOOD"});
    put_year_file(drive, "HOME", 1986, ACCOUNT_CHECKING, 100000,
                  {make_entry(date_of(1986, 1, 2), FLAG_CREDIT, 0, "JAN", 1000),
                   make_entry(date_of(1986, 6, 2), FLAG_CREDIT, 0, "JUN", 2000)});
    put_year_file(drive, "HOME", 1987, ACCOUNT_CHECKING, 103000, {});
    put_current_file(drive, "HOME", AccountHeader{1, 4, ACCOUNT_CHECKING, 100000, 103000, 1986, 1987, date_of(1988, 2, 1)},
                     {make_entry(date_of(1986, 3, 1), FLAG_CREDIT, 0, "DEPOSIT", 50000),
                      make_entry(date_of(1986, 3, 5), FLAG_DEBIT_PLAIN, 0, "WITHDRAWAL", -2000),
                      make_entry(date_of(1988, 1, 10), FLAG_CREDIT, 0, "DEPOSIT", 30000),
                      make_entry(date_of(1988, 2, 1), FLAG_DEBIT_PLAIN, 0, "WITHDRAWAL", -4550)});
    put_text(drive, "BALANCE.DAT", "CAR     \r\n   10.00\r\nHOME    \r\n 1764.50\r\n");
}

// The session's work: a deposit of 1986 cleared (merged into HOME.986, so HOME.987
// starts higher), a withdrawal of 1988 cleared (HOME.988 is created), a deposit typed
// after every other entry (so its balance is the account's) and a category added.
inline void open_home_and_change(LedrikState& s) {
    ASSERT_TRUE(open_test_account(s, "HOME"));
    mark_cleared(s, 1);
    mark_cleared(s, 4);
    type_entry(s, make_entry(date_of(1988, 3, 1), FLAG_CREDIT, 0, "DEPOSIT", 700));
    set_category_name(s.category_table, 2, "GAS");
    s.category_table.category_count = 3;
}
