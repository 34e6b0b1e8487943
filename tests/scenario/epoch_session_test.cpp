// An account kept across 2027: typed from 2027 into 2028 and on to 2031 through the
// far-year question, saved as a version-2 file, reconciled into the year files of
// 2027 to 2031 (the gap years among them), reopened and saved again, by exact bytes.
#include "bytes.h"
#include "account_files.h"
#include "account_fixture.h"
#include "headless.h"
#include "save.h"
#include "startup.h"

#include <gtest/gtest.h>

namespace {

// The five entries typed, in date order.
const EntryRecord DEC30 = make_entry(day_of(2027, 12, 30), FLAG_CREDIT, 0, "DEPOSIT", 5000);
const EntryRecord DEC31 = make_entry(day_of(2027, 12, 31), FLAG_CREDIT, 0, "DEPOSIT", 500);
const EntryRecord JAN2 = make_entry(day_of(2028, 1, 2), FLAG_DEBIT_ITEM, 101, "GROCER", -1234);
const EntryRecord MAR3 = make_entry(day_of(2031, 3, 3), FLAG_DEBIT_PLAIN, 0, "WITHDRAWAL", -2000);
const EntryRecord APR1 = make_entry(day_of(2031, 4, 1), FLAG_DEBIT_ITEM, 102, "GROCER", -700);

// The check of 2 January 2028 as stored: date 0x0002 (year field 0 of epoch 1) and
// flags 0x2020, FLAG_DEBIT_ITEM and epoch 1 in bits 5 and 6.
const std::vector<uint8_t> JAN2_BYTES = hex(
    "0200"
    "47524f43455200 000000000000000000 0000000000000000"   // "GROCER"
    "6500"
    "2020"
    "2efbffff");

class EpochSession : public ::testing::Test {
protected:
    TempDrive drive;
    LedrikState ledrik;
    std::vector<uint8_t> bytes(const std::string& name) { return file_bytes(drive, name).value_or(std::vector<uint8_t>{}); }
    ProgramEnd save() {
        int16_t n = static_cast<int16_t>(ledrik.reg.next_slot);
        return run_program([this, n] { save_account(ledrik, n); });
    }
};

TEST_F(EpochSession, TypedAcross2027SavedReconciledAndSavedAgain) {
    // Created in 2027; 2028 is the next year and asks nothing, 2031 and the way back
    // to 2027 ask the far-year question.
    KeyScript k;
    k.byte('0').text("100").enter().text("2027").enter();
    k.text("d 30").enter().text("d").enter().text("50").enter();
    k.text("j 2 2028").enter().text("grocer").enter().text("101").enter().text("12.34").enter();
    k.text("m 3 2031").enter().text("y").text("w").enter().text("20").enter();
    k.text("d 31 2027").enter().text("y").text("d").enter().text("5").enter();
    k.text("a 1 2031").enter().text("y").text("grocer").enter().text("102").enter().text("7").enter();
    k.f(4).key(TermKey::end);
    LedrikConfig config{drive.dir.string(), ENTRY_TABLE_SLOTS * REGISTER_SLOT_BYTES + MEMORY_RESERVE_BYTES, std::nullopt};
    ProgramEnd end = run_headless([&] { ledrik_main(ledrik, {"HOUSE"}, config); }, k);
    ASSERT_EQ(end.kind, ProgramEnd::Kind::quit) << screen_dump();

    // The last date is 1 April 2031: version 2, its epoch byte 01 after the 19 bytes.
    std::vector<uint8_t> typed = bytes("HOUSE.CUR");
    ASSERT_EQ(typed.size(), 20u + 5 * ENTRY_RECORD_SIZE);
    EXPECT_EQ(std::vector<uint8_t>(typed.begin(), typed.begin() + 20),
              hex("02 0500 0000 10270000 10270000 0000 0000 6106 01"));
    EXPECT_EQ(std::vector<uint8_t>(typed.begin() + 20 + 2 * 34, typed.begin() + 20 + 3 * 34), JAN2_BYTES);
    AccountHeader h{1, 0, ACCOUNT_CHECKING, 10000, 10000, 0, 0, 0};
    set_header_last_date(h, day_of(2031, 4, 1));
    EXPECT_EQ(typed, encode_current_file(h, std::vector<EntryRecord>{DEC30, DEC31, JAN2, MAR3, APR1}));

    // Everything but the last check reconciled: 2027 and 2028 into their files, the
    // withdrawal into NAME.31, and 2029 and 2030 between them created empty.
    ASSERT_TRUE(open_test_account(ledrik, "HOUSE"));
    for (int s = 1; s <= 4; ++s) mark_cleared(ledrik, s);
    ASSERT_EQ(save().kind, ProgramEnd::Kind::normal);
    const std::vector<uint8_t> y27 = year_file(10000, {cleared(DEC30), cleared(DEC31)});
    EXPECT_EQ(std::vector<uint8_t>(y27.begin(), y27.begin() + 9), hex("01 0200 0000 10270000"));
    EXPECT_EQ(bytes("HOUSE.27"), y27);
    // 155.00 brought into 2028; the check keeps its epoch, cleared: flags 0xa020.
    std::vector<uint8_t> jan2_cleared = JAN2_BYTES;
    jan2_cleared[29] = 0xa0;
    EXPECT_EQ(bytes("HOUSE.28"), concat({hex("01 0100 0000 8c3c0000"), jan2_cleared}));
    EXPECT_EQ(bytes("HOUSE.29"), year_file(14266, {}));
    EXPECT_EQ(bytes("HOUSE.30"), year_file(14266, {}));
    EXPECT_EQ(bytes("HOUSE.31"), year_file(14266, {cleared(MAR3)}));
    AccountHeader after{1, 0, ACCOUNT_CHECKING, 10000, 12266, 2027, 2031, 0};
    set_header_last_date(after, day_of(2031, 4, 1));
    const std::vector<uint8_t> current = encode_current_file(after, std::vector<EntryRecord>{APR1});
    EXPECT_EQ(std::vector<uint8_t>(current.begin(), current.begin() + 20),
              hex("02 0100 0000 10270000 ea2f0000 eb07 ef07 6106 01"));
    EXPECT_EQ(bytes("HOUSE.CUR"), current);
    EXPECT_EQ(file_names(drive), (std::vector<std::string>{"BALANCE.DAT", "CATALOG.LST", "HOUSE.27", "HOUSE.28",
                                                           "HOUSE.29", "HOUSE.30", "HOUSE.31", "HOUSE.CUR"}));

    // Reopened and saved with nothing changed, every file stays as it is.
    std::vector<std::vector<uint8_t>> before;
    for (const char* f : {"HOUSE.27", "HOUSE.28", "HOUSE.29", "HOUSE.30", "HOUSE.31", "HOUSE.CUR"}) before.push_back(bytes(f));
    ASSERT_TRUE(open_test_account(ledrik, "HOUSE"));
    EXPECT_EQ(header_last_date(ledrik.account.header), day_of(2031, 4, 1));
    ASSERT_EQ(save().kind, ProgramEnd::Kind::normal);
    int i = 0;
    for (const char* f : {"HOUSE.27", "HOUSE.28", "HOUSE.29", "HOUSE.30", "HOUSE.31", "HOUSE.CUR"})
        EXPECT_EQ(bytes(f), before[static_cast<std::size_t>(i++)]) << f;

    // A deposit of 2029 reconciled later goes into the gap year; the years after it
    // start 10.00 higher.
    ASSERT_TRUE(open_test_account(ledrik, "HOUSE"));
    EntryRecord jun1 = make_entry(day_of(2029, 6, 1), FLAG_CREDIT, 0, "DEPOSIT", 1000);
    mark_cleared(ledrik, type_entry(ledrik, jun1));
    ASSERT_EQ(save().kind, ProgramEnd::Kind::normal);
    EXPECT_EQ(bytes("HOUSE.27"), y27);
    EXPECT_EQ(bytes("HOUSE.28"), year_file(15500, {cleared(JAN2)}));
    EXPECT_EQ(bytes("HOUSE.29"), year_file(14266, {cleared(jun1)}));
    EXPECT_EQ(bytes("HOUSE.30"), year_file(15266, {}));
    EXPECT_EQ(bytes("HOUSE.31"), year_file(15266, {cleared(MAR3)}));
    after.reconciled_balance = 13266;
    EXPECT_EQ(bytes("HOUSE.CUR"), encode_current_file(after, std::vector<EntryRecord>{APR1}));
}

// The year question of a new account: 0 to 127 count from 1900, full years go to
// 2411; anything else rings and asks again. The account saved at once holds its
// header alone, last_date 1 January of the year taken.
TEST_F(EpochSession, TheYearQuestionTakesFullYearsTo2411) {
    struct Case {
        std::vector<std::string> typed;
        int year;
        int bells;
    };
    const Case cases[] = {
        {{"2411"}, 2411, 0},
        {{"2028"}, 2028, 0},
        {{"127"}, 2027, 0},
        {{"2412", "2031"}, 2031, 1},
        {{"128", "86"}, 1986, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed[0]);
        TempDrive d;
        KeyScript k;
        k.byte('0').text("1").enter();
        for (const std::string& y : c.typed) k.text(y).enter();
        k.f(4).key(TermKey::end);
        LedrikConfig config{d.dir.string(), ENTRY_TABLE_SLOTS * REGISTER_SLOT_BYTES + MEMORY_RESERVE_BYTES, std::nullopt};
        ProgramEnd end = run_headless([&] { ledrik_main(ledrik, {"NEW"}, config); }, k);
        ASSERT_EQ(end.kind, ProgramEnd::Kind::quit) << screen_dump();
        EXPECT_EQ(screen_state.bell_count, c.bells);
        AccountHeader h{1, 0, ACCOUNT_CHECKING, 100, 100, 0, 0, 0};
        set_header_last_date(h, day_of(c.year, 1, 1));
        EXPECT_EQ(file_bytes(d, "NEW.CUR"), encode_current_file(h, {}));
    }
}

// Back in 2027 the file is version 1 again, byte for byte as before epochs.
TEST_F(EpochSession, ALastDateMovedBackTo2027WritesVersion1) {
    AccountHeader h{1, 0, ACCOUNT_CHECKING, 0, 0, 0, 0, 0};
    set_header_last_date(h, day_of(2028, 1, 2));
    put_file(drive, "BOOK.CUR", encode_current_file(h, std::vector<EntryRecord>{JAN2}));
    ASSERT_TRUE(open_test_account(ledrik, "BOOK"));
    set_entry_date(ledrik.reg.entry_table[1].entry, day_of(2027, 6, 1));
    ASSERT_EQ(save().kind, ProgramEnd::Kind::normal);
    std::vector<uint8_t> saved = bytes("BOOK.CUR");
    ASSERT_EQ(saved.size(), 19u + ENTRY_RECORD_SIZE);
    EXPECT_EQ(std::vector<uint8_t>(saved.begin(), saved.begin() + 19), hex("01 0100 0000 00000000 00000000 0000 0000 a1fe"));
    EXPECT_EQ(saved[19 + 28], 0x00);   // the flags: FLAG_DEBIT_ITEM alone, epoch 0
    EXPECT_EQ(saved[19 + 29], 0x20);
}

}  // namespace
