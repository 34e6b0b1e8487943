// The CSV lines of an account, each built in place in the export's buffer. DEBIT and
// CREDIT are the register's columns, one filled, without a sign; the balance is its
// BALANCE (on a credit card what is owed), run in 64 bits, where no sum overflows.
#include "export_csv.h"

#include <array>

namespace {

constexpr char CSV_LINE_END[] = "\r\n";
// A line's bytes as they mostly are: a guess that saves growing a gathered CSV.
constexpr std::size_t CSV_LINE_GUESS = 64;

bool blank_at_an_end(std::string_view text) { return !text.empty() && (text.front() == ' ' || text.back() == ' '); }

// A comma, a quote, a line break, or a blank at either end.
bool needs_quotes(std::string_view text) {
    for (char c : text)
        if (c == ',' || c == '"' || c == '\r' || c == '\n') return true;
    return blank_at_an_end(text);
}

// The category field of every category number an entry can carry, made once.
using CategoryFields = std::array<std::string, CATEGORY_SLOTS>;

CategoryFields category_fields(const CategoryTable& categories) {
    CategoryFields fields;
    for (std::size_t n = 0; n < CATEGORY_SLOTS; ++n)
        fields[n] = csv_field(export_category_name(categories, static_cast<int>(n)));
    return fields;
}

// What the lines of an export share: the running balance, the category fields and the
// date last written.
struct CsvWriter {
    AccountType type;
    int64_t balance;
    CategoryFields categories;
    IsoDates dates;
};

void put_csv_line(ExportText& text, CsvWriter& w, const EntryRecord& e) {
    w.balance += e.amount;
    // The register shows a credit card's amounts with their sign turned, and a debit
    // with the sign turned once more.
    int64_t shown = w.type == ACCOUNT_CREDIT_CARD ? -int64_t{e.amount} : int64_t{e.amount};
    text.start_line();
    text.put(w.dates.of(entry_date(e)));
    text.put(',');
    if (e.check_number != 0) put_number(text, e.check_number);
    text.put(',');
    put_csv_description(text, description_field(e));
    text.put(',');
    text.put(w.categories[static_cast<std::size_t>(entry_category(e))]);
    text.put((e.flags & FLAG_CLEARED) ? ",X," : ",,");
    if (e.flags & FLAG_CREDIT) {
        text.put(',');
        put_cents(text, shown);
    } else {
        put_cents(text, -shown);
        text.put(',');
    }
    text.put(',');
    put_cents(text, w.balance);
    text.put(CSV_LINE_END);
}

}  // namespace

std::string csv_field(std::string_view text) {
    if (!needs_quotes(text)) return std::string(text);
    std::string out = "\"";
    for (char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

// The description is put in place and quoted afterwards in the rare line that needs it.
void put_csv_description(ExportText& text, std::string_view bytes) {
    const std::size_t start = text.size;
    const unsigned marks = put_utf8_of_cp437(text, bytes);
    if (!(marks & MARK_QUOTED) && !blank_at_an_end(text.since(start))) return;
    std::string quoted = csv_field(text.since(start));
    text.size = start;
    text.put(quoted);
}

void export_csv(const AccountExport& account, const CategoryTable& categories, const ExportSink& out) {
    CsvWriter w{account.type, account.opening_balance, category_fields(categories), {}};
    ExportText text(out);
    text.put(CSV_HEADER);
    text.put(CSV_LINE_END);
    for (RecordBytes record : account.entries) put_csv_line(text, w, decode_entry(record));
    text.flush();
}

std::string export_csv(const AccountExport& account, const CategoryTable& categories) {
    std::string out;
    out.reserve((account.entries.size() + 1) * CSV_LINE_GUESS);
    export_csv(account, categories, [&](std::string_view bytes) { out += bytes; });
    return out;
}
