// The records of an account's files in memory: the value types, the stored entry, the
// two file headers and the category table, their field-by-field little-endian
// encodings, and whole-file readers and writers over byte buffers. The formats
// themselves are written down once, as tables, in ledrik(5).
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "files/amount.h"
#include "files/dates.h"

// ---- Value types -------------------------------------------------------------------

using AccountType = int16_t;

constexpr AccountType ACCOUNT_CHECKING = 0;
constexpr AccountType ACCOUNT_SAVINGS = 1;
constexpr AccountType ACCOUNT_CREDIT_CARD = 2;

// ---- Flag bits of an entry ---------------------------------------------------------

constexpr uint16_t CATEGORY_MASK = 0x001F;
// The epoch of the entry's date (see EntryDate); 0 for every date up to 2027.
constexpr uint16_t EPOCH_MASK = 0x0060;
constexpr int EPOCH_SHIFT = 5;
constexpr uint16_t FLAG_CREDIT = 0x0800;
constexpr uint16_t FLAG_DEBIT_PLAIN = 0x1000;
constexpr uint16_t FLAG_DEBIT_ITEM = 0x2000;
constexpr uint16_t FLAG_DELETED = 0x4000;
constexpr uint16_t FLAG_CLEARED = 0x8000;

// ---- Sizes -------------------------------------------------------------------------

constexpr std::size_t ENTRY_RECORD_SIZE = 34;
constexpr std::size_t ACCOUNT_HEADER_SIZE = 19;
constexpr std::size_t RECONCILED_HEADER_SIZE = 9;
constexpr std::size_t CATEGORY_NAME_SIZE = 22;
constexpr std::size_t CATEGORY_SLOTS = 32;
constexpr std::size_t CATEGORY_COUNT_SIZE = 2;
constexpr std::size_t DESCRIPTION_SIZE = 24;
constexpr std::size_t DESCRIPTION_MAX_LENGTH = DESCRIPTION_SIZE - 1;

constexpr uint8_t DATA_FILE_VERSION = 1;
// A current file whose last date lies after 2027: the version-1 header, then one byte
// holding the epoch of last_date.
constexpr uint8_t DATA_FILE_VERSION_EPOCH = 2;
constexpr std::size_t ACCOUNT_HEADER_EPOCH_SIZE = ACCOUNT_HEADER_SIZE + 1;
// The most entries a file header can count (its entry_count is a signed 16-bit field).
constexpr std::size_t MAX_FILE_ENTRIES = 32767;
// The largest file any reader needs to look at: a current file with the most entries
// a header can count. Bytes beyond this are past every record and never read.
constexpr std::size_t MAX_DATA_FILE_BYTES = ACCOUNT_HEADER_EPOCH_SIZE + MAX_FILE_ENTRIES * ENTRY_RECORD_SIZE;

// The message for a data or category file that ends early.
inline constexpr char MSG_INPUT_FILE_READ_ERROR[] = "ERROR ENCOUNTERED WHILE READING INPUT FILE\n\n";

// ---- Records -----------------------------------------------------------------------

// One stored register entry (34 bytes on disk).
struct EntryRecord {
    PackedDate date = 0;
    char description[DESCRIPTION_SIZE] = {};   // NUL-terminated; bytes after the NUL do not count
    int16_t check_number = 0;                  // 0 = none
    uint16_t flags = 0;
    Amount amount = 0;
};

// Head of a current file (19 bytes on disk).
struct AccountHeader {
    uint8_t version = DATA_FILE_VERSION;
    int16_t entry_count = 0;
    AccountType account_type = ACCOUNT_CHECKING;
    Amount opening_balance = 0;
    Amount reconciled_balance = 0;
    int16_t first_year = 0;   // full years, 0 while there is no year file
    int16_t last_year = 0;
    PackedDate last_date = 0;
    uint8_t last_date_epoch = 0;   // stored only by a version-2 file; its low two bits count
};

