// libcsv fed one line at a time, so every row knows its line; the separator and the
// header found from the first lines.
#include "csv_table.h"

#include "bank/bank_dates.h"
#include "bank/text_encoding.h"

#include <csv.h>

#include <algorithm>
#include <limits>
#include <map>

namespace {

constexpr char SEPARATORS[] = {',', ';', '\t'};
// The lines looked at to find the separator.
constexpr int SEPARATOR_SAMPLE_LINES = 64;
constexpr std::size_t CELLS_LEAST = 2;
// libcsv's parser state inside a cell that has begun (libcsv.c's FIELD_BEGUN).
constexpr int LIBCSV_FIELD_BEGUN = 2;
constexpr std::string_view UTF8_BOM = "\xEF\xBB\xBF";
constexpr std::string_view UTF16LE_BOM = "\xFF\xFE";
constexpr std::string_view UTF16BE_BOM = "\xFE\xFF";

struct Collector {
    std::vector<CsvRow> rows;
    CsvRow row;
    int line = 1;
    std::size_t width = 0;   // the cells of the last row, as room for the next one
};

void on_cell(void* data, std::size_t length, void* context) {
    auto* c = static_cast<Collector*>(context);
    if (c->row.cells.empty()) {
        c->row.line = c->line;
        c->row.cells.reserve(c->width);
    }
    c->row.cells.emplace_back(static_cast<const char*>(data), length);
}

void on_row_end(int, void* context) {
    auto* c = static_cast<Collector*>(context);
    c->width = c->row.cells.size();
    c->rows.push_back(std::move(c->row));
    c->row = CsvRow{};
}

// Only the blank is trimmed from unquoted cells: a tab may be the separator.
int blank(unsigned char c) { return c == ' '; }

struct Parsed {
    std::vector<CsvRow> rows;
    bool cut_short = false;
    int last_line = 1;
};

Parsed parse(std::string_view text, char separator, int most_lines) {
    csv_parser parser;
    Parsed out;
    if (csv_init(&parser, 0) != 0) return out;
    csv_set_delim(&parser, static_cast<unsigned char>(separator));
    csv_set_space_func(&parser, blank);
    Collector collector;
    // A row to a line, mostly: the rows take their room at once.
    const bool whole = most_lines == std::numeric_limits<int>::max();
    collector.rows.reserve(whole ? static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1
                                 : static_cast<std::size_t>(most_lines));
    bool failed = false;
    for (std::size_t from = 0; from < text.size() && collector.line <= most_lines && !failed;) {
        std::size_t end = text.find('\n', from);
        std::size_t next = end == std::string_view::npos ? text.size() : end + 1;
        if (csv_parse(&parser, text.data() + from, next - from, on_cell, on_row_end, &collector) != next - from)
            failed = true;
        from = next;
        if (end != std::string_view::npos) ++collector.line;
    }
    // libcsv tells a quoted cell left open only in its strict mode, which also refuses
    // a stray quote inside an unquoted cell (12" TV); its parser state tells it here.
    if (parser.quoted && parser.pstate == LIBCSV_FIELD_BEGUN) out.cut_short = true;
    if (csv_fini(&parser, on_cell, on_row_end, &collector) != 0 || failed) out.cut_short = true;
    csv_free(&parser);
    out.rows = std::move(collector.rows);
    // The line counter stands past a last line feed.
    out.last_line = std::max(1, collector.line - (text.ends_with('\n') ? 1 : 0));
    return out;
}

struct SeparatorScore {
    std::size_t alike = 0;   // rows with the most common number of cells
    std::size_t cells = 0;   // that number
};

// More rows alike win; of as many, more cells.
bool better(const SeparatorScore& a, const SeparatorScore& b) {
    return a.alike > b.alike || (a.alike == b.alike && a.cells > b.cells);
}

SeparatorScore score(const std::vector<CsvRow>& rows) {
    std::map<std::size_t, std::size_t> counts;
    for (const CsvRow& r : rows) ++counts[r.cells.size()];
    SeparatorScore best;
    for (auto [cells, alike] : counts)
        if (cells >= CELLS_LEAST && better(SeparatorScore{alike, cells}, best)) best = {alike, cells};
    return best;
}

bool reads_as_date(const std::string& cell) {
    std::optional<DateParts> parts = date_parts(cell);
    if (!parts) return false;
    for (DateOrder order : {DateOrder::mdy, DateOrder::dmy, DateOrder::ymd})
        if (date_in_order(*parts, order)) return true;
    return false;
}

bool blank_text(std::string_view text) { return trim_blanks(text).empty(); }

}  // namespace

CsvTableRead read_csv_table(std::string_view bytes) {
    CsvTableRead read;
    // Most downloads are UTF-8 already, and are read where they stand.
    std::string converted;
    std::string_view text = bytes;
    if (text.starts_with(UTF8_BOM)) text.remove_prefix(UTF8_BOM.size());
    if (bytes.starts_with(UTF16LE_BOM) || bytes.starts_with(UTF16BE_BOM) || !valid_utf8(text)) {
        converted = text_as_utf8(bytes, Charset::undeclared);
        text = converted;
    }
    if (blank_text(text)) {
        read.failed = read_failure(ReadFault::empty_file);
        return read;
    }
    SeparatorScore best;
    for (char s : SEPARATORS) {
        SeparatorScore sc = score(parse(text, s, SEPARATOR_SAMPLE_LINES).rows);
        if (better(sc, best)) {
            best = sc;
            read.table.separator = s;
        }
    }
    if (best.alike == 0) {
        read.failed = read_failure(ReadFault::foreign);
        return read;
    }
    Parsed all = parse(text, read.table.separator, std::numeric_limits<int>::max());
    if (all.cut_short) {
        read.failed = read_failure(ReadFault::truncated, all.last_line);
        return read;
    }
    // A last row without its line end and short of cells was cut off: what it would
    // give is a part of a row, an amount perhaps of fewer digits than the bank wrote.
    const bool ended = text.ends_with('\n') || text.ends_with('\r');
    if (!ended && all.rows.size() > 1 && all.rows.back().cells.size() < all.rows.front().cells.size()) {
        read.failed = read_failure(ReadFault::truncated, all.rows.back().line);
        return read;
    }
    read.table.rows = std::move(all.rows);
    if (!read.table.rows.empty() &&
        std::none_of(read.table.rows.front().cells.begin(), read.table.rows.front().cells.end(), reads_as_date)) {
        read.table.header = std::move(read.table.rows.front().cells);
        read.table.rows.erase(read.table.rows.begin());
    }
    return read;
}
