// The CSV lines of an account. Debit and credit are the register's columns: one of
// them filled, without a sign (a payment of 50.00 is 50.00 in DEBIT); the balance is
// the register's BALANCE, the money in the account or, on a credit card, what is owed.
#include "export_csv.h"

#include "export_text.h"

namespace {

constexpr char CSV_LINE_END[] = "\r\n";
constexpr std::string_view CSV_QUOTED_CHARACTERS = ",\"\r\n";

std::string csv_line(const ExportEntry& x, AccountType type, const CategoryTable& categories) {
    const EntryRecord& e = x.entry;
    // The register shows a credit card's amounts with their sign turned, and a debit
    // with the sign turned once more.
    int64_t shown = type == ACCOUNT_CREDIT_CARD ? -int64_t{e.amount} : int64_t{e.amount};
    const bool credit = e.flags & FLAG_CREDIT;
    std::string line = iso_date(entry_date(e));
    line += ",";
    if (e.check_number != 0) line += std::to_string(e.check_number);
    line += "," + csv_field(utf8_of_cp437(entry_description(e)));
    line += "," + csv_field(export_category_name(categories, entry_category(e)));
    line += (e.flags & FLAG_CLEARED) ? ",X," : ",,";
    line += credit ? "," + decimal_amount(shown) : decimal_amount(-shown) + ",";
    line += "," + decimal_amount(x.balance) + CSV_LINE_END;
    return line;
}

}  // namespace

std::string csv_field(std::string_view text) {
    bool quoted = text.find_first_of(CSV_QUOTED_CHARACTERS) != std::string_view::npos ||
                  (!text.empty() && (text.front() == ' ' || text.back() == ' '));
    if (!quoted) return std::string(text);
    std::string out = "\"";
    for (char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

std::string export_csv(const AccountExport& account, const CategoryTable& categories) {
    std::string out = std::string(CSV_HEADER) + CSV_LINE_END;
    for (const ExportEntry& x : account.entries) out += csv_line(x, account.type, categories);
    return out;
}
