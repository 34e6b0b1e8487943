// UTF-8 checked and decoded, Latin-1, code page 1252 and UTF-16 read into UTF-8.
#include "text_encoding.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace {

// Code page 1252's characters for bytes 0x80 to 0x9F, where it differs from Latin-1;
// 0 where 1252 has none.
constexpr std::array<char32_t, 32> CP1252_HIGH_CONTROLS = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};
constexpr unsigned char CP1252_CONTROLS_FIRST = 0x80;
constexpr unsigned char CP1252_CONTROLS_LAST = 0x9F;

constexpr std::string_view UTF8_BOM = "\xEF\xBB\xBF";
constexpr std::string_view UTF16LE_BOM = "\xFF\xFE";
constexpr std::string_view UTF16BE_BOM = "\xFE\xFF";

char upper_ascii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// The name in upper case without '-', '_' and blanks, so "windows-1252" and
// "WINDOWS1252" read alike.
std::string squeezed(std::string_view name) {
    std::string out;
    for (char c : name)
        if (c != '-' && c != '_' && c != ' ') out += upper_ascii(c);
    return out;
}

// Bytes after the lead of a UTF-8 character have 10 as their top two bits.
bool continuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// The length of the valid UTF-8 character at `at` and the character, or 0 when the
// bytes there start none (overlong forms, surrogates and values past U+10FFFF too).
std::size_t utf8_character(std::string_view text, std::size_t at, char32_t& ch) {
    // Nothing here checks bounds: `at` must lie inside the text, and only the lead may be read
    // before `left` is compared with the length.
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(text[at + k]); };
    const std::size_t left = text.size() - at;
    const unsigned char lead = b(0);
    if (lead < 0x80) {
        ch = lead;
        return 1;
    }
    std::size_t length;
    char32_t least;
    // C0 and C1 could start only overlong forms and F5 upward only values past the last character,
    // so they are refused with the stray continuation bytes.
    if (lead >= 0xC2 && lead <= 0xDF) length = 2, least = 0x80, ch = lead & 0x1F;
    else if (lead >= 0xE0 && lead <= 0xEF) length = 3, least = 0x800, ch = lead & 0x0F;
    else if (lead >= 0xF0 && lead <= 0xF4) length = 4, least = 0x10000, ch = lead & 0x07;
    else return 0;
    if (left < length) return 0;
    for (std::size_t k = 1; k < length; ++k) {
        if (!continuation(b(k))) return 0;
        // Each further byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC, the euro
        // sign.
        ch = (ch << 6) | (b(k) & 0x3F);
    }
    // The lead alone does not rule these out: E0 80 80 decodes to 0, below its least of 0x800, ED
    // A0 80 to the surrogate 0xD800, and F4 90 80 80 to 0x110000.
    if (ch < least || ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF)) return 0;
    return length;
}

char32_t single_byte_character(unsigned char b, Charset charset) {
    // Outside 0x80 to 0x9F both code pages give a byte the character of the same number, so only
    // that range needs the table.
    if (b < CP1252_CONTROLS_FIRST || b > CP1252_CONTROLS_LAST || charset == Charset::latin1) return b;
    char32_t ch = CP1252_HIGH_CONTROLS[b - CP1252_CONTROLS_FIRST];
    return ch ? ch : REPLACEMENT_CHARACTER;
}

std::string from_single_byte(std::string_view bytes, Charset charset) {
    std::string out;
    // Characters from 0x80 up take two or three bytes in UTF-8; the extra eighth saves regrowth
    // where they are few.
    out.reserve(bytes.size() + bytes.size() / 8);
    for (char c : bytes) append_character(out, single_byte_character(static_cast<unsigned char>(c), charset));
    return out;
}

std::string from_utf16(std::string_view bytes, bool little_endian) {
    std::string out;
    const auto unit = [&](std::size_t at) {
        const auto lo = static_cast<unsigned char>(bytes[at + (little_endian ? 0 : 1)]);
        const auto hi = static_cast<unsigned char>(bytes[at + (little_endian ? 1 : 0)]);
        return static_cast<char32_t>(hi << 8 | lo);
    };
    std::size_t at = 0;
    for (; at + 1 < bytes.size(); at += 2) {
        char32_t u = unit(at);
        // The length test must come before unit(at + 2), which reads the bytes at + 2 and at + 3.
        if (u >= 0xD800 && u <= 0xDBFF && at + 3 < bytes.size() && unit(at + 2) >= 0xDC00 && unit(at + 2) <= 0xDFFF) {
            // Each half of a pair carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 =
            // 0x1F600.
            append_character(out, 0x10000 + ((u - 0xD800) << 10) + (unit(at + 2) - 0xDC00));
            at += 2;
        } else {
            // A surrogate without its partner costs only its own two bytes; the unit after it is
            // read afresh.
            append_character(out, u >= 0xD800 && u <= 0xDFFF ? REPLACEMENT_CHARACTER : u);
        }
    }
    if (at < bytes.size()) append_character(out, REPLACEMENT_CHARACTER);   // an odd last byte
    return out;
}

}  // namespace

