// libcsv fed one line at a time, so every row knows its line, and the plain lines
// that make up most downloads split by hand as libcsv would split them; the separator
// and the header found from the first lines.
#include "csv_table.h"

#include "bank/bank_dates.h"
#include "bank/text_encoding.h"

#include <csv.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <map>

namespace {

constexpr char SEPARATORS[] = {',', ';', '\t'};
// The lines looked at to find the separator.
constexpr int SEPARATOR_SAMPLE_LINES = 64;
constexpr std::size_t CELLS_LEAST = 2;
// libcsv's parser states between rows and inside a cell that has begun (libcsv.c's
// ROW_NOT_BEGUN and FIELD_BEGUN).
constexpr int LIBCSV_ROW_NOT_BEGUN = 0;
constexpr int LIBCSV_FIELD_BEGUN = 2;
constexpr char QUOTE = '"';
constexpr char BLANK = ' ';
constexpr std::string_view UTF8_BOM = "\xEF\xBB\xBF";
constexpr std::string_view UTF16LE_BOM = "\xFF\xFE";
constexpr std::string_view UTF16BE_BOM = "\xFE\xFF";

// The rows as libcsv hands their cells over: into the store, or, while the separator
// is looked for, only counted.
struct Collector {
    CsvCellStore* store = nullptr;     // none: the cells are counted, not kept
    std::vector<CsvRow> rows;
    std::vector<std::size_t> widths;   // the cells of each row, when they are only counted
    uint32_t row_first = 0;            // the first cell of the row being read
    std::size_t row_cells = 0;
    int row_line = 0;
    int line = 1;
    std::size_t lines = 0;             // the lines of the text, as room for the cells
};

void on_cell(void* data, std::size_t length, void* context) {
    auto* c = static_cast<Collector*>(context);
    if (c->row_cells++ == 0) c->row_line = c->line;
    if (!c->store) return;
    c->store->text.append(static_cast<const char*>(data), length);
    c->store->starts.push_back(static_cast<uint32_t>(c->store->text.size()));
}

void on_row_end(int, void* context) {
    auto* c = static_cast<Collector*>(context);
    if (!c->store) {
        c->widths.push_back(c->row_cells);
    } else {
        // The first row's width is taken as every row's, for the room of the cells.
        if (c->rows.empty()) c->store->starts.reserve(c->row_cells * c->lines + 1);
        c->rows.push_back({CsvCells(c->store, c->row_first, static_cast<uint32_t>(c->row_cells)), c->row_line});
        c->row_first += static_cast<uint32_t>(c->row_cells);
    }
    c->row_cells = 0;
}

// Only the blank is trimmed from unquoted cells: a tab may be the separator.
int blank(unsigned char c) { return c == ' '; }

// A plain line's row, as libcsv gives it from between rows: none for a line of blanks
// alone, else its cells between separators, each without the blanks around it. A
// line is plain when it has its line feed (a carriage return only just before it)
// and no quote; false, with nothing handed over, for any other.
bool split_plain(std::string_view line, const char separator, Collector& c) {
    if (!line.ends_with('\n')) return false;
    line.remove_suffix(1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    const char* const bytes = line.data();
    const std::size_t size = line.size();
    bool blanks_only = true;
    for (std::size_t k = 0; k < size; ++k) {
        if (bytes[k] == QUOTE || bytes[k] == '\r') return false;
        blanks_only = blanks_only && bytes[k] == BLANK;
    }
    if (blanks_only) return true;
    for (std::size_t from = 0;;) {
        std::size_t end = from;
        while (end < size && bytes[end] != separator) ++end;
        std::size_t first = from, last = end;
        while (first < last && bytes[first] == BLANK) ++first;
        while (last > first && bytes[last - 1] == BLANK) --last;
        on_cell(const_cast<char*>(bytes + first), last - first, &c);
        if (end == size) break;
        from = end + 1;
    }
    on_row_end('\n', &c);
    return true;
}

// std::count goes a byte at a time; memchr leaps to each line feed.
std::size_t line_feeds(std::string_view text) {
    std::size_t count = 0;
    for (const char *at = text.data(), *end = at + text.size();
         (at = static_cast<const char*>(std::memchr(at, '\n', static_cast<std::size_t>(end - at)))) != nullptr; ++at)
        ++count;
    return count;
}

struct Parsed {
    std::vector<CsvRow> rows;
    std::vector<std::size_t> widths;   // counted only
    bool cut_short = false;
    int last_line = 1;
};

// The rows of the text, their cells kept in `store`, or (without one) the first
// `most_lines` lines' rows only counted; plain lines split by hand unless every line
// is to go through libcsv.
Parsed parse(std::string_view text, char separator, int most_lines, CsvCellStore* store, bool by_hand) {
    csv_parser parser;
    Parsed out;
    if (csv_init(&parser, 0) != 0) return out;
    csv_set_delim(&parser, static_cast<unsigned char>(separator));
    csv_set_space_func(&parser, blank);
    Collector collector;
    collector.store = store;
    // A row to a line, mostly: the rows take their room at once.
    if (store) {
        collector.lines = line_feeds(text) + 1;
        collector.rows.reserve(collector.lines);
        store->text.reserve(text.size());
    } else {
        collector.widths.reserve(static_cast<std::size_t>(most_lines));
    }
    bool failed = false;
    for (std::size_t from = 0; from < text.size() && collector.line <= most_lines && !failed;) {
        std::size_t end = text.find('\n', from);
        std::size_t next = end == std::string_view::npos ? text.size() : end + 1;
        const std::string_view line = text.substr(from, next - from);
        const bool split = by_hand && parser.pstate == LIBCSV_ROW_NOT_BEGUN && split_plain(line, separator, collector);
        if (!split && csv_parse(&parser, line.data(), line.size(), on_cell, on_row_end, &collector) != line.size())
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
    out.widths = std::move(collector.widths);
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

SeparatorScore score(const std::vector<std::size_t>& widths) {
    std::map<std::size_t, std::size_t> counts;
    for (std::size_t w : widths) ++counts[w];
    SeparatorScore best;
    for (auto [cells, alike] : counts)
        if (cells >= CELLS_LEAST && better(SeparatorScore{alike, cells}, best)) best = {alike, cells};
    return best;
}

bool reads_as_date(std::string_view cell) {
    std::optional<DateParts> parts = date_parts(cell);
    if (!parts) return false;
    for (DateOrder order : {DateOrder::mdy, DateOrder::dmy, DateOrder::ymd})
        if (date_in_order(*parts, order)) return true;
    return false;
}

bool blank_text(std::string_view text) { return trim_blanks(text).empty(); }

CsvTableRead read_table(std::string_view bytes, bool by_hand) {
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
        SeparatorScore sc = score(parse(text, s, SEPARATOR_SAMPLE_LINES, nullptr, by_hand).widths);
        if (better(sc, best)) {
            best = sc;
            read.table.separator = s;
        }
    }
    if (best.alike == 0) {
        read.failed = read_failure(ReadFault::foreign);
        return read;
    }
    CsvCellStore& store = *read.table.cells;
    Parsed all = parse(text, read.table.separator, std::numeric_limits<int>::max(), &store, by_hand);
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
    if (!read.table.rows.empty()) {
        const CsvCells& first = read.table.rows.front().cells;
        bool dated = false;
        for (std::string_view cell : first) dated = dated || reads_as_date(cell);
        if (!dated) {
            for (std::string_view cell : first) read.table.header.emplace_back(cell);
            read.table.rows.erase(read.table.rows.begin());
        }
    }
    return read;
}

}  // namespace

CsvTableRead read_csv_table(std::string_view bytes) { return read_table(bytes, true); }

CsvTableRead read_csv_table_by_libcsv(std::string_view bytes) { return read_table(bytes, false); }

void add_csv_row(CsvTable& table, const std::vector<std::string>& cells, int line) {
    // A copy that shares the store keeps its rows as they were: cells are only added
    // after the others, and a row finds its cells by their place.
    CsvCellStore& store = *table.cells;
    const auto first = static_cast<uint32_t>(store.starts.size() - 1);
    for (const std::string& cell : cells) {
        store.text += cell;
        store.starts.push_back(static_cast<uint32_t>(store.text.size()));
    }
    table.rows.push_back({CsvCells(&store, first, static_cast<uint32_t>(cells.size())), line});
}
