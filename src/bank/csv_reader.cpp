// CSV rows to statement lines: the rows checked against the answers, the date order
// and decimal mark decided over every row, then each row read.
#include "csv_reader.h"

#include "bank/bank_dates.h"
#include "bank/money_text.h"
#include "bank/statement_sign.h"
#include "bank/text_encoding.h"
#include "bank/transaction_id.h"

#include <algorithm>
#include <array>
#include <vector>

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

// The dates of the rows read in each order, row after row while the order still fits
// every row; an order ruled out keeps none, so a file whose first rows tell its
// order keeps one date a row.
struct DatesKept {
    std::array<std::vector<EntryDate>, 3> by_order;

    void add(const DatesByOrder& dates) {
        for (std::size_t k = 0; k < by_order.size(); ++k) {
            if (dates[k]) {
                by_order[k].push_back(*dates[k]);
            } else if (!by_order[k].empty()) {
                by_order[k] = {};
            }
        }
    }
};

}  // namespace

BankRead read_csv(const CsvTable& table, const CsvColumns& c, std::optional<DateOrder> answer,
                  StatementKind kind) {
    if (!csv_columns_complete(c)) return read_failure(ReadFault::bad_columns);
    const int needed = std::max({c.date, c.amount, c.debit, c.credit, c.description, c.check});
    std::vector<const CsvRow*> rows;
    rows.reserve(table.rows.size());
    for (const CsvRow& row : table.rows) {
        if (blank_row(row)) continue;
        if (static_cast<int>(row.cells.size()) < needed) return read_failure(ReadFault::missing_column, row.line);
        rows.push_back(&row);
    }

    DateOrderScan scan;
    DecimalMarkCount marks;
    DatesKept dates;
    for (const CsvRow* row : rows) {
        dates.add(scan_date_orders(scan, cell(*row, c.date), row->line));
        for (int column : {c.amount, c.debit, c.credit}) {
            std::string_view amount = column == 0 ? std::string_view() : trim_blanks(cell(*row, column));
            if (!amount.empty()) marks.add(amount);
        }
    }
    DateOrderChoice order = choose_date_order(scan, answer);
    if (!order.order) return order.instead;
    const DecimalMark mark = marks.mark();
    // The order chosen read every row's date.
    const std::vector<EntryDate>& chosen = dates.by_order[static_cast<std::size_t>(*order.order)];
    if (chosen.size() != rows.size()) return read_failure(ReadFault::no_date_order);

    BankStatement st;
    st.kind = kind;
    st.lines.reserve(rows.size());
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const CsvRow* row = rows[r];
        BankLine& line = st.lines.emplace_back();
        const EntryDate date = chosen[r];
        std::string_view bad;
        std::optional<int64_t> cents = row_cents(*row, c, mark, bad);
        std::optional<Amount> amount = cents ? entry_amount(*cents) : std::nullopt;
        if (!amount) return read_failure(ReadFault::bad_amount, row->line, bad);
        line.date = date;
        line.amount = *amount;
        line.name.assign(trim_blanks(cell(*row, c.description)));
        line.check_number = bank_check_number(cell(*row, c.check));
        line.source_line = row->line;
    }
    assign_line_ids(st.lines);
    to_account_view(st);
    std::vector<BankStatement> statements;
    statements.push_back(std::move(st));
    return read_ok(std::move(statements));
}
