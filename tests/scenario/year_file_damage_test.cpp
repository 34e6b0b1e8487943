// A year file that a save would merge into and that is damaged (fewer records than
// its count, a short header, a negative count, or missing between the first and the
// last year) is never written: its bytes stay, that year's cleared entries stay in the
// current file unmarked, and row 25 says so naming the file.
#include "account_files.h"
#include "account_fixture.h"
#include "headless.h"
#include "save.h"

#include <gtest/gtest.h>

namespace {


TEST(DamagedYearFile, IsLeftAsItIsAndItsEntriesStayInTheCurrentFileUnmarked) {
    const EntryRecord stored86a = cleared(make_entry(date_of(1986, 1, 2), FLAG_CREDIT, 0, "S1", 100));
    const EntryRecord stored86b = cleared(make_entry(date_of(1986, 2, 2), FLAG_CREDIT, 0, "S2", 200));
    const EntryRecord stored87 = cleared(make_entry(date_of(1987, 1, 2), FLAG_CREDIT, 0, "S3", 400));
    std::vector<uint8_t> whole86 = encode_year_file(ReconciledHeader{1, 0, ACCOUNT_CHECKING, 1000}, std::vector<EntryRecord>{stored86a, stored86b});
    std::vector<uint8_t> short_of_count = whole86;
    short_of_count.resize(short_of_count.size() - 20);   // the second record cut
    std::vector<uint8_t> negative_count = whole86;
    negative_count[1] = 0xFF;
    negative_count[2] = 0xFF;
    struct Case {
        const char* name;
        std::optional<std::vector<uint8_t>> year86;
    };
    const Case cases[] = {
        {"fewer records than its count", short_of_count},
        {"a short header", std::vector<uint8_t>{1, 2, 0, 0}},
        {"a negative count", negative_count},
        {"missing between the first and the last year", std::nullopt},
    };
    const EntryRecord e86 = make_entry(date_of(1986, 4, 1), FLAG_CREDIT, 0, "E86", 500);
    const EntryRecord e87 = make_entry(date_of(1987, 2, 1), FLAG_CREDIT, 0, "E87", 30);
    const EntryRecord open = make_entry(date_of(1987, 3, 1), FLAG_DEBIT_PLAIN, 0, "OPEN", -7);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDrive drive;
        AccountHeader h{1, 3, ACCOUNT_CHECKING, 1000, 1700, 1986, 1987, open.date};
        put_file(drive, "HOUSE.CUR", encode_current_file(h, std::vector<EntryRecord>{e86, e87, open}));
        if (c.year86) put_file(drive, "HOUSE.986", *c.year86);
        std::vector<uint8_t> year87 = encode_year_file(ReconciledHeader{1, 0, ACCOUNT_CHECKING, 1300}, std::vector<EntryRecord>{stored87});
        put_file(drive, "HOUSE.987", year87);
        LedrikState ledrik;
        ASSERT_TRUE(open_test_account(ledrik, "HOUSE"));
        mark_cleared(ledrik, 1);
        mark_cleared(ledrik, 2);
        ProgramEnd end = run_headless([&] { save_account(ledrik, ledrik.reg.next_slot); }, KeyScript().text(" "));
        ASSERT_EQ(end.kind, ProgramEnd::Kind::normal);

        std::string message = "HOUSE.986 IS DAMAGED - 1 CLEARED ENTRIES STAY IN THE CURRENT FILE";
        EXPECT_EQ(screen_row(25), message + std::string(80 - message.size(), ' '));
        EXPECT_EQ(file_bytes(drive, "HOUSE.986"), c.year86) << "never written, never made smaller";
        // The entry of 1987 is merged as usual; that of 1986 stays, without its mark.
        EXPECT_EQ(file_bytes(drive, "HOUSE.987"),
                  encode_year_file(ReconciledHeader{1, 0, ACCOUNT_CHECKING, 1300}, std::vector<EntryRecord>{stored87, cleared(e87)}));
        AccountHeader saved{1, 2, ACCOUNT_CHECKING, 1000, 1730, 1986, 1987, open.date};
        EXPECT_EQ(file_bytes(drive, "HOUSE.CUR"), encode_current_file(saved, std::vector<EntryRecord>{e86, open}));
    }
}

}  // namespace
