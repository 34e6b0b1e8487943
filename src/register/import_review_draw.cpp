// The import review screen's drawing: the box and its lines in the register's look,
// the counts and the detail under it, the candidates' box and the category list over
// the list, and the key bar, each at its place of import_review_layout.h.
#include "import_review_draw.h"

#include "account_name.h"
#include "bank/cp437_text.h"
#include "bank/download.h"
#include "console/console.h"
#include "files/text.h"
#include "import_review_layout.h"
#include "statement_draw.h"

#include <algorithm>
#include <filesystem>

namespace {

constexpr char BOX_TITLES[] =
    "\xB3 DATE   \xB3  C#  \xB3  DESCRIPTION            \xB3 AMOUNT   \xB3 ACTION                  \xB3";
// sizeof counts the closing zero byte, hence the one added to the screen's width.
static_assert(sizeof BOX_TITLES == SCREEN_COLS + 1, "the titles fill the row");

constexpr char HEADING_GAP[] = "  ";
constexpr char HEADING_ACCOUNT[] = "ACCOUNT ";
constexpr char COUNTS_FORMAT[] = "%s MATCH  %s NEW  %s SKIP  %s AMBIGUOUS  %s REUSED";
constexpr char CHECK_FORMAT[] = " %4d ";
// The blanks around the four digits make six characters, the full width of the C# column. A number
// above CHECK_SHORT_MOST would widen it and push the bars after it, so check_cell lays those out
// itself.
constexpr char CUT_MARK = '<';          // a check number cut to its last digits
constexpr int CHECK_SHORT_MOST = 9999;  // what the register's four columns hold
constexpr char TAKEN_TEXT[] = " TAKEN ";
constexpr char CATEGORY_ITEM_FORMAT[] = "%2d - %s";
constexpr char CATEGORY_UNUSED[] = "NOT USED";
constexpr char UNKNOWN_CHARACTER = '?';

constexpr char DETAIL_MATCHES[] = "MATCHES ";
constexpr char DETAIL_CHECK[] = "  #";
constexpr char DETAIL_AMBIGUOUS[] = "%s ENTRIES COULD BE IT - ENTER CHOOSES ONE";
constexpr char DETAIL_REUSED_BEFORE[] = "ITS ID WAS IMPORTED BEFORE WITH %s %s";
constexpr char DETAIL_REUSED_HERE[] = "ITS ID CAME EARLIER IN THIS FILE";
constexpr char DETAIL_SEEN[] = "IMPORTED BEFORE";
constexpr char DETAIL_SKIPPED[] = "NOT IMPORTED";
constexpr char DETAIL_ADDED[] = "ADDED AS ";

// Unlike put_box_rule this takes a starting column, which lets the candidates' box stand away from
// the left edge.
void put_rule(int row, int col, std::span<const int> widths, uint8_t left, uint8_t joint, uint8_t right) {
    std::string line = ruled_line(widths, left, joint, right);
    // ruled_line ends its text with a line feed, dropped here so that the cursor does not leave
    // the row.
    line.pop_back();
    scr_goto(row, col);
    scr_write(line);
}

// Cuts as well as pads, so what comes back is exactly width characters and the bar written after
// it stays in its column.
std::string fitted(std::string text, std::size_t width) {
    text.resize(width, ' ');
    return text;
}

std::string trimmed(std::string text) {
    // On a text of nothing but blanks find_first_not_of gives npos, and the erase then empties it.
    text.erase(0, text.find_first_not_of(' '));
    return text;
}

// The date as the register shows it, with its year behind: "NOV  3 1986".
std::string full_date(EntryDate date) { return date_text(date.date) + " " + std::to_string(date.full_year()); }

// The C# column's six characters.
std::string check_cell(int number) {
    // Zero or less means there is no check number, and the cell stays blank.
    if (number <= 0) return std::string(REVIEW_CHECK_WIDTH, ' ');
    if (number <= CHECK_SHORT_MOST) return format_text(CHECK_FORMAT, {number});
    // Five digits are pushed right and six fill the cell: 12345 becomes " 12345". A seventh leaves
    // room for the mark and the last five, so 1234567 becomes "<34567".
    std::string digits = std::to_string(number);
    const auto width = static_cast<std::size_t>(REVIEW_CHECK_WIDTH);
    if (digits.size() <= width) return std::string(width - digits.size(), ' ') + digits;
    return CUT_MARK + digits.substr(digits.size() - width + 1);
}

// The description a line shows: the new entry's (which the user may have changed)
// while it is to be added, else the bank's text.
std::string line_description(const ReviewLine& line) {
    if (line.action == ReviewAction::new_entry) return std::string(entry_description(line.entry.record));
    // The memo is tried when the converted name comes out empty, not just when the raw name is.
    std::string text = bank_description(line.line.name);
    return text.empty() ? bank_description(line.line.memo) : text;
}

// Follows the same rule as line_description, so the number and the description on a row come from
// the same source.
int line_check(const ReviewLine& line) {
    return line.action == ReviewAction::new_entry ? line.entry.record.check_number : line.line.check_number;
}

std::string category_text(const CategoryTable& table, int category) {
    if (category <= 0) return {};
    std::string name(category_name(table, category));
    return std::to_string(category) + " " + name;
}

std::string action_text(const LedrikState& s, const ReviewLine& line) {
    std::string text(review_action_name(line.action));
    // Slots count from 1. A match without one shows the bare action name, and entry_at is not
    // asked for a slot that is not there.
    if (line.action == ReviewAction::match && line.slot > 0) {
        const EntryRecord& e = entry_at(s, line.slot);
        text += " " + date_text(e.date) + " " + std::string(entry_description(e));
    } else if (line.action == ReviewAction::new_entry) {
        const int category = entry_category(line.entry.record);
        // Category 0 is an entry without a category and adds nothing to the action's name.
        if (category != 0) text += "  " + category_text(s.category_table, category);
    }
    return fitted(text, static_cast<std::size_t>(REVIEW_ACTION_WIDTH));
}

// The file's name as the heading shows it: one '?' for each character that is not
// printable ASCII, however many bytes it takes.
std::string shown_file_name(const std::string& path) {
    const std::string name = std::filesystem::path(path).filename().string();
    std::string shown;
    for (unsigned char c : name) {
        // Bytes of the form 10xxxxxx continue a UTF-8 character and are passed over, so only its
        // first byte leaves a mark: C3 A9 gives one '?', not two.
        if ((c & 0xC0) == 0x80) continue;
        shown += c >= ' ' && c < 0x7F ? static_cast<char>(c) : UNKNOWN_CHARACTER;
    }
    return shown;
}

}  // namespace

