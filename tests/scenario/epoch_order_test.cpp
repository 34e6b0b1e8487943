// Date order across 2027: the register and the saved current file order 31 December
// 2027 before 1 January 2028 although its packed date is the larger, dates of
// different epochs with one packed date stay apart, and merging into a year file of
// 2028 keeps the one-date rules.
#include "account_files.h"
#include "account_fixture.h"
#include "headless.h"
#include "save.h"

#include <gtest/gtest.h>

namespace {

// Types entries into a freshly opened account, saves it, and reads the resulting files back to see
// where each entry ended up. Descriptions double as labels: joined with blanks they turn an order
// into one string to compare. One test follows the register's links and the current file, the
// other clears a typed entry so that the save merges it into a year file already on the drive.
// Each case has its own drive, while the program state is shared and opened anew.
std::string descriptions(std::span<const uint8_t> records) {
    std::string out;
    for (std::size_t i = 0; i < record_count(records); ++i) out += std::string(entry_description(record_at(records, i))) + " ";
    return out;
}

class EpochOrder : public ::testing::Test {
protected:
    TempDrive drive;
    LedrikState ledrik;
    // The save runs under run_program so that the way it ended comes back as a value the test can
    // assert.
    ProgramEnd save() {
        int16_t n = static_cast<int16_t>(ledrik.reg.next_slot);
        return run_program([this, n] { save_account(ledrik, n); });
    }
};

TEST_F(EpochOrder, DayOrderRunsAcrossTheEpochBoundary) {
    struct Case {
        const char* name;
        std::vector<EntryRecord> typed;   // in typing order
        std::string order;                // the register's, and the saved file's
    };
    // The amount takes its sign from the kind, 1.00 for a credit and -1.00 otherwise, so a case
    // need only give what decides the order.
    const auto on = [](int y, int m, int d, const char* id, uint16_t kind = FLAG_CREDIT, int16_t check = 0) {
        return make_entry(day_of(y, m, d), kind, check, id, kind == FLAG_CREDIT ? 100 : -100);
    };
    // No case is typed in its expected order, so entries merely kept as typed would fail. In the
    // last one LATE has the highest check number and still comes first, because the day is
    // compared before the number.
    const Case cases[] = {
        {"the new year typed first",
         {on(2028, 1, 1, "JAN1"), on(2027, 12, 31, "DEC31"), on(2028, 1, 2, "JAN2"), on(2027, 12, 30, "DEC30")},
         "DEC30 DEC31 JAN1 JAN2 "},
        // 1 January of 1900, 2028, 2156 and 2284 share one packed date
        {"one packed date in four epochs",
         {on(2284, 1, 1, "E3"), on(2028, 1, 1, "E1"), on(1900, 1, 1, "E0"), on(2156, 1, 1, "E2")},
         "E0 E1 E2 E3 "},
        // the one-date rules hold within a day of epoch 1, and the day before stays before
        {"credits, withdrawals, then checks by number on 1 January 2028",
         {on(2028, 1, 1, "C7", FLAG_DEBIT_ITEM, 7), on(2028, 1, 1, "WD", FLAG_DEBIT_PLAIN), on(2028, 1, 1, "DEP"),
          on(2028, 1, 1, "C5", FLAG_DEBIT_ITEM, 5), on(2027, 12, 31, "LATE", FLAG_DEBIT_ITEM, 9)},
         "LATE DEP WD C5 C7 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDrive d;
        ASSERT_TRUE(open_test_account(ledrik, "HOUSE", ACCOUNT_CHECKING, 10000, 2027));
        for (const EntryRecord& e : c.typed) type_entry(ledrik, e);
        std::string listed;
        // The order lies in the links, not in the slot numbers, so the list is followed from its
        // head until NO_SLOT.
        for (SlotRef s = ledrik.reg.head; s != NO_SLOT; s = ledrik.reg.entry_table[s].next)
            listed += std::string(entry_description(ledrik.reg.entry_table[s].entry)) + " ";
        EXPECT_EQ(listed, c.order);
        ASSERT_EQ(save().kind, ProgramEnd::Kind::normal);
        // The bytes stay in a named vector because the parsed view is still read further down.
        const std::vector<uint8_t> bytes = *file_bytes(d, "HOUSE.CUR");
        CurrentFileView v = parse_current_file(bytes);
        ASSERT_EQ(v.status, DataFileStatus::ok);
        EXPECT_EQ(descriptions(v.records), c.order);
    }
}

TEST_F(EpochOrder, MergeIntoAYearFileOf2028) {
    const EntryDate D = day_of(2028, 3, 1);
    struct Case {
        const char* name;
        std::vector<EntryRecord> stored;
        EntryRecord typed;
        std::string year_order;
    };
    // The merge does not repeat the register's order within a day: there a credit precedes a
    // check, but a new check goes before a credit already stored in the year file.
    const Case cases[] = {
        {"a new check goes before a stored credit", {make_entry(D, FLAG_CREDIT, 0, "DEP", 900)},
         make_entry(D, FLAG_DEBIT_ITEM, 5, "CHECK", -100), "CHECK DEP "},
        {"a new check goes after a stored withdrawal", {make_entry(D, FLAG_DEBIT_PLAIN, 0, "WD", -50)},
         make_entry(D, FLAG_DEBIT_ITEM, 5, "CHECK", -100), "WD CHECK "},
        {"a check one lower goes before", {make_entry(D, FLAG_DEBIT_ITEM, 100, "C100", -10)},
         make_entry(D, FLAG_DEBIT_ITEM, 99, "C99", -10), "C99 C100 "},
        {"between two stored records, in the later one's place",
         {make_entry(day_of(2028, 2, 1), FLAG_CREDIT, 0, "FEB", 10), make_entry(day_of(2028, 4, 1), FLAG_CREDIT, 0, "APR", 20)},
         make_entry(D, FLAG_DEBIT_ITEM, 1, "MAR", -5), "FEB MAR APR "},
        {"the last day of the year after every stored record",
         {make_entry(day_of(2028, 1, 1), FLAG_CREDIT, 0, "JAN", 10), make_entry(day_of(2028, 6, 1), FLAG_CREDIT, 0, "JUN", 20)},
         make_entry(day_of(2028, 12, 31), FLAG_DEBIT_ITEM, 1, "DEC", -5), "JAN JUN DEC "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDrive d;
        std::vector<EntryRecord> stored;
        Amount sum = 0;
        for (const EntryRecord& e : c.stored) {
            // Records of a year file carry the cleared flag, and their sum has to be in the
            // reconciled balance of the header below.
            stored.push_back(cleared(e));
            sum += e.amount;
        }
        // The current file starts without entries, with 2028 as both first and last year. For FEB
        // 10 and APR 20 the reconciled balance is 1000 + 30 = 1030.
        AccountHeader h{1, 0, 0, 1000, 1000 + sum, 2028, 2028, 0};
        set_header_last_date(h, D);
        put_current_file(d, "HOUSE", h, {});
        // The opening balance of 1000 must agree with the header's.
        put_file(d, "HOUSE.28", year_file(1000, stored));
        ASSERT_TRUE(open_test_account(ledrik, "HOUSE"));
        // Clearing is what sends the typed entry to the year file; uncleared it would stay in the
        // current file and the count below would be 1.
        mark_cleared(ledrik, type_entry(ledrik, c.typed));
        ASSERT_EQ(save().kind, ProgramEnd::Kind::normal);
        const std::vector<uint8_t> bytes = *file_bytes(d, "HOUSE.28");
        YearFileView v = parse_year_file(bytes);
        ASSERT_EQ(v.status, DataFileStatus::ok);
        EXPECT_EQ(descriptions(v.records), c.year_order);
        // The packed date alone would fit 1900 as well, so the full year is checked on each
        // record.
        for (std::size_t i = 0; i < record_count(v.records); ++i)
            EXPECT_EQ(entry_date(record_at(v.records, i)).full_year(), 2028);
        CurrentFileView cur = parse_current_file(*file_bytes(d, "HOUSE.CUR"));
        EXPECT_EQ(cur.header.entry_count, 0);
        // Although no entry is left in the current file, it must still have the epoch version.
        EXPECT_EQ(cur.header.version, DATA_FILE_VERSION_EPOCH);
        // The merged entry is added to what was reconciled before: for MAR, 1030 - 5 = 1025.
        EXPECT_EQ(cur.header.reconciled_balance, 1000 + sum + c.typed.amount);
    }
}

}  // namespace
