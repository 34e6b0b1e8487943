// The field editors: every value the user types goes through one of them, and they
// all read keys through read_command_key, which also carries F4, F5 and Ctrl-C.
#pragma once
#include "files/records.h"

#include <cstdint>

// The editors' own results beside the key codes.
constexpr int EDIT_UP_FIRST = -2;      // edit_date: cursor-up before anything was typed
constexpr int EDIT_BACK_OUT = -1;      // edit_day / edit_year: backspace in an empty field

// A key for entry i: F4 saves up to entry i - 1 and gives 1 with quit_flag set; F5
// saves and ends the program; Ctrl-C asks, and on Y gives 1 with quit_flag set. A save
// that cannot be written leaves everything as it was, and the next key is read.
int16_t read_command_key(int i);

int edit_name(char* buffer, int maximum);
int edit_description(int i);
Amount edit_amount(char* buffer, int i, int row, int right_col);
void edit_amount_text(char* buffer, int limit, int i, int row, int right_col);
int16_t edit_number(int limit, int i, int row, int right_col);
int edit_category_name(char* buffer, int maximum);
// Dates go in and out as a date_code (for 1900 to 2027 the packed date itself);
// edit_date gives one or EDIT_UP_FIRST, and returns early with quit_flag set.
// edit_year gives the year as years since 1900 (0 to 511), or EDIT_BACK_OUT.
int32_t edit_date(int i, int32_t d, int first_key);
int32_t edit_day(int i, int32_t d, int month);
int edit_year(int i, int32_t d);
