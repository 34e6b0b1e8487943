// ledrep's account tools for scripts: the statement history as a table, the audit of
// an account's files, and the summary of every account of the drive from their own
// files. Each reads the drive in one steady reading, as reports do.
#pragma once
#include "report_state.h"

#include <optional>
#include <string>
#include <vector>

// The account's statement history as a table (date, ending balance, reconciled on,
// status, entries, difference), a line each; none without a history. Empty after a
// message (no such account, or the history holds lines that cannot be read).
std::optional<std::string> statement_history_table(Ledrep& rep);

// The audit of the named account: its faults, one line each (none: all hold); empty
// after a message (no such account, or the drive could not be read steadily).
std::optional<std::vector<std::string>> audit_named_account(Ledrep& rep);

// Every account of the current drive, a line each: name, type, balance, reconciled
// balance, entries not yet reconciled, the last statement's date; then the accounts
// BALANCE.DAT names that have no current file. Empty after a message.
std::optional<std::string> drive_summary_table(Ledrep& rep);
