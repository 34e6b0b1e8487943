// Browse mode's field edits, implemented in browse_fields.cpp: a key for the field under
// the cursor (date, description, check number, mark, amount), the category by F1, and
// the running balances recomputed after a change.
#pragma once
#include "browse.h"

// A key for the field under the cursor.
void edit_browse_field(LedrikState& s, BrowseState& b, int key);
// F1: a category name for the current entry, typed over the key bar.
void change_browse_category(LedrikState& s, const BrowseState& b);
// Running balances from the current slot to the last, redrawn where they are on screen;
// the change that calls for them has been found to keep them in range (balances.h).
void recompute_balances(LedrikState& s, const BrowseState& b);
