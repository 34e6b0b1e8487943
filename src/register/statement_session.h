// The bank statement an open account is being balanced against: its date and ending
// balance once the user has given both. It lasts as long as the account is open, so
// the statement screen shows it again after a visit to the register.
#pragma once
#include "files/amount.h"
#include "files/dates.h"

struct StatementSession {
    bool open = false;          // a date and an ending balance have been given
    EntryDate date;             // entries dated later are not on the statement
    Amount ending_balance = 0;  // as the register's BALANCE column shows it
};
