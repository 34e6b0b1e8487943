// Digest ids of lines without a bank id.
#include "transaction_id.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <optional>
#include <span>

namespace {

constexpr uint64_t FNV_OFFSET = 0xcbf29ce484222325ULL;
constexpr uint64_t FNV_PRIME = 0x100000001b3ULL;
constexpr char DIGEST_PREFIX = 'H';
constexpr char FIELD_SEPARATOR = '\x1F';
constexpr std::size_t HASH_HEX_DIGITS = 16;

void hash_bytes(uint64_t& h, std::string_view bytes) {
    for (char c : bytes) {
        h ^= static_cast<unsigned char>(c);
        h *= FNV_PRIME;
    }
}

bool blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The text with its blanks run together and trimmed, so a bank that pads its fields
// differently in another download gives the same id.
std::string squeezed(std::string_view text) {
    std::string out;
    bool pending = false;
    for (char c : text) {
        if (blank(c)) {
            pending = !out.empty();
            continue;
        }
        if (pending) out += ' ';
        pending = false;
        out += c;
    }
    return out;
}

// True when the text is as squeezed would give it: most bank text already is.
bool already_squeezed(std::string_view text) {
    if (text.empty()) return true;
    if (text.front() == ' ' || text.back() == ' ') return false;
    for (std::size_t k = 0; k < text.size(); ++k) {
        const char c = text[k];
        if (c == ' ' ? text[k + 1] == ' ' : blank(c)) return false;
    }
    return true;
}

constexpr std::size_t ISO_LENGTH = 10;   // YYYY-MM-DD

bool leap_year(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// A date as iso_date writes it (a day past its month's end as the month's last), in
// place: the digest of every line starts with one.
std::string_view iso_text(EntryDate date, char (&out)[ISO_LENGTH]) {
    static constexpr int DAYS_IN_MONTH[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const int year = date.full_year();
    const int month = std::min(date.month(), 11);
    const int days = DAYS_IN_MONTH[month] + (month == 1 && leap_year(year) ? 1 : 0);
    const int day = std::clamp(date.day(), 1, days);
    const int fields[] = {year / 1000, year / 100 % 10, year / 10 % 10, year % 10, -1, (month + 1) / 10,
                          (month + 1) % 10, -1, day / 10, day % 10};
    for (std::size_t k = 0; k < ISO_LENGTH; ++k) out[k] = fields[k] < 0 ? '-' : static_cast<char>('0' + fields[k]);
    return {out, ISO_LENGTH};
}

void hash_field(uint64_t& h, std::string_view field) {
    hash_bytes(h, field);
    hash_bytes(h, std::string_view(&FIELD_SEPARATOR, 1));
}

void hash_number(uint64_t& h, int64_t n) {
    char digits[24];
    const auto end = std::to_chars(std::begin(digits), std::end(digits), n).ptr;
    hash_field(h, std::string_view(digits, static_cast<std::size_t>(end - digits)));
}

// The hash of a line's fields but the repeat count, its text squeezed already: what
// tells lines alike, and where the digest goes on from.
uint64_t date_hash(EntryDate date) {
    uint64_t h = FNV_OFFSET;
    char iso[ISO_LENGTH];
    hash_field(h, iso_text(date, iso));
    return h;
}

// fields_hash gone on from the hash of the date: lines of one day share it.
uint64_t fields_hash_after(uint64_t h, Amount amount, std::string_view name, std::string_view memo) {
    hash_number(h, amount);
    hash_field(h, name);
    hash_field(h, memo);
    return h;
}

uint64_t fields_hash(EntryDate date, Amount amount, std::string_view name, std::string_view memo) {
    uint64_t h = date_hash(date);
    hash_number(h, amount);
    hash_field(h, name);
    hash_field(h, memo);
    return h;
}

// The digest written into `id` as it stands, so a line's id is made in its own place
// with no string between.
void digest_id_into(uint64_t fields, int repeat, std::string& id) {
    uint64_t h = fields;
    hash_number(h, repeat);
    static constexpr char HEX[] = "0123456789ABCDEF";
    char text[1 + HASH_HEX_DIGITS];
    text[0] = DIGEST_PREFIX;
    for (std::size_t k = 1; k <= HASH_HEX_DIGITS; ++k, h <<= 4) text[k] = HEX[h >> 60];
    id.assign(text, sizeof text);
}

std::string digest_id(uint64_t fields, int repeat) {
    std::string id;
    digest_id_into(fields, repeat, id);
    return id;
}

// Texts alike once squeezed; most bank text is squeezed already and is compared as it
// stands.
bool same_squeezed(std::string_view a, std::string_view b) {
    if (already_squeezed(a) && already_squeezed(b)) return a == b;
    return squeezed(a) == squeezed(b);
}

bool alike(const BankLine& a, const BankLine& b) {
    return a.date == b.date && a.amount == b.amount && same_squeezed(a.name, b.name) && same_squeezed(a.memo, b.memo);
}

// A line already counted and how many lines alike it there are so far.
struct AlikeKey {
    uint32_t line;
    uint32_t count;   // 0: the place is free
};

// The lines alike so far, open-addressed by the hash of what tells them alike; the
// lines themselves are compared where two meet, so a place takes eight bytes.
struct AlikeCounts {
    std::span<const BankLine> lines;
    std::vector<AlikeKey> table;
    std::size_t mask = 0;

    explicit AlikeCounts(std::span<const BankLine> of) : lines(of) {
        std::size_t size = 16;
        while (size < lines.size() + lines.size() / 2) size *= 2;
        table.assign(size, AlikeKey{0, 0});
        mask = size - 1;
    }

    // The count of lines alike line i, it included.
    int count(std::size_t i, uint64_t hash) {
        for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
            AlikeKey& k = table[at];
            if (k.count == 0) {
                k = {static_cast<uint32_t>(i), 1};
                return 1;
            }
            if (alike(lines[k.line], lines[i])) return static_cast<int>(++k.count);
        }
    }
};

}  // namespace

std::string line_digest_id(EntryDate date, Amount amount, std::string_view name, std::string_view memo, int repeat) {
    return digest_id(fields_hash(date, amount, squeezed(name), squeezed(memo)), repeat);
}

void assign_line_ids(std::vector<BankLine>& lines) {
    AlikeCounts alike(lines);
    std::string name_copy, memo_copy;
    // The text squeezed, in a copy only when it is not squeezed already.
    const auto view = [](const std::string& text, std::string& copy) -> std::string_view {
        if (already_squeezed(text)) return text;
        copy = squeezed(text);
        return copy;
    };
    // Downloads run in date order: the date's hash is reused while the day stays.
    std::optional<EntryDate> day;
    uint64_t day_hash = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        BankLine& line = lines[i];
        if (!line.id.empty()) continue;
        if (day != line.date) {
            day = line.date;
            day_hash = date_hash(line.date);
        }
        const uint64_t hash = fields_hash_after(day_hash, line.amount, view(line.name, name_copy), view(line.memo, memo_copy));
        digest_id_into(hash, alike.count(i, hash), line.id);
    }
}
