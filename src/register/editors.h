// The field editors: every value the user types goes through one of them. They read
// keys through read_command_key and give back what the user asked: the value typed, or
// a command, which only the loop that owns the account acts on.
#pragma once
#include "console/keys.h"
#include "files/records.h"

#include <cstdint>
#include <optional>

struct LedrikState;

// What the user asked of the caller instead of (or before) finishing a field.
enum class EditCommand {
    none,              // the field is finished and its value stands
    up,                // cursor-up in a date before anything was typed: browse mode
    back_out,          // backspace in an empty day or year: back to the part before it
    choose_category,   // F1 in a description: a category by name
    list_categories,   // F2 in a description: the list of all categories
    abandon,           // Ctrl-C, confirmed: the account is closed without saving
    save,              // F4: the account is saved and closed
    save_and_leave,    // F5: the account is saved and the program ends
    statement,         // F6 in a new entry's date before anything was typed
};

// An editor's answer: the value typed (so far, when a command came) and the command.
// An editor that handed back a command can be called again with the same field, and
// typing goes on exactly where it stopped, as if the key had not been pressed.
template <typename T>
struct Edited {
    T value{};
    EditCommand command = EditCommand::none;
};

// A key from the state's push-back stack or the keyboard, and the command it gives. Ctrl-C
// asks "Abort - Are You Sure (Y/N)? " on row 25 and gives abandon on Y, or gives the
// status line back and reads on; F4 and F5 give save and save_and_leave. With
// commands_off set all three are plain keys. The key reader saves nothing itself.
struct CommandKey {
    int16_t key = KEY_NONE;
    EditCommand command = EditCommand::none;
};
CommandKey read_command_key(LedrikState& s);

// A name typed with the commands off, and the key that ended it: CR, with the name
// terminated and its length; or F1 or F5, for the caller to act on.
struct TypedName {
    int length = 0;
    int16_t end_key = KEY_CR;
};
TypedName edit_name(LedrikState& s, char* buffer, int maximum);

// A category name of up to maximum - 1 characters, read straight from the keyboard, so
// that Ctrl-C, F4 and F5 are plain keys: CR or F1 ends it; the length typed.
int edit_category_name(char* buffer, int maximum);

// ---- Right-aligned digit fields: amounts and numbers ---------------------------------

constexpr int DIGIT_TEXT_SIZE = 10;   // the longest text, 123456.78, and its terminator

// A digit field's place and limits and the text typed so far; its last character always
// stands in column right_col.
struct DigitField {
    int row = 0;
    int right_col = 0;
    int integer_limit = 0;   // the characters without a point
    bool allow_point = false;
    char text[DIGIT_TEXT_SIZE] = {};
    int count = 0;
    int limit = 0;           // the characters the text may hold now
    bool point_typed = false;
};

// Opening a field blanks its columns; editing it reads keys until CR, ESC or a cursor
// key ends it (any but CR is pushed back for the caller's next read) or a command comes.
DigitField open_amount(int row, int right_col);
DigitField open_number(int limit, int row, int right_col);
// The amount in cents: 6 digits, a point and 2 decimals at most.
Edited<Amount> edit_amount(LedrikState& s, DigitField& f);
// The value of the digits, 0 for none.
Edited<int16_t> edit_number(LedrikState& s, DigitField& f);

// ---- The description -----------------------------------------------------------------

// The description is typed straight into its entry's description field, whose text
// is always terminated: after a command, typing goes on behind it.
void open_description(EntryRecord& entry);   // empties it
// Up to 23 upper-case characters (a savings account: one of D, W and I); CR ends it.
// F1 and F2 are handed back for the categories; the value is the count typed.
Edited<int> edit_description(LedrikState& s, EntryRecord& entry);

// ---- Dates ---------------------------------------------------------------------------

constexpr int MONTH_LETTERS = 3;   // a month is typed as the first three of its name
constexpr int DAY_DIGITS = 2;
constexpr int YEAR_DIGITS = 4;

// The year typed over the old one (that of the default date): no digits keep it.
struct YearField {
    EntryDate default_date;
    char digits[YEAR_DIGITS + 1] = {};
    int count = 0;
};

// The day digits typed behind the month, and the year once it is opened.
struct DayField {
    EntryDate default_date;
    int month = 0;
    char digits[DAY_DIGITS + 1] = {};
    int count = 0;
    bool in_year = false;
    YearField year;
};

// A date typed as month letters, a space, the day and the year; the cursor stands in
// column 3 of the line. The key the field was opened with, if any, is the first key.
struct DateField {
    EntryDate default_date;
    std::optional<int16_t> first_key;
    bool offers_statement = false;   // F6 with nothing typed gives the statement command
    int month = 0;
    char text[MONTH_LETTERS + 2] = {};   // the month letters, the space behind them
    int count = 0;
    bool in_day = false;
    DayField day;
};

// With a first key the old date's columns are blanked at once.
DateField open_date(EntryDate default_date, std::optional<int16_t> first_key = std::nullopt);
// The date; or up (cursor-up with nothing typed), or statement where the field offers
// it; a command gives the default date.
Edited<EntryDate> edit_date(LedrikState& s, DateField& f);
// The cursor stands in column 7, behind the month.
DayField open_day(EntryDate default_date, int month);
// The year and the day (month 0); or back_out (backspace with no digit).
Edited<EntryDate> edit_day(LedrikState& s, DayField& f);
// Shows the old year in columns 3 to 6, the cursor on its first digit.
YearField open_year(EntryDate default_date);
// Years since 1900 (0 to 511); or back_out (backspace with no digit).
Edited<int> edit_year(LedrikState& s, YearField& f);
