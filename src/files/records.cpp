// Field-by-field little-endian encoding of the account records, the whole-file
// readers that never trust a count, and the year file names.
#include "records.h"

#include <algorithm>
#include <cstring>

namespace {

// Field offsets inside the stored layouts.
constexpr std::size_t ENTRY_DATE = 0, ENTRY_DESCRIPTION = 2, ENTRY_CHECK_NUMBER = 26,
                      ENTRY_FLAGS = 28, ENTRY_AMOUNT = 30;
// HEADER_LAST_DATE_EPOCH lies just past the 19 bytes of the version-1 header, so it may only be
// used on a buffer known to hold the 20-byte form.
constexpr std::size_t HEADER_VERSION = 0, HEADER_ENTRY_COUNT = 1, HEADER_ACCOUNT_TYPE = 3,
                      HEADER_OPENING_BALANCE = 5, HEADER_RECONCILED_BALANCE = 9,
                      HEADER_FIRST_YEAR = 13, HEADER_LAST_YEAR = 15, HEADER_LAST_DATE = 17,
                      HEADER_LAST_DATE_EPOCH = 19;
constexpr std::size_t YEAR_VERSION = 0, YEAR_ENTRY_COUNT = 1, YEAR_ACCOUNT_TYPE = 3,
                      YEAR_STARTING_BALANCE = 5;

// Each check adds a field's width to its offset and compares the sum with a size in records.h, so
// moving or widening a last field without the other stops the build.
static_assert(ENTRY_AMOUNT + 4 == ENTRY_RECORD_SIZE);
static_assert(ENTRY_CHECK_NUMBER - ENTRY_DESCRIPTION == DESCRIPTION_SIZE);
static_assert(HEADER_LAST_DATE + 2 == ACCOUNT_HEADER_SIZE);
static_assert(HEADER_LAST_DATE_EPOCH + 1 == ACCOUNT_HEADER_EPOCH_SIZE);
static_assert(YEAR_STARTING_BALANCE + 4 == RECONCILED_HEADER_SIZE);

// Bytes are split off by shifting, low byte first, so the stored form does not depend on the
// host's byte order: 0x1234 is written as 34 12.
void put_u16(uint8_t* out, uint16_t v) {
    out[0] = static_cast<uint8_t>(v);
    out[1] = static_cast<uint8_t>(v >> 8);
}
void put_u32(uint8_t* out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out[i] = static_cast<uint8_t>(v >> (8 * i));
}
uint16_t get_u16(const uint8_t* in) {
    return static_cast<uint16_t>(in[0] | (in[1] << 8));
}
uint32_t get_u32(const uint8_t* in) {
    // Each byte is widened to uint32_t before its shift; left as a promoted int, a top byte of
    // 0x80 or more would be shifted into the sign bit.
    return static_cast<uint32_t>(in[0]) | (static_cast<uint32_t>(in[1]) << 8) |
           (static_cast<uint32_t>(in[2]) << 16) | (static_cast<uint32_t>(in[3]) << 24);
}
// The unsigned pattern is reinterpreted as two's complement, so the bytes FF FF read as -1. That
// is how a negative entry_count becomes visible to the parser.
int16_t get_i16(const uint8_t* in) { return static_cast<int16_t>(get_u16(in)); }
int32_t get_i32(const uint8_t* in) { return static_cast<int32_t>(get_u32(in)); }

// The text of a fixed field: up to its first NUL, or the whole field.
std::string_view field_text(const char* field, std::size_t size) {
    const void* nul = std::memchr(field, 0, size);
    std::size_t n = nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - field) : size;
    return {field, n};
}

// Writes text into a fixed field, keeping one byte for the NUL and zeroing the rest.
void set_field_text(char* field, std::size_t size, std::string_view text) {
    // The size must be at least 1, or size - 1 wraps. A 30-character text in a 24-byte field keeps
    // 23 characters. The text must not be a view of the same field, since the field is zeroed
    // before the copy.
    std::size_t n = std::min(text.size(), size - 1);
    std::memset(field, 0, size);
    if (n != 0) std::memcpy(field, text.data(), n);  // an empty view may hold no pointer
}

