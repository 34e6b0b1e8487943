// The journal of an account: the declarations, the openings, then one transaction per
// entry in date order between the account and the entry's category (or the transfer
// account), each built in place in the export's buffer.
//
// A transaction: its date, "*" when it is cleared, its check number as the code, its
// description; then the account's own posting and the other one, both with their
// amounts, so that the balance of the account's own name is the register's balance
// (on a credit card minus what is owed).
//
// What a journal would misread is written so it reads back as typed:
// - ";" starts a comment for hledger anywhere in a description: it is written as
//   U+037E, the Greek question mark, which looks the same;
// - two blanks end an account name: a zero-width space stands between them, and
//   after a blank at the end of one, so they are kept and look the same; hledger
//   takes a no-break space in an account name for a blank, so there it is written as
//   one, and both tools read the same name;
// - a description's blank (or no-break space) at either end would be dropped by
//   hledger: a zero-width space keeps it;
// - a description starting with "(", "*" or "!" would be taken for a code or a mark
//   when nothing else stands before it: an empty code "()" goes first;
// - ":" divides account names: in a category or account name it is written as U+2236,
//   the ratio sign, which looks the same.
// Other text (a leading digit, "|", "@", "=") reads back as it is in both programs.
#include "export_ledger.h"

#include "export_text.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace {

// Look-alikes, the guard and the blank hledger strips, in UTF-8.
constexpr std::string_view LOOKS_LIKE_SEMICOLON = "\xcd\xbe";   // U+037E
constexpr std::string_view LOOKS_LIKE_COLON = "\xe2\x88\xb6";   // U+2236
constexpr std::string_view ZERO_WIDTH_SPACE = "\xe2\x80\x8b";   // U+200B
constexpr std::string_view NO_BREAK_SPACE = "\xc2\xa0";         // U+00A0, code page 437's 255
constexpr std::string_view MARK_OR_CODE_START = "(*!";
// The amounts' style: no commodity, two decimals, no thousands mark. hledger takes it
// as the declaration of commodity-less amounts and shows them so; ledger takes it as a
// commodity named by those characters, which no amount uses, and shows amounts
// without a commodity without their trailing zeros whatever a journal declares.
constexpr char COMMODITY_DECLARATION[] = "commodity 1000.00\n";
constexpr char ACCOUNT_DECLARATION[] = "account ";
constexpr char OPENING_DESCRIPTION[] = "Opening balance";
constexpr char UNCLEARED_OPENING_DESCRIPTION[] = "Opening balance, not yet cleared";
constexpr char POSTING_INDENT[] = "    ";
constexpr char AMOUNT_SEPARATOR[] = "  ";   // two spaces end the account name
// The descriptions the register's kinds give a card's payment and interest.
constexpr std::string_view PAYMENT = "PAYMENT";
constexpr std::string_view INTEREST = "INTEREST";
// A transaction's bytes as they mostly are: a guess that saves growing a gathered
// journal.
constexpr std::size_t TRANSACTION_GUESS = 112;

const char* own_account_root(AccountType type) {
    switch (type) {
    case ACCOUNT_SAVINGS: return "Assets:Savings:";
    case ACCOUNT_CREDIT_CARD: return "Liabilities:Credit Card:";
    default: return "Assets:Checking:";
    }
}

const char* type_words(AccountType type) {
    switch (type) {
    case ACCOUNT_SAVINGS: return "savings";
    case ACCOUNT_CREDIT_CARD: return "credit card";
    default: return "checking";
    }
}

std::string own_account(const AccountExport& account) {
    std::string name = own_account_root(account.type);
    if (account.name.empty()) name.pop_back();   // no name part: the root alone
    return name + journal_account_part(utf8_of_cp437(account.name));
}

// The change to the account's own name: the money in a checking or savings account,
// minus what is owed on a credit card.
int64_t own_change(AccountType type, int64_t amount) { return type == ACCOUNT_CREDIT_CARD ? -amount : amount; }

