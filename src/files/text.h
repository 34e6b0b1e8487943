// The text forms of amounts and dates: the amount text with its implied decimal point,
// reading a typed amount back into cents, the date text and month lookup by prefix.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

extern const char* const MONTH_NAMES[12];

// The amount text of cents, right-aligned in 8 columns ("%8s"), at most 12 characters.
std::string amount_string(int32_t amount);
// The text of the amount with its sign turned, as a debit or a card's credit shows it;
// the smallest amount, whose negation is no amount, still shows as 21474836.48.
std::string negated_amount_string(int32_t amount);
// The same into a caller's buffer of at least 13 bytes.
void amount_to_text(int32_t amount, char* buffer);
// Cents from a text of digits with one point and two decimals ("12.50" gives 1250).
// A text whose value leaves the range of amounts (no editor types one) gives the
// nearest amount, never a wrapped one.
int32_t amount_from_text(std::string_view text);

// The 6-column date text "%s %2d": month name, a space, the day in two columns.
// A month field of 12 to 15 (only a damaged file holds one) shows "???".
std::string date_text(uint16_t date);

// The first month, in calendar order, whose name begins with the prefix; -1 if none.
int month_from_prefix(std::string_view prefix);
