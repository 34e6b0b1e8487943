// Amounts as banks write them: OFX's plain signed decimals, and the looser forms of
// CSV and QIF files (thousands grouped, a decimal comma, a currency sign, a minus at
// the end or parentheses), read exactly to the cent or not at all.
#pragma once
#include "files/amount.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// The character a file writes before its cents; undecided when no amount of the file
// tells (every one is whole, or grouped in threes).
enum class DecimalMark { undecided, point, comma };

// The mark most of the amounts tell: the later of '.' and ',' when one amount has
// both, the one a single mark is when fewer or more than three digits follow it, the
// other one when a mark stands more than once (it groups thousands).
DecimalMark decimal_mark_of(std::span<const std::string> amounts);
DecimalMark decimal_mark_of(std::span<const std::string_view> amounts);
// decimal_mark_of counted an amount at a time, without a list of the amounts.
struct DecimalMarkCount {
    int points = 0, commas = 0;
    void add(std::string_view amount);
    DecimalMark mark() const;
};

// Cents from an amount of a CSV or QIF file: blanks around it; a sign in front, a
// minus at the end or parentheses round it; one of $, €, £ before or after; digits,
// grouped in threes by the other mark if at all, and up to two decimals after the
// decimal mark (more only when they are zeros). With the mark undecided, an amount
// decides for itself as decimal_mark_of would. None for anything else.
std::optional<int64_t> parse_money(std::string_view text, DecimalMark mark);

// Cents from an OFX amount: a sign, digits, a point or a comma and decimals (more
// than two only when they are zeros); no grouping, nothing else.
std::optional<int64_t> parse_ofx_amount(std::string_view text);

// The cents as an entry's amount: inside the range whose negation is still an amount.
std::optional<Amount> entry_amount(int64_t cents);
