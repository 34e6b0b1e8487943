// Turning a statement's signs, and the look of a file signed the wrong way round.
#include "statement_sign.h"

StatementKind statement_kind_of(AccountType type) {
    return type == ACCOUNT_CREDIT_CARD ? StatementKind::credit_card : StatementKind::bank;
}

// A second call restores the first signs, so the turn must be made once.
void flip_signs(BankStatement& statement) {
    for (BankLine& line : statement.lines) line.amount = -line.amount;
    if (statement.ledger) statement.ledger->amount = -statement.ledger->amount;
}

void to_account_view(BankStatement& statement) {
    if (statement.kind == StatementKind::credit_card) flip_signs(statement);
}

bool looks_inverted(const BankStatement& statement) {
    if (statement.kind != StatementKind::credit_card) return false;
    std::size_t looked = 0, payments = 0;
    for (const BankLine& line : statement.lines) {
        if (looked == INVERTED_CHECK_LINES) break;
        // Zero amounts say nothing about the sign and do not use up the ten places.
        if (line.amount == 0) continue;
        ++looked;
        if (line.amount < 0) ++payments;
    }
    // More than half is needed: 6 of 10 is enough, 5 is not, and a statement without nonzero lines
    // gives false.
    return payments * 2 > looked;
}
