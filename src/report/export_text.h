// The text forms an export writes: code page 437 text as UTF-8, amounts in cents as
// plain decimals and ISO dates (from the files layer), and category names.
#pragma once
#include "console/cp437.h"
#include "files/iso_text.h"
#include "files/records.h"

#include <cstdint>
#include <string>
#include <string_view>

// Each byte as the UTF-8 of its code page 437 character, as the screen shows it.
std::string utf8_of_cp437(std::string_view bytes);

// The name a category number is written with: empty for 0, the name in its slot,
// or "CATEGORY n" for a number whose slot holds no name.
std::string export_category_name(const CategoryTable& categories, int number);
