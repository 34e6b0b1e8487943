// ledrep's start-up: banner and today's date, the category names of the start drive,
// the settings, and the report of an account named on the command line.
#include "report_main.h"

#include "files/catalog.h"
#include "console/console.h"
#include "console/terminal.h"
#include "files/drives.h"
#include "options_screen.h"
#include "printer.h"
#include "report_input.h"
#include "report_run.h"
#include "report_state.h"

#include "exit/program_exit.h"

#include <filesystem>

namespace {

// The categories of the start drive; a damaged catalog ends ledrep's start with the
// message ledrik ends with.
void load_catalog(CategoryTable& table) {
    if (const char* damage = catalog_damage_message(read_catalog(table))) fatal_error(damage);
}

}  // namespace

void reset_report_settings(ReportSettings& s) {
    s.device = OutputDevice::screen;
    s.selection = Selection::current;
    s.report_year = DEFAULT_REPORT_YEAR;
    s.default_drive = current_drive_letter();
    load_catalog(s.categories);
}

void report_main(Ledrep& rep, const std::vector<std::string>& words, const ReportConfig& config) {
    drives_reset(config.start_dir.empty() ? std::filesystem::current_path() : std::filesystem::path(config.start_dir));
    rep = Ledrep{};
    rep.printer.file = config.printer_file;
    terminal_set_title(REPORT_TITLE);

    scr_clear();
    scr_puts(REPORT_BANNER);
    scr_puts(MSG_DATE_PROMPT);
    read_date_text(rep.settings.date_text, DATE_TEXT_LIMIT);
    reset_report_settings(rep.settings);
    scr_text_mode();
    if (!words.empty()) {
        rep.settings.account_file = words.front().substr(0, FILE_NAME_LIMIT - 1);
        run_report(rep);
    }
    options_screen(rep);
}
