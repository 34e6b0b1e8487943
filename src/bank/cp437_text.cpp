// Characters to code page 437 bytes, and the description built from a bank's text.
#include "cp437_text.h"

#include "bank/text_encoding.h"
#include "files/records.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

// Turns a bank's UTF-8 text into the bytes of a register description. The text is walked once:
// ASCII goes through a table built beforehand, and other characters are decoded, capitalised and
// searched for in the sorted pairs below. Both paths give one byte, where 0 stands for a blank,
// and a single loop then joins blanks, trims and cuts. Single characters can also be converted on
// their own, without the capitals or the blank handling.
struct Cp437Pair {
    char32_t ch;
    uint8_t byte;
};

// Every character of bytes 128 to 255, sorted by character; beta and the Greek mu
// share the bytes drawn like them (the sharp s, the micro sign), as on the console.
constexpr Cp437Pair CP437_HIGH[] = {
    {0x00A0, 0xFF}, {0x00A1, 0xAD}, {0x00A2, 0x9B}, {0x00A3, 0x9C}, {0x00A5, 0x9D}, {0x00AA, 0xA6},
    {0x00AB, 0xAE}, {0x00AC, 0xAA}, {0x00B0, 0xF8}, {0x00B1, 0xF1}, {0x00B2, 0xFD}, {0x00B5, 0xE6},
    {0x00B7, 0xFA}, {0x00BA, 0xA7}, {0x00BB, 0xAF}, {0x00BC, 0xAC}, {0x00BD, 0xAB}, {0x00BF, 0xA8},
    {0x00C4, 0x8E}, {0x00C5, 0x8F}, {0x00C6, 0x92}, {0x00C7, 0x80}, {0x00C9, 0x90}, {0x00D1, 0xA5},
    {0x00D6, 0x99}, {0x00DC, 0x9A}, {0x00DF, 0xE1}, {0x00E0, 0x85}, {0x00E1, 0xA0}, {0x00E2, 0x83},
    {0x00E4, 0x84}, {0x00E5, 0x86}, {0x00E6, 0x91}, {0x00E7, 0x87}, {0x00E8, 0x8A}, {0x00E9, 0x82},
    {0x00EA, 0x88}, {0x00EB, 0x89}, {0x00EC, 0x8D}, {0x00ED, 0xA1}, {0x00EE, 0x8C}, {0x00EF, 0x8B},
    {0x00F1, 0xA4}, {0x00F2, 0x95}, {0x00F3, 0xA2}, {0x00F4, 0x93}, {0x00F6, 0x94}, {0x00F7, 0xF6},
    {0x00F9, 0x97}, {0x00FA, 0xA3}, {0x00FB, 0x96}, {0x00FC, 0x81}, {0x00FF, 0x98}, {0x0192, 0x9F},
    {0x0393, 0xE2}, {0x0398, 0xE9}, {0x03A3, 0xE4}, {0x03A6, 0xE8}, {0x03A9, 0xEA}, {0x03B1, 0xE0},
    {0x03B2, 0xE1}, {0x03B4, 0xEB}, {0x03B5, 0xEE}, {0x03BC, 0xE6}, {0x03C0, 0xE3}, {0x03C3, 0xE5},
    {0x03C4, 0xE7}, {0x03C6, 0xED}, {0x207F, 0xFC}, {0x20A7, 0x9E}, {0x2219, 0xF9}, {0x221A, 0xFB},
    {0x221E, 0xEC}, {0x2229, 0xEF}, {0x2248, 0xF7}, {0x2261, 0xF0}, {0x2264, 0xF3}, {0x2265, 0xF2},
    {0x2310, 0xA9}, {0x2320, 0xF4}, {0x2321, 0xF5}, {0x2500, 0xC4}, {0x2502, 0xB3}, {0x250C, 0xDA},
    {0x2510, 0xBF}, {0x2514, 0xC0}, {0x2518, 0xD9}, {0x251C, 0xC3}, {0x2524, 0xB4}, {0x252C, 0xC2},
    {0x2534, 0xC1}, {0x253C, 0xC5}, {0x2550, 0xCD}, {0x2551, 0xBA}, {0x2552, 0xD5}, {0x2553, 0xD6},
    {0x2554, 0xC9}, {0x2555, 0xB8}, {0x2556, 0xB7}, {0x2557, 0xBB}, {0x2558, 0xD4}, {0x2559, 0xD3},
    {0x255A, 0xC8}, {0x255B, 0xBE}, {0x255C, 0xBD}, {0x255D, 0xBC}, {0x255E, 0xC6}, {0x255F, 0xC7},
    {0x2560, 0xCC}, {0x2561, 0xB5}, {0x2562, 0xB6}, {0x2563, 0xB9}, {0x2564, 0xD1}, {0x2565, 0xD2},
    {0x2566, 0xCB}, {0x2567, 0xCF}, {0x2568, 0xD0}, {0x2569, 0xCA}, {0x256A, 0xD8}, {0x256B, 0xD7},
    {0x256C, 0xCE}, {0x2580, 0xDF}, {0x2584, 0xDC}, {0x2588, 0xDB}, {0x258C, 0xDD}, {0x2590, 0xDE},
    {0x2591, 0xB0}, {0x2592, 0xB1}, {0x2593, 0xB2}, {0x25A0, 0xFE},
};

