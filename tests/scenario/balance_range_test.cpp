// Balances at the edge of the 32-bit range in whole ledrik sessions: a typed amount
// that would take a balance out of range is refused with the bell and asked again, and
// a current file whose balances leave the range is refused and left alone.
#include "account_fixture.h"
#include "headless.h"
#include "startup.h"

#include <gtest/gtest.h>

namespace {

// The scripts type "j 5", which is JAN_5. It lies between the other two, so a test can put an
// entry before or after the typed one in date order.
const PackedDate JAN_2 = date_of(1986, 1, 2), JAN_5 = date_of(1986, 1, 5), FEB_1 = date_of(1986, 2, 1);

// A row of 80 characters: the text (UTF-8, one character a cell) and blanks.
std::string padded(const std::string& text) {
    // Bytes of the form 10xxxxxx continue a character and are not counted, so "│", three bytes
    // long, takes one cell. The text must fit in 80 cells, since the subtraction is unsigned.
    size_t cells = 0;
    for (char c : text) cells += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return text + std::string(80 - cells, ' ');
}

// The opening and the reconciled balance start equal, so the running balance of the entries begins
// at the amount given.
AccountHeader header_of(AccountType type, Amount reconciled, PackedDate last_date) {
    AccountHeader h;
    h.account_type = type;
    h.opening_balance = h.reconciled_balance = reconciled;
    h.last_date = last_date;
    return h;
}

class BalanceRange : public ::testing::Test {
protected:
    TempDrive drive;
    LedrikState ledrik;
    // Plays the keys as a whole session from the program's start, on the fixture's drive and
    // state. A second call starts the program again and does not carry on from the first.
    ProgramEnd run(const KeyScript& keys) {
        LedrikConfig config{drive.dir.string(), 50 * REGISTER_SLOT_BYTES + MEMORY_RESERVE_BYTES, std::nullopt};
        return run_headless([&] { ledrik_main(ledrik, {"HOUSE"}, config); }, keys);
    }
    void put_account(const AccountHeader& h, const std::vector<EntryRecord>& entries) {
        put_file(drive, "HOUSE.CUR", encode_current_file(h, entries));
    }
};

// The date, the description and (for a check) its number, each ended by Enter.
KeyScript typed_up_to_the_amount(const std::string& description, const std::string& check = "") {
    KeyScript k;
    k.text("j 5").enter().text(description).enter();
    // An empty check types nothing, not even Enter, so the next key typed goes to the amount.
    if (!check.empty()) k.text(check).enter();
    return k;
}

TEST_F(BalanceRange, ATypedAmountThatWouldLeaveTheRangeIsAskedAgain) {
    struct Case {
        const char* name;
        AccountType type;
        Amount reconciled;
        std::vector<EntryRecord> before;
        std::string description, check, refused;   // the amount refused, then 5.00 is typed
        std::vector<EntryRecord> saved;
    };
    // Brings a balance of 21470000.00 to 21474830.00, which leaves room for 6.47 more: 5.00 fits
    // and 999999.00 does not. The withdrawal below does the same at the bottom of the range.
    const EntryRecord up_to_the_top = make_entry(JAN_2, FLAG_CREDIT, 0, "DEPOSIT", 483000);
    const EntryRecord down_to_the_bottom = make_entry(JAN_2, FLAG_DEBIT_PLAIN, 0, "WITHDRAWAL", -483000);
    const EntryRecord later = make_entry(FEB_1, FLAG_DEBIT_PLAIN, 0, "WITHDRAWAL", -100000000);
    // Amounts are typed in whole units and kept in hundredths: "999999" is 99999900 and the "5"
    // typed after it is 500. Each case has room for the second but not for the first.
    const Case cases[] = {
        {"a deposit over 21474836.47", ACCOUNT_CHECKING, 2147000000, {up_to_the_top}, "d", "", "999999",
         {up_to_the_top, make_entry(JAN_5, FLAG_CREDIT, 0, "DEPOSIT", 500)}},
        {"a check under -21474836.48", ACCOUNT_CHECKING, -2147000000, {down_to_the_bottom}, "rent", "101", "999999",
         {down_to_the_bottom, make_entry(JAN_5, FLAG_DEBIT_ITEM, 101, "RENT", -500)}},
        {"a card's charge over the top", ACCOUNT_CREDIT_CARD, 2147483000, {}, "shop", "", "999999",
         {make_entry(JAN_5, FLAG_DEBIT_ITEM, 0, "SHOP", 500)}},
        {"a card's payment under the bottom", ACCOUNT_CREDIT_CARD, -2147483000, {}, "p", "", "999999",
         {make_entry(JAN_5, FLAG_CREDIT, 0, "PAYMENT", -500)}},
        // 20000000.00 + 999999.99 fits on the line, but in date order the deposit comes
        // first: 21000000.00 + 999999.99 does not.
        {"an earlier date, out of range in date order only", ACCOUNT_CHECKING, 2100000000, {later}, "d", "", "999999.99",
         {make_entry(JAN_5, FLAG_CREDIT, 0, "DEPOSIT", 500), later}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A drive of its own for each case, so that no file is left over from the case before.
        TempDrive d2;
        put_file(d2, "HOUSE.CUR", encode_current_file(header_of(c.type, c.reconciled, c.before.empty() ? JAN_2 : c.before.back().date), c.before));
        KeyScript k = typed_up_to_the_amount(c.description, c.check);
        // The refused amount and the 5.00 go in one after the other with no key between them,
        // which works only if the refusal leaves the amount field open. F4 and End then finish the
        // session.
        k.text(c.refused).enter().text("5").enter().f(4).key(TermKey::end);
        LedrikConfig config{d2.dir.string(), 50 * REGISTER_SLOT_BYTES + MEMORY_RESERVE_BYTES, std::nullopt};
        ProgramEnd end = run_headless([&] { ledrik_main(ledrik, {"HOUSE"}, config); }, k);
        ASSERT_EQ(end.kind, ProgramEnd::Kind::quit) << screen_dump();
        EXPECT_EQ(screen_state.bell_count, 1);
        // No entry is cleared, so the reconciled balance stays as it was and the header changes in
        // its last date at most: FEB_1 in the last case, where the deposit goes in before the
        // later withdrawal, and JAN_5 in the others.
        AccountHeader h = header_of(c.type, c.reconciled, c.saved.back().date);
        EXPECT_EQ(file_bytes(d2, "HOUSE.CUR"), encode_current_file(h, c.saved));
    }
}

TEST_F(BalanceRange, TheRefusedAmountIsAskedAgainInABlankFieldAndNothingWraps) {
    const EntryRecord first = make_entry(JAN_2, FLAG_CREDIT, 0, "DEPOSIT", 483000);
    put_account(header_of(ACCOUNT_CHECKING, 2147000000, JAN_2), {first});
    // Taken before the session, to show that a refused amount leaves the file's bytes alone.
    const std::vector<uint8_t> file = *file_bytes(drive, "HOUSE.CUR");

    // 21474830.00 + 999999.00: the bell, and the CREDIT field open again, blank.
    KeyScript k = typed_up_to_the_amount("d");
    k.text("999999").enter();
    // The keys run out while the amount is being asked for, so the screen and the register can be
    // looked at in the middle of the entry.
    ASSERT_EQ(run(k).kind, ProgramEnd::Kind::script_end);
    EXPECT_EQ(screen_state.bell_count, 1);
    EXPECT_EQ(screen_row(23), padded("│ JAN  5 │ DEPOSIT                 │      │   │          │"));
    EXPECT_EQ(screen_state.row, 23);
    EXPECT_EQ(screen_state.col, 66);
    // Slot 1 holds the deposit from the file and slot 2 the entry being typed. Head and tail both
    // still at 1 show that the list holds the first entry alone.
    EXPECT_EQ(ledrik.reg.entry_table[2].entry.amount, 0) << "the refused amount is not kept";
    EXPECT_EQ(ledrik.reg.entry_table[2].balance, 0);
    EXPECT_EQ(ledrik.reg.head, 1);
    EXPECT_EQ(ledrik.reg.tail, 1) << "the entry is not linked";
    EXPECT_EQ(file_bytes(drive, "HOUSE.CUR"), file);

    // Then 5.00: the line shows 21474835.00 (its last digit beyond column 80).
    k.text("5").enter();
    // The script now holds the earlier keys as well and is played from the start. That works
    // because the first run saved nothing, and the one bell is again that of the refusal.
    ASSERT_EQ(run(k).kind, ProgramEnd::Kind::script_end);
    EXPECT_EQ(screen_state.bell_count, 1);
    EXPECT_EQ(screen_row(22), "│ JAN  5 │ DEPOSIT                 │      │   │          │     5.00 │21474835.0│");
    // 2147483000 + 500, which is 147 below the top of the range.
    EXPECT_EQ(ledrik.reg.entry_table[2].balance, 2147483500);
}

TEST_F(BalanceRange, ACurrentFileWhoseBalancesLeaveTheRangeIsRefusedAndLeftAlone) {
    struct Case {
        const char* name;
        Amount reconciled;
        std::vector<EntryRecord> entries;
    };
    // The first balance goes over at once: 2147483000 + 99999900. In the second the running
    // balance fits, 2100000000 - 100000000 + 99999999 = 2099999999, but a save would add the
    // cleared deposit to the reconciled balance without the withdrawal, and 2199999999 is too
    // much.
    const Case cases[] = {
        {"21474830.00 + 999999.00", 2147483000, {make_entry(JAN_5, FLAG_CREDIT, 0, "DEPOSIT", 99999900)}},
        {"a cleared deposit its save would take over the top", 2100000000,
         {make_entry(JAN_2, FLAG_DEBIT_PLAIN, 0, "WITHDRAWAL", -100000000),
          make_entry(JAN_5, FLAG_CREDIT | FLAG_CLEARED, 0, "DEPOSIT", 99999999)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDrive d2;
        put_file(d2, "HOUSE.CUR", encode_current_file(header_of(ACCOUNT_CHECKING, c.reconciled, JAN_5), c.entries));
        const std::vector<uint8_t> file = *file_bytes(d2, "HOUSE.CUR");
        LedrikConfig config{d2.dir.string(), 50 * REGISTER_SLOT_BYTES + MEMORY_RESERVE_BYTES, std::nullopt};
        // A key after the message: back at the chooser, which waits for a name.
        ProgramEnd end = run_headless([&] { ledrik_main(ledrik, {"HOUSE"}, config); }, KeyScript().text("k"));
        EXPECT_EQ(end.kind, ProgramEnd::Kind::script_end);
        EXPECT_EQ(screen_row(9).substr(0, 44), "        Please enter the filename you want? ") << screen_dump();
        EXPECT_EQ(file_bytes(d2, "HOUSE.CUR"), file);
        // The refusal may not leave a second file on the drive either.
        EXPECT_EQ(file_names(d2), (std::vector<std::string>{"HOUSE.CUR"}));

        // The message itself, on the screen the key takes away.
        end = run_headless([&] { ledrik_main(ledrik, {"HOUSE"}, config); });
        // With no keys given, the session stops at the message, which is still on the screen to be
        // read.
        EXPECT_EQ(end.kind, ProgramEnd::Kind::script_end);
        EXPECT_EQ(screen_row(1), padded("HOUSE.CUR HOLDS A BALANCE OUTSIDE -21474836.48 TO 21474836.47: NOT OPENED."));
        EXPECT_EQ(screen_row(3), padded("Type any key to continue."));
        EXPECT_EQ(file_bytes(d2, "HOUSE.CUR"), file);
    }
}

}  // namespace
