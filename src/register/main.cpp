// ledrik's entry point: the command line, then the register program on the terminal.
#include "ledrik_command_line.h"
#include "startup.h"
#include "console/terminal.h"
#include "exit/program_exit.h"

#include "exit/version.h"

#include <cstdio>

// Answers help, version and usage errors through plain stdio and returns at once; only a run
// request gets past the switch to build the register state and start ledrik_main through
// run_on_terminal.
int main(int argc, char** argv) {
    LedrikCommand command = parse_ledrik_command_line(argc, argv);
    switch (command.action) {
    case LedrikAction::show_help: std::fputs(LEDRIK_USAGE, stdout); return 0;
    case LedrikAction::show_version: std::printf(VERSION_LINE_FORMAT, LEDRIK_VERSION_TEXT, PROJECT_VERSION); return 0;
    case LedrikAction::bad_usage: std::fputs(command.error.c_str(), stderr); return USAGE_EXIT_STATUS;
    case LedrikAction::run: break;
    }
    LedrikState ledrik;
    LedrikConfig config;
    config.statement_first = command.statement;
    config.import_file = command.import_file;
    // The lambda holds ledrik, command and config by reference, so all three must outlive this
    // call.
    return run_on_terminal("ledrik", [&] { ledrik_main(ledrik, command.words, config); });
}
