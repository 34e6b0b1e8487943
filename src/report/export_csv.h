// The CSV export: RFC 4180 (CR LF line ends, a field quoted when it holds a comma, a
// quote, a line break or a blank at either end, quotes doubled), UTF-8 text, one
// header line and one line per entry.
#pragma once
#include "export_account.h"
#include "export_text.h"

#include <string>
#include <string_view>

inline constexpr char CSV_HEADER[] = "date,number,description,category,cleared,debit,credit,balance";

// The CSV handed to the sink a buffer at a time, or gathered whole.
void export_csv(const AccountExport& account, const CategoryTable& categories, const ExportSink& out);
std::string export_csv(const AccountExport& account, const CategoryTable& categories);

// One field as it stands in a line: quoted when it must be.
std::string csv_field(std::string_view text);
// Code page 437 text (a description) put in the line as a field in UTF-8, quoted when
// it must be.
void put_csv_description(ExportText& text, std::string_view cp437);
