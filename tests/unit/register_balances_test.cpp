// The register's balances in range: each of the walks the check makes (slot order,
// date order as it stands, the reconciled balance and the sum a save moves, the
// current file after the save) is shown to refuse on its own, and a loaded file whose
// balances leave the range is not loaded.
#include "account_fixture.h"
#include "balances.h"
#include "register_list.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr uint16_t CLEARED = FLAG_CLEARED;
constexpr uint16_t DELETED = FLAG_DELETED;

// A register from the reconciled balance and entries in ascending dates, linked in
// that order as the entry loop links them; slot balances are not needed here.
Register register_of(Amount reconciled, const std::vector<std::pair<Amount, uint16_t>>& entries) {
    Register reg;
    reg.entry_table.assign(entries.size() + 2, RegisterEntry{});
    reg.entry_table[0].balance = reconciled;
    for (size_t k = 0; k < entries.size(); ++k) {
        SlotRef s = static_cast<SlotRef>(k + 1);
        reg.entry_table[s].entry = make_entry(date_of(1986, 1, static_cast<int>(k + 1)), FLAG_CREDIT, 0, "E",
                                              entries[k].first, entries[k].second);
        register_insert(reg, s);
    }
    reg.next_slot = static_cast<int16_t>(entries.size() + 1);
    return reg;
}

TEST(RegisterBalances, EachWalkOfTheSavedAccountRefusesOnItsOwn) {
    struct Case {
        const char* name;
        Amount reconciled;
        std::vector<std::pair<Amount, uint16_t>> entries;   // amount and marks, by date
        bool fits;
    };
    const Case cases[] = {
        {"all in range", 2100000000, {{-100000000, CLEARED}, {99999999, 0}, {47483647, 0}}, true},
        {"date order as it stands", 2100000000, {{99999999, 0}, {-100000000, CLEARED}}, false},
        {"the reconciled balance after a cleared entry", 2100000000, {{-100000000, 0}, {99999999, CLEARED}}, false},
        {"the sum the save moves", -2100000000, {{2000000000, CLEARED}, {2000000000, CLEARED}}, false},
        {"the current file after the save", 0, {{2000000000, 0}, {-2000000000, 0}, {2000000000, CLEARED}}, false},
        {"a deleted entry counts for nothing", 2100000000, {{99999999, DELETED}, {-100000000, 0}}, true},
        {"a cleared entry is moved even when deleted", 2100000000, {{99999999, CLEARED | DELETED}}, false},
        {"the smallest amount from 0", 0, {{AMOUNT_MIN, 0}}, true},
    };
    for (const Case& c : cases) {
        Register reg = register_of(c.reconciled, c.entries);
        EXPECT_EQ(saved_balances_fit(reg), c.fits) << c.name;
    }
}

TEST(RegisterBalances, SlotOrderCountsOnFromTheSlotBefore) {
    struct Case {
        const char* name;
        Amount before;   // the balance of slot 1
        Amount amount;   // of slot 2
        uint16_t marks;
        bool fits;
    };
    const Case cases[] = {
        {"just fits", 2147483000, 647, 0, true},
        {"just does not", 2147483000, 648, 0, false},
        {"down to the smallest", -2147483000, -648, 0, true},
        {"below it", -2147483000, -649, 0, false},
        {"a deleted entry adds nothing", 2147483000, 648, DELETED, true},
    };
    for (const Case& c : cases) {
        Register reg = register_of(0, {{0, 0}, {c.amount, c.marks}});
        reg.entry_table[1].balance = c.before;
        EXPECT_EQ(slot_balances_fit(reg, 2, 2), c.fits) << c.name;
        EXPECT_TRUE(slot_balances_fit(reg, 3, 2)) << "no slot to walk";
    }
}

TEST(RegisterBalances, AFileOutOfRangeIsNotLoaded) {
    struct Case {
        const char* name;
        Amount reconciled;
        std::vector<EntryRecord> records;
    };
    const PackedDate d = date_of(1986, 1, 5);
    const Case cases[] = {
        {"a running balance", 2147483000, {make_entry(d, FLAG_CREDIT, 0, "D", 99999900)}},
        {"a running balance below", -2147483000, {make_entry(d, FLAG_DEBIT_PLAIN, 0, "W", -99999900)}},
        {"the reconciled balance of a cleared entry", 2100000000,
         {make_entry(d, FLAG_DEBIT_PLAIN, 0, "W", -100000000), make_entry(d, FLAG_CREDIT | FLAG_CLEARED, 0, "D", 99999999)}},
    };
    for (const Case& c : cases) {
        Register reg;
        reg.entry_table.assign(10, RegisterEntry{});
        AccountHeader h;
        h.reconciled_balance = c.reconciled;
        EXPECT_EQ(register_load(reg, h, c.records), RegisterLoadStatus::balance_out_of_range) << c.name;
        EXPECT_EQ(reg.head, NO_SLOT) << c.name;
        EXPECT_EQ(reg.next_slot, 1) << c.name;
        EXPECT_EQ(reg.entry_table[0].balance, 0) << c.name << ": nothing of it stays";
        EXPECT_EQ(reg.entry_table[1].entry.amount, 0) << c.name;
    }
    // The same sums one cent smaller load.
    Register reg;
    reg.entry_table.assign(10, RegisterEntry{});
    AccountHeader h;
    h.reconciled_balance = 2147483000 - 99999900 + 647;
    ASSERT_EQ(register_load(reg, h, std::vector<EntryRecord>{make_entry(d, FLAG_CREDIT, 0, "D", 99999900)}),
              RegisterLoadStatus::ok);
    EXPECT_EQ(reg.entry_table[1].balance, AMOUNT_MAX);
}

}  // namespace
