// Report frames, titles, entry lines and page breaks. An entry line puts its
// separators in columns 1, 10, 36, 43, 47, 58, 69 and 80, the same columns as the
// ruled frame, so on the printer the columns line up under the plain heading.
#include "report_layout.h"

#include "console/console.h"
#include "report_names.h"
#include "files/text.h"

#include <algorithm>
#include <cstring>

namespace {

// The widths of the seven columns between the separators of a screen frame line.
constexpr int COLUMN_WIDTHS[] = {8, 25, 6, 3, 10, 10, 10};

constexpr char SCREEN_HEADING[] =
    "\xB3 DATE   \xB3  DESCRIPTION            \xB3  C#  \xB3 X \xB3 DEBIT    \xB3 CREDIT   \xB3 BALANCE  \xB3\n";
constexpr char PRINTER_HEADING[] =
    "  DATE     DESCRIPTION                C#    X   DEBIT      CREDIT     BALANCE   \n";
constexpr char PRINTER_SEPARATOR[] =
    "  ------   -----------------------   ----   -   --------   --------   --------\n";

constexpr int CATEGORY_SLOT_COUNT = static_cast<int>(CATEGORY_SLOTS);
// What the BALANCE column shows once the running balance has left the range of amounts.
constexpr char BALANCE_MASK[] = "*****.**";
constexpr std::size_t AMOUNT_COLUMN_WIDTH = 9;
constexpr std::size_t CHECK_NUMBER_WIDTH = 4;
// An entry line at its widest: the widest check number and amounts push it past 80.
constexpr std::size_t ENTRY_LINE_ROOM = 128;

// The top line runs whole over the title, as one column of the inner width.
constexpr int TITLE_WIDTHS[] = {FRAME_INNER_WIDTH};

ReportFrame make_screen_frame() {
    ReportFrame f;
    f.top = ruled_line(TITLE_WIDTHS, BOX_TOP_LEFT, BOX_HORIZONTAL, BOX_TOP_RIGHT);
    f.below_title = ruled_line(COLUMN_WIDTHS, BOX_LEFT_TEE, BOX_DOWN_TEE, BOX_RIGHT_TEE);
    f.heading = SCREEN_HEADING;
    f.separator = ruled_line(COLUMN_WIDTHS, BOX_LEFT_TEE, BOX_CROSS, BOX_RIGHT_TEE);
    f.bottom = ruled_line(COLUMN_WIDTHS, BOX_BOTTOM_LEFT, BOX_UP_TEE, BOX_BOTTOM_RIGHT);
    f.column_separator = f.heading[0];
    return f;
}

ReportFrame make_printer_frame() {
    ReportFrame f;
    f.top = "\n";
    f.below_title = "\n\n";
    f.heading = PRINTER_HEADING;
    f.separator = PRINTER_SEPARATOR;
    f.bottom = "\n";
    f.column_separator = f.heading[0];
    return f;
}

const ReportFrame& run_frame(const ReportRun& run) {
    return run.frame ? *run.frame : screen_frame();
}

// The name a category number shows in the title: its slot's name, or for a number
// beyond the table, which no entry can carry, the number itself.
std::string title_category(const CategoryTable& table, int number) {
    if (number >= CATEGORY_SLOT_COUNT) return std::to_string(number);
    return std::string(category_name(table, number));
}

}  // namespace

const ReportFrame& screen_frame() {
    static const ReportFrame frame = make_screen_frame();
    return frame;
}

const ReportFrame& printer_frame() {
    static const ReportFrame frame = make_printer_frame();
    return frame;
}

void select_report_frame(ReportRun& run, OutputDevice device) {
    run.frame = device == OutputDevice::printer ? &printer_frame() : &screen_frame();
}

std::string report_title(const ReportSettings& settings, const ReportRun& run) {
    std::string name(title_account_name(run.account_name));
    std::string date_part = settings.date_text.empty() ? "" : " - " + settings.date_text;
    if (settings.selection == Selection::category && run.category_number != 0)
        return format_text("%s - CATEGORY = ", {name}) +
               format_text("%s%s", {title_category(settings.categories, run.category_number), date_part});
    if (settings.selection == Selection::current)
        return format_text(" %s - CURRENT ENTRIES%s", {name, date_part});
    return format_text("%s - %4d ENTRIES%s ", {name, settings.report_year, date_part});
}

std::string title_line(std::string_view title, char separator) {
    int width = static_cast<int>(title.size());
    int left = std::max(0, (FRAME_INNER_WIDTH - width) / 2);
    int right = std::max(0, FRAME_INNER_WIDTH - width - left);
    return separator + std::string(static_cast<std::size_t>(left), ' ') + std::string(title) +
           std::string(static_cast<std::size_t>(right), ' ') + separator + "\n";
}

