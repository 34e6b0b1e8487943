// The import's two short questions, each in a box across the screen: the order the
// file's dates are written in, by the letter of one of the orders that read them all,
// and whether the signs of a file whose first lines look the wrong way are turned.
#include "import_questions.h"

#include "bank/cp437_text.h"
#include "console/console.h"
#include "console/keys.h"
#include "files/iso_text.h"
#include "files/text.h"
#include "import_questions_draw.h"
#include "import_questions_layout.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr char TITLE_DATE_ORDER[] = "IMPORT - DATE ORDER";
constexpr char ASK_DATE_ORDER[] = "THE FILE'S DATES READ MORE THAN ONE WAY";
constexpr char ASK_WHICH_ORDER[] = "WHICH ORDER ARE THEY WRITTEN IN?";
// In the key bars ESC p and ESC q turn reverse video on and off, so each label between the pair
// stands out from the key named before it.
constexpr char KEY_BAR_DATE_ORDER[] = "  LETTER\x1bpORDER\x1bq  ESC\x1bpDROP\x1bq";

struct OrderChoice {
    DateOrder order;
    char letter;
    const char* text;
};
// Table order is screen order. The letter is compared with an upper-cased key, so it must be a
// capital, and it must agree with the first character of the text, which is where the user reads
// it.
constexpr OrderChoice ORDER_CHOICES[] = {
    {DateOrder::mdy, 'M', "M  MONTH/DAY/YEAR"},
    {DateOrder::dmy, 'D', "D  DAY/MONTH/YEAR"},
    {DateOrder::ymd, 'Y', "Y  YEAR/MONTH/DAY"},
};

constexpr char TITLE_SIGNS[] = "IMPORT - SIGNS";
constexpr char ASK_CARD_SIGNS[] = "THE FILE'S CHARGES LOOK LIKE PAYMENTS";
constexpr char ASK_BANK_SIGNS[] = "THE FILE'S DEPOSITS LOOK LIKE WITHDRAWALS";
constexpr char ASK_TURN_SIGNS[] = "TURN THE SIGNS? (Y/N)";
constexpr char KEY_BAR_SIGNS[] = "  Y\x1bpTURN\x1bq  N\x1bpAS READ\x1bq  ESC\x1bpDROP\x1bq";
constexpr char SIGN_HEADING_DATE[] = "DATE";
constexpr char SIGN_HEADING_DESCRIPTION[] = "DESCRIPTION";
constexpr char SIGN_HEADING_AMOUNT[] = "AS READ";
// What a line's amount as read makes it, in the statement kind's view.
constexpr char WORD_CHARGE[] = "CHARGE";
constexpr char WORD_PAYMENT[] = "PAYMENT";
constexpr char WORD_DEPOSIT[] = "DEPOSIT";
constexpr char WORD_WITHDRAWAL[] = "WITHDRAWAL";
constexpr char NO_KEY = 'N';

// ---- The date order --------------------------------------------------------------------

std::vector<const OrderChoice*> offered_choices(std::span<const DateOrder> orders) {
    // Walking the table rather than orders keeps the lines in one fixed sequence and lists an
    // order once even if the caller names it twice. The pointers go into ORDER_CHOICES, which
    // lasts as long as the program.
    std::vector<const OrderChoice*> offered;
    for (const OrderChoice& c : ORDER_CHOICES)
        if (std::find(orders.begin(), orders.end(), c.order) != orders.end()) offered.push_back(&c);
    return offered;
}

// ---- The signs ---------------------------------------------------------------------------

// Text put into a line of the ask box at a column of the screen.
void put_at(std::string& line, int col, std::string_view text) {
    // Index 0 of the line is screen column ASK_TEXT_COL (3), since box_line puts the bar and a
    // blank before it; column 15 is thus index 12. A col below 3 would wrap round when made
    // unsigned.
    const size_t at = static_cast<size_t>(col - ASK_TEXT_COL);
    // The line grows with blanks first because replace needs the position to exist. Text already
    // there is overwritten, not pushed right, so later pieces keep their columns.
    if (line.size() < at + text.size()) line.resize(at + text.size(), ' ');
    line.replace(at, text.size(), text);
}

