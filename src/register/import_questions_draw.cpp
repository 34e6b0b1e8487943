// The import questions' shared drawing and key reading, each text at its place of
// import_questions_layout.h.
#include "import_questions_draw.h"

#include "account_name.h"
#include "bank/cp437_text.h"
#include "bank/text_encoding.h"
#include "console/console.h"
#include "editors.h"
#include "import_questions_layout.h"

#include <algorithm>

namespace {

constexpr char UNSHOWN_CHARACTER = '?';
constexpr char REVERSE_ON[] = "\x1bp";
constexpr char REVERSE_OFF[] = "\x1bq";
// The one column of an ask box, between its two rules.
constexpr int ASK_BOX_WIDTHS[] = {ASK_BOX_WIDTH};

}  // namespace

// Reads through the ordinary command reader, with its commands held off for this one key.
int16_t question_key(LedrikState& s) {
    const int16_t was = s.commands_off;
    s.commands_off = 1;
    const int16_t key = read_command_key(s).key;
    // The earlier value goes back rather than zero, so a caller that had already turned the
    // commands off still has them off afterwards.
    s.commands_off = was;
    return key;
}

bool is_drop_key(int16_t key) { return key == KEY_ESC || key == KEY_CTRL_C; }

void draw_question_title(const char* title) {
    // This wipes the whole screen, so a question draws its title first and its box and key bar
    // after it.
    scr_clear();
    scr_goto(QUESTION_TITLE_ROW, QUESTION_TITLE_COL);
    scr_puts(title);
}

void draw_import_key_bar(const LedrikState& s, const char* keys) {
    scr_save_cursor();
    scr_clear_line(STATUS_ROW);
    std::string title = format_text(IMPORT_KEY_BAR_TITLE, {account_part(s.account_name)});
    // The resize both pads a short name and cuts a long one, so the keys start in the same column
    // for every account.
    title.resize(IMPORT_KEY_BAR_TITLE_WIDTH, ' ');
    scr_write(title);
    scr_puts(keys);
    scr_restore_cursor();
}

void show_question_message(const char* text) {
    scr_save_cursor();
    scr_clear_line(QUESTION_MESSAGE_ROW);
    scr_goto(QUESTION_MESSAGE_ROW, QUESTION_MESSAGE_COL);
    scr_puts(text);
    scr_restore_cursor();
}

void clear_question_message() {
    scr_save_cursor();
    scr_clear_line(QUESTION_MESSAGE_ROW);
    scr_restore_cursor();
}

void put_box_rule(int row, std::span<const int> widths, uint8_t left, uint8_t joint, uint8_t right) {
    std::string line = ruled_line(widths, left, joint, right);
    line.pop_back();   // its line feed would scroll the screen from row 25
    scr_goto(row, FIRST_COL);
    scr_write(line);
}

void draw_list_box_head(std::span<const int> widths, std::span<const std::string> titles) {
    put_box_rule(LIST_BOX_TOP_ROW, widths, BOX_TOP_LEFT, BOX_DOWN_TEE, BOX_TOP_RIGHT);
    scr_goto(LIST_BOX_TITLES_ROW, FIRST_COL);
    scr_write(box_line(widths, titles));
    put_box_rule(LIST_BOX_RULE_ROW, widths, BOX_LEFT_TEE, BOX_CROSS, BOX_RIGHT_TEE);
}

// The line is as long as the widths together plus one bar more than there are columns: the CSV
// box's widths add up to 73 and with seven bars fill 80.
std::string box_line(std::span<const int> widths, std::span<const std::string> texts) {
    std::string line(1, static_cast<char>(COLUMN_BAR));
    for (size_t i = 0; i < widths.size(); ++i) {
        const size_t width = static_cast<size_t>(widths[i]);
        // A column without a text is left blank. The blank in front counts towards the width, so a
        // width of 5 holds four characters of text. The cut goes by bytes, so texts must already
        // be one byte a character and carry no escape codes.
        std::string cell = " " + (i < texts.size() ? texts[i] : std::string());
        cell.resize(width, ' ');
        line += cell;
        line += static_cast<char>(COLUMN_BAR);
    }
    return line;
}

void put_box_line(int row, std::span<const int> widths, std::span<const std::string> texts, bool highlighted) {
    std::string line = box_line(widths, texts);
    // The reverse video codes go in only after the line is built, because box_line would count
    // them as characters and cut the cell short. Both outer bars stay in normal video.
    if (highlighted) line = line.front() + std::string(REVERSE_ON) + line.substr(1, line.size() - 2) + REVERSE_OFF + line.back();
    scr_goto(row, FIRST_COL);
    scr_write(line);
}

std::string screen_text(std::string_view utf8, std::size_t width) {
    const std::string_view text = trim_blanks(utf8);
    std::string out;
    // The width is measured on the output, not on the UTF-8 bytes: an accented e takes two bytes
    // in and gives one out. The loop has no step of its own and relies on next_character to move
    // at forward.
    for (size_t at = 0; at < text.size() && out.size() < width;) {
        const std::optional<uint8_t> byte = cp437_byte(next_character(text, at));
        out += byte ? static_cast<char>(*byte) : UNSHOWN_CHARACTER;
    }
    return out;
}

void draw_ask_box(std::span<const std::string> lines) {
    put_box_rule(ASK_BOX_TOP_ROW, ASK_BOX_WIDTHS, BOX_TOP_LEFT, BOX_DOWN_TEE, BOX_TOP_RIGHT);
    for (size_t i = 0; i < lines.size(); ++i) {
        // box_line takes one text for each column, so the single line is wrapped in an array of
        // one.
        const std::string texts[] = {lines[i]};
        scr_goto(ask_line_row(static_cast<int>(i)), FIRST_COL);
        scr_write(box_line(ASK_BOX_WIDTHS, texts));
    }
    // The bottom rule takes the row after the last line, so the box is as tall as its text: six
    // lines fill rows 4 to 9 and the rule stands on row 10.
    put_box_rule(ask_line_row(static_cast<int>(lines.size())), ASK_BOX_WIDTHS, BOX_BOTTOM_LEFT, BOX_UP_TEE,
                 BOX_BOTTOM_RIGHT);
}

int ask_line_row(int line) { return ASK_BOX_TOP_ROW + 1 + line; }
