// QIF files of bank and card accounts (!Type:Bank, !Type:CCard): dates in an order
// found by scanning every date of the file, amounts, check numbers, payees and memos;
// the lists and other account types a QIF file may also hold are passed over.
#pragma once
#include "bank/statement.h"

#include <optional>
#include <string_view>

// One statement for each bank or card section, in file order, amounts in their
// kind's view, every line with its digest id. When both day-first and month-first
// read every date, `answer` (the user's, from NAME.IMR) picks; without it the read
// asks (ask_date_order). A record without a date or an amount that reads, or one cut
// off by the end of the file, fails the whole file at its line.
BankRead read_qif(std::string_view bytes, std::optional<DateOrder> answer);
