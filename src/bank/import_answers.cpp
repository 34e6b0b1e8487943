// Reading and writing the import answers' lines.
#include "import_answers.h"

#include "bank/text_encoding.h"

#include <array>
#include <charconv>
#include <set>

namespace {

// Reads and writes the remembered answers as KEY=VALUE lines. Constant tables tie each key to its
// field or format and each value's name to its enumerator, and both directions walk the same
// tables, so reading and writing cannot drift apart in spelling. parse_import_answers hands a line
// to read_line and sets aside what is refused; encode_import_answers writes the answers in table
// order, then the lines set aside.
constexpr char KEY_SEPARATOR = '=';
constexpr std::string_view LINE_END = "\r\n";

constexpr std::array<std::pair<DateOrder, std::string_view>, 3> ORDER_NAMES = {{
    {DateOrder::mdy, "MDY"}, {DateOrder::dmy, "DMY"}, {DateOrder::ymd, "YMD"},
}};
constexpr std::array<std::pair<SignAnswer, std::string_view>, 2> SIGN_NAMES = {{
    {SignAnswer::as_read, "AS-READ"}, {SignAnswer::flipped, "FLIPPED"},
}};

// The CSV column keys, in the order they are written, each with its field.
struct ColumnKey {
    std::string_view key;
    int CsvColumns::*column;
};
constexpr std::array<ColumnKey, 6> COLUMN_KEYS = {{
    {"CSV-DATE-COLUMN", &CsvColumns::date},
    {"CSV-AMOUNT-COLUMN", &CsvColumns::amount},
    {"CSV-DEBIT-COLUMN", &CsvColumns::debit},
    {"CSV-CREDIT-COLUMN", &CsvColumns::credit},
    {"CSV-DESCRIPTION-COLUMN", &CsvColumns::description},
    {"CSV-CHECK-COLUMN", &CsvColumns::check},
}};

// The per-format keys, in the order they are written: the formats that are asked a
// date order, then every format's sign.
constexpr std::array<std::pair<BankFormat, std::string_view>, 2> DATE_ORDER_KEYS = {{
    {BankFormat::qif, "QIF-DATE-ORDER"}, {BankFormat::csv, "CSV-DATE-ORDER"},
}};
constexpr std::array<std::pair<BankFormat, std::string_view>, 3> SIGN_KEYS = {{
    {BankFormat::ofx, "OFX-SIGN"}, {BankFormat::qif, "QIF-SIGN"}, {BankFormat::csv, "CSV-SIGN"},
}};

// The masked id of the OFX account last imported: printable ASCII without blanks.
constexpr std::string_view OFX_ACCOUNT_KEY = "OFX-ACCOUNT";
constexpr std::size_t OFX_ACCOUNT_MOST = 40;

bool account_value(std::string_view value) {
    if (value.empty() || value.size() > OFX_ACCOUNT_MOST) return false;
    for (char c : value)
        if (c < '!' || c > '~') return false;
    return true;
}

template <typename Value, std::size_t N>
using NameTable = std::array<std::pair<Value, std::string_view>, N>;

template <typename Value, std::size_t N>
std::optional<Value> value_named(const NameTable<Value, N>& names, std::string_view text) {
    for (auto [value, name] : names)
        if (name == text) return value;
    return std::nullopt;
}

template <typename Value, std::size_t N>
std::string_view name_of(const NameTable<Value, N>& names, Value value) {
    for (auto [v, name] : names)
        if (v == value) return name;
    return {};
}

std::optional<int> column_number(std::string_view text) {
    int value = 0;
    // The length limit keeps the number far from overflowing an int, and a leading zero is refused
    // so that 7 has no second spelling 07.
    if (text.empty() || text.size() > 3 || text.front() == '0') return std::nullopt;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character that is no digit: for 12x it gives 12 with end at
    // the x, so end is compared too. It also takes a minus sign, and -5 then fails value < 1.
    if (error != std::errc() || end != text.data() + text.size() || value < 1 || value > CSV_COLUMN_MOST)
        return std::nullopt;
    return value;
}

// Sets the answer a line gives; false when the line is not one of the form.
bool read_line(std::string_view line, ImportAnswers& a) {
    // Cut at the first '=', so the value may hold more of them: OFX-ACCOUNT=A=1 gives A=1.
    std::size_t at = line.find(KEY_SEPARATOR);
    if (at == std::string_view::npos) return false;
    std::string_view key = line.substr(0, at), value = line.substr(at + 1);
    for (const ColumnKey& k : COLUMN_KEYS) {
        if (key != k.key) continue;
        std::optional<int> column = column_number(value);
        // A known key with a bad value ends the search here, before its field is touched.
        if (!column) return false;
        a.csv_columns.*k.column = *column;
        return true;
    }
    for (auto [format, name] : DATE_ORDER_KEYS) {
        if (key != name) continue;
        std::optional<DateOrder> order = value_named(ORDER_NAMES, value);
        if (!order) return false;
        format_answers(a, format).date_order = order;
        return true;
    }
    for (auto [format, name] : SIGN_KEYS) {
        if (key != name) continue;
        std::optional<SignAnswer> sign = value_named(SIGN_NAMES, value);
        if (!sign) return false;
        format_answers(a, format).sign = sign;
        return true;
    }
    if (key == OFX_ACCOUNT_KEY) {
        if (!account_value(value)) return false;
        a.ofx_account = value;
        return true;
    }
    return false;
}

void put(std::string& out, std::string_view key, std::string_view value) {
    out.append(key);
    out += KEY_SEPARATOR;
    out.append(value);
    out.append(LINE_END);
}

}  // namespace