namespace {

// An entry line is put together in place, a field at a time: a report writes one for
// every entry, so nothing on the way formats through a pattern or makes a string.
struct LineBuilder {
    char text[ENTRY_LINE_ROOM];
    std::size_t size = 0;
    void put(char c) { text[size++] = c; }
    void put(std::string_view s) {
        std::memcpy(text + size, s.data(), s.size());
        size += s.size();
    }
    void spaces(std::size_t n) {
        std::memset(text + size, ' ', n);
        size += n;
    }
    // Text right-aligned in a field of the width; wider text takes the room it needs.
    void right(std::string_view s, std::size_t width) {
        if (s.size() < width) spaces(width - s.size());
        put(s);
    }
};

// The decimal digits of a value, written backwards from the end of the buffer.
char* digits_before(char* end, uint64_t value) {
    do {
        *--end = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    return end;
}

// An amount's column: the amount text (a sign, the units when there are any, two
// decimals, at least eight characters) right-aligned in nine.
void put_cents_column(LineBuilder& line, int64_t value) {
    char buffer[24];
    char* end = buffer + sizeof buffer;
    uint64_t cents = value < 0 ? static_cast<uint64_t>(-value) : static_cast<uint64_t>(value);
    char* start = end - 3;
    start[0] = '.';
    start[1] = static_cast<char>('0' + cents % 100 / 10);
    start[2] = static_cast<char>('0' + cents % 10);
    if (cents >= 100) start = digits_before(start, cents / 100);
    if (value < 0) *--start = '-';
    line.right(std::string_view(start, static_cast<std::size_t>(end - start)), AMOUNT_COLUMN_WIDTH);
}

void put_amount_column(LineBuilder& line, Amount amount, bool negated) {
    put_cents_column(line, negated ? -static_cast<int64_t>(amount) : static_cast<int64_t>(amount));
}

void put_check_number(LineBuilder& line, int16_t check) {
    if (check == 0) {
        line.spaces(CHECK_NUMBER_WIDTH);
        return;
    }
    char buffer[8];
    char* end = buffer + sizeof buffer;
    char* start = digits_before(end, check < 0 ? static_cast<uint64_t>(-static_cast<int>(check)) : static_cast<uint64_t>(check));
    if (check < 0) *--start = '-';
    line.right(std::string_view(start, static_cast<std::size_t>(end - start)), CHECK_NUMBER_WIDTH);
}

void put_date(LineBuilder& line, PackedDate date) {
    unsigned month = (date / 32) % 16;
    unsigned day = date % 32;
    line.put(month < 12 ? std::string_view(MONTH_NAMES[month]) : std::string_view("???"));
    line.put(' ');
    line.put(day < 10 ? ' ' : static_cast<char>('0' + day / 10));
    line.put(static_cast<char>('0' + day % 10));
}

void build_entry_line(LineBuilder& line, const EntryRecord& e, std::optional<Amount> balance, AccountType type, char v) {
    line.put(v);
    line.put(' ');
    put_date(line, e.date);
    line.put(' ');
    line.put(v);
    line.put(' ');
    std::string_view description = entry_description(e);
    line.put(description);
    if (description.size() < DESCRIPTION_MAX_LENGTH) line.spaces(DESCRIPTION_MAX_LENGTH - description.size());
    line.put(' ');
    line.put(v);
    line.put(' ');
    put_check_number(line, e.check_number);
    line.put(' ');
    line.put(v);
    line.put((e.flags & FLAG_CLEARED) ? std::string_view(" X ") : std::string_view("   "));
    line.put(v);
    // A debit shows its amount with the sign turned, and a credit card turns every sign
    // once more.
    bool card = type == ACCOUNT_CREDIT_CARD;
    if (e.flags & FLAG_CREDIT) {
        line.spaces(AMOUNT_COLUMN_WIDTH + 1);
        line.put(v);
        put_amount_column(line, e.amount, card);
        line.put(' ');
        line.put(v);
    } else {
        put_amount_column(line, e.amount, !card);
        line.put(' ');
        line.put(v);
        line.spaces(AMOUNT_COLUMN_WIDTH + 1);
        line.put(v);
    }
    if (balance) put_amount_column(line, *balance, false);
    else line.right(BALANCE_MASK, AMOUNT_COLUMN_WIDTH);
    line.put(' ');
    line.put(v);
    line.put('\n');
}

}  // namespace

std::string entry_line(const EntryRecord& e, std::optional<Amount> balance, AccountType type, char v) {
    LineBuilder line;
    build_entry_line(line, e, balance, type, v);
    return std::string(line.text, line.size);
}

void print_page_header(const Ledrep& rep) {
    const ReportFrame& f = run_frame(rep.run);
    scr_puts(f.top);
    scr_puts(title_line(report_title(rep.settings, rep.run), f.column_separator));
    scr_puts(f.below_title);
    scr_puts(f.heading);
    scr_puts(f.separator);
}

void print_entry_line(const ReportRun& run, const EntryRecord& e, std::optional<Amount> balance) {
    LineBuilder line;
    build_entry_line(line, e, balance, run.account_type, run_frame(run).column_separator);
    scr_write(std::string_view(line.text, line.size));
}

void printer_page_break(Ledrep& rep) {
    rep.run.line_in_page = 1;
    scr_puts(run_frame(rep.run).bottom);
    scr_printf("%c", FORM_FEED);
    print_page_header(rep);
}

void print_bottom_line(const ReportRun& run) {
    scr_puts(run_frame(run).bottom);
}
