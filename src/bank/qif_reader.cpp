// QIF read in two passes: the records of the bank and card sections gathered with
// their lines, then, once every date and amount has been seen, the date order and
// the decimal mark decided and the records turned into statement lines.
#include "qif_reader.h"

#include "bank/bank_dates.h"
#include "bank/money_text.h"
#include "bank/statement_sign.h"
#include "bank/text_encoding.h"
#include "bank/transaction_id.h"


namespace {

constexpr std::string_view TYPE_HEADER = "!Type:";
constexpr std::string_view ACCOUNT_HEADER = "!Account";
constexpr std::string_view BANK_TYPE = "Bank";
constexpr std::string_view CARD_TYPE = "CCard";
constexpr char END_OF_RECORD = '^';
constexpr char HEADER_MARK = '!';

enum class Section { none, account_list, transactions, other };

struct Field {
    std::string_view text;
    int line = 0;
};

// Dates and amounts stay as text here, because their order and decimal mark depend on the whole
// file.
struct Record {
    int line = 0;   // its first line
    Field date, amount, check, payee, memo;
    bool has_amount() const { return amount.line > 0; }
};

// gather grows both vectors together, so index s in read_qif names a statement and its own
// records.
struct Gathered {
    std::vector<BankStatement> statements;
    std::vector<std::vector<Record>> records;   // beside each statement
};

// The record's field for a line's code letter, or none for letters not read.
Field* field_for(Record& r, char code) {
    switch (code) {
        case 'D': return &r.date;
        case 'T': return &r.amount;
        case 'N': return &r.check;
        case 'P': return &r.payee;
        case 'M': return &r.memo;
        default: return nullptr;
    }
}

// Every line into sections and records. Fails on a file that is no QIF at all and on
// one that ends inside a record.
std::optional<BankRead> gather(std::string_view text, Gathered& out) {
    Section section = Section::none;
    std::string_view account_name, pending_name;
    Record record;
    bool in_record = false, seen_header = false;
    int number = 0;
    for (std::size_t from = 0; from < text.size();) {
        std::string_view line = trim_blanks(take_line(text, from));
        ++number;
        if (line.empty()) continue;
        if (line.front() == HEADER_MARK) {
            // A header may not interrupt a record: one still open is reported at its first line,
            // in skipped sections too.
            if (in_record) return read_failure(ReadFault::truncated, record.line);
            seen_header = true;
            // substr stops at the end of a short line, so a header such as "!T" fails the
            // comparison on length instead of throwing.
            if (equal_without_case(line.substr(0, TYPE_HEADER.size()), TYPE_HEADER)) {
                std::string_view type = trim_blanks(line.substr(TYPE_HEADER.size()));
                const bool bank = equal_without_case(type, BANK_TYPE), card = equal_without_case(type, CARD_TYPE);
                // Under any other type the records are still walked to their '^' but not kept, so
                // they cannot land in the statement before them.
                section = bank || card ? Section::transactions : Section::other;
                if (section == Section::transactions) {
                    BankStatement st;
                    st.kind = card ? StatementKind::credit_card : StatementKind::bank;
                    // The last name closed in an account list holds for every section after it
                    // until another replaces it; with no list before, the id is empty.
                    st.account_id = std::string(account_name);
                    st.masked_id = masked_account_id(st.account_id);
                    out.statements.push_back(std::move(st));
                    out.records.emplace_back();
                }
            } else if (equal_without_case(line, ACCOUNT_HEADER)) {
                section = Section::account_list;
            }
            // Options (!Option:AutoSwitch, !Clear:AutoSwitch) change no section.
            continue;
        }
        if (!seen_header) return read_failure(ReadFault::foreign);
        // A '^' with no record open, such as a doubled one, adds nothing.
        if (line.front() == END_OF_RECORD) {
            if (section == Section::transactions && in_record) out.records.back().push_back(record);
            if (section == Section::account_list && !pending_name.empty()) account_name = pending_name;
            record = Record{};
            pending_name = {};
            in_record = false;
            continue;
        }
        if (!in_record) record.line = number;
        in_record = true;
        const char code = line.front();
        const std::string_view value = trim_blanks(line.substr(1));
        // The name counts only once '^' closes its entry. The same N line also fills record.check,
        // which is dropped with the record in this section.
        if (section == Section::account_list && code == 'N') pending_name = value;
        // T is the amount; U, the copy newer files add, stands in only where T is missing.
        if (code == 'U') {
            // The order of the two lines does not matter: a U after T is ignored here, and a T
            // after U overwrites it below.
            if (!record.has_amount()) record.amount = Field{value, number};
        } else if (Field* f = field_for(record, code)) {
            *f = Field{value, number};
        }
    }
    if (in_record) return read_failure(ReadFault::truncated, record.line);
    if (!seen_header) return read_failure(ReadFault::foreign);
    return std::nullopt;
}

}  // namespace