FormatAnswers& format_answers(ImportAnswers& answers, BankFormat format) {
    switch (format) {
        case BankFormat::ofx: return answers.ofx;
        case BankFormat::qif: return answers.qif;
        case BankFormat::csv: return answers.csv;
    }
    return answers.csv;
}

const FormatAnswers& format_answers(const ImportAnswers& answers, BankFormat format) {
    switch (format) {
        case BankFormat::ofx: return answers.ofx;
        case BankFormat::qif: return answers.qif;
        case BankFormat::csv: return answers.csv;
    }
    return answers.csv;
}

ImportAnswersFile parse_import_answers(std::string_view text) {
    ImportAnswersFile file;
    // Views into text, which outlives the set, so no key is copied.
    std::set<std::string_view> keys_seen;
    int number = 0;
    for (std::size_t from = 0; from < text.size();) {
        std::string_view line = take_line(text, from);
        // Empty lines are counted before they are passed over, so the numbers in damaged are those
        // of the file.
        ++number;
        if (line.empty()) continue;
        // Without a '=' find gives npos and the whole line is the key; read_line then refuses it.
        std::string_view key = line.substr(0, line.find(KEY_SEPARATOR));
        ImportAnswers before = file.answers;
        // A key counts as seen only once a line of it was read: after QIF-SIGN=X, a later
        // QIF-SIGN=FLIPPED is still taken, but a further QIF-SIGN line goes to unread and the
        // first good one stands.
        if (keys_seen.count(key) == 0 && read_line(line, file.answers)) {
            keys_seen.insert(key);
            continue;
        }
        file.answers = before;
        file.unread.emplace_back(line);
        file.damaged.push_back(number);
    }
    return file;
}

std::string encode_import_answers(const ImportAnswersFile& file) {
    const ImportAnswers& a = file.answers;
    std::string out;
    // An unanswered column is 0 and gets no line; the bounds are the ones column_number checks on
    // reading.
    for (const ColumnKey& k : COLUMN_KEYS)
        if (int column = a.csv_columns.*k.column; column >= 1 && column <= CSV_COLUMN_MOST)
            put(out, k.key, std::to_string(column));
    for (auto [format, key] : DATE_ORDER_KEYS)
        if (std::optional<DateOrder> order = format_answers(a, format).date_order)
            put(out, key, name_of(ORDER_NAMES, *order));
    for (auto [format, key] : SIGN_KEYS)
        if (std::optional<SignAnswer> sign = format_answers(a, format).sign)
            put(out, key, name_of(SIGN_NAMES, *sign));
    // Checked as on reading: an id that is empty, too long or holds a blank gets no line, rather
    // than one that would come back as damaged.
    if (account_value(a.ofx_account)) put(out, OFX_ACCOUNT_KEY, a.ofx_account);
    // These come last, so a kept second line of a key follows the answer written above and is set
    // aside again at the next read.
    for (const std::string& line : file.unread) {
        out += line;
        out.append(LINE_END);
    }
    return out;
}
