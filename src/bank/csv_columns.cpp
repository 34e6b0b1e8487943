// Column answers checked, and proposed from a header's words.
#include "csv_columns.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

// Guesses which column of a CSV header answers which question, and checks that a set of column
// answers is usable. Each header cell is split into lower-case words, which are tried against a
// ranked word list; the first entry that matches settles the cell's role, and the rank decides
// whether it replaces an earlier column for that role. A proposal may still be incomplete, as with
// a debit column and no credit column, and the completeness check then rejects it.
enum class Role { date, amount, debit, credit, description, check };

struct RoleWord {
    std::string_view word;
    Role role;
    int rank;   // lower ranks win over higher ones for the same role
};

// The roles in the order a cell is tried: a debit or credit word before amount, so
// "Debit Amount" is a debit column; check before number.
constexpr std::array<RoleWord, 11> ROLE_WORDS = {{
    {"debit", Role::debit, 0},
    {"withdrawal", Role::debit, 1},
    {"credit", Role::credit, 0},
    {"deposit", Role::credit, 1},
    {"date", Role::date, 0},
    {"amount", Role::amount, 0},
    {"description", Role::description, 0},
    {"payee", Role::description, 1},
    {"memo", Role::description, 2},
    {"check", Role::check, 0},
    {"number", Role::check, 1},
}};
// Must equal the number of Role values, since each role is used as an index into an array of this
// size.
constexpr int ROLES = 6;
constexpr int NO_RANK = 1 << 20;

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
bool letter_or_digit(char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }

std::vector<std::string> words_of(const std::string& cell) {
    std::vector<std::string> words;
    std::string word;
    // The added blank ends the last word, which would otherwise never be stored. Bytes outside
    // ASCII letters and digits part words too, so "Check-No.7" gives check, no and 7.
    for (char raw : cell + ' ') {
        char c = lower(raw);
        if (letter_or_digit(c)) {
            word += c;
        } else if (!word.empty()) {
            words.push_back(word);
            word.clear();
        }
    }
    return words;
}

bool word_is(const std::string& word, std::string_view wanted) {
    // The length test admits just one added s: "debits" matches debit, "debited" does not.
    return word == wanted || (word.size() == wanted.size() + 1 && word.back() == 's' && word.starts_with(wanted));
}

int& column_of(CsvColumns& c, Role role) {
    switch (role) {
        case Role::date: return c.date;
        case Role::amount: return c.amount;
        case Role::debit: return c.debit;
        case Role::credit: return c.credit;
        case Role::description: return c.description;
        case Role::check: return c.check;
    }
    return c.date;
}

bool within(int column) { return column >= 1 && column <= CSV_COLUMN_MOST; }
bool none_or_within(int column) { return column == 0 || within(column); }

}  // namespace

bool csv_columns_complete(const CsvColumns& c) {
    const bool amount = within(c.amount) || (within(c.debit) && within(c.credit));
    // A column out of range spoils the answers even when it is not needed: a good amount column
    // with debit at 1000 still fails.
    return within(c.date) && amount && none_or_within(c.amount) && none_or_within(c.debit) &&
           none_or_within(c.credit) && none_or_within(c.description) && none_or_within(c.check);
}

CsvColumns propose_csv_columns(const std::vector<std::string>& header) {
    CsvColumns proposed;
    std::array<int, ROLES> best_rank;
    best_rank.fill(NO_RANK);
    const int cells = static_cast<int>(std::min<std::size_t>(header.size(), CSV_COLUMN_MOST));
    for (int column = 1; column <= cells; ++column) {
        const std::vector<std::string> words = words_of(header[static_cast<std::size_t>(column - 1)]);
        for (const RoleWord& rw : ROLE_WORDS) {
            if (std::none_of(words.begin(), words.end(), [&](const std::string& w) { return word_is(w, rw.word); }))
                continue;
            int& rank = best_rank[static_cast<std::size_t>(rw.role)];
            // Strictly lower, so the first of equal cells stays. For Memo, Payee, Description the
            // column moves from 1 to 2 to 3 as the rank falls from 2 to 0.
            if (rw.rank < rank) {
                rank = rw.rank;
                column_of(proposed, rw.role) = column;
            }
            break;   // a cell answers one question
        }
    }
    // Done after the loop because the amount column may come last. Leftover debit and credit
    // columns would still count towards the width read_csv demands of each row.
    if (proposed.amount != 0) proposed.debit = proposed.credit = 0;
    return proposed;
}
