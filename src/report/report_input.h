// The prompts of the report program: today's date, the report year, the account file
// name and the category number, each read without echo and echoing what it accepts.
#pragma once
#include <cstddef>
#include <string>

// Today's date text: at most limit - 1 characters from 32 to 255 (not 127), letters in
// upper case; other keys and a character beyond the limit ring the bell. Returns the
// number of characters read.
int read_date_text(std::string& text, std::size_t limit);

// At most four digits; returns their value, 0 when none were typed.
int read_year();

// The account file name: characters from 32 to 126, letters in upper case, at most
// limit - 1; other keys are ignored without a sound. Typing goes on after what text
// already holds (shown before the cursor). Returns the number of characters at Enter,
// or KEY_F1, KEY_F2, KEY_F3, KEY_F5, KEY_F7 or KEY_F8 when one of those ends the input.
int read_file_name(std::string& text, std::size_t limit);

// At most limit digits; returns their value, 0 when none. Ctrl-C sets abort (the run's
// abort flag) and ends the input; other keys are ignored without a sound.
int read_category_number(std::size_t limit, bool& abort);
