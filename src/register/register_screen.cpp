// The register screen (being written).
#include "register_screen.h"

void draw_register_header() {}
void draw_register_line(int) {}
void draw_status_line(int, int, int) {}
void draw_category_keys(int, int, int) {}
void show_year(int) {}
void scroll_register_up(int) {}
void scroll_register_down() {}
void redraw_register(int) {}
