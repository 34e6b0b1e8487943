// Categories: a name per entry, chosen on row 25 (F1) or from the list of all (F2),
// kept in the category table that every account of the drive shares.
#pragma once
#include <string_view>

void choose_category(int count, int i);
void list_categories(int count, int i);
void assign_category(std::string_view name, int i);
