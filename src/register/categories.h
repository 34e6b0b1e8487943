// Categories: a name per entry, chosen on row 25 (F1) or from the list of all (F2),
// kept in the category table that every account of the drive shares.
#pragma once
#include <string_view>

struct LedrikState;

void choose_category(LedrikState& s, int count, int i);
void list_categories(const LedrikState& s, int count, int i);
void assign_category(LedrikState& s, std::string_view name, int i);
