// The field editors (being written).
#include "editors.h"

int16_t read_command_key(int) { return 0; }
int edit_name(char*, int) { return 0; }
int edit_description(int) { return 0; }
Amount edit_amount(char*, int, int, int) { return 0; }
void edit_amount_text(char*, int, int, int, int) {}
int16_t edit_number(int, int, int, int) { return 0; }
int edit_category_name(char*, int) { return 0; }
int32_t edit_date(int, PackedDate d, int) { return d; }
int32_t edit_day(int, PackedDate d, int) { return d; }
int edit_year(int, PackedDate) { return 0; }
