// The journal export: a plain-text journal that ledger and hledger both read, its
// accounts and amounts declared, an opening for the balance before the first day,
// then a transaction per entry in date order between the account and its category.
#pragma once
#include "export_account.h"
#include "export_text.h"

#include <string>
#include <string_view>

inline constexpr char JOURNAL_OPENING_ACCOUNT[] = "Equity:Opening Balances";
inline constexpr char JOURNAL_TRANSFER_ACCOUNT[] = "Assets:Transfers";
inline constexpr char JOURNAL_UNCATEGORIZED[] = "Uncategorized";

// The journal handed to the sink a buffer at a time, or gathered whole.
void export_ledger(const AccountExport& account, const CategoryTable& categories, const ExportSink& out);
std::string export_ledger(const AccountExport& account, const CategoryTable& categories);

// A description or a part of an account name (UTF-8) written so that both programs
// read it back as it was typed; see export_ledger.cpp.
std::string journal_description(std::string_view text);
std::string journal_account_part(std::string_view text);
