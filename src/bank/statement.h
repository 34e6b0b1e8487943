// The one form every bank download is read into: the statements a file holds, each
// with its account and its lines signed as the account's balance moves, and what a
// reader gives back instead when a file cannot be read or a question must be asked.
#pragma once
#include "files/amount.h"
#include "files/dates.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class BankFormat { ofx, qif, csv };

// Whose view the amounts take. A bank account's balance is the money in it, so a
// deposit is positive; a card's balance is the amount owed, so a charge is positive
// and a payment negative, as the register stores them.
enum class StatementKind { bank, credit_card };

// The bank's own word for a line, where the file gives one (OFX's TRNTYPE), as far as
// it tells which kind of entry a new line becomes.
enum class BankLineType { unknown, check, interest, credit, payment };

struct BankLine {
    EntryDate date;
    Amount amount = 0;       // the change to the balance, in the statement kind's view
    int check_number = 0;    // 0 = none; a bank may give more digits than an entry holds
    BankLineType type = BankLineType::unknown;
    std::string name;        // UTF-8, as the bank wrote it
    std::string memo;        // UTF-8
    std::string id;          // OFX's FITID, or the digest of transaction_id.h
    int source_line = 0;     // where the line stands in the file, from 1
};

struct LedgerBalance {
    Amount amount = 0;       // in the same view as the lines
    EntryDate as_of;
};

struct BankStatement {
    StatementKind kind = StatementKind::bank;
    std::string account_id;   // as the file gives it; empty when it gives none
    std::string masked_id;    // the account id with all but its last four characters hidden
    std::string currency;     // OFX's CURDEF; empty when not given
    std::optional<LedgerBalance> ledger;
    std::vector<BankLine> lines;
};

// The orders a numeric date may be written in.
enum class DateOrder { mdy, dmy, ymd };

enum class ReadFault {
    empty_file,        // nothing but blanks
    foreign,           // not a file of this format
    no_statement,      // the format, but no bank or card statement in it
    truncated,         // the file ends inside a record or an open element
    bad_date,          // a date that does not read
    bad_amount,        // an amount that does not read, or beyond what an entry holds
    no_date_order,     // no order reads every date of the file
    missing_column,    // a CSV row without a column the answers name
    bad_columns,       // the CSV answers name no date or no amount column
};

struct ReadError {
    ReadFault fault = ReadFault::foreign;
    int line = 0;            // the file's line it concerns, from 1; 0 for the whole file
    std::string message;     // one line for the screen, ASCII, upper case
};

enum class ReadStatus {
    ok,
    ask_date_order,   // more than one date order reads every date: the user picks
    failed,
};

struct BankRead {
    ReadStatus status = ReadStatus::failed;
    std::vector<BankStatement> statements;   // ok: at least one
    std::vector<DateOrder> date_orders;      // ask_date_order: the orders that fit, in enum order
    ReadError error;                         // failed
};

// A failed read with its one message, naming the line when there is one; the file's
// own text is quoted (printable ASCII only, cut short) when it says what did not read.
BankRead read_failure(ReadFault fault, int line = 0, std::string_view quoted = {});
BankRead read_ok(std::vector<BankStatement> statements);

// The check number of a bank's text: its digits (up to nine, leading zeros aside),
// blanks around them allowed; 0 for anything else ("DEP", "ATM", none).
int bank_check_number(std::string_view text);

// "****1234": the last four characters of an account id behind four stars; an id of
// four characters or fewer is shown behind the stars whole.
std::string masked_account_id(std::string_view account_id);
