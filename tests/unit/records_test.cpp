// The stored records byte for byte: hand-made hex fixtures for every record and
// whole file, decoded and encoded, the damaged files, dates and year file names.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bytes.h"
#include "entries.h"
#include "files/records.h"

namespace {

// A check for 50.00, number 101, category 3, dated 1 March 1986; the description
// "ACME HARDWARE" has leftover bytes after its NUL, which must survive unchanged.
const std::vector<uint8_t> CHECK_BYTES = hex(
    "41ac"                                                     // date 44097
    "41434d45204841524457415245 00 5858 0000000000000000"      // "ACME HARDWARE\0XX" + zeros
    "6500"                                                     // check 101
    "0320"                                                     // FLAG_DEBIT_ITEM | category 3
    "78ecffff");                                               // -5000

// A deposit of 1234.56 on 2 January 2000 with no category.
const std::vector<uint8_t> DEPOSIT_BYTES = hex(
    "02c8"
    "4445504f53495400 0000000000000000 0000000000000000"   // "DEPOSIT"
    "0000"
    "0008"
    "40e20100");

// Credit card, 2 entries, opening 1234.56, reconciled -50.00, years 1986 to 2000,
// last date 1 January 1986.
const std::vector<uint8_t> HEADER_BYTES = hex("01 0200 0200 40e20100 78ecffff c207 d007 01ac");

// Nine bytes: version 1, count 2, account type 1 and the starting balance 0x12345678, each number
// with its low byte first.
const std::vector<uint8_t> YEAR_HEADER_BYTES = hex("01 0200 0100 78563412");

// The same entry as CHECK_BYTES, built from its fields; the two must be changed together.
EntryRecord check_entry() {
    EntryRecord e = make_entry(date_of(1986, 3, 1), FLAG_DEBIT_ITEM, 101, "ACME HARDWARE", -5000, 3);
    // The name takes positions 0 to 12 and its NUL position 13, so these two bytes lie behind the
    // NUL. They are set after make_entry because setting a description fills the rest of the field
    // with zeros.
    e.description[14] = 'X';
    e.description[15] = 'X';
    return e;
}

// No category is passed, so the flags hold FLAG_CREDIT alone, stored as the bytes 00 08.
EntryRecord deposit_entry() { return make_entry(date_of(2000, 1, 2), FLAG_CREDIT, 0, "DEPOSIT", 123456); }

// Matches HEADER_BYTES field by field. The last date 44033 is 0xAC01, which is stored as 01 ac.
AccountHeader card_header() {
    AccountHeader h;
    h.version = 1;
    h.entry_count = 2;
    h.account_type = ACCOUNT_CREDIT_CARD;
    h.opening_balance = 123456;
    h.reconciled_balance = -5000;
    h.first_year = 1986;
    h.last_year = 2000;
    h.last_date = 44033;
    return h;
}

// The encoders return arrays and the fixtures are vectors, and the two types do not compare with
// each other.
template <std::size_t N>
std::vector<uint8_t> to_vector(const std::array<uint8_t, N>& a) {
    return {a.begin(), a.end()};
}

}  // namespace

TEST(EntryRecordBytes, DecodesEveryField) {
    // This must stop the test on a mismatch: the span below is made from a pointer and a fixed
    // size, and would run past a shorter fixture.
    ASSERT_EQ(CHECK_BYTES.size(), ENTRY_RECORD_SIZE);
    EntryRecord e = decode_entry(std::span<const uint8_t, ENTRY_RECORD_SIZE>(CHECK_BYTES.data(), ENTRY_RECORD_SIZE));
    // The bytes 41 ac read low byte first as 0xAC41. That is year 86 * 512, plus month 2 * 32 with
    // March counted from 0, plus day 1.
    EXPECT_EQ(e.date, 44097);
    EXPECT_EQ(entry_description(e), "ACME HARDWARE");
    EXPECT_EQ(e.check_number, 101);
    // The flags word holds the kind and the category together: 0x2000 for the check and 3 for the
    // category.
    EXPECT_EQ(e.flags, 0x2003);
    EXPECT_EQ(entry_category(e), 3);
    // The bytes 78 ec ff ff are 0xFFFFEC78, which must be read as a signed number to give -5000.
    EXPECT_EQ(e.amount, -5000);
}