// The header-then-records checks shared by current and year files.
template <typename View>
View parse_data_file(std::span<const uint8_t> bytes, std::size_t header_size, std::size_t max_entries,
                     View view) {
    // The caller has already decoded the header into the view and made sure that bytes holds at
    // least header_size bytes; the subtraction below would wrap otherwise.
    const int16_t entry_count = view.header.entry_count;
    if (entry_count < 0) {
        view.status = DataFileStatus::negative_count;
        return view;
    }
    std::size_t wanted = static_cast<std::size_t>(entry_count);
    // The two early returns leave records as the empty span it started as, so a refused count
    // exposes no entries.
    if (wanted > max_entries) {
        view.status = DataFileStatus::too_many_entries;
        return view;
    }
    // The division drops a record cut off at the end. A year file of 87 bytes that counts 3
    // entries has (87 - 9) / 34 = 2 whole ones, so 2 are taken and the status is short_record.
    std::size_t present = (bytes.size() - header_size) / ENTRY_RECORD_SIZE;
    std::size_t taken = std::min(wanted, present);
    view.records = bytes.subspan(header_size, taken * ENTRY_RECORD_SIZE);
    view.status = taken == wanted ? DataFileStatus::ok : DataFileStatus::short_record;
    return view;
}

// Capped before the cast: 40000 entries give 32767, where the bare cast would give -25536 and the
// file would be refused when read back.
int16_t file_entry_count(std::size_t n) {
    return static_cast<int16_t>(std::min(n, MAX_FILE_ENTRIES));
}

void append_entries(std::vector<uint8_t>& out, std::span<const EntryRecord> entries) {
    // The same cap as in file_entry_count, so the records written match the count in the header;
    // entries past it are dropped without a sign to the caller.
    std::size_t n = std::min(entries.size(), MAX_FILE_ENTRIES);
    for (std::size_t i = 0; i < n; ++i) {
        EntryBytes b = encode_entry(entries[i]);
        out.insert(out.end(), b.begin(), b.end());
    }
}

}  // namespace

std::string_view entry_description(const EntryRecord& e) {
    // The view points into the entry itself, so it must not outlive the entry or be kept across a
    // change of its description.
    return field_text(e.description, DESCRIPTION_SIZE);
}

void set_entry_description(EntryRecord& e, std::string_view text) {
    set_field_text(e.description, DESCRIPTION_SIZE, text);
}

std::string_view category_name(const CategoryTable& t, int slot) {
    if (slot < 0 || slot >= static_cast<int>(CATEGORY_SLOTS)) return {};
    return field_text(t.names[slot], CATEGORY_NAME_SIZE);
}

void set_category_name(CategoryTable& t, int slot, std::string_view name) {
    if (slot < 0 || slot >= static_cast<int>(CATEGORY_SLOTS)) return;
    set_field_text(t.names[slot], CATEGORY_NAME_SIZE, name);
}

void clear_category_table(CategoryTable& t) {
    std::memset(t.names, 0, sizeof t.names);
    t.category_count = 1;
}

EntryBytes encode_entry(const EntryRecord& e) {
    EntryBytes b{};
    put_u16(&b[ENTRY_DATE], e.date);
    // The whole field is copied, bytes after the NUL included, so a decoded entry encodes back to
    // the same bytes.
    std::memcpy(&b[ENTRY_DESCRIPTION], e.description, DESCRIPTION_SIZE);
    put_u16(&b[ENTRY_CHECK_NUMBER], static_cast<uint16_t>(e.check_number));
    put_u16(&b[ENTRY_FLAGS], e.flags);
    put_u32(&b[ENTRY_AMOUNT], static_cast<uint32_t>(e.amount));
    return b;
}

EntryRecord decode_entry(std::span<const uint8_t, ENTRY_RECORD_SIZE> b) {
    EntryRecord e;
    e.date = get_u16(&b[ENTRY_DATE]);
    std::memcpy(e.description, &b[ENTRY_DESCRIPTION], DESCRIPTION_SIZE);
    e.check_number = get_i16(&b[ENTRY_CHECK_NUMBER]);
    e.flags = get_u16(&b[ENTRY_FLAGS]);
    e.amount = get_i32(&b[ENTRY_AMOUNT]);
    return e;
}

