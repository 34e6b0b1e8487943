// ledrik's command line, read with getopt_long: -h/--help, -V/--version, --statement,
// --import=FILE, "--" ending the options, and the ACCOUNT words; a usage error is one line for
// standard error.
#pragma once
#include <string>
#include <vector>

inline constexpr char LEDRIK_VERSION_TEXT[] = "ledrik 2.03";
extern const char LEDRIK_USAGE[];

enum class LedrikAction { run, show_help, show_version, bad_usage };

struct LedrikCommand {
    LedrikAction action = LedrikAction::run;
    std::string error;                // bad_usage: the line for standard error, newline included
    std::vector<std::string> words;   // the arguments that are not options
    bool statement = false;           // --statement: the account opens into its statement
    std::string import_file;          // --import=FILE: the bank download the account opens into; empty: none
};

LedrikCommand parse_ledrik_command_line(int argc, char** argv);