TEST(EntryRecordBytes, EncodesExactBytesIncludingTheRawDescription) {
    // Equality here also covers the two leftover bytes behind the NUL, so the encoder has to copy
    // the raw field and not the text.
    EXPECT_EQ(to_vector(encode_entry(check_entry())), CHECK_BYTES);
    EXPECT_EQ(to_vector(encode_entry(deposit_entry())), DEPOSIT_BYTES);
}

TEST(EntryRecordBytes, DescriptionStopsAtNulOrFieldEnd) {
    EntryRecord e;
    // All 24 bytes are filled and no NUL remains, so the reader has to stop at the end of the
    // field.
    for (char& c : e.description) c = 'W';
    EXPECT_EQ(entry_description(e), std::string(24, 'W'));
    // The setter keeps 23 characters and leaves the last byte for the NUL, though a field read
    // from a file may use all 24.
    set_entry_description(e, "A DESCRIPTION LONGER THAN TWENTY-THREE");
    EXPECT_EQ(entry_description(e), "A DESCRIPTION LONGER TH");
    EXPECT_EQ(e.description[23], '\0');
    // A short text over a longer one must clear the whole rest of the field, or old letters would
    // be written to the file.
    set_entry_description(e, "AB");
    EXPECT_EQ(std::string(e.description, 24), std::string("AB") + std::string(22, '\0'));
}

TEST(HeaderBytes, AccountHeaderBothWays) {
    ASSERT_EQ(HEADER_BYTES.size(), ACCOUNT_HEADER_SIZE);
    AccountHeader h =
        decode_account_header(std::span<const uint8_t, ACCOUNT_HEADER_SIZE>(HEADER_BYTES.data(), ACCOUNT_HEADER_SIZE));
    EXPECT_EQ(h.version, 1);
    EXPECT_EQ(h.entry_count, 2);
    EXPECT_EQ(h.account_type, ACCOUNT_CREDIT_CARD);
    EXPECT_EQ(h.opening_balance, 123456);
    EXPECT_EQ(h.reconciled_balance, -5000);
    EXPECT_EQ(h.first_year, 1986);
    EXPECT_EQ(h.last_year, 2000);
    EXPECT_EQ(h.last_date, 44033);
    EXPECT_EQ(to_vector(encode_account_header(card_header())), HEADER_BYTES);
}

TEST(HeaderBytes, ReconciledHeaderBothWays) {
    ASSERT_EQ(YEAR_HEADER_BYTES.size(), RECONCILED_HEADER_SIZE);
    ReconciledHeader h = decode_reconciled_header(
        std::span<const uint8_t, RECONCILED_HEADER_SIZE>(YEAR_HEADER_BYTES.data(), RECONCILED_HEADER_SIZE));
    EXPECT_EQ(h.version, 1);
    EXPECT_EQ(h.entry_count, 2);
    EXPECT_EQ(h.account_type, ACCOUNT_SAVINGS);
    // The four bytes of this value all differ, so a wrong byte order cannot pass unnoticed.
    EXPECT_EQ(h.starting_balance, 0x12345678);
    ReconciledHeader back{1, 2, ACCOUNT_SAVINGS, 0x12345678};
    EXPECT_EQ(to_vector(encode_reconciled_header(back)), YEAR_HEADER_BYTES);
}

TEST(CurrentFile, EncodesHeaderThenRecords) {
    std::vector<EntryRecord> entries{check_entry(), deposit_entry()};
    // The records follow the header without padding: 19 + 2 * 34 = 87 bytes.
    EXPECT_EQ(encode_current_file(card_header(), entries), concat({HEADER_BYTES, CHECK_BYTES, DEPOSIT_BYTES}));
}