// Head of a reconciled year file (9 bytes on disk).
struct ReconciledHeader {
    uint8_t version = DATA_FILE_VERSION;
    int16_t entry_count = 0;
    AccountType account_type = ACCOUNT_CHECKING;
    Amount starting_balance = 0;
};

// The category names: slot k holds category k's name, slot 0 stays empty.
// category_count counts the slots in use, slot 0 included (1 = no categories).
struct CategoryTable {
    char names[CATEGORY_SLOTS][CATEGORY_NAME_SIZE] = {};
    int16_t category_count = 1;
};

static_assert(sizeof(EntryRecord::description) == DESCRIPTION_SIZE);
static_assert(sizeof(CategoryTable::names) == CATEGORY_SLOTS * CATEGORY_NAME_SIZE);
static_assert(sizeof(CategoryTable::names) == 704);
static_assert(2 + DESCRIPTION_SIZE + 2 + 2 + 4 == ENTRY_RECORD_SIZE);
static_assert(1 + 2 + 2 + 4 + 4 + 2 + 2 + 2 == ACCOUNT_HEADER_SIZE);
static_assert(1 + 2 + 2 + 4 == RECONCILED_HEADER_SIZE);
static_assert(CATEGORY_MASK + 1 == CATEGORY_SLOTS);

// The description text: up to its NUL, or all 24 bytes when there is none.
std::string_view entry_description(const EntryRecord& e);
// Sets the description: at most 23 characters, the rest of the field zero-filled.
void set_entry_description(EntryRecord& e, std::string_view text);
// The category number an entry carries (0 = none).
constexpr int entry_category(const EntryRecord& e) { return e.flags & CATEGORY_MASK; }
// The entry's whole date: its packed date and the epoch in its flags.
constexpr EntryDate entry_date(const EntryRecord& e) {
    return EntryDate{static_cast<uint8_t>((e.flags & EPOCH_MASK) >> EPOCH_SHIFT), e.date};
}
// Sets the date and its epoch; the other flag bits stay.
constexpr void set_entry_date(EntryRecord& e, EntryDate d) {
    e.date = d.date;
    e.flags = static_cast<uint16_t>((e.flags & ~EPOCH_MASK) | ((d.epoch << EPOCH_SHIFT) & EPOCH_MASK));
}
// The account's last date, with the epoch a version-2 header keeps.
constexpr EntryDate header_last_date(const AccountHeader& h) {
    return EntryDate{static_cast<uint8_t>(h.last_date_epoch & DATE_EPOCH_MAX), h.last_date};
}
constexpr void set_header_last_date(AccountHeader& h, EntryDate d) {
    h.last_date = d.date;
    h.last_date_epoch = static_cast<uint8_t>(d.epoch & DATE_EPOCH_MAX);
}

// A category's name: up to its NUL or the end of its 22-byte slot; empty for a slot
// number outside the table.
std::string_view category_name(const CategoryTable& t, int slot);
// Sets a slot's name (at most 21 characters, the rest zero-filled); slots outside
// the table are left alone.
void set_category_name(CategoryTable& t, int slot, std::string_view name);
// An empty table: every slot zero, category_count 1.
void clear_category_table(CategoryTable& t);

// ---- Record encodings --------------------------------------------------------------

using EntryBytes = std::array<uint8_t, ENTRY_RECORD_SIZE>;
using AccountHeaderBytes = std::array<uint8_t, ACCOUNT_HEADER_SIZE>;
using ReconciledHeaderBytes = std::array<uint8_t, RECONCILED_HEADER_SIZE>;

EntryBytes encode_entry(const EntryRecord& e);
EntryRecord decode_entry(std::span<const uint8_t, ENTRY_RECORD_SIZE> bytes);
AccountHeaderBytes encode_account_header(const AccountHeader& h);
AccountHeader decode_account_header(std::span<const uint8_t, ACCOUNT_HEADER_SIZE> bytes);
ReconciledHeaderBytes encode_reconciled_header(const ReconciledHeader& h);
ReconciledHeader decode_reconciled_header(std::span<const uint8_t, RECONCILED_HEADER_SIZE> bytes);

