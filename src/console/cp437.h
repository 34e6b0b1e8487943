// Code page 437: the Unicode character of each byte, and back.
#pragma once
#include <cstdint>
#include <string>

char32_t cp437_to_unicode(uint8_t byte);
// The byte 128..255 whose character this is, or -1 when there is none.
int cp437_from_unicode(char32_t ch);
// Appends a character's UTF-8 bytes.
void append_utf8(std::string& out, char32_t ch);
