// A bank's text as a register description: upper case, in code page 437, at most 23
// characters. The table from characters back to code page 437 is a copy of the
// console's (its reverse half only), so this library stands without the console.
#pragma once
#include "files/records.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The code page 437 byte of a character: itself for printable ASCII, its byte from
// 128 to 255 where code page 437 has it, else none.
std::optional<uint8_t> cp437_byte(char32_t ch);

// The description an entry gets from a bank's UTF-8 text: blanks run together and
// trimmed, letters in upper case (where code page 437 has the capital; a letter whose
// capital it lacks stays as it is), every character code page 437 lacks, and every
// control character, as '?', cut to the 23 characters a description holds.
std::string bank_description(std::string_view utf8);
// bank_description into a buffer of the caller's, without a string made; its size.
std::size_t bank_description_into(std::string_view utf8, char (&out)[DESCRIPTION_MAX_LENGTH]);
