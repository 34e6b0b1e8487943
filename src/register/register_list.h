// The in-memory register: the fixed table of entry slots threaded by a doubly linked
// list in date order. Slot references are indices into the table; NO_SLOT is none.
#pragma once
#include "records.h"

#include <cstdint>

using SlotRef = int32_t;
constexpr SlotRef NO_SLOT = -1;

// One slot of the entry table: counted as 42 bytes in the memory budget.
struct RegisterEntry {
    EntryRecord entry;
    Amount balance = 0;   // running balance after this entry, in slot order
    SlotRef prev = NO_SLOT;
    SlotRef next = NO_SLOT;
};

constexpr unsigned REGISTER_SLOT_BYTES = 42;
