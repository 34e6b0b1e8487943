// Browse and edit mode, the cursor's side (browse.cpp): the way in, and the cursor's
// state and moves over the entries in the register window, which the field edits of
// browse_fields.h share.
#pragma once
#include "ledrik_layout.h"

struct LedrikState;

// Browses the entries of slots 1 to n - 1, n being next_slot; returns when the cursor
// is moved below the last entry or on ESC. Nothing happens when n is 1.
void browse_register(LedrikState& s, int n);

// ---- The cursor's side, which the field edits of browse_fields.h share -------------

// The fields of a register line, numbered as the cursor walks them.
enum BrowseField {
    FIELD_DATE = 0,
    FIELD_DESCRIPTION = 1,
    FIELD_CHECK_NUMBER = 2,
    FIELD_MARK = 3,
    FIELD_DEBIT = 4,
    FIELD_CREDIT = 5,
};

// Where the cursor is: the current entry's screen row and slot, the column and field.
struct BrowseState {
    int n = 1;             // next_slot: the entries are in slots 1 to n - 1
    int row = LAST_ENTRY_ROW;
    int slot = 0;
    int col = DATE_COL;
    int field = FIELD_DATE;
    int last_slot = 0;     // n - 1
};

enum class BrowseStep { go_on, end };

// The state on the last entry's date, with the cursor moved up to it and the status
// line drawn for it; commands_off is set.
BrowseState start_browse(LedrikState& s, int n);
// Acts on one key other than ESC, then applies the field rules of the current entry.
// end: the cursor has left below the last entry.
BrowseStep browse_key(LedrikState& s, BrowseState& b, int key);
// ESC: back to the new entry's line, by a full redraw when far above the last entry,
// else line by line.
void leave_browse(const LedrikState& s, BrowseState& b);
// One entry down, scrolling at row 23; end when the cursor leaves below the last entry.
BrowseStep browse_move_down(const LedrikState& s, BrowseState& b);
