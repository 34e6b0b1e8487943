// The start of ledrep: the banner; the options screen and the reports come next.
#include "report_main.h"

#include "console.h"
#include "keyboard.h"

void report_main(const std::vector<std::string>&) {
    scr_clear();
    scr_puts(REPORT_BANNER);
    kbd_key();
}
