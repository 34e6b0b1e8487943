// Report frames, titles, entry lines and page breaks. An entry line puts its
// separators in columns 1, 10, 36, 43, 47, 58, 69 and 80, the same columns as the
// ruled frame, so on the printer the columns line up under the plain heading.
#include "report_layout.h"

#include "console/console.h"
#include "report_names.h"
#include "files/text.h"

#include <algorithm>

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

const ReportFrame& run_frame() {
    return report_run.frame ? *report_run.frame : screen_frame();
}

// The name a category number shows in the title: its slot's name, or for a number
// beyond the table, which no entry can carry, the number itself.
std::string title_category(const CategoryTable& table, int number) {
    if (number >= CATEGORY_SLOT_COUNT) return std::to_string(number);
    return std::string(category_name(table, number));
}

std::string amount_column(Amount amount) {
    return format_text("%9s", {amount_string(amount)});
}

// The column of the amount with its sign turned; the smallest amount, which has no
// negation among amounts, shows its true value.
std::string negated_amount_column(Amount amount) {
    return format_text("%9s", {negated_amount_string(amount)});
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

void select_report_frame(OutputDevice device) {
    report_run.frame = device == OutputDevice::printer ? &printer_frame() : &screen_frame();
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

std::string entry_line(const EntryRecord& e, std::optional<Amount> balance, AccountType type, char v) {
    std::string line = format_text("%c %s %c %-23s %c ", {v, date_text(e.date), v, entry_description(e), v});
    line += e.check_number != 0 ? format_text("%4d", {e.check_number}) : "    ";
    line += format_text((e.flags & FLAG_CLEARED) ? " %c X %c" : " %c   %c", {v, v});
    // A debit shows its amount with the sign turned, and a credit card turns every sign
    // once more.
    bool card = type == ACCOUNT_CREDIT_CARD;
    const std::string empty_column(10, ' ');
    if (e.flags & FLAG_CREDIT)
        line += empty_column + v + (card ? negated_amount_column(e.amount) : amount_column(e.amount)) + " " + v;
    else
        line += (card ? amount_column(e.amount) : negated_amount_column(e.amount)) + " " + v + empty_column + v;
    line += (balance ? amount_column(*balance) : format_text("%9s", {BALANCE_MASK})) + " " + v + "\n";
    return line;
}

void print_page_header() {
    const ReportFrame& f = run_frame();
    scr_puts(f.top);
    scr_puts(title_line(report_title(report_settings, report_run), f.column_separator));
    scr_puts(f.below_title);
    scr_puts(f.heading);
    scr_puts(f.separator);
}

void print_entry_line(const EntryRecord& e, std::optional<Amount> balance) {
    scr_puts(entry_line(e, balance, report_run.account_type, run_frame().column_separator));
}

void printer_page_break() {
    report_run.line_in_page = 1;
    scr_puts(run_frame().bottom);
    scr_printf("%c", FORM_FEED);
    print_page_header();
}

void print_bottom_line() {
    scr_puts(run_frame().bottom);
}
