// Transaction kinds: for each account type and description, the stored description,
// kind flag, check number, signed amount and running balance, and the typed line.
#include "command_keys.h"
#include "headless.h"
#include "kinds.h"
#include "ledrik_state.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// Drives the handling of a typed entry's kind with scripted keys and checks the slot, the screen
// row and the returned command. The fixture rebuilds the whole program state, then run_kind feeds
// the keys to the card or the bank handler, which works on that state in place. The tests then
// read the result from slot ENTRY and from row 23. Start must come before each run, because the
// handlers change the slot and the next case needs a fresh one.
constexpr int ENTRY = 3;
// Amounts are whole cents, so this is 100.00.
constexpr Amount PREVIOUS_BALANCE = 10000;
constexpr uint16_t SOME_CATEGORY = 5;

// An open account with two entries before the one being typed; the entry's date and
// description are set and its flags hold a category, as the entry loop leaves them.
class Kinds : public ::testing::Test {
protected:
    // Shared by the fixture and the handler, which gets it by reference, so a test reads its
    // results here after the run.
    LedrikState ledrik;

    // Pass the same type to run_kind: this one goes into the account header, while run_kind picks
    // the handler from its own argument.
    void start(AccountType type, const std::string& description) {
        ledrik = LedrikState{};
        // The table must have its slots before entry() or any index below is used. Ten slots leave
        // room past ENTRY.
        ledrik.reg.entry_table.assign(10, RegisterEntry{});
        ledrik.reg.next_slot = ENTRY;
        ledrik.account.header.account_type = type;
        ledrik.reg.entry_table[1].balance = 1;   // only the slot before counts
        // With 1 in slot 1 and 10000 here, a 25.00 deposit must give 12500; a balance carried from
        // slot 1 would give 2501.
        ledrik.reg.entry_table[ENTRY - 1].balance = PREVIOUS_BALANCE;
        set_entry_description(entry().entry, description);
        // Plain assignment leaves no kind bit set, so any such bit found after a run was put there
        // by the handler.
        entry().entry.flags = SOME_CATEGORY;
        clear_push_back(ledrik.pushed_keys);
    }
    RegisterEntry& entry() { return ledrik.reg.entry_table[ENTRY]; }
};

// Runs the kind handling of the account type on row 23; the command it handed back.
ProgramEnd run_kind(LedrikState& ledrik, AccountType type, const KeyScript& keys, EditCommand* command = nullptr) {
    return run_headless(
        [&] {
            // The handler starts where the cursor stands; column 12 is where the row tests expect
            // the description.
            scr_goto(23, 12);
            KindProgress progress;
            EditCommand given = type == ACCOUNT_CREDIT_CARD ? enter_card_kind(ledrik, ENTRY, progress)
                                                             : enter_bank_kind(ledrik, ENTRY, progress);
            // Reached only once the handler returns, so a caller's starting value survives a run
            // that ends earlier.
            if (command) *command = given;
        },
        keys);
}

// On a bank account a debit is negative; on a card the balance is what is owed, so a charge is
// positive and a payment negative.
struct KindCase {
    const char* name;
    AccountType type;
    std::string description;   // as typed
    std::string keys;          // the check number (for a check), then the amount
    std::string stored;
    uint16_t kind_flag;
    int16_t check_number;
    Amount amount;
    Amount balance;
};

