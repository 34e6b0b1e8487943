// OFX and QFX files, versions 1 (SGML) and 2 (XML): every bank statement (STMTRS)
// and card statement (CCSTMTRS) in the file, with its account, its transactions and
// its ledger balance, read from the bytes alone.
#pragma once
#include "bank/statement.h"

#include <string_view>

// The statements of the file, in file order, amounts in their kind's view and every
// line with an id (the FITID, or a digest where the bank gives none). A transaction
// whose date or amount does not read fails the whole file at its line, as does a file
// cut short; a file without an <OFX> element is foreign.
BankRead read_ofx(std::string_view bytes);
