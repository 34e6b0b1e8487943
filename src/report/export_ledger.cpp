// The journal of an account. Each entry is one transaction: its date, "*" when it is
// cleared, its check number as the code, its description; then the account's own
// posting and the category's, both with their amounts, so that the balance of the
// account's own name is the register's balance (on a credit card minus what is owed).
// The transactions are in date order, so that the tools' running totals go from day to
// day: an entry not yet cleared stands in the current file after the year files,
// however old it is. Entries of one date keep the register's order.
//
// What a journal would misread is written so it reads back as typed:
// - ";" starts a comment for hledger anywhere in a description: it is written as
//   U+037E, the Greek question mark, which looks the same;
// - two spaces end an account name: a zero-width space stands between them, and
//   after a blank at the end of one, so they are kept and look the same;
// - a description's blank at either end would be dropped: a zero-width space keeps it;
// - a description starting with "(", "*" or "!" would be taken for a code or a mark
//   when nothing else stands before it: an empty code "()" goes first;
// - ":" divides account names: in a category or account name it is written as U+2236,
//   the ratio sign, which looks the same.
// Other text (a leading digit, "|", "@", "=") reads back as it is in both programs.
//
// The account names are made once; each transaction is built in place in the export's
// buffer.
#include "export_ledger.h"

#include "export_text.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace {

// Look-alikes and the guard, in UTF-8.
constexpr std::string_view LOOKS_LIKE_SEMICOLON = "\xcd\xbe";   // U+037E
constexpr std::string_view LOOKS_LIKE_COLON = "\xe2\x88\xb6";   // U+2236
constexpr std::string_view ZERO_WIDTH_SPACE = "\xe2\x80\x8b";   // U+200B
constexpr std::string_view MARK_OR_CODE_START = "(*!";
constexpr char POSTING_INDENT[] = "    ";
constexpr char AMOUNT_SEPARATOR[] = "  ";   // two spaces end the account name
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

// The names a journal posts to, made once: the account's own, and each category's
// for a debit and for a credit.
struct JournalAccounts {
    std::string own;
    std::array<std::string, CATEGORY_SLOTS> expenses, income;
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

const std::string& other_account(const JournalAccounts& names, const EntryRecord& e) {
    const std::size_t n = static_cast<std::size_t>(entry_category(e));
    return (e.flags & FLAG_CREDIT) ? names.income[n] : names.expenses[n];
}

void put_posting(ExportText& text, std::string_view account, int64_t cents) {
    text.put(POSTING_INDENT);
    text.put(account);
    text.put(AMOUNT_SEPARATOR);
    put_cents(text, cents);
    text.put('\n');
}

// The description in UTF-8, put in place and guarded afterwards in the rare line that
// needs it.
void put_description(ExportText& text, std::string_view bytes) {
    const std::size_t start = text.size;
    const unsigned marks = put_utf8_of_cp437(text, bytes);
    std::string_view put = text.since(start);
    if (!(marks & MARK_SEMICOLON) && !put.starts_with(' ') && !put.ends_with(' ')) return;
    std::string guarded = journal_description(text.since(start));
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
    put_posting(text, other_account(names, e), -change);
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

// The entries in the order the journal lists them: by the day each is written as, the
// entries of one day in the order taken, as a key of the day and the place taken
// sorts them. Mostly the order taken is that order already.
std::vector<uint64_t> date_order(const AccountExport& account) {
    std::vector<uint64_t> order;
    order.reserve(account.entries.size());
    IsoDates dates;
    for (std::size_t i = 0; i < account.entries.size(); ++i) {
        uint32_t day = written_day(dates.of(entry_date(export_entry(account.entries[i]))));
        order.push_back(uint64_t{day} << 32 | i);
    }
    if (!std::is_sorted(order.begin(), order.end())) std::sort(order.begin(), order.end());
    return order;
}

// The place taken of the entry a key of date_order stands for.
std::size_t taken_place(uint64_t key) { return static_cast<std::size_t>(key & UINT32_MAX); }

}  // namespace

std::string journal_description(std::string_view text) {
    std::string out;
    if (text.starts_with(' ')) out += ZERO_WIDTH_SPACE;
    for (char c : text) {
        if (c == ';') out += LOOKS_LIKE_SEMICOLON;
        else out += c;
    }
    if (text.ends_with(' ')) out += ZERO_WIDTH_SPACE;
    return out;
}

std::string journal_account_part(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == ':') {
            out += LOOKS_LIKE_COLON;
            continue;
        }
        if (text[i] == ' ' && i > 0 && text[i - 1] == ' ') out += ZERO_WIDTH_SPACE;
        out += text[i];
    }
    if (text.ends_with(' ')) out += ZERO_WIDTH_SPACE;
    return out;
}

void export_ledger(const AccountExport& account, const CategoryTable& categories, const ExportSink& out) {
    const JournalAccounts names = journal_accounts(account, categories);
    ExportText text(out);
    text.put("; " + utf8_of_cp437(account.name) + ", a " + type_words(account.type) + " account, exported by ledrep\n\n");
    text.put(std::to_string(account.opening_year) + "-01-01 * Opening balance\n");
    int64_t opening = own_change(account.type, account.opening_balance);
    put_posting(text, names.own, opening);
    put_posting(text, JOURNAL_OPENING_ACCOUNT, -opening);
    text.put('\n');
    IsoDates dates;
    for (uint64_t key : date_order(account))
        put_transaction(text, names, account.type, dates, export_entry(account.entries[taken_place(key)]));
    text.flush();
}

std::string export_ledger(const AccountExport& account, const CategoryTable& categories) {
    std::string out;
    out.reserve((account.entries.size() + 2) * TRANSACTION_GUESS);
    export_ledger(account, categories, [&](std::string_view bytes) { out += bytes; });
    return out;
}
