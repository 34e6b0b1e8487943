// CSV rows to statement lines: the rows checked against the answers, the date order
// and decimal mark decided over every row, then each row read.
#include "csv_reader.h"

#include "bank/bank_dates.h"
#include "bank/money_text.h"
#include "bank/statement_sign.h"
#include "bank/text_encoding.h"
#include "bank/transaction_id.h"

#include <algorithm>

namespace {

bool blank_row(const CsvRow& row) {
    for (std::string_view c : row.cells)
        if (!trim_blanks(c).empty()) return false;
    return true;
}

// A row's cell in a column counted from 1; empty for column 0.
std::string_view cell(const CsvRow& row, int column) {
    return column == 0 ? std::string_view() : row.cells[static_cast<std::size_t>(column - 1)];
}

// The amount of a row, in cents as the file signs it, or the text that did not read.
std::optional<int64_t> row_cents(const CsvRow& row, const CsvColumns& c, DecimalMark mark, std::string_view& bad) {
    if (c.amount != 0) {
        bad = cell(row, c.amount);
        return parse_money(bad, mark);
    }
    std::string_view debit = trim_blanks(cell(row, c.debit)), credit = trim_blanks(cell(row, c.credit));
    if (debit.empty() && credit.empty()) return std::nullopt;
    int64_t cents = 0;
    for (auto [text, sign] : {std::pair{debit, -1}, std::pair{credit, 1}}) {
        if (text.empty()) continue;
        std::optional<int64_t> part = parse_money(text, mark);
        if (!part) {
            bad = text;
            return std::nullopt;
        }
        cents += sign * (*part < 0 ? -*part : *part);
    }
    return cents;
}

// A row to read, with the dates its date cell gave in each order while they were
// looked at: the order chosen, its date is there.
struct RowDates {
    const CsvRow* row;
    DatesByOrder dates;
};

}  // namespace

BankRead read_csv(const CsvTable& table, const CsvColumns& c, std::optional<DateOrder> answer,
                  StatementKind kind) {
    if (!csv_columns_complete(c)) return read_failure(ReadFault::bad_columns);
    const int needed = std::max({c.date, c.amount, c.debit, c.credit, c.description, c.check});
    std::vector<RowDates> rows;
    rows.reserve(table.rows.size());
    for (const CsvRow& row : table.rows) {
        if (blank_row(row)) continue;
        if (static_cast<int>(row.cells.size()) < needed) return read_failure(ReadFault::missing_column, row.line);
        rows.push_back({&row, {}});
    }

    DateOrderScan scan;
    DecimalMarkCount marks;
    for (RowDates& r : rows) {
        r.dates = scan_date_orders(scan, cell(*r.row, c.date), r.row->line);
        for (int column : {c.amount, c.debit, c.credit}) {
            std::string_view amount = column == 0 ? std::string_view() : trim_blanks(cell(*r.row, column));
            if (!amount.empty()) marks.add(amount);
        }
    }
    DateOrderChoice order = choose_date_order(scan, answer);
    if (!order.order) return order.instead;
    const DecimalMark mark = marks.mark();
    const auto chosen = static_cast<std::size_t>(*order.order);

    BankStatement st;
    st.kind = kind;
    st.lines.reserve(rows.size());
    for (const RowDates& r : rows) {
        const CsvRow* row = r.row;
        BankLine& line = st.lines.emplace_back();
        const std::optional<EntryDate> date = r.dates[chosen];
        if (!date) return read_failure(ReadFault::bad_date, row->line, cell(*row, c.date));
        std::string_view bad;
        std::optional<int64_t> cents = row_cents(*row, c, mark, bad);
        std::optional<Amount> amount = cents ? entry_amount(*cents) : std::nullopt;
        if (!amount) return read_failure(ReadFault::bad_amount, row->line, bad);
        line.date = *date;
        line.amount = *amount;
        line.name = std::string(trim_blanks(cell(*row, c.description)));
        line.check_number = bank_check_number(cell(*row, c.check));
        line.source_line = row->line;
    }
    assign_line_ids(st.lines);
    to_account_view(st);
    std::vector<BankStatement> statements;
    statements.push_back(std::move(st));
    return read_ok(std::move(statements));
}