TEST(CurrentFile, WrittenCountIsTheNumberOfRecords) {
    AccountHeader h = card_header();
    // The encoder must ignore this 7 and write the length of the list it is given, so the count in
    // the file agrees with the records behind it.
    h.entry_count = 7;
    std::vector<EntryRecord> one{deposit_entry()};
    std::vector<uint8_t> bytes = encode_current_file(h, one);
    ASSERT_EQ(bytes.size(), ACCOUNT_HEADER_SIZE + ENTRY_RECORD_SIZE);
    // The count sits at offsets 1 and 2, low byte first.
    EXPECT_EQ(bytes[1], 1);
    EXPECT_EQ(bytes[2], 0);
}

TEST(CurrentFile, ParsesHeaderAndRecordsAndIgnoresTrailingBytes) {
    // Four extra bytes follow the two counted records. They are less than a record and must cause
    // neither an error nor a third entry.
    std::vector<uint8_t> file = concat({HEADER_BYTES, CHECK_BYTES, DEPOSIT_BYTES, hex("dead beef")});
    CurrentFileView v = parse_current_file(file, 9999);
    ASSERT_EQ(v.status, DataFileStatus::ok);
    EXPECT_EQ(v.header.reconciled_balance, -5000);
    EXPECT_EQ(v.header.last_date, 44033);
    ASSERT_EQ(record_count(v.records), 2u);
    // The view points into the caller's buffer and copies no records, so the buffer must outlive
    // the view and stay unchanged in size while it is used.
    EXPECT_EQ(v.records.data(), file.data() + ACCOUNT_HEADER_SIZE);
    EXPECT_EQ(to_vector(encode_entry(record_at(v.records, 0))), CHECK_BYTES);
    EXPECT_EQ(to_vector(encode_entry(record_at(v.records, 1))), DEPOSIT_BYTES);
}

TEST(CurrentFile, ZeroCountIsEmptyWhateverFollows) {
    // The count decides, not the length: a whole record follows, yet the view holds none.
    std::vector<uint8_t> file = concat({hex("01 0000 0000 00000000 00000000 0000 0000 01ac"), CHECK_BYTES});
    CurrentFileView v = parse_current_file(file, 9999);
    EXPECT_EQ(v.status, DataFileStatus::ok);
    EXPECT_EQ(v.records.size(), 0u);
}

TEST(CurrentFile, VersionIsReportedNotJudged) {
    std::vector<uint8_t> file = concat({HEADER_BYTES, CHECK_BYTES, DEPOSIT_BYTES});
    // The parser accepts a version 3 header and passes the number on, so deciding which versions
    // to take is up to the caller.
    file[0] = 3;
    CurrentFileView v = parse_current_file(file, 9999);
    EXPECT_EQ(v.status, DataFileStatus::ok);
    EXPECT_EQ(v.header.version, 3);
}

// One file image with the highest count its reader may accept, and what the view must still hold
// when the status is not ok.
struct DamagedCase {
    const char* name;
    std::vector<uint8_t> bytes;
    std::size_t limit;
    DataFileStatus status;
    std::size_t records;   // whole records the view holds
};

