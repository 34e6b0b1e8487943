// The roles of a CSV download's columns and the rules between them.
#include "import_column_roles.h"

#include <algorithm>

namespace {

// Converts a column answer between two forms: CsvColumns, with a column number for each role, and
// a vector with a role for each column. roles_of builds the vector, give_role and next_free_role
// work on it under the rule in excludes, and columns_of turns it back into numbers.
constexpr ColumnRole ROLE_ORDER[] = {ColumnRole::none,   ColumnRole::date,        ColumnRole::amount, ColumnRole::debit,
                                     ColumnRole::credit, ColumnRole::description, ColumnRole::check};
constexpr int SAMPLE_ROWS_COUNTED = 3;

bool splits_amount(ColumnRole role) { return role == ColumnRole::debit || role == ColumnRole::credit; }

// Two roles that cannot both stand in a file's answer: the same one twice, or an
// amount beside a debit or a credit.
bool excludes(ColumnRole a, ColumnRole b) {
    // Columns without a role never conflict, so several may stand side by side.
    if (a == ColumnRole::none || b == ColumnRole::none) return false;
    if (a == b) return true;
    return (a == ColumnRole::amount && splits_amount(b)) || (b == ColumnRole::amount && splits_amount(a));
}

void set_role(std::vector<ColumnRole>& roles, int column, ColumnRole role) {
    // Columns count from 1; a 0 or a number past the vector is dropped silently.
    if (column >= 1 && column <= static_cast<int>(roles.size())) roles[static_cast<size_t>(column - 1)] = role;
}

}  // namespace

int table_columns(const CsvTable& table) {
    size_t count = table.header.size();
    const size_t rows = std::min<size_t>(table.rows.size(), SAMPLE_ROWS_COUNTED);
    // A row may be wider than the header: a header of 4 cells and a second row of 6 give 6.
    for (size_t i = 0; i < rows; ++i) count = std::max(count, table.rows[i].cells.size());
    return static_cast<int>(std::min<size_t>(count, CSV_COLUMN_MOST));
}

std::vector<ColumnRole> roles_of(const CsvColumns& columns, int count) {
    std::vector<ColumnRole> roles(static_cast<size_t>(std::max(count, 0)), ColumnRole::none);
    set_role(roles, columns.date, ColumnRole::date);
    // An amount column wins over debit and credit, which keeps the vector within the exclusion
    // rule.
    if (columns.amount != 0) {
        set_role(roles, columns.amount, ColumnRole::amount);
    } else {
        set_role(roles, columns.debit, ColumnRole::debit);
        set_role(roles, columns.credit, ColumnRole::credit);
    }
    // Where two roles name the same column, the later call overwrites the earlier.
    set_role(roles, columns.description, ColumnRole::description);
    set_role(roles, columns.check, ColumnRole::check);
    return roles;
}

CsvColumns columns_of(const std::vector<ColumnRole>& roles) {
    CsvColumns columns;
    for (size_t i = 0; i < roles.size(); ++i) {
        const int column = static_cast<int>(i) + 1;
        switch (roles[i]) {
        case ColumnRole::none: break;
        case ColumnRole::date: columns.date = column; break;
        case ColumnRole::amount: columns.amount = column; break;
        case ColumnRole::debit: columns.debit = column; break;
        case ColumnRole::credit: columns.credit = column; break;
        case ColumnRole::description: columns.description = column; break;
        case ColumnRole::check: columns.check = column; break;
        }
    }
    return columns;
}

void give_role(std::vector<ColumnRole>& roles, int index, ColumnRole role) {
    // Conflicts are cleared before the role is set; giving amount clears both debit and credit.
    // The index must be within the vector.
    for (ColumnRole& other : roles)
        if (excludes(other, role)) other = ColumnRole::none;
    roles[static_cast<size_t>(index)] = role;
}

ColumnRole next_free_role(const std::vector<ColumnRole>& roles, int index) {
    const auto own = std::find(std::begin(ROLE_ORDER), std::end(ROLE_ORDER), roles[static_cast<size_t>(index)]);
    const size_t start = static_cast<size_t>(own - std::begin(ROLE_ORDER));
    const size_t order_size = std::size(ROLE_ORDER);
    // The search wraps round and stops short of the column's own role. With date in column 0 and
    // amount in column 1, column 0 passes over amount, debit and credit and gets description.
    for (size_t step = 1; step < order_size; ++step) {
        const ColumnRole role = ROLE_ORDER[(start + step) % order_size];
        bool taken = false;
        for (size_t i = 0; i < roles.size(); ++i)
            if (static_cast<int>(i) != index && excludes(roles[i], role)) taken = true;
        if (!taken) return role;
    }
    // Reached only from a column without a role when all the others are excluded.
    return ColumnRole::none;
}
