// Browse edits that would take a balance out of range: an amount, a date that moves
// the entry in date order, an X or D mark. Each is refused with the bell and leaves
// the entry, the list, the balances and the screen as they were, with the cursor on
// the field; the same edits that fit are taken.
#include "account_fixture.h"
#include "browse.h"
#include "command_keys.h"
#include "headless.h"
#include "console/keys.h"
#include "ledrik_state.h"
#include "register_list.h"
#include "register_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// 21000000.00 reconciled; a withdrawal of 1000000.00, then a deposit of 999999.99 that
// brings the balance to 20999999.99, a cent short of the reconciled balance and
// 1474836.48 below the largest amount.
constexpr Amount RECONCILED = 2100000000;
const EntryRecord WITHDRAWAL = make_entry(date_of(1986, 1, 1), FLAG_DEBIT_PLAIN, 0, "WITHDRAWAL", -100000000);
const EntryRecord DEPOSIT = make_entry(date_of(1986, 1, 2), FLAG_CREDIT, 0, "DEPOSIT", 99999999);

struct BrowseRange : ::testing::Test {
    LedrikState ledrik;

    void reset() {
        ledrik = LedrikState{};
        ledrik.reg.entry_table.assign(20, RegisterEntry{});
        AccountHeader& h = ledrik.account.header;
        h.account_type = ACCOUNT_CHECKING;
        h.reconciled_balance = RECONCILED;
        h.last_date = DEPOSIT.date;
        ASSERT_EQ(register_load(ledrik.reg, h, std::vector<EntryRecord>{WITHDRAWAL, DEPOSIT}), RegisterLoadStatus::ok);
        ledrik.account.reconciled_balance_shown = RECONCILED;
        ledrik.account.key_bar = KEY_BAR_BROWSE;
        ledrik.slots_left = 10;
        ledrik.disk_records_left = 100;
        clear_push_back(ledrik.pushed_keys);
    }
    RegisterEntry& slot(int s) { return ledrik.reg.entry_table[s]; }
    std::vector<int> date_order() {
        std::vector<int> order;
        for (SlotRef s = ledrik.reg.head; s != NO_SLOT; s = slot(s).next) order.push_back(s);
        return order;
    }
};

// Everything a refused edit must leave as it was.
struct Seen {
    std::vector<EntryBytes> entries;
    std::vector<Amount> balances;
    std::vector<int> order;
    Amount shown;
    int16_t cleared, deleted;
    PackedDate last_date;
    std::vector<std::string> rows;   // 21 and 22, the two entries, and the status line

    static Seen now(BrowseRange& t) {
        Seen s;
        for (int k = 1; k <= 2; ++k) {
            s.entries.push_back(encode_entry(t.slot(k).entry));
            s.balances.push_back(t.slot(k).balance);
        }
        s.order = t.date_order();
        const OpenAccount& a = t.ledrik.account;
        s.shown = a.reconciled_balance_shown;
        s.cleared = a.cleared_count;
        s.deleted = a.deleted_count;
        s.last_date = a.header.last_date;
        s.rows = {screen_row(21), screen_row(22), screen_row(25)};
        return s;
    }
    bool operator==(const Seen&) const = default;
};

TEST_F(BrowseRange, AnEditThatTakesABalanceOutOfRangeIsRefused) {
    struct Case {
        const char* name;
        int slot, col, first_key;
        KeyScript rest;
        bool refused;
    };
    const Case cases[] = {
        {"X on the deposit: the reconciled balance shown", 2, MARK_COL, 'X', {}, true},
        {"X on the withdrawal fits", 1, MARK_COL, 'x', {}, false},
        {"D on the withdrawal: the running balance below it", 1, MARK_COL, 'D', {}, true},
        {"D on the deposit fits", 2, MARK_COL, 'd', {}, false},
        {"the withdrawal dated after the deposit: the balances in date order", 1, DATE_COL, 'j', KeyScript().text(" 3\r"), true},
        {"a later date that keeps the order fits", 2, DATE_COL, 'j', KeyScript().text(" 9\r"), false},
        {"a smaller withdrawal: the running balance below it", 1, DEBIT_COL, '1', KeyScript().enter(), true},
        {"the key that ended a refused amount is dropped", 1, DEBIT_COL, '1', KeyScript().key(TermKey::down), true},
        {"a withdrawal of 999999.99 fits", 1, DEBIT_COL, '9', KeyScript().text("99999.99\r"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        ProgramEnd end = run_headless([&] {
            redraw_register(ledrik, ledrik.reg.next_slot);
            scr_printf("%c ", COLUMN_BAR);
            BrowseState b = start_browse(ledrik, ledrik.reg.next_slot);
            if (c.slot == 1) browse_key(ledrik, b, KEY_UP);
            b.col = c.col;
            b.field = c.col == DATE_COL ? FIELD_DATE : c.col == MARK_COL ? FIELD_MARK : FIELD_DEBIT;
            scr_goto(b.row, b.col);
            const Seen before = Seen::now(*this);
            const int row = b.row;
            browse_key(ledrik, b, c.first_key);
            if (c.refused) {
                EXPECT_EQ(Seen::now(*this), before);
                EXPECT_EQ(b.slot, c.slot) << "the cursor stays on the entry";
                EXPECT_EQ(b.col, c.col) << "and on the field";
                EXPECT_EQ(screen_state.row, row);
                EXPECT_EQ(screen_state.col, c.col);
                EXPECT_EQ(pop_pushed_key(ledrik.pushed_keys), 0) << "no key is left for the next read";
            } else {
                EXPECT_NE(Seen::now(*this).entries, before.entries);
            }
        }, c.rest);
        ASSERT_EQ(end.kind, ProgramEnd::Kind::normal);
        EXPECT_EQ(screen_state.bell_count, c.refused ? 1 : 0);
    }
}

TEST_F(BrowseRange, TheRefusedAmountLeavesTheLinesAsTheyWere) {
    reset();
    ProgramEnd end = run_headless([&] {
        redraw_register(ledrik, ledrik.reg.next_slot);
        scr_printf("%c ", COLUMN_BAR);
        BrowseState b = start_browse(ledrik, ledrik.reg.next_slot);
        browse_key(ledrik, b, KEY_UP);
        b.col = DEBIT_COL;
        b.field = FIELD_DEBIT;
        browse_key(ledrik, b, '1');
    }, KeyScript().enter());
    ASSERT_EQ(end.kind, ProgramEnd::Kind::normal);
    // Amounts of a million and more are wider than their columns and push the rest of
    // the line along; column 80 takes the last rule.
    EXPECT_EQ(screen_row(21), "│ JAN  1 │ WITHDRAWAL              │      │   │1000000.00 │          │20000000.│");
    EXPECT_EQ(screen_row(22), "│ JAN  2 │ DEPOSIT                 │      │   │          │999999.99 │20999999.9│");
    EXPECT_EQ(slot(1).entry.amount, -100000000);
    EXPECT_EQ(slot(2).balance, 2099999999);
}

}  // namespace
