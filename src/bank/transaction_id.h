// The id that tells a downloaded line again in a later download: the bank's own
// (OFX's FITID) where it gives one, else a digest of the line's date, amount and text
// with a running count, so identical lines of one day each keep an id of their own.
#pragma once
#include "bank/statement.h"

#include <string>
#include <string_view>
#include <vector>

// The digest id of a line: 'H' and 16 hexadecimal digits of a 64-bit FNV-1a hash over
// its ISO date, its amount as the file signs it, its name and memo (blanks run
// together) and `repeat`, which counts 1, 2, ... for lines alike in all of these.
std::string line_digest_id(EntryDate date, Amount amount, std::string_view name, std::string_view memo, int repeat);

// Gives every line that has no id its digest id, counting alike lines in file order.
// Run over the amounts as the file signs them, before any turn of the signs, so a
// later answer to the sign question never changes an id.
void assign_line_ids(std::vector<BankLine>& lines);