// A 25.00 card payment stores -2500 and takes 10000 to 7500, while a 500.00 check takes a checking
// balance below zero, to -40000.
TEST_F(Kinds, DescriptionAndAccountTypeDecideTheKind) {
    const AccountType checking = ACCOUNT_CHECKING, savings = ACCOUNT_SAVINGS, card = ACCOUNT_CREDIT_CARD;
    // The single letters expand only for their own account type: D and W at a bank, P and C on a
    // card. Elsewhere they stay as typed and make a check or a charge. In the keys of a check, a
    // lone return first leaves its number 0.
    const KindCase cases[] = {
        {"checking: D is a deposit", checking, "D", "25\r", "DEPOSIT", FLAG_CREDIT, 0, 2500, 12500},
        {"checking: DEPOSIT in full", checking, "DEPOSIT", "25\r", "DEPOSIT", FLAG_CREDIT, 0, 2500, 12500},
        {"checking: interest is a credit", checking, "INTEREST", "1.5\r", "INTEREST", FLAG_CREDIT, 0, 150, 10150},
        {"checking: W is a withdrawal", checking, "W", "40\r", "WITHDRAWAL", FLAG_DEBIT_PLAIN, 0, -4000, 6000},
        {"checking: a payee is a check", checking, "RENT", "101\r500\r", "RENT", FLAG_DEBIT_ITEM, 101, -50000, -40000},
        {"checking: P stays P, a check", checking, "P", "\r5\r", "P", FLAG_DEBIT_ITEM, 0, -500, 9500},
        {"checking: CREDIT in full is a check", checking, "CREDIT", "7\r1\r", "CREDIT", FLAG_DEBIT_ITEM, 7, -100, 9900},
        {"checking: DEP is a check", checking, "DEP", "9999\r.01\r", "DEP", FLAG_DEBIT_ITEM, 9999, -1, 9999},
        {"checking: nothing typed leaves the balance", checking, "D", "\r", "DEPOSIT", FLAG_CREDIT, 0, 0, 10000},
        {"savings: D is a deposit", savings, "D", "3\r", "DEPOSIT", FLAG_CREDIT, 0, 300, 10300},
        {"savings: W is a withdrawal", savings, "W", "3\r", "WITHDRAWAL", FLAG_DEBIT_PLAIN, 0, -300, 9700},
        {"savings: interest is a credit", savings, "INTEREST", "3\r", "INTEREST", FLAG_CREDIT, 0, 300, 10300},
        {"savings: empty is a check", savings, "", "\r2\r", "", FLAG_DEBIT_ITEM, 0, -200, 9800},
        {"card: P is a payment", card, "P", "25\r", "PAYMENT", FLAG_CREDIT, 0, -2500, 7500},
        {"card: C is a credit", card, "C", "4\r", "CREDIT", FLAG_CREDIT, 0, -400, 9600},
        {"card: CREDIT in full", card, "CREDIT", "4\r", "CREDIT", FLAG_CREDIT, 0, -400, 9600},
        {"card: interest is a debit", card, "INTEREST", "3\r", "INTEREST", FLAG_DEBIT_PLAIN, 0, 300, 10300},
        {"card: D stays D, a charge", card, "D", "12.5\r", "D", FLAG_DEBIT_ITEM, 0, 1250, 11250},
        {"card: W stays W, a charge", card, "W", "1\r", "W", FLAG_DEBIT_ITEM, 0, 100, 10100},
    };
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.name);
        start(c.type, c.description);
        ProgramEnd end = run_kind(ledrik, c.type, KeyScript().text(c.keys));
        EXPECT_EQ(end.kind, ProgramEnd::Kind::normal);
        const RegisterEntry& r = entry();
        EXPECT_EQ(entry_description(r.entry), c.stored);
        // Equality over the whole word shows both that the category survived and that no second
        // kind bit was set.
        EXPECT_EQ(r.entry.flags, SOME_CATEGORY | c.kind_flag);
        EXPECT_EQ(r.entry.check_number, c.check_number);
        EXPECT_EQ(r.entry.amount, c.amount);
        EXPECT_EQ(r.balance, c.balance);
        EXPECT_EQ(screen_state.bell_count, 0);
    }
}

// An 80-column row of blanks with texts placed at their columns.
std::string line(std::initializer_list<std::pair<int, std::string>> texts) {
    // Columns count from 1, string positions from 0. Each text replaces as many blanks as it has
    // bytes, so the row stays 80 wide as long as the text ends by column 80.
    std::string row(80, ' ');
    for (const auto& [col, text] : texts) row.replace(col - 1, text.size(), text);
    return row;
}