BankRead read_qif(std::string_view bytes, std::optional<DateOrder> answer) {
    // Every Field and every entry of `amounts` points into this string, so it must outlive them
    // all.
    const std::string text = text_as_utf8(bytes, Charset::undeclared);
    if (trim_blanks(text).empty()) return read_failure(ReadFault::empty_file);
    Gathered g;
    // An empty optional is success here; a value is the failure to hand on.
    if (std::optional<BankRead> failed = gather(text, g)) return *failed;
    if (g.statements.empty()) return read_failure(ReadFault::no_statement);

    DateOrderScan scan;
    std::vector<std::string_view> amounts;
    for (const std::vector<Record>& records : g.records)
        for (const Record& r : records) {
            // A missing field has no line of its own, so the record's first line is reported; the
            // second pass can name the field's line and quote its text.
            if (r.date.line == 0) return read_failure(ReadFault::bad_date, r.line);
            if (!r.has_amount()) return read_failure(ReadFault::bad_amount, r.line);
            scan_date(scan, r.date.text, r.date.line);
            amounts.emplace_back(r.amount.text);
        }
    DateOrderChoice order = choose_date_order(scan, answer);
    if (!order.order) return order.instead;
    // One mark serves the whole file, since an amount like 1,234 cannot show by itself whether the
    // comma groups thousands or starts the decimals.
    const DecimalMark mark = decimal_mark_of(amounts);

    for (std::size_t s = 0; s < g.statements.size(); ++s) {
        BankStatement& st = g.statements[s];
        for (const Record& r : g.records[s]) {
            BankLine line;
            std::optional<DateParts> parts = date_parts(r.date.text);
            // Three readable numbers may still be no date in the chosen order: 31/12 has no month
            // 31 when the month comes first.
            std::optional<EntryDate> date = parts ? date_in_order(*parts, *order.order) : std::nullopt;
            if (!date) return read_failure(ReadFault::bad_date, r.date.line, r.date.text);
            std::optional<int64_t> cents = parse_money(r.amount.text, mark);
            // An amount that does not parse and one that entry_amount refuses end in the same
            // fault, at the amount's line.
            std::optional<Amount> amount = cents ? entry_amount(*cents) : std::nullopt;
            if (!amount) return read_failure(ReadFault::bad_amount, r.amount.line, r.amount.text);
            line.date = *date;
            line.amount = *amount;
            line.check_number = bank_check_number(r.check.text);
            line.name = std::string(r.payee.text);
            line.memo = std::string(r.memo.text);
            line.source_line = r.line;
            st.lines.push_back(std::move(line));
        }
        // Ids come before the turn of signs, so assign_line_ids sees card amounts as the file
        // signs them; swapping the two calls would hand it negated ones.
        assign_line_ids(st.lines);
        to_account_view(st);
    }
    return read_ok(std::move(g.statements));
}
