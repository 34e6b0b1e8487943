// Whole dates and their bytes: EntryDate's order and years, the epoch in flag bits 5
// and 6 beside every other flag, the version-2 account header by hand-written hex,
// and the year file names past 2027.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bytes.h"
#include "entries.h"
#include "files/records.h"

namespace {

TEST(EntryDates, OrderAndYearsAcrossEpochs) {
    struct Case {
        EntryDate date;
        int year, epoch;
        PackedDate packed;
    };
    // In calendar order; 1 January of 1900, 2028, 2156 and 2284 share one packed date.
    const Case cases[] = {
        {day_of(1900, 1, 1), 1900, 0, 0x0001},
        {day_of(1986, 3, 1), 1986, 0, 44097},
        {day_of(2027, 12, 31), 2027, 0, 0xFF7F},
        {day_of(2028, 1, 1), 2028, 1, 0x0001},
        {day_of(2031, 4, 1), 2031, 1, 0x0661},
        {day_of(2155, 12, 31), 2155, 1, 0xFF7F},
        {day_of(2156, 1, 1), 2156, 2, 0x0001},
        {day_of(2284, 1, 1), 2284, 3, 0x0001},
        {day_of(2411, 12, 31), 2411, 3, 0xFF7F},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.year);
        EXPECT_EQ(c.date.full_year(), c.year);
        EXPECT_EQ(c.date.epoch, c.epoch);
        EXPECT_EQ(c.date.date, c.packed);
        if (i > 0) {
            EXPECT_LT(cases[i - 1].date, c.date);
        }
    }
}

TEST(EntryDates, TheEpochSitsInFlagBits5And6BesideEveryOtherFlag) {
    EntryRecord e = make_entry(day_of(1986, 3, 1), FLAG_DEBIT_ITEM | FLAG_CLEARED, 101, "CHECK", -5000, 31);
    const uint16_t others = e.flags;
    EXPECT_EQ(entry_date(e), day_of(1986, 3, 1));
    for (int epoch = 0; epoch <= 3; ++epoch) {
        SCOPED_TRACE(epoch);
        EntryDate d = date_from_year_index(epoch * 128 + 86, 2, 1);
        set_entry_date(e, d);
        EXPECT_EQ(e.flags, others | (epoch << 5));
        EXPECT_EQ(e.date, 44097);
        EXPECT_EQ(entry_date(e), d);
        EXPECT_EQ(entry_category(e), 31);
        // What the register does to the category and the marks keeps the epoch.
        e.flags &= static_cast<uint16_t>(~CATEGORY_MASK);
        e.flags |= 7;
        e.flags &= static_cast<uint16_t>(~FLAG_CLEARED);
        EXPECT_EQ(entry_date(e), d);
        e.flags = others;
    }
    // Encoded: flags 0xa03f, DEBIT_ITEM, CLEARED, category 31 and epoch 1.
    set_entry_date(e, day_of(2114, 3, 1));
    EntryBytes b = encode_entry(e);
    EXPECT_EQ(b[28], 0x3f);
    EXPECT_EQ(b[29], 0xa0);
    EXPECT_EQ(entry_date(decode_entry(b)), day_of(2114, 3, 1));
}

TEST(EntryDates, VersionTwoHeaderBothWays) {
    AccountHeader h{1, 0, ACCOUNT_CREDIT_CARD, 123456, -5000, 2027, 2031, 0};
    set_header_last_date(h, day_of(2031, 4, 1));
    const std::vector<uint8_t> want = hex("02 0000 0200 40e20100 78ecffff eb07 ef07 6106 01");
    EXPECT_EQ(encode_current_file(h, {}), want);
    CurrentFileView v = parse_current_file(want);
    ASSERT_EQ(v.status, DataFileStatus::ok);
    EXPECT_EQ(v.header.version, DATA_FILE_VERSION_EPOCH);
    EXPECT_EQ(header_last_date(v.header), day_of(2031, 4, 1));
    EXPECT_EQ(current_header_size(v.header), 20u);

    // The records follow the 20 bytes.
    EntryRecord e = make_entry(day_of(2028, 1, 2), FLAG_CREDIT, 0, "DEPOSIT", 100);
    std::vector<uint8_t> with_one = encode_current_file(h, std::vector<EntryRecord>{e});
    ASSERT_EQ(with_one.size(), 20u + ENTRY_RECORD_SIZE);
    v = parse_current_file(with_one);
    ASSERT_EQ(v.status, DataFileStatus::ok);
    EXPECT_EQ(v.records.data(), with_one.data() + 20);
    EXPECT_EQ(entry_date(record_at(v.records, 0)), day_of(2028, 1, 2));

    // A version 2 given with epoch 0 keeps its epoch byte; a last date of epoch 0
    // with version 1 is the 19 bytes of always.
    AccountHeader zero{2, 0, ACCOUNT_CHECKING, 0, 0, 0, 0, 0xFF7F};
    EXPECT_EQ(encode_current_file(zero, {}), hex("02 0000 0000 00000000 00000000 0000 0000 7fff 00"));
    zero.version = 1;
    EXPECT_EQ(encode_current_file(zero, {}), hex("01 0000 0000 00000000 00000000 0000 0000 7fff"));
}

TEST(EntryDates, DamagedVersionTwoHeaders) {
    const std::vector<uint8_t> whole = hex("02 0000 0000 00000000 00000000 0000 0000 6106 01");
    EXPECT_EQ(parse_current_file(std::span(whole).first(19)).status, DataFileStatus::short_header);
    EXPECT_EQ(parse_current_file(std::span(whole).first(1)).status, DataFileStatus::short_header);
    // An epoch byte above 3 is kept as read, so the file encodes back to its bytes;
    // its low two bits are the epoch.
    std::vector<uint8_t> odd = whole;
    odd[19] = 0xfd;
    CurrentFileView v = parse_current_file(odd);
    ASSERT_EQ(v.status, DataFileStatus::ok);
    EXPECT_EQ(header_last_date(v.header), day_of(2031, 4, 1));
    EXPECT_EQ(encode_current_file(v.header, {}), odd);
    // A count the 20th byte would complete is read after it, never from it.
    std::vector<uint8_t> counted = hex("02 0100 0000 00000000 00000000 0000 0000 6106 01");
    counted.resize(20 + ENTRY_RECORD_SIZE - 1);
    EXPECT_EQ(parse_current_file(counted).status, DataFileStatus::short_record);
}

TEST(EntryDates, YearFileNamesPast2027) {
    const std::pair<int, const char*> cases[] = {
        {2027, "HOUSE.27"}, {2028, "HOUSE.28"}, {2099, "HOUSE.99"}, {2100, "HOUSE.100"}, {2411, "HOUSE.411"},
    };
    for (const auto& [year, name] : cases) EXPECT_EQ(year_file_name("HOUSE.CUR", year), name);
}

}  // namespace
