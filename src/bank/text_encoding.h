// The character set of a downloaded file: UTF-8 when its bytes are valid UTF-8, else
// the charset the file declares, else Windows code page 1252; and the file's text
// turned into UTF-8 from whichever it is, so every reader works on UTF-8 alone.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

enum class Charset { undeclared, utf8, latin1, cp1252 };

// The charset a declaration names ("UTF-8", "ISO-8859-1", "1252", "windows-1252",
// any case); undeclared for a name this reader does not know or "NONE".
Charset charset_named(std::string_view name);

bool valid_utf8(std::string_view bytes);

// The file's text in UTF-8, without a byte-order mark. A UTF-8 byte-order mark or
// valid UTF-8 bytes are taken as they are; a UTF-16 byte-order mark reads the rest as
// UTF-16; otherwise the bytes are read in the declared charset, and in code page 1252
// when none is declared (or UTF-8 is declared but the bytes are not). Bytes no
// charset gives a character for become U+FFFD. Line feeds stay where they were.
std::string text_as_utf8(std::string_view bytes, Charset declared);

// The text without the blanks, tabs, carriage returns and line feeds around it.
std::string_view trim_blanks(std::string_view text);

// The line starting at `from`, without its line feed (nor a carriage return before
// it); `from` moves past the line feed, or to the end. `from` below text.size().
std::string_view take_line(std::string_view text, std::size_t& from);
// Equal but for the case of ASCII letters.
bool equal_without_case(std::string_view a, std::string_view b);

// The next character of UTF-8 text from `at`, which moves past it; a byte that starts
// no valid character gives U+FFFD and moves one byte. `at` below text.size().
char32_t next_character(std::string_view text, std::size_t& at);
// Appends a character's UTF-8 bytes.
void append_character(std::string& out, char32_t ch);

inline constexpr char32_t REPLACEMENT_CHARACTER = 0xFFFD;
