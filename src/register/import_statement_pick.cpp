// Which statement of a download is the account's: a line for each with its number,
// masked account id, kind, line count and dates; a digit picks one of the first nine,
// Enter the cursor's, and the id imported before is shown when there is one.
#include "import_questions.h"

#include "console/console.h"
#include "console/keys.h"
#include "files/iso_text.h"
#include "import_questions_draw.h"
#include "import_questions_layout.h"

#include <algorithm>
#include <array>
#include <string>

namespace {

constexpr char TITLE_PICK[] = "IMPORT - WHICH STATEMENT";
constexpr char KEY_BAR_PICK[] = "  1-9\x1bpPICK\x1bq  UP/DOWN\x1bpMOVE\x1bq  ENTER\x1bpTAKE\x1bq  ESC\x1bpDROP\x1bq";
constexpr char ASK_PICK[] = "WHICH STATEMENT IS THIS ACCOUNT'S?";
constexpr char REMEMBERED_FORMAT[] = "THE ACCOUNT IMPORTED BEFORE IS %s";
constexpr char NO_ACCOUNT_ID[] = "(NO ACCOUNT ID)";
constexpr char KIND_BANK[] = "BANK";
constexpr char KIND_CARD[] = "CREDIT CARD";

constexpr char TITLE_NUMBER[] = " #";
constexpr char TITLE_ACCOUNT[] = "ACCOUNT";
constexpr char TITLE_KIND[] = "KIND";
constexpr char TITLE_LINES[] = " LINES";
constexpr char TITLE_FIRST[] = "FIRST";
constexpr char TITLE_LAST[] = "LAST";
constexpr char NUMBER_FORMAT[] = "%2d";
constexpr char LINES_FORMAT[] = "%6s";
constexpr size_t ACCOUNT_WIDTH = PICK_BOX_WIDTHS[1] - 2;
// A pick is a single key press, so statements from the tenth on are reached only with the cursor
// and Enter.
constexpr int DIGIT_PICKS = 9;

using PickTexts = std::array<std::string, std::size(PICK_BOX_WIDTHS)>;

// The span borrows the caller's statements, which must outlive the view. Both top and current
// count from 0, and while there are statements current stays within the PICK_LIST_ROWS rows that
// start at top.
struct PickView {
    std::span<const BankStatement> statements;
    int top = 0;
    int current = 0;
};

int statement_count(const PickView& v) { return static_cast<int>(v.statements.size()); }
int row_of(const PickView& v, int index) { return LIST_FIRST_ROW + index - v.top; }

// The number shown is index + 1, matching the digit that picks it. The test is on the full id, but
// what goes on the screen is the masked one. A statement without lines keeps both date cells
// empty.
PickTexts statement_texts(const BankStatement& st, int index) {
    PickTexts texts;
    texts[0] = format_text(NUMBER_FORMAT, {index + 1});
    texts[1] = st.account_id.empty() ? std::string(NO_ACCOUNT_ID) : screen_text(st.masked_id, ACCOUNT_WIDTH);
    texts[2] = st.kind == StatementKind::credit_card ? KIND_CARD : KIND_BANK;
    texts[3] = format_text(LINES_FORMAT, {std::to_string(st.lines.size())});
    if (!st.lines.empty()) {
        // The lines are searched instead of taking the two ends, so their order does not matter; a
        // single line gives the same date twice. The empty check above is needed because both
        // iterators would then be the end, which must not be dereferenced.
        const auto [first, last] = std::minmax_element(st.lines.begin(), st.lines.end(),
                                                       [](const BankLine& a, const BankLine& b) { return a.date < b.date; });
        texts[4] = iso_date(first->date);
        texts[5] = iso_date(last->date);
    }
    return texts;
}

// An index past the last statement draws a row of empty cells without the cursor, so a short list
// still fills its box, and an empty list highlights nothing although current is 0.
void draw_pick_line(const PickView& v, int index) {
    PickTexts texts;
    const bool listed = index < statement_count(v);
    if (listed) texts = statement_texts(v.statements[static_cast<size_t>(index)], index);
    put_box_line(row_of(v, index), PICK_BOX_WIDTHS, texts, listed && index == v.current);
}

void draw_pick_list(const PickView& v) {
    for (int k = 0; k < PICK_LIST_ROWS; ++k) draw_pick_line(v, v.top + k);
}

void draw_pick_screen(const LedrikState& s, const PickView& v, const std::string& remembered) {
    static const PickTexts titles = {TITLE_NUMBER, TITLE_ACCOUNT, TITLE_KIND, TITLE_LINES, TITLE_FIRST, TITLE_LAST};
    draw_question_title(TITLE_PICK);
    draw_list_box_head(PICK_BOX_WIDTHS, titles);
    draw_pick_list(v);
    put_box_rule(PICK_BOX_BOTTOM_ROW, PICK_BOX_WIDTHS, BOX_BOTTOM_LEFT, BOX_UP_TEE, BOX_BOTTOM_RIGHT);
    scr_goto(PICK_QUESTION_ROW, PICK_TEXT_COL);
    scr_puts(ASK_PICK);
    if (!remembered.empty()) {
        scr_goto(PICK_REMEMBERED_ROW, PICK_TEXT_COL);
        scr_puts(format_text(REMEMBERED_FORMAT, {screen_text(remembered, ACCOUNT_WIDTH)}));
    }
    draw_import_key_bar(s, KEY_BAR_PICK);
}

// Up or Down a statement, the window following the cursor.
void step(PickView& v, int by) {
    // No wrapping: a step off either end, or any step in an empty list, rings the bell and changes
    // nothing.
    const int index = v.current + by;
    if (index < 0 || index >= statement_count(v)) {
        scr_bell();
        return;
    }
    const int was = v.current;
    v.current = index;
    // The window moves just far enough to hold the cursor: with top 3, Up from 3 to 2 makes top 2,
    // and Down to index top + PICK_LIST_ROWS raises top by one.
    int top = std::min(v.top, index);
    if (index >= top + PICK_LIST_ROWS) top = index - PICK_LIST_ROWS + 1;
    if (top != v.top) {
        v.top = top;
        draw_pick_list(v);
        return;
    }
    // Without a scroll only two rows differ. Current has already moved, so drawing the old row
    // takes its highlight off.
    draw_pick_line(v, was);
    draw_pick_line(v, index);
}

}  // namespace

// Returns the position in statements counted from 0, or nothing when the user drops the import.
std::optional<std::size_t> ask_which_statement(LedrikState& s, std::span<const BankStatement> statements,
                                               const std::string& remembered) {
    PickView v{statements, 0, 0};
    draw_pick_screen(s, v, remembered);
    for (;;) {
        // Placed again on every pass, since a step's drawing moves the cursor.
        scr_goto(statement_count(v) == 0 ? LIST_FIRST_ROW : row_of(v, v.current), PICK_NUMBER_COL);
        const int16_t key = question_key(s);
        if (is_drop_key(key)) return std::nullopt;
        const int digit = key - '0';
        // Digits count from the start of the list, not of the window, so 1 takes the first
        // statement even when it is scrolled away. With three statements 3 returns 2, while 0 and
        // 4 fall through to the bell.
        if (is_digit_key(key) && digit >= 1 && digit <= std::min(DIGIT_PICKS, statement_count(v)))
            return static_cast<std::size_t>(digit - 1);
        switch (key) {
        case KEY_UP: step(v, -1); break;
        case KEY_DOWN: step(v, 1); break;
        case KEY_CR:
            if (statement_count(v) > 0) return static_cast<std::size_t>(v.current);
            scr_bell();
            break;
        default: scr_bell(); break;
        }
    }
}