// Writes the 19 bytes common to both versions; last_date_epoch is left out here and appended by
// encode_current_file.
AccountHeaderBytes encode_account_header(const AccountHeader& h) {
    AccountHeaderBytes b{};
    b[HEADER_VERSION] = h.version;
    put_u16(&b[HEADER_ENTRY_COUNT], static_cast<uint16_t>(h.entry_count));
    put_u16(&b[HEADER_ACCOUNT_TYPE], static_cast<uint16_t>(h.account_type));
    put_u32(&b[HEADER_OPENING_BALANCE], static_cast<uint32_t>(h.opening_balance));
    put_u32(&b[HEADER_RECONCILED_BALANCE], static_cast<uint32_t>(h.reconciled_balance));
    put_u16(&b[HEADER_FIRST_YEAR], static_cast<uint16_t>(h.first_year));
    put_u16(&b[HEADER_LAST_YEAR], static_cast<uint16_t>(h.last_year));
    put_u16(&b[HEADER_LAST_DATE], h.last_date);
    return b;
}

AccountHeader decode_account_header(std::span<const uint8_t, ACCOUNT_HEADER_SIZE> b) {
    // last_date_epoch keeps its default 0, because these 19 bytes do not hold it;
    // parse_current_file fills it in for version 2.
    AccountHeader h;
    h.version = b[HEADER_VERSION];
    h.entry_count = get_i16(&b[HEADER_ENTRY_COUNT]);
    h.account_type = get_i16(&b[HEADER_ACCOUNT_TYPE]);
    h.opening_balance = get_i32(&b[HEADER_OPENING_BALANCE]);
    h.reconciled_balance = get_i32(&b[HEADER_RECONCILED_BALANCE]);
    h.first_year = get_i16(&b[HEADER_FIRST_YEAR]);
    h.last_year = get_i16(&b[HEADER_LAST_YEAR]);
    h.last_date = get_u16(&b[HEADER_LAST_DATE]);
    return h;
}

ReconciledHeaderBytes encode_reconciled_header(const ReconciledHeader& h) {
    ReconciledHeaderBytes b{};
    b[YEAR_VERSION] = h.version;
    put_u16(&b[YEAR_ENTRY_COUNT], static_cast<uint16_t>(h.entry_count));
    put_u16(&b[YEAR_ACCOUNT_TYPE], static_cast<uint16_t>(h.account_type));
    put_u32(&b[YEAR_STARTING_BALANCE], static_cast<uint32_t>(h.starting_balance));
    return b;
}

ReconciledHeader decode_reconciled_header(std::span<const uint8_t, RECONCILED_HEADER_SIZE> b) {
    ReconciledHeader h;
    h.version = b[YEAR_VERSION];
    h.entry_count = get_i16(&b[YEAR_ENTRY_COUNT]);
    h.account_type = get_i16(&b[YEAR_ACCOUNT_TYPE]);
    h.starting_balance = get_i32(&b[YEAR_STARTING_BALANCE]);
    return h;
}

CurrentFileView parse_current_file(std::span<const uint8_t> bytes, std::size_t max_entries) {
    CurrentFileView view;
    // A fresh view already has the status short_header, so returning it untouched reports the
    // failure.
    if (bytes.size() < ACCOUNT_HEADER_SIZE) return view;
    AccountHeader header = decode_account_header(bytes.first<ACCOUNT_HEADER_SIZE>());
    std::size_t header_size = ACCOUNT_HEADER_SIZE;
    if (header.version == DATA_FILE_VERSION_EPOCH) {
        if (bytes.size() < ACCOUNT_HEADER_EPOCH_SIZE) return view;
        header.last_date_epoch = bytes[HEADER_LAST_DATE_EPOCH];
        header_size = ACCOUNT_HEADER_EPOCH_SIZE;
    }
    // Stored before the record checks, so the caller can still read the header when the count is
    // refused or the records break off.
    view.header = header;
    return parse_data_file(bytes, header_size, max_entries, view);
}

YearFileView parse_year_file(std::span<const uint8_t> bytes, std::size_t max_entries) {
    YearFileView view;
    if (bytes.size() < RECONCILED_HEADER_SIZE) return view;
    view.header = decode_reconciled_header(bytes.first<RECONCILED_HEADER_SIZE>());
    return parse_data_file(bytes, RECONCILED_HEADER_SIZE, max_entries, view);
}

