// The register list: loading, the date-order insert with its same-day rules, unlink.
#include "entries.h"
#include "register_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Builds small registers, types entries into them or takes them out, and compares the resulting
// list, written as a string of descriptions. loaded gives the starting register from a file's
// records, type_in adds an entry in the next free slot, and order walks the next links while it
// checks the prev links and the tail, so a comparison of orders covers the backward chain too.
// Slots number entries as they were stored or typed; the links alone carry the date order.
constexpr PackedDate MAR1 = date_of(1986, 3, 1);
constexpr PackedDate MAR2 = date_of(1986, 3, 2);

// A register with room for 20 slots, holding the given entries as loaded.
Register loaded(const std::vector<EntryRecord>& records, Amount reconciled = 0) {
    Register reg;
    reg.entry_table.resize(20);
    AccountHeader h;
    h.reconciled_balance = reconciled;
    EXPECT_EQ(register_load(reg, h, records), RegisterLoadStatus::ok);
    return reg;
}

// Types an entry into the next slot and inserts it, as the entry loop does.
SlotRef type_in(Register& reg, const EntryRecord& e) {
    SlotRef s = reg.next_slot++;
    reg.entry_table[s].entry = e;
    register_insert(reg, s);
    return s;
}

// The descriptions in list order, forwards, checked against the backward links.
std::string order(const Register& reg) {
    std::string forward, backward;
    SlotRef last = NO_SLOT;
    for (SlotRef s = reg.head; s != NO_SLOT; s = reg.entry_table[s].next) {
        EXPECT_EQ(reg.entry_table[s].prev, last) << "prev link of slot " << s;
        forward += std::string(entry_description(reg.entry_table[s].entry)) + " ";
        last = s;
    }
    // With an empty list the loop never runs, and the tail must then be NO_SLOT as well.
    EXPECT_EQ(reg.tail, last);
    return forward;
}

TEST(RegisterLoad, KeepsFileOrderAndRunsTheBalances) {
    // The later date stands first in the records, so any sorting would show. Balances run on in
    // file order: 1000 + 500 = 1500, then 1500 - 200 = 1300.
    Register reg = loaded({make_entry(MAR2, FLAG_CREDIT, 0, "B", 500), make_entry(MAR1, FLAG_DEBIT_ITEM, 7, "A", -200)}, 1000);
    EXPECT_EQ(order(reg), "B A ") << "loading never sorts";
    EXPECT_EQ(reg.next_slot, 3);
    EXPECT_EQ(reg.entry_table[0].balance, 1000);
    EXPECT_EQ(reg.entry_table[1].balance, 1500);
    EXPECT_EQ(reg.entry_table[2].balance, 1300);
}

TEST(RegisterLoad, AnEmptyFileLeavesSlotOneAsTheWholeList) {
    Register reg = loaded({}, 250);
    // Slot 1 is linked before it holds an entry and next_slot still points at it, so the first
    // entry typed goes there without an insert.
    EXPECT_EQ(reg.head, 1);
    EXPECT_EQ(reg.tail, 1);
    EXPECT_EQ(reg.next_slot, 1);
    EXPECT_EQ(reg.entry_table[0].balance, 250);
    EXPECT_EQ(reg.entry_table[1].prev, NO_SLOT);
    EXPECT_EQ(reg.entry_table[1].next, NO_SLOT);
}

TEST(RegisterLoad, RefusesMoreEntriesThanTheTableHolds) {
    Register reg;
    reg.entry_table.resize(4);  // slot 0, two entries, one slot to type into
    std::vector<EntryRecord> two(2, make_entry(MAR1, FLAG_CREDIT, 0, "X")), three(3, make_entry(MAR1, FLAG_CREDIT, 0, "X"));
    EXPECT_EQ(register_load(reg, AccountHeader{}, two), RegisterLoadStatus::ok);
    // This load goes into a register that the one before filled, so the refusal has to clear the
    // old list: next_slot goes back from 3 to 1 and the head to NO_SLOT.
    EXPECT_EQ(register_load(reg, AccountHeader{}, three), RegisterLoadStatus::too_many_entries);
    EXPECT_EQ(reg.next_slot, 1);
    EXPECT_EQ(reg.head, NO_SLOT);
    EXPECT_EQ(reg.entry_table.size(), 4u) << "nothing is written past the table";
}

