// The stored date of an entry: the 16-bit packed day and the epoch that an entry's
// flags carry beside it. Every comparison, year test and year-file name goes through
// EntryDate, so dates on both sides of 2027 order and name the same way.
#pragma once
#include <compare>
#include <cstdint>

using PackedDate = uint16_t;   // (year - 1900) % 128 * 512 + month * 32 + day; month from 0

constexpr int DATE_BASE_YEAR = 1900;
constexpr int DATE_YEAR_FIELD_MAX = 127;   // the 7-bit year field of a PackedDate
constexpr int DATE_YEARS_PER_EPOCH = DATE_YEAR_FIELD_MAX + 1;
constexpr int DATE_EPOCH_MAX = 3;          // two bits
// Years since 1900 a date can hold: 0 to 511, so the last year is 2411.
constexpr int DATE_YEAR_INDEX_MAX = DATE_YEARS_PER_EPOCH * (DATE_EPOCH_MAX + 1) - 1;
constexpr int DATE_FIRST_YEAR = DATE_BASE_YEAR;
constexpr int DATE_LAST_YEAR = DATE_BASE_YEAR + DATE_YEAR_INDEX_MAX;
// The last year of epoch 0, the one every date had before epochs.
constexpr int DATE_LAST_EPOCH0_YEAR = DATE_BASE_YEAR + DATE_YEAR_FIELD_MAX;

// The year field (years since 1900 within the epoch), the month (0 = January) and the
// day of a packed date.
constexpr int date_year_field(PackedDate d) { return (d >> 9) & DATE_YEAR_FIELD_MAX; }
constexpr int date_month(PackedDate d) { return (d >> 5) & 15; }
constexpr int date_day(PackedDate d) { return d & 31; }
// A packed date from its year field, month (0 to 11) and day (1 to 31); each part is
// masked to its bits, so an out-of-range part never spills into its neighbour.
constexpr PackedDate pack_date(int year_field, int month, int day) {
    return static_cast<PackedDate>(((year_field & DATE_YEAR_FIELD_MAX) << 9) | ((month & 15) << 5) | (day & 31));
}

// A whole date: the epoch (0 = 1900-2027, 1 = 2028-2155, up to 3) and the packed
// date within it. Dates order by epoch first, then by the packed value, which within
// one epoch is calendar order.
struct EntryDate {
    uint8_t epoch = 0;
    PackedDate date = 0;

    friend constexpr bool operator==(const EntryDate&, const EntryDate&) = default;
    friend constexpr std::strong_ordering operator<=>(const EntryDate&, const EntryDate&) = default;

    // Years since 1900, 0 to 511.
    constexpr int year_index() const { return (epoch & DATE_EPOCH_MAX) * DATE_YEARS_PER_EPOCH + date_year_field(date); }
    constexpr int full_year() const { return DATE_BASE_YEAR + year_index(); }
    constexpr int month() const { return date_month(date); }
    constexpr int day() const { return date_day(date); }
};

// A date from its years since 1900 (0 to 511, masked to that), month (0 to 11) and day.
constexpr EntryDate date_from_year_index(int year_index, int month, int day) {
    int index = year_index & DATE_YEAR_INDEX_MAX;
    return EntryDate{static_cast<uint8_t>(index / DATE_YEARS_PER_EPOCH),
                     pack_date(index % DATE_YEARS_PER_EPOCH, month, day)};
}
// A date from its full year (1900 to 2411), month (0 to 11) and day.
constexpr EntryDate make_entry_date(int full_year, int month, int day) {
    return date_from_year_index(full_year - DATE_BASE_YEAR, month, day);
}
// The same day and month in another year (years since 1900).
constexpr EntryDate with_year_index(EntryDate d, int year_index) {
    return date_from_year_index(year_index, d.month(), d.day());
}

static_assert(make_entry_date(2027, 11, 31) < make_entry_date(2028, 0, 1));
static_assert(make_entry_date(2028, 0, 1).epoch == 1 && make_entry_date(2028, 0, 1).year_index() == 128);
static_assert(make_entry_date(DATE_LAST_YEAR, 11, 31).full_year() == 2411);