std::string category_account(const CategoryTable& categories, int number, bool credit) {
    std::string name = export_category_name(categories, number);
    std::string root = credit ? "Income:" : "Expenses:";
    return root + (name.empty() ? std::string(JOURNAL_UNCATEGORIZED) : journal_account_part(name));
}

// The names a journal posts to, made once: the account's own, each category's for a
// debit and for a credit, and the transfer account.
struct JournalAccounts {
    std::string own;
    std::array<std::string, CATEGORY_SLOTS> expenses, income;
    std::string transfers = JOURNAL_TRANSFER_ACCOUNT;
};

JournalAccounts journal_accounts(const AccountExport& account, const CategoryTable& categories) {
    JournalAccounts names;
    names.own = own_account(account);
    for (std::size_t n = 0; n < CATEGORY_SLOTS; ++n) {
        names.expenses[n] = category_account(categories, static_cast<int>(n), false);
        names.income[n] = category_account(categories, static_cast<int>(n), true);
    }
    return names;
}

// Money between the user's own accounts, as the register's kinds tell it: a card's
// payment, and on a savings account every entry but interest and a check (its
// deposits and withdrawals).
bool transfer_kind(AccountType type, const EntryRecord& e) {
    if (type == ACCOUNT_CREDIT_CARD) return (e.flags & FLAG_CREDIT) && entry_description(e) == PAYMENT;
    if (type == ACCOUNT_SAVINGS) return (e.flags & FLAG_DEBIT_PLAIN) || ((e.flags & FLAG_CREDIT) && entry_description(e) != INTEREST);
    return false;
}

// The other posting's account: Expenses:CATEGORY for a debit, Income:CATEGORY for a
// credit, Uncategorized for either without a category, but the transfer account for a
// transfer without one. A transfer with a category goes to its category.
const std::string& other_account(const JournalAccounts& names, AccountType type, const EntryRecord& e) {
    const std::size_t n = static_cast<std::size_t>(entry_category(e));
    if (n == 0 && transfer_kind(type, e)) return names.transfers;
    return (e.flags & FLAG_CREDIT) ? names.income[n] : names.expenses[n];
}

void put_posting(ExportText& text, std::string_view account, int64_t cents) {
    text.put(POSTING_INDENT);
    text.put(account);
    text.put(AMOUNT_SEPARATOR);
    put_cents(text, cents);
    text.put('\n');
}

// A blank that hledger drops at either end of a description.
bool dropped_blank_at_start(std::string_view text) { return text.starts_with(' ') || text.starts_with(NO_BREAK_SPACE); }
bool dropped_blank_at_end(std::string_view text) { return text.ends_with(' ') || text.ends_with(NO_BREAK_SPACE); }

// The description in UTF-8, put in place and guarded afterwards in the rare line that
// needs it.
void put_description(ExportText& text, std::string_view bytes) {
    const std::size_t start = text.size;
    const unsigned marks = put_utf8_of_cp437(text, bytes);
    std::string_view put = text.since(start);
    if (!(marks & MARK_SEMICOLON) && !dropped_blank_at_start(put) && !dropped_blank_at_end(put)) return;
    std::string guarded = journal_description(put);
    text.size = start;
    text.put(guarded);
}

// Code page 437 keeps these characters as they are, so the description's first byte
// tells.
bool starts_like_mark_or_code(char first) {
    for (char c : MARK_OR_CODE_START)
        if (first == c) return true;
    return false;
}

// The first line of a transaction: its date, the mark, the code and the description.
void put_transaction_line(ExportText& text, IsoDates& dates, const EntryRecord& e) {
    const char first = e.description[0];   // NUL when there is no description
    text.put(dates.of(entry_date(e)));
    if (e.flags & FLAG_CLEARED) text.put(" *");
    if (e.check_number != 0) {
        text.put(" (");
        put_number(text, e.check_number);
        text.put(')');
    } else if (starts_like_mark_or_code(first)) {
        text.put(" ()");
    }
    if (first != 0) {
        text.put(' ');
        put_description(text, description_field(e));
    }
    text.put('\n');
}

