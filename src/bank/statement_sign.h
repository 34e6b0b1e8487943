// The signs of a statement: the readers' turn from the bank's view (money in is
// positive) into a card's view (a charge is positive, owed), the check that a card
// file's first lines look the wrong way round, and the turn the user's answer asks.
#pragma once
#include "bank/statement.h"
#include "files/records.h"

// A bank or card statement for an account of this type: card for credit cards.
StatementKind statement_kind_of(AccountType type);

// Turns every amount, the ledger balance too. Amounts are read within the range whose
// negation is an amount, so a turn never fails.
void flip_signs(BankStatement& statement);

// The readers' last step: a card statement's amounts, written as the card holder's
// money (a charge is negative), turned into the balance owed.
void to_account_view(BankStatement& statement);

// The lines looked at for the sign question.
constexpr std::size_t INVERTED_CHECK_LINES = 10;

// True when the statement is a card's and most of its first lines (up to
// INVERTED_CHECK_LINES of those that are not zero) would be payments: a file that
// gives charges as credits, for the user to be asked whether to turn it.
bool looks_inverted(const BankStatement& statement);
