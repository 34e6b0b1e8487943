// ledrik's options. An unknown option is refused before anything is opened, so a
// mistyped option never becomes the name of a new account.
#include "ledrik_command_line.h"

#include <getopt.h>

#include <cstring>

const char LEDRIK_USAGE[] =
    "Usage: ledrik [ACCOUNT]\n"
    "       ledrik --statement ACCOUNT\n"
    "A checkbook register for the text terminal.\n"
    "Opens ACCOUNT (for example HOUSE, or B:HOUSE on drive B), or creates it,\n"
    "in the current directory; without ACCOUNT it lists the accounts there.\n"
    "Of several words only the last is the account; -- ends the options.\n"
    "  -h, --help     show this text\n"
    "  -V, --version  show the version\n"
    "  --statement    open ACCOUNT at its statement screen\n"
    "In the register, F6 in an empty date field opens the statement screen:\n"
    "type the bank statement's date and ending balance, mark the entries it\n"
    "shows with Space (X sets a mark), F2 finds what makes up a difference,\n"
    "F4 saves once it says BALANCED (F4 twice saves with the difference),\n"
    "ESC goes back to the register.\n";

namespace {

// A long option without a letter of its own: a code past every character.
constexpr int OPTION_STATEMENT = 256;
constexpr char STATEMENT_OPTION[] = "--statement";

const option LONG_OPTIONS[] = {
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, 'V'},
    {"statement", no_argument, nullptr, OPTION_STATEMENT},
    {nullptr, 0, nullptr, 0},
};
// The leading colon makes getopt_long tell a missing value from an unknown option.
constexpr char SHORT_OPTIONS[] = ":hV";

LedrikCommand usage_error(const std::string& text) {
    LedrikCommand command;
    command.action = LedrikAction::bad_usage;
    command.error = "ledrik: " + text + "\n";
    return command;
}

}  // namespace

LedrikCommand parse_ledrik_command_line(int argc, char** argv) {
    // getopt_long reorders what it is given; the caller's argv stays as it was.
    std::vector<char*> args(argv, argv + argc);
    args.push_back(nullptr);
    optind = 0;   // a fresh scan, also when called again
    opterr = 0;   // the messages are ours
    LedrikCommand command;
    for (int c; (c = getopt_long(argc, args.data(), SHORT_OPTIONS, LONG_OPTIONS, nullptr)) != -1;) {
        switch (c) {
        case 'h': command.action = LedrikAction::show_help; return command;
        case 'V': command.action = LedrikAction::show_version; return command;
        case OPTION_STATEMENT: command.statement = true; break;
        default: {
            // optopt is one of ours only for a long option given a value ("--help=x"),
            // another letter for an unknown short option, 0 for an unknown long one.
            const char* word = args[static_cast<std::size_t>(optind - 1)];
            std::string name(word, std::strcspn(word, "="));
            if (optopt == 'h' || optopt == 'V' || optopt == OPTION_STATEMENT)
                return usage_error("option '" + name + "' takes no value");
            // A control character is shown as '?', so the message stays one line.
            char letter = optopt > ' ' && optopt < 0x7F ? static_cast<char>(optopt) : '?';
            if (optopt != 0) return usage_error(std::string("unknown option '-") + letter + "'");
            return usage_error("unknown option '" + name + "'");
        }
        }
    }
    for (int i = optind; i < argc; ++i) command.words.emplace_back(args[static_cast<std::size_t>(i)]);
    // The statement is an account's: without one there is nothing to open.
    if (command.statement && command.words.empty())
        return usage_error(std::string("option '") + STATEMENT_OPTION + "' needs an ACCOUNT");
    return command;
}
