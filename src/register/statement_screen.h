// The statement screen, opened by F6 in a new entry's empty date (or by ledrik
// --statement): the bank statement's date and ending balance asked, the entries it
// lists marked cleared, the difference found, and the account saved with the
// statement recorded.
#pragma once
#include "ledrik_state.h"

#include <optional>

// Row 25 after F4 on a statement that does not balance, with the bell.
inline constexpr char MSG_NOT_BALANCED[] = "NOT BALANCED - DIFFERENCE %s - F4 AGAIN SAVES ANYWAY";

enum class StatementExit {
    back,     // ESC: the register again, with the marks as they are
    closed,   // F4: the account was saved with the statement and is closed
};

// A statement's date and ending balance proposed to the user from elsewhere (the
// ledger balance of a bank download): the questions offer them, to be taken with
// Enter or typed over.
struct StatementOffer {
    EntryDate date;
    Amount ending_balance = 0;   // as the register's BALANCE column shows it
};

// Runs the screen over the entries of slots 1 to n - 1, n being next_slot. The date
// and the ending balance are asked only while the session has no statement, or when
// an offer is made; once given they stay for as long as the account is open. The
// caller draws the register again after `back`.
StatementExit run_statement(LedrikState& s, int n, const std::optional<StatementOffer>& offer = std::nullopt);
