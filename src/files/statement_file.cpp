// Reading and writing the statement history's lines.
#include "statement_file.h"

#include "files/iso_text.h"

#include <charconv>

namespace {

constexpr std::size_t FIELDS = 6;
constexpr int MARKED_MOST = 9999999;

// Separators are never merged or dropped, so n of them give n + 1 pieces: "a,,b" gives three, the
// middle one empty, and an empty text gives one empty piece. The pieces are views into the
// caller's text and live no longer than it does.
std::vector<std::string_view> split(std::string_view line, char separator) {
    std::vector<std::string_view> out;
    for (std::size_t from = 0;;) {
        std::size_t at = line.find(separator, from);
        out.push_back(line.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from));
        if (at == std::string_view::npos) return out;
        from = at + 1;
    }
}

std::optional<int> count_of(std::string_view text) {
    int value = 0;
    // Seven digits reach 9999999 and cannot overflow an int. from_chars stops at the first
    // character it cannot use, so the end check below turns down "12x", and it takes a minus sign,
    // so the sign is checked too.
    if (text.empty() || text.size() > 7) return std::nullopt;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 0 || value > MARKED_MOST) return std::nullopt;
    return value;
}

std::optional<StatementRecord> parse_line(std::string_view line) {
    std::vector<std::string_view> f = split(line, ',');
    // Checked before any field is indexed; a trailing comma makes a seventh, empty field and the
    // line is refused.
    if (f.size() != FIELDS) return std::nullopt;
    std::optional<EntryDate> date = parse_iso_date(f[0]), on = parse_iso_date(f[2]);
    std::optional<int64_t> ending = parse_decimal_amount(f[1]), difference = parse_decimal_amount(f[5]);
    std::optional<int> marked = count_of(f[4]);
    // The cast below would take any character, so the letter is settled here.
    bool status = f[3] == "F" || f[3] == "X";
    if (!date || !on || !ending || !difference || !marked || !status) return std::nullopt;
    StatementRecord r;
    r.statement_date = *date;
    r.ending_balance = *ending;
    r.reconciled_on = *on;
    r.status = static_cast<StatementStatus>(f[3][0]);
    r.marked = *marked;
    r.difference = *difference;
    return r;
}

}  // namespace

StatementFile parse_statement_file(std::string_view text) {
    StatementFile file;
    if (!text.empty() && text.back() == '\n') text.remove_suffix(1);
    if (text.empty()) return file;
    int number = 0;
    for (std::string_view line : split(text, '\n')) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        std::optional<StatementRecord> record = parse_line(line);
        if (!record) file.damaged.push_back(number);
        // An unreadable line is copied, since the view ends with the caller's text.
        file.lines.push_back({record, record ? std::string() : std::string(line)});
    }
    return file;
}

std::string statement_line(const StatementRecord& r) {
    return iso_date(r.statement_date) + "," + decimal_amount(r.ending_balance) + "," + iso_date(r.reconciled_on) + "," +
           static_cast<char>(r.status) + "," + std::to_string(r.marked) + "," + decimal_amount(r.difference);
}

std::string encode_statement_file(const StatementFile& file) {
    std::string out;
    for (const StatementLine& line : file.lines) out += (line.record ? statement_line(*line.record) : line.text) + "\r\n";
    return out;
}

std::optional<StatementRecord> last_statement(const StatementFile& file) {
    // Lines run oldest first, so the first record met from the end is the latest; unreadable lines
    // are passed over.
    for (auto it = file.lines.rbegin(); it != file.lines.rend(); ++it)
        if (it->record) return it->record;
    return std::nullopt;
}