// One code page 437 byte, so it fills one column; its three-byte UTF-8 form would cover three.
const std::string BAR = "\xB3";

// Typed amounts end at column 56 for a debit and 66 for a credit, whatever their length: "40"
// starts at 55, "12.5" at 53. They show as typed, with no decimals added.
TEST_F(Kinds, TheLineBeingTypedShowsEachColumn) {
    struct Case {
        const char* name;
        AccountType type;
        std::string description;
        std::string keys;
        std::string row;
    };
    const Case cases[] = {
        {"a deposit in the CREDIT column", ACCOUNT_CHECKING, "D", "25\r",
         line({{12, "DEPOSIT"}, {36, BAR}, {43, BAR}, {47, BAR}, {58, BAR}, {65, "25"}})},
        {"a withdrawal in the DEBIT column", ACCOUNT_CHECKING, "W", "40\r",
         line({{12, "WITHDRAWAL"}, {36, BAR}, {43, BAR}, {47, BAR}, {55, "40"}, {58, BAR}})},
        {"a check with its number", ACCOUNT_CHECKING, "RENT", "101\r500\r",
         line({{12, "RENT"}, {36, BAR}, {39, "101"}, {43, BAR}, {47, BAR}, {54, "500"}, {58, BAR}})},
        {"a card payment in the CREDIT column", ACCOUNT_CREDIT_CARD, "P", "7.25\r",
         line({{12, "PAYMENT"}, {36, BAR}, {43, BAR}, {47, BAR}, {58, BAR}, {63, "7.25"}})},
        {"a card charge in the DEBIT column", ACCOUNT_CREDIT_CARD, "SHOP", "12.5\r",
         line({{12, "SHOP"}, {36, BAR}, {43, BAR}, {47, BAR}, {53, "12.5"}, {58, BAR}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start(c.type, c.description);
        run_kind(ledrik, c.type, KeyScript().text(c.keys));
        // The whole row is compared, so a stray character in a column that should be blank fails
        // too.
        EXPECT_EQ(screen_row_bytes(23), c.row);
    }
}

TEST_F(Kinds, AbandonInTheCheckNumberReturnsAtOnce) {
    start(ACCOUNT_CHECKING, "RENT");
    EditCommand command = EditCommand::none;
    // The y after Ctrl-C confirms the abandon.
    ProgramEnd end = run_kind(ledrik, ACCOUNT_CHECKING, KeyScript().text("12").ctrl('c').text("y"), &command);
    EXPECT_EQ(end.kind, ProgramEnd::Kind::normal);   // no amount was asked for
    EXPECT_EQ(command, EditCommand::abandon);
    // No kind bit yet, and the zero balance below is the one start left: the slot was not
    // balanced.
    EXPECT_EQ(entry().entry.flags, SOME_CATEGORY);
    EXPECT_EQ(entry().entry.amount, 0);
    EXPECT_EQ(entry().balance, 0);
}

TEST_F(Kinds, AbandonInTheAmountStillBalancesTheSlot) {
    start(ACCOUNT_CHECKING, "W");
    EditCommand command = EditCommand::none;
    ProgramEnd end = run_kind(ledrik, ACCOUNT_CHECKING, KeyScript().text("3").ctrl('c').text("y"), &command);
    EXPECT_EQ(end.kind, ProgramEnd::Kind::normal);
    EXPECT_EQ(command, EditCommand::abandon);
    // The 3 typed before Ctrl-C is kept as 3.00 and signed as a withdrawal, so the balance becomes
    // 9700.
    EXPECT_EQ(entry().entry.amount, -300);
    EXPECT_EQ(entry().balance, PREVIOUS_BALANCE - 300);
}

}  // namespace
