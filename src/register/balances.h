// The register's balances kept in range: before a change to the register is kept,
// every balance it leads to is worked out in the amount arithmetic, both those the
// screen shows and those the files of the next save will hold.
#pragma once
#include "register_list.h"

// Whether the running balances in slot order fit from slot `from` to slot `last`,
// counted on from the balance of the slot before, a deleted entry adding nothing: the
// balances the screen shows once they are worked out again from `from`.
bool slot_balances_fit(const Register& reg, int from, int last);

// Whether the balances of the account as the next save writes it fit, walked in date
// order from the reconciled balance of slot 0: the running balances of every entry
// (the current file of a save that moves nothing); the reconciled balance after each
// cleared entry (the running balances the year files take) and the sum the save moves
// into them; and after them the running balances of the entries that stay (the
// current file of a save that reconciles). Deleted entries that are not cleared are
// dropped by the save and count for nothing.
bool saved_balances_fit(const Register& reg);

// Both, for a change of the register at slot `from`, the entries ending at `last`.
bool register_balances_fit(const Register& reg, int from, int last);