const char* meaning(StatementKind kind, Amount amount) {
    // The same sign means opposite things: an amount above zero is a charge on a card but a
    // deposit in a bank account. Zero goes with the positive side.
    if (kind == StatementKind::credit_card) return amount >= 0 ? WORD_CHARGE : WORD_PAYMENT;
    return amount >= 0 ? WORD_DEPOSIT : WORD_WITHDRAWAL;
}

std::string sample_line(const BankStatement& statement, const BankLine& line) {
    std::string text;
    put_at(text, SIGN_DATE_COL, iso_date(line.date));
    // The memo stands in only when the name is empty. The amount and meaning are put in after
    // this, so they win wherever a long description reaches their columns.
    put_at(text, SIGN_DESCRIPTION_COL, bank_description(line.name.empty() ? line.memo : line.name));
    const std::string amount = decimal_amount(line.amount);
    // Right-aligned on SIGN_AMOUNT_COL: an amount of six characters starts in column 49 - 6 + 1 =
    // 44 and ends in 49. The AS READ heading is placed by the same sum.
    put_at(text, SIGN_AMOUNT_COL - static_cast<int>(amount.size()) + 1, amount);
    put_at(text, SIGN_MEANING_COL, meaning(statement.kind, line.amount));
    return text;
}

std::string headings_line() {
    std::string text;
    put_at(text, SIGN_DATE_COL, SIGN_HEADING_DATE);
    put_at(text, SIGN_DESCRIPTION_COL, SIGN_HEADING_DESCRIPTION);
    put_at(text, SIGN_AMOUNT_COL - static_cast<int>(std::string_view(SIGN_HEADING_AMOUNT).size()) + 1, SIGN_HEADING_AMOUNT);
    return text;
}

}  // namespace

std::optional<DateOrder> ask_date_order(LedrikState& s, std::span<const DateOrder> orders) {
    const std::vector<const OrderChoice*> offered = offered_choices(orders);
    std::vector<std::string> lines = {ASK_DATE_ORDER, ""};
    for (const OrderChoice* c : offered) lines.emplace_back(c->text);
    lines.insert(lines.end(), {"", ASK_WHICH_ORDER});
    draw_question_title(TITLE_DATE_ORDER);
    draw_ask_box(lines);
    draw_import_key_bar(s, KEY_BAR_DATE_ORDER);
    const int question_row = ask_line_row(static_cast<int>(lines.size()) - 1);
    for (;;) {
        // One blank is left after the question mark. The cursor is placed again before each key,
        // so a refused key leaves it waiting here.
        scr_goto(question_row, ASK_TEXT_COL + static_cast<int>(std::string_view(ASK_WHICH_ORDER).size()) + 1);
        const int16_t key = question_key(s);
        if (is_drop_key(key)) return std::nullopt;
        // Only letters on the screen count: the letter of an order that was not offered rings the
        // bell like any other wrong key.
        for (const OrderChoice* c : offered)
            if (upper_case(key) == c->letter) return c->order;
        scr_bell();
    }
}

std::optional<SignAnswer> ask_sign_turn(LedrikState& s, const BankStatement& statement) {
    std::vector<std::string> lines = {statement.kind == StatementKind::credit_card ? ASK_CARD_SIGNS : ASK_BANK_SIGNS, "",
                                      headings_line()};
    // A statement of fewer lines shows what it has, and an empty one the headings alone. With all
    // five samples the box holds ten lines and the question stands on row 13.
    const size_t shown = std::min<size_t>(statement.lines.size(), SIGN_SAMPLE_LINES);
    for (size_t i = 0; i < shown; ++i) lines.push_back(sample_line(statement, statement.lines[i]));
    lines.insert(lines.end(), {"", ASK_TURN_SIGNS});
    draw_question_title(TITLE_SIGNS);
    draw_ask_box(lines);
    draw_import_key_bar(s, KEY_BAR_SIGNS);
    const int question_row = ask_line_row(static_cast<int>(lines.size()) - 1);
    for (;;) {
        scr_goto(question_row, ASK_TEXT_COL + static_cast<int>(std::string_view(ASK_TURN_SIGNS).size()) + 1);
        const int16_t key = question_key(s);
        if (is_drop_key(key)) return std::nullopt;
        // Only the answer goes back; the statement is const here, so turning the amounts is left
        // to the caller.
        if (is_yes_key(key)) return SignAnswer::flipped;
        if (upper_case(key) == NO_KEY) return SignAnswer::as_read;
        scr_bell();
    }
}
