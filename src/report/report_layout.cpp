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
constexpr std::size_t MONTH_NAME_LENGTH = 3;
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
    return ReportFrame{"\n", "\n\n", PRINTER_HEADING, PRINTER_SEPARATOR, "\n", PRINTER_HEADING[0]};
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
// every entry, so nothing on the way formats through a pattern or makes a string. The
// line starts all blanks, so blanks are passed over rather than written.
struct LineBuilder {
    char text[ENTRY_LINE_ROOM];
    std::size_t size = 0;
    LineBuilder() { std::memset(text, ' ', sizeof text); }
    void put(char c) { text[size++] = c; }
    void put(std::string_view s) {
        std::memcpy(text + size, s.data(), s.size());
        size += s.size();
    }
    void spaces(std::size_t n) { size += n; }
    // Text right-aligned in a field of the width; wider text takes the room it needs.
    void right(std::string_view s, std::size_t width) {
        if (s.size() < width) spaces(width - s.size());
        put(s);
    }
    // Takes a field of the width for text of the length, right-aligned (wider text takes
    // the room it needs), and gives the field's end, for the text to be written backwards.
    char* right_field(std::size_t length, std::size_t width) {
        size += std::max(length, width);
        return text + size;
    }
};

// The decimal digits of a value, written backwards from the end of the buffer. Every
// number of a line fits 32 bits, whose division by ten is the cheaper one.
char* digits_before(char* end, uint32_t value) {
    do {
        *--end = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    return end;
}

std::size_t digit_count(uint32_t value) {
    std::size_t count = 1;
    for (; value >= 10; value /= 10) ++count;
    return count;
}

// An amount's column: the amount text (a sign, the units when there are any, two
// decimals, at least eight characters) right-aligned in nine, written in place.
void put_cents_column(LineBuilder& line, uint32_t cents, bool negative) {
    constexpr std::size_t DECIMALS_TEXT = 3;   // the point and two digits
    const uint32_t units = cents / 100;
    std::size_t length = DECIMALS_TEXT + (units != 0 ? digit_count(units) : 0) + (negative ? 1 : 0);
    char* end = line.right_field(length, AMOUNT_COLUMN_WIDTH);
    *--end = static_cast<char>('0' + cents % 10);
    *--end = static_cast<char>('0' + cents % 100 / 10);
    *--end = '.';
    if (units != 0) end = digits_before(end, units);
    if (negative) *--end = '-';
}

// An amount, or its negation, whose size is at most 2^31 cents either way.
void put_amount_column(LineBuilder& line, Amount amount, bool negated) {
    int64_t value = negated ? -static_cast<int64_t>(amount) : static_cast<int64_t>(amount);
    put_cents_column(line, static_cast<uint32_t>(value < 0 ? -value : value), value < 0);
}

void put_check_number(LineBuilder& line, int16_t check) {
    if (check == 0) {
        line.spaces(CHECK_NUMBER_WIDTH);
        return;
    }
    uint32_t magnitude = static_cast<uint32_t>(check < 0 ? -static_cast<int>(check) : check);
    char* end = line.right_field(digit_count(magnitude) + (check < 0 ? 1 : 0), CHECK_NUMBER_WIDTH);
    char* start = digits_before(end, magnitude);
    if (check < 0) start[-1] = '-';
}

void put_date(LineBuilder& line, PackedDate date) {
    unsigned month = (date / 32) % 16;
    unsigned day = date % 32;
    // Every month name is three letters, as is the mark of a month there is none of.
    std::memcpy(line.text + line.size, month < 12 ? MONTH_NAMES[month] : "???", MONTH_NAME_LENGTH);
    line.size += MONTH_NAME_LENGTH;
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
    line.spaces(1);
    line.put((e.flags & FLAG_CLEARED) ? 'X' : ' ');
    line.spaces(1);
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