TEST(CurrentFile, DamagedFilesGiveTheirStatus) {
    // Works on a copy of the good header and replaces only the count at offsets 1 and 2. The
    // digits are in file order, so 0080 is 0x8000, or -32768, and ff7f is 32767.
    auto with_count = [](const char* count_hex) {
        std::vector<uint8_t> h = HEADER_BYTES;
        std::vector<uint8_t> c = hex(count_hex);
        h[1] = c[0];
        h[2] = c[1];
        return h;
    };
    // 33 of the 34 bytes of a record, the nearest miss to a whole one.
    const std::vector<uint8_t> short_record_tail(CHECK_BYTES.begin(), CHECK_BYTES.end() - 1);
    // The count is judged before the length: 32767 with one record present is too_many_entries,
    // not short_record. The limit itself is allowed, so a count of 2 passes with limit 2 and fails
    // with limit 1. A record cut short does not cost the whole ones before it, so that view still
    // holds one, while a bad count gives none.
    const DamagedCase cases[] = {
        {"empty", {}, 9999, DataFileStatus::short_header, 0},
        {"header less one byte", std::vector<uint8_t>(HEADER_BYTES.begin(), HEADER_BYTES.end() - 1), 9999,
         DataFileStatus::short_header, 0},
        {"count -1", concat({with_count("ffff"), CHECK_BYTES}), 9999, DataFileStatus::negative_count, 0},
        {"count -32768", concat({with_count("0080")}), 9999, DataFileStatus::negative_count, 0},
        {"count above limit", concat({HEADER_BYTES, CHECK_BYTES, DEPOSIT_BYTES}), 1, DataFileStatus::too_many_entries,
         0},
        {"count at limit", concat({HEADER_BYTES, CHECK_BYTES, DEPOSIT_BYTES}), 2, DataFileStatus::ok, 2},
        {"huge count, few bytes", concat({with_count("ff7f"), CHECK_BYTES}), 9999, DataFileStatus::too_many_entries,
         0},
        {"second record one byte short", concat({HEADER_BYTES, CHECK_BYTES, short_record_tail}), 9999,
         DataFileStatus::short_record, 1},
        {"no records at all", HEADER_BYTES, 9999, DataFileStatus::short_record, 0},
    };
    for (const DamagedCase& c : cases) {
        SCOPED_TRACE(c.name);
        CurrentFileView v = parse_current_file(c.bytes, c.limit);
        EXPECT_EQ(v.status, c.status);
        // records is a span of bytes, so its size is the number of records times the record size.
        EXPECT_EQ(v.records.size(), c.records * ENTRY_RECORD_SIZE);
    }
}

TEST(YearFile, BothWaysAndDamaged) {
    std::vector<EntryRecord> entries{check_entry(), deposit_entry()};
    // The count is 0 here, but the encoded file must say 2, as the encoder counts the records
    // itself.
    ReconciledHeader h{1, 0, ACCOUNT_SAVINGS, 0x12345678};
    std::vector<uint8_t> file = concat({YEAR_HEADER_BYTES, CHECK_BYTES, DEPOSIT_BYTES});
    EXPECT_EQ(encode_year_file(h, entries), file);

    // The third record lies beyond the count of 2 and has to be ignored.
    std::vector<uint8_t> longer = concat({file, CHECK_BYTES});
    YearFileView v = parse_year_file(longer);
    ASSERT_EQ(v.status, DataFileStatus::ok);
    EXPECT_EQ(v.header.starting_balance, 0x12345678);
    EXPECT_EQ(v.header.account_type, ACCOUNT_SAVINGS);
    ASSERT_EQ(record_count(v.records), 2u);
    EXPECT_EQ(record_at(v.records, 1).amount, 123456);

    // One byte less than the 9-byte header.
    EXPECT_EQ(parse_year_file(std::span(file).first(8)).status, DataFileStatus::short_header);
    // A header, one whole record and 33 of the 34 bytes of the second.
    EXPECT_EQ(parse_year_file(std::span(file).first(9 + 34 + 33)).status, DataFileStatus::short_record);
    // The limit may be left out, as in the calls above; given as 1, it refuses the count of 2.
    EXPECT_EQ(parse_year_file(file, 1).status, DataFileStatus::too_many_entries);
    // Offset 2 is the high byte of the count, so 02 ff reads as 0xFF02, or -254. This damages the
    // shared buffer and has to stay the last check.
    file[2] = 0xff;
    EXPECT_EQ(parse_year_file(file).status, DataFileStatus::negative_count);
}

TEST(RecordAt, OutsideTheRecordsGivesAnEmptyEntry) {
    std::vector<uint8_t> one = CHECK_BYTES;
    // Index 1 is just past the single record. An index out of range is answered with a zeroed
    // entry, so a caller cannot tell it from a stored record of zeros and should check
    // record_count.
    EXPECT_EQ(record_at(one, 1).date, 0);
    // With 33 bytes there is no whole record, so even index 0 is outside and no part of it may be
    // decoded.
    EXPECT_EQ(record_at(std::span(one).first(33), 0).amount, 0);
}

