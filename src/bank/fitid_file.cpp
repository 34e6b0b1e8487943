// Reading and writing the imported ids' lines.
#include "fitid_file.h"

#include "bank/money_text.h"
#include "bank/text_encoding.h"
#include "files/iso_text.h"

namespace {

// Turns the text of an imported-ids file into records and back, line by line. Reading cuts a line
// at its first two commas and checks date, amount and id; a line that fails is kept as raw text
// among the others, so writing puts it back in its old place. The id is percent-escaped on the way
// out, and only that exact spelling is taken on the way in.
constexpr char FIELD_SEPARATOR = ',';
constexpr char ESCAPE = '%';
constexpr std::string_view LINE_END = "\r\n";
constexpr char HEX_DIGITS[] = "0123456789ABCDEF";

// Bytes written as themselves: printable ASCII but the blank and the escape.
bool plain(unsigned char c) { return c > ' ' && c <= '~' && c != ESCAPE; }

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;   // lower-case digits are not the form: each id has one spelling
}

std::string escaped(std::string_view id) {
    std::string out;
    for (char c : id) {
        // Unsigned before the shift: a negative char would give a negative index into HEX_DIGITS.
        auto b = static_cast<unsigned char>(c);
        if (plain(b)) {
            out += c;
        } else {
            out += ESCAPE;
            out += HEX_DIGITS[b >> 4];
            out += HEX_DIGITS[b & 15];
        }
    }
    return out;
}

std::optional<std::string> unescaped(std::string_view text) {
    std::string out;
    for (std::size_t at = 0; at < text.size(); ++at) {
        auto b = static_cast<unsigned char>(text[at]);
        if (b != ESCAPE) {
            if (!plain(b)) return std::nullopt;
            out += text[at];
            continue;
        }
        // Both digits must be there: for %2 at the end, at + 2 equals the size and the id is
        // refused.
        if (at + 2 >= text.size()) return std::nullopt;
        int hi = hex_value(text[at + 1]), lo = hex_value(text[at + 2]);
        if (hi < 0 || lo < 0) return std::nullopt;
        const auto decoded = static_cast<unsigned char>(hi << 4 | lo);
        // So %41 is refused, since the letter A is written as itself, while %25 gives the percent
        // sign.
        if (plain(decoded)) return std::nullopt;   // one spelling for each id
        out += static_cast<char>(decoded);
        at += 2;
    }
    if (out.empty()) return std::nullopt;
    return out;
}

std::optional<FitRecord> parse_line(std::string_view line) {
    std::size_t first = line.find(FIELD_SEPARATOR);
    if (first == std::string_view::npos) return std::nullopt;
    std::size_t second = line.find(FIELD_SEPARATOR, first + 1);
    if (second == std::string_view::npos) return std::nullopt;
    std::optional<EntryDate> date = parse_iso_date(line.substr(0, first));
    std::optional<int64_t> cents = parse_decimal_amount(line.substr(first + 1, second - first - 1));
    std::optional<Amount> amount = cents ? entry_amount(*cents) : std::nullopt;
    // The rest of the line is not searched for commas: 2024-01-05,-12.50,A,B has the id A,B.
    std::optional<std::string> id = unescaped(line.substr(second + 1));
    if (!date || !amount || !id) return std::nullopt;
    return FitRecord{*date, *amount, std::move(*id)};
}

}  // namespace

FitFile parse_fitid_file(std::string_view text) {
    FitFile file;
    if (!text.empty() && text.back() == '\n') text.remove_suffix(1);
    if (text.empty()) return file;
    int number = 0;
    for (std::size_t from = 0; from < text.size();) {
        std::string_view line = take_line(text, from);
        ++number;
        std::optional<FitRecord> record = parse_line(line);
        if (!record) file.damaged.push_back(number);
        // Holds the record or the raw text, never both; encode_fitid_file chooses by the record.
        file.lines.push_back({record, record ? std::string() : std::string(line)});
    }
    return file;
}

std::string fitid_line(const FitRecord& r) {
    return iso_date(r.date) + FIELD_SEPARATOR + decimal_amount(r.amount) + FIELD_SEPARATOR + escaped(r.id);
}

std::string encode_fitid_file(const FitFile& file) {
    std::string out;
    for (const FitLine& line : file.lines) {
        out += line.record ? fitid_line(*line.record) : line.text;
        out.append(LINE_END);
    }
    return out;
}

// Appended last, so the numbers in damaged still fit their lines. Whether the id is already there
// is not checked.
void add_imported_line(FitFile& file, const BankLine& line) {
    file.lines.push_back({FitRecord{line.date, line.amount, line.id}, {}});
}
