// The message screen of the report program.
#include "report_message.h"

#include "printer.h"
#include "console/console.h"
#include "console/keyboard.h"

void show_report_text(Ledrep& rep, std::string_view message) {
    if (rep.sink) {
        rep.sink(message);
        return;
    }
    // The route is left on the screen afterwards, so a caller in the middle of a printer report
    // has to route back itself.
    route_to_screen();
    scr_clear();
    scr_clear_line(STATUS_ROW);
    scr_puts("\n\n\n");
    scr_puts(message);
    scr_puts(MSG_REPORT_ANY_KEY);
    kbd_raw_first();
}