TEST(CategoryFileBytes, ParsesAndEncodesNamesStraightFromTheTable) {
    // Count 3: "FOOD" with a leftover byte after its NUL, and "CAR".
    const std::vector<uint8_t> file = hex(
        "0300"
        "464f4f4400 41 00000000000000000000000000000000"
        "43415200 000000000000000000000000000000000000");
    CategoryTable t;
    // The two bytes after the last name are ignored, just as trailing bytes are in a data file.
    ASSERT_EQ(parse_category_file(concat({file, hex("ffff")}), t), CategoryFileStatus::ok);
    EXPECT_EQ(t.category_count, 3);
    EXPECT_EQ(category_name(t, 0), "");
    EXPECT_EQ(category_name(t, 1), "FOOD");
    EXPECT_EQ(category_name(t, 2), "CAR");
    EXPECT_EQ(category_name(t, 3), "");
    // The byte behind the NUL is kept in the table, which is why encoding gives back the same
    // file.
    EXPECT_EQ(t.names[1][5], 'A');
    EXPECT_EQ(encode_category_file(t), file);
}

TEST(CategoryFileBytes, CountOneIsTwoBytesAndNoCategories) {
    CategoryTable t;
    // The file has no name to put here, so the old one disappears only if the parser clears the
    // table.
    set_category_name(t, 1, "STALE");
    ASSERT_EQ(parse_category_file(hex("0100"), t), CategoryFileStatus::ok);
    EXPECT_EQ(t.category_count, 1);
    EXPECT_EQ(category_name(t, 1), "");
    EXPECT_EQ(encode_category_file(t), hex("0100"));
}

TEST(CategoryFileBytes, FullTableAndTwentyTwoByteNames) {
    // 0x20 is 32, the highest count accepted, with 31 names behind it.
    std::vector<uint8_t> file = hex("2000");
    // Name k is one letter repeated over the whole field, from A for 1 to the underscore for 31,
    // so a shifted or swapped name shows. No NUL is left, so reading has to stop after 22 bytes.
    for (int k = 1; k < 32; ++k) file.insert(file.end(), CATEGORY_NAME_SIZE, static_cast<uint8_t>('@' + k));
    CategoryTable t;
    ASSERT_EQ(parse_category_file(file, t), CategoryFileStatus::ok);
    EXPECT_EQ(t.category_count, 32);
    EXPECT_EQ(category_name(t, 1), std::string(22, 'A'));
    EXPECT_EQ(category_name(t, 31), std::string(22, '_'));
    // 32 and -1 are outside the table and give an empty name without being read.
    EXPECT_EQ(category_name(t, 32), "");
    EXPECT_EQ(category_name(t, -1), "");
    EXPECT_EQ(encode_category_file(t), file);
}

TEST(CategoryFileBytes, DamagedFilesLeaveAnEmptyTable) {
    const std::vector<uint8_t> name(CATEGORY_NAME_SIZE, 'N');
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        CategoryFileStatus status;
    };
    // The count 33 comes with all the bytes it would need, so it is refused for its value and not
    // for a missing name. With count 3 and a name and a half, the whole first name must be dropped
    // as well.
    const Case cases[] = {
        {"empty", {}, CategoryFileStatus::short_count},
        {"one byte", hex("02"), CategoryFileStatus::short_count},
        {"count 0", hex("0000"), CategoryFileStatus::bad_count},
        {"count 33", concat({hex("2100"), std::vector<uint8_t>(32 * 22, 'N')}), CategoryFileStatus::bad_count},
        {"count -1", concat({hex("ffff"), name}), CategoryFileStatus::bad_count},
        {"count 2, no name", hex("0200"), CategoryFileStatus::short_name},
        {"count 3, name and a half", concat({hex("0300"), name, std::vector<uint8_t>(21, 'N')}),
         CategoryFileStatus::short_name},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CategoryTable t;
        // The table starts out filled, so that a parser which returned early and left it alone
        // would fail. An empty table has a count of 1, not 0, since index 0 is counted.
        t.category_count = 5;
        set_category_name(t, 1, "OLD");
        EXPECT_EQ(parse_category_file(c.bytes, t), c.status);
        EXPECT_EQ(t.category_count, 1);
        EXPECT_EQ(category_name(t, 1), "");
    }
}

