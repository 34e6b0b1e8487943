// What the import's screens share: their keys read with the commands off, the title
// on row 1, the key bar of their own on row 25, the message row, the rules of their
// boxes and the cells of a download's UTF-8 text as the screen shows them.
#pragma once
#include "ledrik_state.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

inline constexpr char IMPORT_KEY_BAR_TITLE[] = "IMPORT %s";

// The next key with F4, F5 and Ctrl-C as plain keys: a question answers each itself.
int16_t question_key(LedrikState& s);
// ESC and Ctrl-C leave every question, dropping the import: nothing has changed yet.
bool is_drop_key(int16_t key);

// A clean screen with the question's title on row 1.
void draw_question_title(const char* title);
// Row 25: IMPORT and the account's name, then the keys; the cursor is put back.
void draw_import_key_bar(const LedrikState& s, const char* keys);
// The message row says why a key was refused; the cursor is put back.
void show_question_message(const char* text);
void clear_question_message();

// A rule line of a box of those column widths from column 1.
void put_box_rule(int row, std::span<const int> widths, uint8_t left, uint8_t joint, uint8_t right);
// The top rule, the titles between the bars and the rule under them, from row 2.
void draw_list_box_head(std::span<const int> widths, std::span<const std::string> titles);
// A line of the box: each text in its column behind a blank, cut to fit; in reverse
// video between the outer rules when highlighted.
std::string box_line(std::span<const int> widths, std::span<const std::string> texts);
void put_box_line(int row, std::span<const int> widths, std::span<const std::string> texts, bool highlighted);

// A download's UTF-8 text in code page 437 bytes, blanks around it trimmed: a character
// code page 437 lacks, and every control character, as '?'; at most width characters.
std::string screen_text(std::string_view utf8, std::size_t width);

// A box across the screen from ASK_BOX_TOP_ROW with one line of text a row; line i
// stands on row ASK_BOX_TOP_ROW + 1 + i.
void draw_ask_box(std::span<const std::string> lines);
int ask_line_row(int line);
