// The in-memory register: the fixed table of entry slots threaded by a doubly linked
// list in date order. Slot order is the order of loading and typing (the screen and
// the running balances follow it); link order is date order (saving walks it).
#pragma once
#include "files/records.h"

#include <cstdint>
#include <map>
#include <span>
#include <vector>

using SlotRef = int32_t;   // an index into entry_table
constexpr SlotRef NO_SLOT = -1;

// One slot of the entry table: counted as 42 bytes in the memory budget.
struct RegisterEntry {
    EntryRecord entry;
    Amount balance = 0;   // running balance after this entry, in slot order
    SlotRef prev = NO_SLOT;
    SlotRef next = NO_SLOT;
};

constexpr unsigned REGISTER_SLOT_BYTES = 42;

// Slot 0 anchors the balance; slots 1 to next_slot - 1 hold entries.
struct Register {
    std::vector<RegisterEntry> entry_table;
    SlotRef head = NO_SLOT;
    SlotRef tail = NO_SLOT;
    int16_t next_slot = 1;
};

enum class RegisterLoadStatus {
    ok,
    too_many_entries,   // entry_count does not fit the table; nothing was loaded
    balance_out_of_range,   // a running balance leaves the range of amounts; nothing was loaded
};

// Builds the register from a current file's header and its records (in file order,
// unsorted); the table is zero-filled first. A count that does not fit, or a running
// balance that leaves the range of amounts, leaves the register empty and says so.
RegisterLoadStatus register_load(Register& reg, const AccountHeader& header, std::span<const EntryRecord> records);
// Links the entry in slot e into date order, scanning back from the tail.
void register_insert(Register& reg, SlotRef e);
// Links the entry in slot e right after slot p, or first when p is NO_SLOT: how an
// entry whose change was refused goes back to the place it had.
void register_link_after(Register& reg, SlotRef e, SlotRef p);
// Takes the entry in slot e out of the list and clears its links.
void register_unlink(Register& reg, SlotRef e);

// Each date's run of entries in a list in date order, kept beside the list through the
// many inserts and unlinks of a reconciling save: an insert finds its date's run at
// once, and within the run the last entry it goes after by a descent of the run's tree
// rather than a scan back over the run, so a register of one date stays fast. It
// finds exactly the place the scan from the tail finds. A list loaded out of date
// order (a file written by something else) is not indexed: every insert then scans.
//
// A run's tree holds its entries in list order; each node knows whether its subtree
// holds a credit, a credit or plain debit, and the lowest check number of its other
// entries, which is all the order of one date asks of an entry.
constexpr int32_t RUN_NO_ITEM = INT32_MAX;   // a subtree without checks or other items

struct RunNode {
    SlotRef left = NO_SLOT, right = NO_SLOT, parent = NO_SLOT;
    uint32_t priority = 0;   // a heap order on random keys keeps the tree shallow
    bool any_credit = false;
    bool any_credit_or_plain = false;
    int32_t min_item_check = RUN_NO_ITEM;
};

// A short run is scanned as the unindexed insert scans it: its tree is kept only while
// the run is long, from past RUN_TREE_LENGTH entries until it falls to half of that.
constexpr int32_t RUN_TREE_LENGTH = 128;

struct DateRun {
    SlotRef last = NO_SLOT;   // the run's last entry in list order
    SlotRef root = NO_SLOT;   // NO_SLOT while the run has no tree
    int32_t length = 0;
};

struct DateRuns {
    bool indexed = false;
    std::map<EntryDate, DateRun> runs;
    std::vector<RunNode> nodes;   // by slot
    uint64_t seed = 0x9E3779B97F4A7C15u;
};

// Indexes the list as it stands, when it is in date order.
DateRuns date_runs_of(const Register& reg);
// register_insert and register_unlink, keeping the index in step.
void register_insert_indexed(Register& reg, DateRuns& runs, SlotRef e);
void register_unlink_indexed(Register& reg, DateRuns& runs, SlotRef e);
// After the kind or check number of a linked entry changed in place (its date did
// not), so that the index orders later inserts by what it holds now.
void register_entry_changed_indexed(const Register& reg, DateRuns& runs, SlotRef e);