// A whole transaction, built in one place.
void put_transaction(ExportText& text, const JournalAccounts& names, AccountType type, IsoDates& dates,
                     const EntryRecord& e) {
    text.start_line();
    put_transaction_line(text, dates, e);
    int64_t change = own_change(type, e.amount);
    put_posting(text, names.own, change);
    put_posting(text, other_account(names, type, e), -change);
    text.put('\n');
}

// A day as a number that orders as the days do, from the ISO date it is written as (a
// day past its month's end, which the register takes, is written as the last day).
uint32_t written_day(std::string_view iso) {
    auto number = [&](std::size_t at, std::size_t digits) {
        uint32_t n = 0;
        for (std::size_t i = at; i < at + digits; ++i) n = n * 10 + static_cast<uint32_t>(iso[i] - '0');
        return n;
    };
    return (number(0, 4) * 16 + number(5, 2)) * 32 + number(8, 2);
}

// The entries in their places taken, sorted: the files come each in date order, so the
// runs already in order are merged, two by two, until one is left.
void sort_by_merging_runs(std::vector<uint64_t>& keys) {
    std::vector<std::size_t> bounds = {0};   // where each run starts, then the end
    for (std::size_t i = 1; i < keys.size(); ++i)
        if (keys[i] < keys[i - 1]) bounds.push_back(i);
    bounds.push_back(keys.size());
    while (bounds.size() > 2) {
        std::vector<std::size_t> merged;
        for (std::size_t run = 0; run + 1 < bounds.size(); run += 2) {
            merged.push_back(bounds[run]);
            if (run + 2 < bounds.size())
                std::inplace_merge(keys.begin() + static_cast<std::ptrdiff_t>(bounds[run]),
                                   keys.begin() + static_cast<std::ptrdiff_t>(bounds[run + 1]),
                                   keys.begin() + static_cast<std::ptrdiff_t>(bounds[run + 2]));
        }
        merged.push_back(bounds.back());
        bounds = std::move(merged);
    }
}

// What the journal needs to know of the entries before it writes them: the order it
// lists them in, by the day each is written as and within a day in the order taken
// (a key of the day and the place taken sorts so), which is the register's; and the
// accounts they post to. In date order the tools' running totals go from day to day,
// where in the order taken an entry not yet cleared stands after the year files,
// however old it is.
struct JournalPlan {
    std::vector<uint64_t> order;
    bool transfers = false;
    std::array<const std::string*, CATEGORY_SLOTS * 2> categories{};   // expenses, then income
};

JournalPlan plan_journal(const AccountExport& account, const JournalAccounts& names) {
    JournalPlan plan;
    plan.order.reserve(account.entries.size());
    IsoDates dates;
    for (std::size_t i = 0; i < account.entries.size(); ++i) {
        const EntryRecord e = decode_entry(account.entries[i]);
        plan.order.push_back(uint64_t{written_day(dates.of(entry_date(e)))} << 32 | i);
        const std::string& other = other_account(names, account.type, e);
        const std::size_t n = static_cast<std::size_t>(entry_category(e));
        if (&other == &names.transfers) plan.transfers = true;
        else plan.categories[((e.flags & FLAG_CREDIT) ? CATEGORY_SLOTS : 0) + n] = &other;
    }
    sort_by_merging_runs(plan.order);
    return plan;
}

// The place taken of the entry a key of the order stands for.
std::size_t taken_place(uint64_t key) { return static_cast<std::size_t>(key & UINT32_MAX); }