std::string review_heading_text(const ReviewHeading& heading) {
    // The tail is built before the name because its length decides how much room the name gets.
    // The format and account are kept whole at the name's expense.
    std::string tail = std::string(HEADING_GAP) + format_name(heading.format);
    if (!heading.account.empty()) tail += HEADING_GAP + std::string(HEADING_ACCOUNT) + heading.account;
    std::string text = std::string(IMPORT_REVIEW_TITLE) + HEADING_GAP;
    // The min keeps the unsigned subtraction from wrapping when title and tail alone fill the row;
    // room is then 0 and the name vanishes. With 15 columns of title and 25 of tail, 40 of the 80
    // are left for it.
    const std::size_t room = static_cast<std::size_t>(SCREEN_COLS) - std::min<std::size_t>(SCREEN_COLS, text.size() + tail.size());
    std::string name = shown_file_name(heading.file);
    if (name.size() > room) name.resize(room);
    // This cut matters only when title and tail are together wider than the screen, since the name
    // has already been fitted to the room.
    return (text + name + tail).substr(0, SCREEN_COLS);
}

void draw_review_heading(const ReviewHeading& heading) {
    // The heading is written with no scr_goto of its own, so it relies on scr_clear_line to leave
    // the cursor at the start of the row.
    scr_clear_line(REVIEW_HEADING_ROW);
    scr_write(review_heading_text(heading));
}

void draw_review_box() {
    put_rule(REVIEW_BOX_TOP_ROW, FIRST_COL, REVIEW_BOX_WIDTHS, BOX_TOP_LEFT, BOX_DOWN_TEE, BOX_TOP_RIGHT);
    scr_goto(REVIEW_BOX_TOP_ROW + 1, FIRST_COL);
    // The titles carry their own bars, so a change to REVIEW_BOX_WIDTHS needs the same change in
    // BOX_TITLES. The list rows are left to draw_review_row.
    scr_write(BOX_TITLES);
    put_rule(REVIEW_BOX_TOP_ROW + 2, FIRST_COL, REVIEW_BOX_WIDTHS, BOX_LEFT_TEE, BOX_CROSS, BOX_RIGHT_TEE);
    put_rule(REVIEW_BOX_BOTTOM_ROW, FIRST_COL, REVIEW_BOX_WIDTHS, BOX_BOTTOM_LEFT, BOX_UP_TEE, BOX_BOTTOM_RIGHT);
}

