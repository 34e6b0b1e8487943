// Text forms of an export, shared by the CSV and the journal, each put straight where
// its line is being built: code page 437 through a table of its UTF-8, numbers digit
// pair by digit pair.
#include "export_text.h"

#include "console/cp437.h"

#include <array>

namespace {

// The UTF-8 bytes of one code page 437 character (every one of them is in the basic
// plane, so three bytes hold it) and its marks.
struct Utf8Char {
    uint8_t size = 0;
    uint8_t marks = 0;
    char bytes[3] = {};
};

unsigned marks_of(char32_t c) {
    if (c == ',' || c == '"' || c == '\r' || c == '\n') return MARK_QUOTED;
    if (c == ';') return MARK_SEMICOLON;
    return 0;
}

std::array<Utf8Char, 256> make_utf8_table() {
    std::array<Utf8Char, 256> table;
    for (int byte = 0; byte < 256; ++byte) {
        const char32_t unicode = cp437_to_unicode(static_cast<uint8_t>(byte));
        std::string bytes;
        append_utf8(bytes, unicode);
        Utf8Char& c = table[static_cast<std::size_t>(byte)];
        c.size = static_cast<uint8_t>(bytes.size());
        c.marks = static_cast<uint8_t>(marks_of(unicode));
        bytes.copy(c.bytes, bytes.size());
    }
    return table;
}

const std::array<Utf8Char, 256>& utf8_table() {
    static const std::array<Utf8Char, 256> table = make_utf8_table();
    return table;
}

// The digits of every number below 100, two by two: one division makes two digits.
constexpr char DIGIT_PAIRS[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Ten to the powers 1 to 19: a value below the n-th has at most n digits.
constexpr std::array<uint64_t, 19> POWERS_OF_TEN = [] {
    std::array<uint64_t, 19> powers{};
    uint64_t power = 1;
    for (uint64_t& p : powers) p = power *= 10;
    return powers;
}();

int digit_count(uint64_t value) {
    int count = 1;
    for (uint64_t power : POWERS_OF_TEN) {
        if (value < power) break;
        ++count;
    }
    return count;
}

// The decimal digits of a value, written backwards from end.
void digits_before(char* end, uint64_t value) {
    for (; value >= 100; value /= 100) {
        end -= 2;
        std::memcpy(end, DIGIT_PAIRS + 2 * (value % 100), 2);
    }
    if (value >= 10) std::memcpy(end - 2, DIGIT_PAIRS + 2 * value, 2);
    else end[-1] = static_cast<char>('0' + value);
}

// A byte of code page 437 whose character is the same ASCII byte (a NUL is not).
bool is_printable_ascii(char byte) { return byte >= ' ' && byte < 0x7F; }

uint64_t magnitude(int64_t n) { return n < 0 ? 0u - static_cast<uint64_t>(n) : static_cast<uint64_t>(n); }

// The widest 64-bit value with its sign and point.
constexpr std::size_t NUMBER_ROOM = 22;

// A number's sign and digits put straight into the text, then the end it ends at.
char* put_digits(ExportText& text, int64_t n, uint64_t value) {
    assert(text.size + NUMBER_ROOM <= EXPORT_BUFFER_SIZE);
    char* at = text.end();
    if (n < 0) *at++ = '-';
    char* end = at + digit_count(value);
    digits_before(end, value);
    return end;
}

}  // namespace

unsigned put_utf8_of_cp437(ExportText& text, std::string_view bytes) {
    const std::array<Utf8Char, 256>& table = utf8_table();
    assert(text.size + bytes.size() * sizeof Utf8Char::bytes <= EXPORT_BUFFER_SIZE);
    char* at = text.end();
    unsigned marks = 0;
    // Printable ASCII, most text, is its own UTF-8: each byte goes to its own place.
    std::size_t plain = 0;
    for (; plain < bytes.size() && is_printable_ascii(bytes[plain]); ++plain) {
        at[plain] = bytes[plain];
        marks |= table[static_cast<uint8_t>(bytes[plain])].marks;
    }
    at += plain;
    for (char byte : bytes.substr(plain)) {
        if (byte == 0) break;
        // All three bytes are copied, the next character's going over the unused ones.
        const Utf8Char& c = table[static_cast<uint8_t>(byte)];
        std::memcpy(at, c.bytes, sizeof c.bytes);
        at += c.size;
        marks |= c.marks;
    }
    text.size = static_cast<std::size_t>(at - text.buffer.get());
    return marks;
}

std::string utf8_of_cp437(std::string_view bytes) {
    const std::array<Utf8Char, 256>& table = utf8_table();
    std::string out;
    out.reserve(bytes.size());
    for (char byte : bytes) {
        const Utf8Char& c = table[static_cast<uint8_t>(byte)];
        out.append(c.bytes, c.size);
    }
    return out;
}

void put_cents(ExportText& text, int64_t cents) {
    const uint64_t value = magnitude(cents);
    char* end = put_digits(text, cents, value / 100);
    *end = '.';
    std::memcpy(end + 1, DIGIT_PAIRS + 2 * (value % 100), 2);
    text.size = static_cast<std::size_t>(end + 3 - text.buffer.get());
}

void put_number(ExportText& text, int64_t n) {
    text.size = static_cast<std::size_t>(put_digits(text, n, magnitude(n)) - text.buffer.get());
}

std::string_view IsoDates::of(EntryDate d) {
    if (text.empty() || d != date) {
        date = d;
        text = iso_date(d);
    }
    return text;
}

std::string export_category_name(const CategoryTable& categories, int number) {
    if (number == 0) return {};
    std::string_view name = category_name(categories, number);
    // Slots past the count in use are empty, as the loader leaves them.
    if (number >= categories.category_count || name.empty()) return "CATEGORY " + std::to_string(number);
    return utf8_of_cp437(name);
}