TEST(CategoryFileBytes, EncoderKeepsInsideTheTable) {
    CategoryTable t;
    // A count above the table is held to 32, giving 2 + 31 * 22 = 684 bytes. One below 1 is
    // written as 1, so what is encoded can be parsed again.
    t.category_count = 40;
    EXPECT_EQ(encode_category_file(t).size(), 2 + 31 * CATEGORY_NAME_SIZE);
    t.category_count = -3;
    EXPECT_EQ(encode_category_file(t), hex("0100"));
}

TEST(CategoryNames, SetNameCutsAndZeroFills) {
    CategoryTable t;
    // Filling the field with letters first makes missing zeros visible after the two calls.
    for (char& c : t.names[4]) c = 'Z';
    // 21 characters are kept and the last byte is left for the NUL, while a name read from a file
    // may fill all 22.
    set_category_name(t, 4, "A NAME OF MORE THAN TWENTY-ONE");
    EXPECT_EQ(category_name(t, 4), "A NAME OF MORE THAN T");
    set_category_name(t, 4, "GAS");
    EXPECT_EQ(std::string(t.names[4], 22), std::string("GAS") + std::string(19, '\0'));
    set_category_name(t, 32, "NOWHERE");   // outside the table: nothing happens
    EXPECT_EQ(category_name(t, 31), "");
}

TEST(Dates, FieldsOrderAndKnownValues) {
    // The year counts from 1900 in the top bits, the month from 0 and the day from 1: 86 * 512 + 0
    // * 32 + 1 = 44033.
    EXPECT_EQ(pack_date(86, 0, 1), 44033);
    PackedDate dec31_1999 = pack_date(99, 11, 31);
    PackedDate jan1_2000 = pack_date(100, 0, 1);
    // With the year highest and the day lowest, comparing the packed numbers compares the dates:
    // 51071 is less than 51201.
    EXPECT_LT(dec31_1999, jan1_2000);
    EXPECT_EQ((EntryDate{0, dec31_1999}.full_year()), 1999);
    EXPECT_EQ(date_month(dec31_1999), 11);
    EXPECT_EQ(date_day(dec31_1999), 31);
    EXPECT_EQ((EntryDate{0, jan1_2000}.full_year()), 2000);
    EXPECT_EQ(date_year_field(pack_date(127, 11, 31)), 127);
    EXPECT_EQ(pack_date(127, 11, 31), 0xFF7F);
    // Seven bits hold years up to 127, so 2027 is the last one that epoch 0 reaches.
    EXPECT_EQ((EntryDate{0, 0xFF7F}.full_year()), 2027);
    // Each part stays in its own bits.
    EXPECT_EQ(pack_date(0, 16, 32), 0);
}

TEST(YearNames, SuffixAndFileName) {
    struct Case {
        int year;
        const char* suffix;
    };
    // The suffix is the year less 1000 before 2000 and less 2000 from then on, with no leading
    // zeros: 1905 gives 905 and 2005 gives 5.
    const Case cases[] = {{1986, "986"}, {1905, "905"}, {1999, "999"}, {1900, "900"},
                          {2000, "0"},   {2005, "5"},   {2012, "12"},  {2027, "27"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.year);
        EXPECT_EQ(year_suffix(c.year), c.suffix);
        EXPECT_EQ(year_file_name("HOUSE.CUR", c.year), std::string("HOUSE.") + c.suffix);
    }
    EXPECT_EQ(year_file_name("VERYLONG.CUR", 1986), "VERYLONG.986");
    // The name is cut at its first dot, not its last. Two files that differ only after that dot
    // would therefore share one year file name.
    EXPECT_EQ(year_file_name("A.B.CUR", 2001), "A.1");
    EXPECT_EQ(year_file_name("NODOT", 1986), "NODOT.986");
    // 999 - 1000 = -1: a year below 1000 is not refused and gives a minus sign in the suffix.
    EXPECT_EQ(year_suffix(999), "-1");
}
