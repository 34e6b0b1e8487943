// Writes the demo data of ./run.sh into the current directory: a checking account with
// a few months of entries and categories, the earlier ones already reconciled into a
// year file, and a small credit-card account; all through ledrik's own save.
#include "exit/program_exit.h"
#include "files/dates.h"
#include "files/drives.h"
#include "files/records.h"
#include "ledrik_state.h"
#include "register_list.h"
#include "save.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

// Fills the global ledrik_state with an account, adds a fixed list of entries to it and saves it,
// once for a checking account and once for a credit card. The order matters: start_account
// replaces the whole state, type_entry builds on the balance of the slot before, and save writes
// what is there. The next start_account discards the account, so each one has to be saved first.
// Amounts in the tables are positive cents, and type_entry works out the kind and the sign.
struct DemoEntry {
    int month, day;
    const char* description;
    int check;
    long cents;      // as typed: never negative
    int category;    // 0 = none
    bool cleared;
};

const char* const CATEGORIES[] = {"SALARY", "RENT", "FOOD", "UTILITY", "CAR", "FUN"};

void start_account(LedrikState& s, const char* file, AccountType type, Amount opening, int year) {
    s = LedrikState{};
    s.reg.entry_table.assign(200, RegisterEntry{});
    std::strcpy(s.account_name, file);
    for (int k = 0; k < 6; ++k) set_category_name(s.category_table, k + 1, CATEGORIES[k]);
    s.category_table.category_count = 7;
    AccountHeader& h = s.account.header;
    h.account_type = type;
    h.opening_balance = h.reconciled_balance = opening;
    set_header_last_date(h, make_entry_date(year, 0, 1));
    register_load(s.reg, h, {});
}

// The record of a typed entry: the kind and cleared mark in `flags` beside the
// category, the amount signed as stored.
EntryRecord record_of(int year, const DemoEntry& d, uint16_t flags, int16_t check, Amount amount) {
    EntryRecord e;
    e.flags = static_cast<uint16_t>(flags | d.category);
    e.check_number = check;
    e.amount = amount;
    set_entry_description(e, d.description);
    set_entry_date(e, make_entry_date(year, d.month - 1, d.day));
    return e;
}

// Types an entry as the entry loop would: its kind from the description and account.
void type_entry(LedrikState& s, int year, const DemoEntry& d) {
    bool card = s.account.header.account_type == ACCOUNT_CREDIT_CARD;
    std::string what = d.description;
    uint16_t kind;
    if (card) kind = what == "PAYMENT" || what == "CREDIT" ? FLAG_CREDIT : what == "INTEREST" ? FLAG_DEBIT_PLAIN : FLAG_DEBIT_ITEM;
    else kind = what == "DEPOSIT" || what == "INTEREST" ? FLAG_CREDIT : what == "WITHDRAWAL" ? FLAG_DEBIT_PLAIN : FLAG_DEBIT_ITEM;
    bool raises = (kind == FLAG_CREDIT) != card;
    int n = s.reg.next_slot;
    RegisterEntry& e = s.reg.entry_table[n];
    e.entry = record_of(year, d, static_cast<uint16_t>(kind | (d.cleared ? FLAG_CLEARED : 0)),
                        static_cast<int16_t>(kind == FLAG_DEBIT_ITEM && !card ? d.check : 0),
                        static_cast<Amount>(raises ? d.cents : -d.cents));
    e.balance = amount_add(s.reg.entry_table[n - 1].balance, e.entry.amount).value();   // the demo stays small
    if (n > 1) register_insert(s.reg, n);
    if (d.cleared) ++s.account.cleared_count;
    set_header_last_date(s.account.header, entry_date(e.entry));
    ++s.reg.next_slot;
}

bool save(LedrikState& s) {
    ProgramEnd end = run_program([&] { save_account(s, s.reg.next_slot); });
    if (end.kind != ProgramEnd::Kind::normal) std::fprintf(stderr, "ledrik_demo: %s", end.message.c_str());
    return end.kind == ProgramEnd::Kind::normal;
}

// Entries are in date order, and those up to October 11 are cleared. Deposits, withdrawals and
// interest have no check number; the checks run from 1041 to 1056 without a gap.
const DemoEntry HOUSE[] = {
    {9, 1, "DEPOSIT", 0, 310000, 1, true},        {9, 2, "CITY APARTMENTS", 1041, 125000, 2, true},
    {9, 5, "CORNER GROCERY", 1042, 8642, 3, true}, {9, 9, "POWER AND LIGHT", 1043, 6120, 4, true},
    {9, 14, "WITHDRAWAL", 0, 10000, 6, true},      {9, 20, "FILLING STATION", 1044, 4235, 5, true},
    {9, 27, "CORNER GROCERY", 1045, 10318, 3, true}, {9, 30, "INTEREST", 0, 412, 0, true},
    {10, 1, "DEPOSIT", 0, 310000, 1, true},       {10, 2, "CITY APARTMENTS", 1046, 125000, 2, true},
    {10, 8, "CORNER GROCERY", 1047, 9377, 3, true}, {10, 11, "WATER WORKS", 1048, 3150, 4, true},
    {10, 18, "GARAGE REPAIRS", 1049, 28744, 5, false}, {10, 24, "WITHDRAWAL", 0, 8000, 6, false},
    {11, 1, "DEPOSIT", 0, 310000, 1, false},      {11, 2, "CITY APARTMENTS", 1050, 125000, 2, false},
    {11, 7, "CORNER GROCERY", 1051, 11204, 3, false}, {11, 12, "POWER AND LIGHT", 1052, 7455, 4, false},
    {11, 21, "BOOK SHOP", 1053, 3599, 6, false},  {11, 30, "INTEREST", 0, 398, 0, false},
    {12, 1, "DEPOSIT", 0, 310000, 1, false},      {12, 2, "CITY APARTMENTS", 1054, 125000, 2, false},
    {12, 6, "CORNER GROCERY", 1055, 12786, 3, false}, {12, 15, "FILLING STATION", 1056, 3988, 5, false},
    {12, 19, "WITHDRAWAL", 0, 20000, 6, false},
};

// With an opening balance of 0 these add up to 13061 owed: 5499 + 6230 - 10000 + 8995 + 187 +
// 2150. None is cleared.
const DemoEntry VISA[] = {
    {11, 3, "HARDWARE STORE", 0, 5499, 0, false}, {11, 17, "RESTAURANT", 0, 6230, 6, false},
    {11, 28, "PAYMENT", 0, 10000, 0, false},      {12, 4, "TOY SHOP", 0, 8995, 6, false},
    {12, 11, "INTEREST", 0, 187, 0, false},       {12, 14, "HARDWARE STORE", 0, 2150, 0, false},
};

}  // namespace

int main() {
    // A year the report program can list under ALL (it takes 1900 to 2027).
    const int year = 2024;
    drives_reset(std::filesystem::current_path());
    LedrikState ledrik;
    start_account(ledrik, "HOUSE.CUR", ACCOUNT_CHECKING, 154321, year);
    for (const DemoEntry& d : HOUSE) type_entry(ledrik, year, d);
    if (!save(ledrik)) return 1;
    start_account(ledrik, "VISA.CUR", ACCOUNT_CREDIT_CARD, 0, year);
    for (const DemoEntry& d : VISA) type_entry(ledrik, year, d);
    if (!save(ledrik)) return 1;
    std::puts("demo accounts HOUSE and VISA written");
    return 0;
}
