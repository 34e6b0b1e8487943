// Categories (being written).
#include "categories.h"

void choose_category(int, int) {}
void list_categories(int, int) {}
void assign_category(std::string_view, int) {}
