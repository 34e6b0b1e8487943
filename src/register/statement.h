// The statement of the open account as its register holds it: the entries it lists,
// the figures it shows, the marks it sets (the register's own cleared marks, kept as
// browse mode keeps them) and the statement date it proposes.
#pragma once
#include "difference_finder.h"
#include "files/statement_file.h"
#include "ledrik_state.h"
#include "statement_session.h"

#include <cstdint>
#include <optional>
#include <vector>

// The figures of the statement, in cents as the register's columns show them. The
// entries counted are those of slots 1 to n - 1 that are not marked deleted.
struct StatementTotals {
    int64_t reconciled = 0;       // the header's: every entry already in the year files
    int64_t marked_credits = 0;   // the marked entries of the CREDIT column, as it shows them
    int64_t marked_debits = 0;    // those of the DEBIT column
    // The reconciled balance with every marked entry, those dated after the statement
    // too (the save moves them all): the balance the save leaves in the year files.
    int64_t cleared = 0;
    int64_t difference = 0;       // the ending balance less the cleared balance
    int later = 0;                // entries dated after the statement
    int later_marked = 0;         // of them, those marked
};

StatementTotals statement_totals(const LedrikState& s, int n, const StatementSession& statement);
// The entries the statement lists: dated on or before its date and not deleted, in
// slot order (the order of the register's screen).
std::vector<SlotRef> statement_slots(const LedrikState& s, int n, EntryDate date);
// Every entry that is not deleted, as the difference finder takes them.
std::vector<StatementEntry> statement_entries(const LedrikState& s, int n, EntryDate date);
// Whether the session's statement is open and its difference is zero.
bool statement_balanced(const LedrikState& s, int n);

// What a key did to an entry's cleared mark.
enum class StatementMark {
    done,
    unchanged,   // the entry had the mark asked for already
    refused,     // a balance would leave the range of amounts; the mark is as it was
};
// Sets or takes off the cleared mark of entry e, as browse mode does: cleared_count and
// the reconciled balance the status line shows follow it, and a mark that would take
// a balance the register shows or the save writes out of range is refused.
StatementMark set_statement_mark(LedrikState& s, int n, SlotRef e, bool on);

// One month after the date, on the same day; a month's last day goes to the next
// month's last day, and a day the next month lacks becomes its last. The last month
// a date can hold gives the date itself.
EntryDate month_after(EntryDate date);
// The date the statement screen offers: a month after the last statement recorded,
// or without one the register's last date.
EntryDate proposed_statement_date(const AccountHeader& h, const std::optional<StatementRecord>& last);
