// The journal of an account. Each entry is one transaction: its date, "*" when it is
// cleared, its check number as the code, its description; then the account's own
// posting and the category's, both with their amounts, so that the balance of the
// account's own name is the register's balance (on a credit card minus what is owed).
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
#include "export_ledger.h"

#include "export_text.h"

namespace {

constexpr char32_t LOOKS_LIKE_SEMICOLON = 0x037E;
constexpr char32_t LOOKS_LIKE_COLON = 0x2236;
constexpr char32_t ZERO_WIDTH_SPACE = 0x200B;
constexpr std::string_view MARK_OR_CODE_START = "(*!";
constexpr char POSTING_INDENT[] = "    ";
constexpr char AMOUNT_SEPARATOR[] = "  ";   // two spaces end the account name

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
    std::string root = own_account_root(account.type);
    if (account.name.empty()) root.pop_back();   // no name part: the root alone
    return root + journal_account_part(utf8_of_cp437(account.name));
}

// The change to the account's own name: the money in a checking or savings account,
// minus what is owed on a credit card.
int64_t own_change(AccountType type, int64_t amount) { return type == ACCOUNT_CREDIT_CARD ? -amount : amount; }

std::string posting(std::string_view account, int64_t cents) {
    return POSTING_INDENT + std::string(account) + AMOUNT_SEPARATOR + decimal_amount(cents) + "\n";
}

std::string category_account(const EntryRecord& e, const CategoryTable& categories) {
    std::string name = export_category_name(categories, entry_category(e));
    std::string root = (e.flags & FLAG_CREDIT) ? "Income:" : "Expenses:";
    return root + (name.empty() ? std::string(JOURNAL_UNCATEGORIZED) : journal_account_part(name));
}

std::string transaction(const ExportEntry& x, const std::string& own, AccountType type, const CategoryTable& categories) {
    const EntryRecord& e = x.entry;
    std::string description = journal_description(utf8_of_cp437(entry_description(e)));
    std::string line = iso_date(entry_date(e));
    if (e.flags & FLAG_CLEARED) line += " *";
    if (e.check_number != 0)
        line += " (" + std::to_string(e.check_number) + ")";
    else if (!description.empty() && MARK_OR_CODE_START.find(description.front()) != std::string_view::npos)
        line += " ()";
    if (!description.empty()) line += " " + description;
    int64_t change = own_change(type, e.amount);
    return line + "\n" + posting(own, change) + posting(category_account(e, categories), -change) + "\n";
}

}  // namespace

std::string journal_description(std::string_view text) {
    std::string out;
    if (text.starts_with(' ')) append_utf8(out, ZERO_WIDTH_SPACE);
    for (char c : text) {
        if (c == ';') append_utf8(out, LOOKS_LIKE_SEMICOLON);
        else out += c;
    }
    if (text.ends_with(' ')) append_utf8(out, ZERO_WIDTH_SPACE);
    return out;
}

std::string journal_account_part(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == ':') {
            append_utf8(out, LOOKS_LIKE_COLON);
            continue;
        }
        if (text[i] == ' ' && i > 0 && text[i - 1] == ' ') append_utf8(out, ZERO_WIDTH_SPACE);
        out += text[i];
    }
    if (text.ends_with(' ')) append_utf8(out, ZERO_WIDTH_SPACE);
    return out;
}

std::string export_ledger(const AccountExport& account, const CategoryTable& categories) {
    const std::string own = own_account(account);
    std::string out = "; " + utf8_of_cp437(account.name) + ", a " + type_words(account.type) +
                      " account, exported by ledrep\n\n";
    out += std::to_string(account.opening_year) + "-01-01 * Opening balance\n";
    int64_t opening = own_change(account.type, account.opening_balance);
    out += posting(own, opening) + posting(JOURNAL_OPENING_ACCOUNT, -opening) + "\n";
    for (const ExportEntry& x : account.entries) out += transaction(x, own, account.type, categories);
    return out;
}
