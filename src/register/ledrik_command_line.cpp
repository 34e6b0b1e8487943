// ledrik's options. An unknown option is refused before anything is opened, so a
// mistyped option never becomes the name of a new account.
#include "ledrik_command_line.h"

#include <getopt.h>

#include <cstring>

const char LEDRIK_USAGE[] =
    "Usage: ledrik [ACCOUNT]\n"
    "       ledrik --statement ACCOUNT\n"
    "       ledrik --import=FILE ACCOUNT\n"
    "A checkbook register for the text terminal.\n"
    "Opens ACCOUNT (for example HOUSE, or B:HOUSE on drive B), or creates it,\n"
    "in the current directory; without ACCOUNT it lists the accounts there.\n"
    "Of several words only the last is the account; -- ends the options.\n"
    "  -h, --help     show this text\n"
    "  -V, --version  show the version\n"
    "  --statement    open ACCOUNT at its statement screen\n"
    "  --import=FILE  import the bank's download FILE (OFX, QFX, QIF or CSV)\n"
    "                 into ACCOUNT: review each line, then F4 applies it\n"
    "In the register, F6 in an empty date field opens the statement screen:\n"
    "type the bank statement's date and ending balance, mark the entries it\n"
    "shows with Space (X sets a mark), F2 finds what makes up a difference,\n"
    "F4 saves once it says BALANCED (F4 twice saves with the difference),\n"
    "ESC goes back to the register.\n"
    "In the import review, Space changes a line's action (MATCH, NEW, SKIP),\n"
    "Enter picks the entry it matches or edits the new entry, F1 gives a new\n"
    "entry a category, F4 applies (matched and new entries marked X, nothing\n"
    "saved until F4 in the register), ESC drops the import.\n";

namespace {

// A long option without a letter of its own: a code past every character.
constexpr int OPTION_STATEMENT = 256;
constexpr int OPTION_IMPORT = 257;
constexpr char STATEMENT_OPTION[] = "--statement";
constexpr char IMPORT_OPTION[] = "--import";

const option LONG_OPTIONS[] = {
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, 'V'},
    {"statement", no_argument, nullptr, OPTION_STATEMENT},
    {"import", required_argument, nullptr, OPTION_IMPORT},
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
        case OPTION_IMPORT:
            if (*optarg == '\0') return usage_error(std::string("option '") + IMPORT_OPTION + "' needs a FILE");
            command.import_file = optarg;
            break;
        case ':': return usage_error(std::string("option '") + IMPORT_OPTION + "' needs a FILE");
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
    if (!command.import_file.empty()) {
        if (command.statement)
            return usage_error(std::string("options '") + IMPORT_OPTION + "' and '" + STATEMENT_OPTION +
                               "' cannot be given together");
        // The download goes into one account: a second word would be a slip of the hand.
        if (command.words.size() != 1)
            return usage_error(std::string("option '") + IMPORT_OPTION + "' needs one ACCOUNT");
    }
    return command;
}
