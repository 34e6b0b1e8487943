// An account's files put on a temporary drive with the project's own encoders: the
// current file, a year file, the category file, and an account of plain deposits.
#pragma once
#include "files/records.h"
#include "temp_drive.h"

#include <string>
#include <vector>

// NAME.CUR with the header as given (the entry count written is the entries').
void put_current_file(const TempDrive& drive, const std::string& name, const AccountHeader& header,
                      const std::vector<EntryRecord>& entries);
// NAME.CUR of an account of the type whose opening and reconciled balance are both
// the balance brought forward; every other header field is zero.
void put_current_file(const TempDrive& drive, const std::string& name, AccountType type, Amount brought_forward,
                      const std::vector<EntryRecord>& entries);
// NAME.CUR as ledrik leaves it after reconciling: the opening and reconciled balance
// and the year range given, the default date that of the last entry (1 January of the
// first year, or of 1990, with none).
void put_reconciled_account(const TempDrive& drive, const std::string& name, AccountType type, Amount opening,
                            Amount reconciled, int first_year, int last_year, const std::vector<EntryRecord>& entries);
// The year file of NAME (NAME.986 for 1986) starting at the balance; every entry is
// written cleared, as reconciling leaves it.
void put_year_file(const TempDrive& drive, const std::string& name, int year, AccountType type,
                   Amount starting_balance, std::vector<EntryRecord> entries);
// The entry marked cleared, as a year file holds it.
EntryRecord cleared(EntryRecord e);
// The bytes of a year file starting at the balance (a checking account's unless told).
std::vector<uint8_t> year_file(Amount start, const std::vector<EntryRecord>& records,
                               AccountType type = ACCOUNT_CHECKING);
// CATALOG.LST naming categories 1, 2, ... in order.
void put_categories(const TempDrive& drive, const std::vector<std::string>& names);

// A checking account NAME of `count` deposits of 1.00, "DEPOSIT 1" to "DEPOSIT count",
// all of 1 February 1986, after nothing brought forward: deposit i's balance is i.00.
void put_deposits(const TempDrive& drive, const std::string& name, int count);