std::size_t record_count(std::span<const uint8_t> records) {
    return records.size() / ENTRY_RECORD_SIZE;
}

EntryRecord record_at(std::span<const uint8_t> records, std::size_t i) {
    // An index past the end yields an all-zero entry instead of reading outside the buffer, so a
    // caller cannot tell it from a stored blank one.
    if (i >= record_count(records)) return EntryRecord{};
    return decode_entry(records.subspan(i * ENTRY_RECORD_SIZE).first<ENTRY_RECORD_SIZE>());
}

std::vector<uint8_t> encode_current_file(const AccountHeader& h, std::span<const EntryRecord> entries) {
    AccountHeader written = h;
    written.entry_count = file_entry_count(entries.size());
    // This only raises the version. It must come before the header is encoded, since the version
    // byte tells a reader whether the epoch byte follows.
    if (written.last_date_epoch != 0) written.version = DATA_FILE_VERSION_EPOCH;
    AccountHeaderBytes head = encode_account_header(written);
    std::vector<uint8_t> out(head.begin(), head.end());
    if (written.version == DATA_FILE_VERSION_EPOCH) out.push_back(written.last_date_epoch);
    append_entries(out, entries);
    return out;
}

std::vector<uint8_t> encode_year_file(const ReconciledHeader& h, std::span<const EntryRecord> entries) {
    ReconciledHeader written = h;
    written.entry_count = file_entry_count(entries.size());
    ReconciledHeaderBytes head = encode_reconciled_header(written);
    std::vector<uint8_t> out(head.begin(), head.end());
    append_entries(out, entries);
    return out;
}

CategoryFileStatus parse_category_file(std::span<const uint8_t> bytes, CategoryTable& t) {
    clear_category_table(t);
    if (bytes.size() < CATEGORY_COUNT_SIZE) return CategoryFileStatus::short_count;
    int16_t count = get_i16(bytes.data());
    // The lower bound keeps count - 1 from wrapping when it becomes unsigned, the upper one keeps
    // the copies below inside the table.
    if (count < 1 || count > static_cast<int>(CATEGORY_SLOTS)) return CategoryFileStatus::bad_count;
    std::size_t names = static_cast<std::size_t>(count) - 1;
    // A count of 3 means 2 names, so 44 bytes must follow the 2 count bytes. The check comes
    // before any copy, so a short file leaves no names behind.
    if (bytes.size() - CATEGORY_COUNT_SIZE < names * CATEGORY_NAME_SIZE) return CategoryFileStatus::short_name;
    // Slot 0 is not stored, hence k - 1: the name of slot 2 starts at byte 2 + 22 = 24.
    for (std::size_t k = 1; k <= names; ++k)
        std::memcpy(t.names[k], bytes.data() + CATEGORY_COUNT_SIZE + (k - 1) * CATEGORY_NAME_SIZE,
                    CATEGORY_NAME_SIZE);
    t.category_count = count;
    return CategoryFileStatus::ok;
}

std::vector<uint8_t> encode_category_file(const CategoryTable& t) {
    // The clamped count also bounds the loop below, so a wrong category_count cannot make it read
    // past the last slot.
    int16_t count = std::clamp<int16_t>(t.category_count, 1, static_cast<int16_t>(CATEGORY_SLOTS));
    std::vector<uint8_t> out(CATEGORY_COUNT_SIZE);
    put_u16(out.data(), static_cast<uint16_t>(count));
    for (int k = 1; k < count; ++k) out.insert(out.end(), t.names[k], t.names[k] + CATEGORY_NAME_SIZE);
    return out;
}

std::string year_suffix(int year) {
    // The two ranges do not meet: 1900 to 1999 give 900 to 999, and 2000 to 2411 give 0 to 411, so
    // no two of these years share a suffix.
    return std::to_string(year < 2000 ? year - 1000 : year - 2000);
}

std::string year_file_name(std::string_view current_file_name, int year) {
    // Without a '.', find returns npos and the whole name is the stem: HOUSE and 2012 give
    // HOUSE.12.
    std::string_view stem = current_file_name.substr(0, current_file_name.find('.'));
    return std::string(stem) + "." + year_suffix(year);
}