Charset charset_named(std::string_view name) {
    const std::string n = squeezed(name);
    if (n == "UTF8") return Charset::utf8;
    if (n == "ISO88591" || n == "88591" || n == "LATIN1" || n == "ISOLATIN1" || n == "L1") return Charset::latin1;
    if (n == "1252" || n == "WINDOWS1252" || n == "CP1252" || n == "MSANSI") return Charset::cp1252;
    // An unknown name is no error: text_as_utf8 then falls back on code page 1252 for bytes that
    // are not UTF-8.
    return Charset::undeclared;
}

bool valid_utf8(std::string_view bytes) {
    constexpr std::size_t WORD = sizeof(uint64_t);
    constexpr uint64_t HIGH_BITS = 0x8080808080808080ULL;
    char32_t ch;
    for (std::size_t at = 0; at < bytes.size();) {
        // Runs of ASCII, most of any bank file, a word at a time.
        if (at + WORD <= bytes.size()) {
            uint64_t word;
            // Copied rather than read through a cast pointer, since `at` may stand at any
            // alignment.
            std::memcpy(&word, bytes.data() + at, WORD);
            // A clear top bit in all eight bytes means eight ASCII characters, whatever the
            // machine's byte order. Otherwise one character is decoded below and the word test
            // tried again after it.
            if ((word & HIGH_BITS) == 0) {
                at += WORD;
                continue;
            }
        }
        std::size_t length = utf8_character(bytes, at, ch);
        if (length == 0) return false;
        at += length;
    }
    return true;
}

std::string text_as_utf8(std::string_view bytes, Charset declared) {
    // A byte order mark outranks the declared charset. After the UTF-8 mark the rest is still
    // checked, and may yet be read as single bytes.
    if (bytes.starts_with(UTF8_BOM)) bytes.remove_prefix(UTF8_BOM.size());
    else if (bytes.starts_with(UTF16LE_BOM)) return from_utf16(bytes.substr(UTF16LE_BOM.size()), true);
    else if (bytes.starts_with(UTF16BE_BOM)) return from_utf16(bytes.substr(UTF16BE_BOM.size()), false);
    // Valid UTF-8 is taken as such even when Latin-1 is declared; accented single-byte text seldom
    // forms valid sequences, and pure ASCII is the same either way.
    if (valid_utf8(bytes)) return std::string(bytes);
    return from_single_byte(bytes, declared == Charset::latin1 ? Charset::latin1 : Charset::cp1252);
}

std::string_view trim_blanks(std::string_view s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

// `from` moves past the newline, so "a\r\nb" gives "a" and leaves 3, then "b" and leaves 4, the
// size, where a caller's loop ends. A newline at the very end yields no extra empty line.
std::string_view take_line(std::string_view text, std::size_t& from) {
    const std::size_t end = text.find('\n', from);
    std::string_view line = text.substr(from, end == std::string_view::npos ? std::string_view::npos : end - from);
    from = end == std::string_view::npos ? text.size() : end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
}

bool equal_without_case(std::string_view a, std::string_view b) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    // The sizes must be compared first, as std::equal takes b to be at least as long as a.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

// `at` must be inside the text. A bad byte moves it by one, so a loop always advances and picks up
// again at the next valid character.
char32_t next_character(std::string_view text, std::size_t& at) {
    char32_t ch;
    std::size_t length = utf8_character(text, at, ch);
    if (length == 0) {
        ++at;
        return REPLACEMENT_CHARACTER;
    }
    at += length;
    return ch;
}

// Surrogates and values past 0x10FFFF are not refused here, so callers must replace them first.
// For example 0xE9 becomes C3 A9: the top bits in the lead, the low six in the byte after.
void append_character(std::string& out, char32_t ch) {
    if (ch < 0x80) {
        out += static_cast<char>(ch);
    } else if (ch < 0x800) {
        out += static_cast<char>(0xC0 | (ch >> 6));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    } else if (ch < 0x10000) {
        out += static_cast<char>(0xE0 | (ch >> 12));
        out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (ch >> 18));
        out += static_cast<char>(0x80 | ((ch >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    }
}