void draw_review_row(const LedrikState& s, int row, const ReviewLine* line) {
    scr_goto(row, FIRST_COL);
    // A null line stands for a row past the end of the list. It is drawn blank between its bars,
    // which wipes whatever the row showed before.
    if (line == nullptr) {
        for (int width : REVIEW_BOX_WIDTHS) scr_printf("%c%s", COLUMN_BAR, std::string(static_cast<size_t>(width), ' '));
        scr_putc(COLUMN_BAR);
        return;
    }
    std::string text;
    text += static_cast<char>(COLUMN_BAR);
    // The date and amount are the bank's whatever the action is; only the number and description
    // can come from the new entry.
    text += " " + date_text(line->line.date.date) + " ";
    text += static_cast<char>(COLUMN_BAR);
    text += check_cell(line_check(*line));
    text += static_cast<char>(COLUMN_BAR);
    text += " " + fitted(line_description(*line), REVIEW_DESCRIPTION_WIDTH) + " ";
    text += static_cast<char>(COLUMN_BAR);
    // The amount is not passed through fitted, so this column keeps its width only as long as
    // statement_amount_text returns a text of constant length.
    text += statement_amount_text(line->line.amount) + " ";
    text += static_cast<char>(COLUMN_BAR);
    text += " " + action_text(s, *line) + " ";
    scr_write(text);
    scr_putc(COLUMN_BAR);
}

std::string review_counts_text(std::span<const ReviewLine> lines) {
    if (lines.empty()) return MSG_NOTHING_TO_IMPORT;
    const ReviewCounts c = review_counts(lines);
    // Counts go past what %d holds on a download of many lines.
    return format_text(COUNTS_FORMAT, {std::to_string(c.match), std::to_string(c.new_entry), std::to_string(c.skip),
                                       std::to_string(c.ambiguous), std::to_string(c.reused)});
}

void draw_review_counts(std::span<const ReviewLine> lines) {
    // Cleared first because the new counts, or the message for an empty download, may be shorter
    // than the text they replace.
    scr_clear_line(REVIEW_COUNTS_ROW);
    scr_goto(REVIEW_COUNTS_ROW, REVIEW_COUNTS_COL);
    scr_write(review_counts_text(lines));
}

std::string review_detail_text(const LedrikState& s, const ReviewLine& line) {
    std::string text = full_date(line.line.date) + HEADING_GAP;
    switch (line.action) {
    case ReviewAction::match: {
        // Without a slot there is no entry to describe, and the detail is the bank line's date
        // alone.
        if (line.slot < 1) break;
        const EntryRecord& e = entry_at(s, line.slot);
        text += DETAIL_MATCHES + full_date(entry_date(e)) + HEADING_GAP + std::string(entry_description(e));
        if (e.check_number > 0) text += DETAIL_CHECK + std::to_string(e.check_number);
        break;
    }
    case ReviewAction::ambiguous:
        text += format_text(DETAIL_AMBIGUOUS, {std::to_string(candidate_slots(line).size())});
        break;
    case ReviewAction::reused:
        // An earlier import left a record of the id, so its date and amount can be shown. Without
        // one the id was met earlier in this same download.
        if (line.match.seen)
            text += format_text(DETAIL_REUSED_BEFORE, {full_date(line.match.seen->date),
                                                       trimmed(statement_amount_text(line.match.seen->amount))});
        else
            text += DETAIL_REUSED_HERE;
        break;
    // A verdict of skip came from the matching, which knew the line already. Any other verdict
    // under a skip action means the line is simply being left out.
    case ReviewAction::skip: text += line.match.verdict == MatchVerdict::skip ? DETAIL_SEEN : DETAIL_SKIPPED; break;
    case ReviewAction::new_entry: text += DETAIL_ADDED + std::string(new_entry_kind_name(line.entry.kind)); break;
    }
    // The last column counts as usable, hence the 1 added: from column 2 to column 80 there is
    // room for 79 characters.
    return text.substr(0, static_cast<std::size_t>(STATUS_LAST_COL - REVIEW_DETAIL_COL + 1));
}

void draw_review_detail(const LedrikState& s, const ReviewLine* line) {
    // The cursor is put back afterwards, so the detail can be redrawn without moving it off the
    // list. A null line just clears the row.
    scr_save_cursor();
    scr_clear_line(REVIEW_DETAIL_ROW);
    if (line != nullptr) {
        scr_goto(REVIEW_DETAIL_ROW, REVIEW_DETAIL_COL);
        scr_write(review_detail_text(s, *line));
    }
    scr_restore_cursor();
}