TEST(RegisterInsert, SameDayOrder) {
    struct Case {
        const char* name;
        std::vector<EntryRecord> typed;
        std::string order;
    };
    // Numbers 101 and 103 leave a gap for a check between them, and M2 on the next day shows that
    // the same-day rules stop at the date.
    const std::vector<EntryRecord> base = {make_entry(MAR1, FLAG_DEBIT_ITEM, 101, "C101"),
                                           make_entry(MAR1, FLAG_DEBIT_ITEM, 103, "C103"),
                                           make_entry(MAR2, FLAG_DEBIT_ITEM, 0, "M2")};
    // Within a day credits come first, then plain debits, then items by rising check number; of
    // equals, the one typed last goes last.
    const Case cases[] = {
        {"a check between two numbers", {make_entry(MAR1, FLAG_DEBIT_ITEM, 102, "C102")}, "C101 C102 C103 M2 "},
        {"a deposit before the checks", {make_entry(MAR1, FLAG_CREDIT, 0, "DEP")}, "DEP C101 C103 M2 "},
        {"a withdrawal after the deposit, before the checks",
         {make_entry(MAR1, FLAG_CREDIT, 0, "DEP"), make_entry(MAR1, FLAG_DEBIT_PLAIN, 0, "WD")},
         "DEP WD C101 C103 M2 "},
        {"a second deposit after the first",
         {make_entry(MAR1, FLAG_CREDIT, 0, "DEP1"), make_entry(MAR1, FLAG_CREDIT, 0, "DEP2")},
         "DEP1 DEP2 C101 C103 M2 "},
        {"an equal check number goes after", {make_entry(MAR1, FLAG_DEBIT_ITEM, 103, "C103B")}, "C101 C103 C103B M2 "},
        {"a check with no number goes first of the checks", {make_entry(MAR1, FLAG_DEBIT_ITEM, 0, "C0")}, "C0 C101 C103 M2 "},
        {"earlier than everything is the head", {make_entry(date_of(1985, 1, 1), FLAG_DEBIT_ITEM, 999, "OLD")},
         "OLD C101 C103 M2 "},
        {"later than everything is the tail", {make_entry(date_of(1987, 1, 1), FLAG_CREDIT, 0, "NEW")},
         "C101 C103 M2 NEW "},
        {"card interest before a charge of the day",
         {make_entry(MAR2, FLAG_DEBIT_PLAIN, 0, "INT")}, "C101 C103 INT M2 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Register reg = loaded(base);
        for (const EntryRecord& e : c.typed) type_in(reg, e);
        EXPECT_EQ(order(reg), c.order);
    }
}

TEST(RegisterInsert, ACardChargeAndInterestOfOneDayWhateverTheTypingOrder) {
    for (bool charge_first : {true, false}) {
        Register reg = loaded({});
        // The first entry of an empty account fills slot 1 in place; it is not inserted.
        reg.entry_table[1].entry = charge_first ? make_entry(MAR1, FLAG_DEBIT_ITEM, 0, "CHARGE") : make_entry(MAR1, FLAG_DEBIT_PLAIN, 0, "INTEREST");
        // Slot 1 was filled by hand, so next_slot is moved on by hand too; otherwise type_in would
        // overwrite that entry.
        reg.next_slot = 2;
        type_in(reg, charge_first ? make_entry(MAR1, FLAG_DEBIT_PLAIN, 0, "INTEREST") : make_entry(MAR1, FLAG_DEBIT_ITEM, 0, "CHARGE"));
        EXPECT_EQ(order(reg), "INTEREST CHARGE ");
    }
}

TEST(RegisterUnlink, TheOnlyEntryThenInsertAgain) {
    Register reg = loaded({make_entry(MAR1, FLAG_CREDIT, 0, "ONE")});
    register_unlink(reg, 1);
    EXPECT_EQ(reg.head, NO_SLOT);
    EXPECT_EQ(reg.tail, NO_SLOT);
    // Unlinking leaves the record in slot 1, so it can be linked again as it is. The insert starts
    // here from no head at all, unlike after an empty load.
    register_insert(reg, 1);
    EXPECT_EQ(reg.head, 1);
    EXPECT_EQ(reg.tail, 1);
    EXPECT_EQ(order(reg), "ONE ");
}

TEST(RegisterUnlink, HeadMiddleAndTail) {
    for (SlotRef s : {1, 2, 3}) {
        Register reg = loaded({make_entry(MAR1, FLAG_CREDIT, 0, "A"), make_entry(MAR1, FLAG_CREDIT, 0, "B"), make_entry(MAR2, FLAG_CREDIT, 0, "C")});
        register_unlink(reg, s);
        // Each name takes two characters with its blank, so slot s starts at (s - 1) * 2: for s =
        // 2 the B goes and "A C " stays.
        std::string want = std::string("A B C ").erase(static_cast<size_t>(s - 1) * 2, 2);
        EXPECT_EQ(order(reg), want);
        EXPECT_EQ(reg.entry_table[s].prev, NO_SLOT);
        EXPECT_EQ(reg.entry_table[s].next, NO_SLOT);
    }
}

TEST(RegisterInsert, AnEarlierDateTypedLaterKeepsItsSlotAndBalanceInTypingOrder) {
    Register reg = loaded({make_entry(MAR2, FLAG_CREDIT, 0, "LATER", 1000)});
    SlotRef s = type_in(reg, make_entry(MAR1, FLAG_DEBIT_ITEM, 5, "EARLIER", -300));
    // The balance counts on from the slot before, not from the list neighbour: 1000 - 300 = 700,
    // though EARLIER now heads the list.
    reg.entry_table[s].balance = reg.entry_table[s - 1].balance + reg.entry_table[s].entry.amount;
    EXPECT_EQ(order(reg), "EARLIER LATER ");
    EXPECT_EQ(s, 2);
    EXPECT_EQ(reg.entry_table[2].balance, 700);
}

}  // namespace