// ---- Whole data files --------------------------------------------------------------

// What a reader found in a current or year file. Counts are checked before records.
enum class DataFileStatus {
    ok,
    short_header,       // fewer bytes than the header
    negative_count,     // entry_count below 0
    too_many_entries,   // entry_count above the caller's table limit
    short_record,       // the file ends before entry_count whole records
};

// A parsed current or year file over the caller's buffer (no copy is made).
// records holds the whole records present, at most entry_count of them: all of them
// when the status is ok, the ones before the break for short_record, none for the
// other failures. Bytes after the counted records are ignored.
struct CurrentFileView {
    DataFileStatus status = DataFileStatus::short_header;
    AccountHeader header;           // valid unless short_header
    std::span<const uint8_t> records;
};
struct YearFileView {
    DataFileStatus status = DataFileStatus::short_header;
    ReconciledHeader header;        // valid unless short_header
    std::span<const uint8_t> records;
};

// The header's version is exposed but not judged here: the register refuses a
// version other than 1 and 2, the report program reads on. A version-2 header is 20
// bytes (the epoch byte of last_date after the 19), and one cut short of them is a
// short header. The epoch byte is kept as read, so the file encodes back to its bytes;
// only its low two bits are the epoch.
// The bytes a current file's header takes: 20 for version 2, else 19.
constexpr std::size_t current_header_size(const AccountHeader& h) {
    return h.version == DATA_FILE_VERSION_EPOCH ? ACCOUNT_HEADER_EPOCH_SIZE : ACCOUNT_HEADER_SIZE;
}
CurrentFileView parse_current_file(std::span<const uint8_t> bytes, std::size_t max_entries = MAX_FILE_ENTRIES);
YearFileView parse_year_file(std::span<const uint8_t> bytes, std::size_t max_entries = MAX_FILE_ENTRIES);

// Whole records held in a view's record bytes, and record i of them (i below that).
std::size_t record_count(std::span<const uint8_t> records);
EntryRecord record_at(std::span<const uint8_t> records, std::size_t i);

// The bytes of a whole file: the header, then the records. The entry_count written is
// the number of records given (at most MAX_FILE_ENTRIES are written), so the file
// always agrees with itself. A current file whose last date has an epoch is written
// as version 2 with its epoch byte; every other header field is written as given
// (a version 2 given with epoch 0 still writes the epoch byte, 0).
std::vector<uint8_t> encode_current_file(const AccountHeader& h, std::span<const EntryRecord> entries);
std::vector<uint8_t> encode_year_file(const ReconciledHeader& h, std::span<const EntryRecord> entries);

// ---- The category file -------------------------------------------------------------

enum class CategoryFileStatus {
    ok,
    missing,       // there is no such file (given by the reader, never the parser)
    short_count,   // fewer than the 2 count bytes
    bad_count,     // category_count outside 1..32
    short_name,    // the file ends before category_count - 1 whole names
};

// Fills the table from a category file's bytes: zero-filled first, then the count and
// names 1 to category_count - 1. Anything but ok leaves the table empty (count 1).
// Bytes after the counted names are ignored.
CategoryFileStatus parse_category_file(std::span<const uint8_t> bytes, CategoryTable& t);
// The 2-byte count, then slots 1 to category_count - 1 straight from the table. A
// count outside 1..32 is written as the nearest of those bounds, never past the table.
std::vector<uint8_t> encode_category_file(const CategoryTable& t);

// ---- Year file names ---------------------------------------------------------------

// The year's file suffix (1900 to 2411): year - 1000 below 2000, year - 2000 from then on, in
// signed decimal ("986" for 1986, "0" for 2000, "12" for 2012).
std::string year_suffix(int year);
// The current file's name up to its first '.', a '.', and the year's suffix
// (HOUSE.CUR and 1986 give HOUSE.986).
std::string year_file_name(std::string_view current_file_name, int year);