// The small letters beyond ASCII whose capitals code page 437 has.
constexpr std::pair<char32_t, char32_t> CAPITALS[] = {
    {0x00E4, 0x00C4}, {0x00E5, 0x00C5}, {0x00E6, 0x00C6}, {0x00E7, 0x00C7},
    {0x00E9, 0x00C9}, {0x00F1, 0x00D1}, {0x00F6, 0x00D6}, {0x00FC, 0x00DC},
};

constexpr char UNKNOWN_CHARACTER = '?';
constexpr char32_t PRINTABLE_FIRST = 0x20, PRINTABLE_LAST = 0x7E;

// The no-break space counts as a blank here, so in a description it joins a run of blanks and
// never reaches its own byte 0xFF in the table.
bool blank(char32_t ch) {
    return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n' || ch == '\f' || ch == '\v' || ch == 0x00A0 ||
           (ch >= 0x2000 && ch <= 0x200A) || ch == 0x202F || ch == 0x3000;
}

char32_t capital(char32_t ch) {
    if (ch >= 'a' && ch <= 'z') return ch - 'a' + 'A';
    // A letter missing from the pairs falls through unchanged: é (0xE9) becomes É and later byte
    // 0x90, while ê (0xEA) stays small and becomes 0x88.
    for (auto [small, big] : CAPITALS)
        if (ch == small) return big;
    return ch;
}

std::optional<uint8_t> byte_of(char32_t ch);

// What each ASCII character becomes in a description: 0 for a blank, else its
// capital's byte, '?' for a control character.
std::array<char, 128> make_ascii_description_bytes() {
    std::array<char, 128> bytes{};
    for (char32_t ch = 0; ch < 128; ++ch) {
        // The array starts zeroed, so skipping a blank leaves its 0. NUL is not a blank and gets
        // '?', which keeps 0 free to mean a blank alone.
        if (blank(ch)) continue;
        std::optional<uint8_t> b = byte_of(capital(ch));
        bytes[ch] = b ? static_cast<char>(*b) : UNKNOWN_CHARACTER;
    }
    return bytes;
}

const std::array<char, 128>& ascii_description_bytes() {
    // Built on the first call and shared by later ones; C++ makes this initialisation run once
    // even when threads arrive together.
    static const std::array<char, 128> bytes = make_ascii_description_bytes();
    return bytes;
}

std::optional<uint8_t> byte_of(char32_t ch) {
    if (ch >= PRINTABLE_FIRST && ch <= PRINTABLE_LAST) return static_cast<uint8_t>(ch);
    // The binary search needs the table sorted by character, so a new pair must go in its place.
    // It returns the first entry not below ch, which may be a different character, hence the
    // equality test after it.
    auto it = std::lower_bound(std::begin(CP437_HIGH), std::end(CP437_HIGH), ch,
                               [](const Cp437Pair& p, char32_t c) { return p.ch < c; });
    if (it != std::end(CP437_HIGH) && it->ch == ch) return it->byte;
    return std::nullopt;
}

}  // namespace

std::optional<uint8_t> cp437_byte(char32_t ch) { return byte_of(ch); }

std::size_t bank_description_into(std::string_view utf8, char (&out)[DESCRIPTION_MAX_LENGTH]) {
    const std::array<char, 128>& ascii = ascii_description_bytes();
    std::size_t size = 0;
    bool blank_pending = false;
    // The loop has no step of its own: the ASCII branch moves one byte, and next_character must
    // move the position past what it decodes.
    for (std::size_t at = 0; at < utf8.size() && size < DESCRIPTION_MAX_LENGTH;) {
        // Bank text is mostly ASCII, a byte a character, looked up at once.
        const auto lead = static_cast<unsigned char>(utf8[at]);
        char byte = 0;
        if (lead < 0x80) {
            ++at;
            byte = ascii[lead];
        } else {
            const char32_t ch = next_character(utf8, at);
            if (!blank(ch)) {
                std::optional<uint8_t> b = cp437_byte(capital(ch));
                byte = b ? static_cast<char>(*b) : UNKNOWN_CHARACTER;
            }
        }
        if (byte == 0) {
            // A blank is only noted, not written, so a run becomes one space and blanks at the end
            // leave nothing. With nothing written yet it is dropped, which trims the front: "
            // Café  12" gives seven bytes, CAF, 0x90, a space, 1 and 2.
            blank_pending = size != 0;
            continue;
        }
        if (blank_pending) {
            out[size++] = ' ';
            blank_pending = false;
            // The space may have taken the last place, and writing the character as well would run
            // past the buffer. With 22 bytes written, the space makes 23, the loop ends, and the
            // trim below brings the size back to 22.
            if (size == DESCRIPTION_MAX_LENGTH) break;
        }
        out[size++] = byte;
    }
    while (size != 0 && out[size - 1] == ' ') --size;
    // No terminating zero is written, so the caller must go by this size.
    return size;
}

std::string bank_description(std::string_view utf8) {
    char out[DESCRIPTION_MAX_LENGTH];
    return std::string(out, bank_description_into(utf8, out));
}