// The amounts' style, and the accounts the journal posts to (the account's own, the
// transfer account, the opening balances, then the categories' expenses and income in
// the order of their numbers), so that both tools' strict checks pass.
void put_declarations(ExportText& text, const JournalPlan& plan, const JournalAccounts& names) {
    std::vector<std::string_view> accounts = {names.own};
    if (plan.transfers) accounts.push_back(names.transfers);
    accounts.push_back(JOURNAL_OPENING_ACCOUNT);
    for (const std::string* name : plan.categories)
        if (name) accounts.push_back(*name);
    text.put(COMMODITY_DECLARATION);
    for (std::string_view name : accounts) {
        text.start_line();
        text.put(ACCOUNT_DECLARATION);
        text.put(name);
        text.put('\n');
    }
    text.put('\n');
}

// An opening transaction of the first day: the balance against the opening balances.
void put_opening(ExportText& text, const AccountExport& account, const JournalAccounts& names, bool cleared,
                 std::string_view description, int64_t balance) {
    text.start_line();
    put_number(text, account.opening_year);
    text.put("-01-01");
    if (cleared) text.put(" *");
    text.put(' ');
    text.put(description);
    text.put('\n');
    const int64_t change = own_change(account.type, balance);
    put_posting(text, names.own, change);
    put_posting(text, JOURNAL_OPENING_ACCOUNT, -change);
    text.put('\n');
}

// The balance the first day opens at, as the whole journal has it the day before: the
// balance before the first entry, cleared, and with a year the entries before it that
// the year's starting balance does not hold, as cleared as they are.
void put_openings(ExportText& text, const AccountExport& account, const JournalAccounts& names) {
    int64_t cleared = account.opening_balance, uncleared = 0;
    bool any_uncleared = false;
    for (RecordBytes record : account.earlier) {
        const EntryRecord e = decode_entry(record);
        if (e.flags & FLAG_CLEARED) {
            cleared += e.amount;
        } else {
            uncleared += e.amount;
            any_uncleared = true;
        }
    }
    put_opening(text, account, names, true, OPENING_DESCRIPTION, cleared);
    if (any_uncleared) put_opening(text, account, names, false, UNCLEARED_OPENING_DESCRIPTION, uncleared);
}

}  // namespace

std::string journal_description(std::string_view text) {
    std::string out;
    if (dropped_blank_at_start(text)) out += ZERO_WIDTH_SPACE;
    for (char c : text) {
        if (c == ';') out += LOOKS_LIKE_SEMICOLON;
        else out += c;
    }
    if (dropped_blank_at_end(text)) out += ZERO_WIDTH_SPACE;
    return out;
}

std::string journal_account_part(std::string_view text) {
    std::string out;
    bool after_blank = false;
    while (!text.empty()) {
        const bool blank = text.starts_with(' ') || text.starts_with(NO_BREAK_SPACE);
        if (blank && after_blank) out += ZERO_WIDTH_SPACE;
        if (blank) out += ' ';
        else if (text.front() == ':') out += LOOKS_LIKE_COLON;
        else out += text.front();
        text.remove_prefix(text.starts_with(NO_BREAK_SPACE) ? NO_BREAK_SPACE.size() : 1);
        after_blank = blank;
    }
    if (after_blank) out += ZERO_WIDTH_SPACE;
    return out;
}

void export_ledger(const AccountExport& account, const CategoryTable& categories, const ExportSink& out) {
    const JournalAccounts names = journal_accounts(account, categories);
    ExportText text(out);
    text.put("; " + utf8_of_cp437(account.name) + ", a " + type_words(account.type) + " account, exported by ledrep\n\n");
    const JournalPlan plan = plan_journal(account, names);
    put_declarations(text, plan, names);
    put_openings(text, account, names);
    IsoDates dates;
    for (uint64_t key : plan.order)
        put_transaction(text, names, account.type, dates, decode_entry(account.entries[taken_place(key)]));
    text.flush();
}

std::string export_ledger(const AccountExport& account, const CategoryTable& categories) {
    std::string out;
    out.reserve((account.entries.size() + 2) * TRANSACTION_GUESS);
    export_ledger(account, categories, [&](std::string_view bytes) { out += bytes; });
    return out;
}