void draw_choice_box(const LedrikState& s, std::span<const ReviewLine> lines, std::size_t index,
                     const std::vector<int>& slots, int top) {
    // top is the index of the first candidate shown and must not pass the end of slots. With seven
    // slots and top at 5 at most two rows are drawn, and the bottom rule closes up under them.
    const int shown = std::min<int>(CHOICE_ROWS, static_cast<int>(slots.size()) - top);
    put_rule(CHOICE_TOP_ROW, CHOICE_LEFT_COL, CHOICE_BOX_WIDTHS, BOX_TOP_LEFT, BOX_DOWN_TEE, BOX_TOP_RIGHT);
    for (int k = 0; k < shown; ++k) {
        const int slot = slots[static_cast<std::size_t>(top + k)];
        const EntryRecord& e = entry_at(s, slot);
        bool taken = false;
        // A candidate is taken when another line is matched to the same entry. The line being
        // chosen for is left out, so its own present match is not marked, and a slot on a line
        // with another action does not count.
        for (std::size_t j = 0; j < lines.size(); ++j)
            if (j != index && lines[j].action == ReviewAction::match && lines[j].slot == slot) taken = true;
        std::string text;
        text += static_cast<char>(COLUMN_BAR);
        text += " " + date_text(e.date) + " ";
        text += static_cast<char>(COLUMN_BAR);
        text += check_cell(e.check_number);
        text += static_cast<char>(COLUMN_BAR);
        text += " " + fitted(std::string(entry_description(e)), REVIEW_DESCRIPTION_WIDTH) + " ";
        text += static_cast<char>(COLUMN_BAR);
        text += statement_amount_text(e.amount) + " ";
        text += static_cast<char>(COLUMN_BAR);
        // The blank is as long as the word it replaces, without the closing zero byte, so the
        // right bar stays in line.
        text += taken ? TAKEN_TEXT : std::string(sizeof TAKEN_TEXT - 1, ' ');
        text += static_cast<char>(COLUMN_BAR);
        scr_goto(CHOICE_FIRST_ROW + k, CHOICE_LEFT_COL);
        scr_write(text);
    }
    put_rule(CHOICE_FIRST_ROW + shown, CHOICE_LEFT_COL, CHOICE_BOX_WIDTHS, BOX_BOTTOM_LEFT, BOX_UP_TEE, BOX_BOTTOM_RIGHT);
}

void draw_category_panel(const CategoryTable& table) {
    // The width between the two outer bars: columns 1 to 80 leave 78.
    const std::string blank(static_cast<std::size_t>(REVIEW_BOX_LAST_COL - FIRST_COL - 1), ' ');
    // The whole list window is blanked first, its inner bars included, because the names below are
    // written without padding. The review rows have to be drawn again once the panel is done with.
    for (int row = REVIEW_LIST_TOP_ROW; row <= REVIEW_LIST_BOTTOM_ROW; ++row) {
        scr_goto(row, FIRST_COL);
        scr_putc(COLUMN_BAR);
        scr_write(blank);
        scr_putc(COLUMN_BAR);
    }
    // Starts at 1, as 0 stands for no category.
    for (int k = 1; k < static_cast<int>(CATEGORY_SLOTS); ++k) {
        // Numbers run down a column before going on to the next. If a column had 10 rows, category
        // 13 would give 12 / 10 = 1 and 12 % 10 = 2: the second column, third row.
        // CATEGORY_PANEL_COLS needs a place for each column that CATEGORY_SLOTS leads to.
        const int column = (k - 1) / CATEGORY_PANEL_ROWS;
        scr_goto(CATEGORY_PANEL_TOP_ROW + (k - 1) % CATEGORY_PANEL_ROWS, CATEGORY_PANEL_COLS[column]);
        // category_count takes in number 0, so a count of 5 means names for 1 to 4. From there on
        // the slot is shown as not used and category_name is not asked for it.
        std::string name = k < table.category_count ? std::string(category_name(table, k)) : CATEGORY_UNUSED;
        if (name.size() > static_cast<std::size_t>(CATEGORY_PANEL_NAME_WIDTH)) name.resize(CATEGORY_PANEL_NAME_WIDTH);
        scr_write(format_text(CATEGORY_ITEM_FORMAT, {k, name}));
    }
}
