// ledrep's options and the rules between them: --report and --export each need one
// ACCOUNT and stand alone, --year belongs to the selections and the export that use
// a year, --printer to the interactive program. Nothing is opened here.
#include "report_command_line.h"

#include "console/cp437.h"

#include <getopt.h>

#include <cstring>

// Turns the argument vector into one ReportCommand, either a request to run or a finished help,
// version or error answer. The scan stores each option's value and remembers which kinds were
// given; an invalid value ends it at once with a usage error. Rules that depend on several options
// wait until the scan is over, because options may come in any order. Values pass through small
// strict readers first: bounded decimal numbers, and UTF-8 dates converted to code page 437. Text
// quoted back from the user has its control characters replaced before it enters a message.
const char LEDREP_USAGE[] =
    "Usage: ledrep [--printer=FILE] [ACCOUNT]\n"
    "       ledrep --report=current|all|category [--year=Y] [--category=N] [--date=TEXT] ACCOUNT\n"
    "       ledrep --export=csv|ledger [--year=Y] ACCOUNT\n"
    "       ledrep --statements ACCOUNT | --check ACCOUNT | --summary [DRIVE:]\n"
    "       ledrep --import-preview=FILE ACCOUNT\n"
    "Reports of the checkbook registers in the current directory, on the screen\n"
    "or on the printer. With ACCOUNT (for example HOUSE, or B:HOUSE on drive B)\n"
    "a screen report of its current entries comes first.\n"
    "  --printer=FILE   append printer reports to FILE instead of sending them to lp\n"
    "  --report=WHICH   write the printer's report of ACCOUNT to standard output,\n"
    "                   without a terminal: its current entries, all entries of a\n"
    "                   year, or one category's entries of a year\n"
    "  --year=Y         the year of the report or export, 1900 to 2411\n"
    "                   (needed by all and category)\n"
    "  --category=N     the category number of --report=category (0: none)\n"
    "  --date=TEXT      the date in the report's title (default: today as MM/DD/YY)\n"
    "  --export=FORMAT  write the entries of ACCOUNT to standard output as csv or as\n"
    "                   a ledger journal; with --year, that year's\n"
    "  --statements     list the statements ACCOUNT was balanced against\n"
    "  --check          check ACCOUNT's files against each other: one line a fault\n"
    "  --summary        every account of the drive: balances, entries not yet\n"
    "                   reconciled and the last statement\n"
    "  --import-preview=FILE\n"
    "                   write as CSV what importing the bank's download FILE\n"
    "                   (OFX, QFX, QIF or CSV) into ACCOUNT would do with each\n"
    "                   of its lines; nothing is changed\n"
    "  -h, --help       show this text\n"
    "  -V, --version    show the version\n"
    "Exit status: 0 done, 1 an account or file that cannot be read, 2 bad usage.\n";

namespace {

// Ids start at 256, above any character value, so a long option cannot be mistaken for 'h', 'V' or
// the ':' that getopt_long returns. The order matters: the parser treats OPT_PRINTER through
// OPT_EXPORT as a range of options that take a value, so an option without one must stay outside
// it.
enum OptionId { OPT_PRINTER = 256, OPT_REPORT, OPT_YEAR, OPT_CATEGORY, OPT_DATE, OPT_EXPORT, OPT_STATEMENTS, OPT_CHECK, OPT_SUMMARY,
                OPT_IMPORT_PREVIEW };

// With a null flag pointer in each entry, getopt_long returns the last field, which the parser
// switches on. The all-null entry ends the table, both for getopt_long and as the entry
// option_name skips.
const option LONG_OPTIONS[] = {
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, 'V'},
    {"printer", required_argument, nullptr, OPT_PRINTER},
    {"report", required_argument, nullptr, OPT_REPORT},
    {"year", required_argument, nullptr, OPT_YEAR},
    {"category", required_argument, nullptr, OPT_CATEGORY},
    {"date", required_argument, nullptr, OPT_DATE},
    {"export", required_argument, nullptr, OPT_EXPORT},
    {"statements", no_argument, nullptr, OPT_STATEMENTS},
    {"check", no_argument, nullptr, OPT_CHECK},
    {"summary", no_argument, nullptr, OPT_SUMMARY},
    {"import-preview", required_argument, nullptr, OPT_IMPORT_PREVIEW},
    {nullptr, 0, nullptr, 0},
};
// The leading colon makes getopt_long tell a missing value from an unknown option.
constexpr char SHORT_OPTIONS[] = ":hV";
constexpr std::size_t YEAR_DIGITS = 4;
constexpr std::size_t CATEGORY_DIGITS = 2;
// One less than the limit, matching the date prompt, which accepts a character only while size + 1
// is below its limit.
constexpr std::size_t DATE_TEXT_CHARS = DATE_TEXT_LIMIT - 1;

// Finds the long spelling for an id, so messages name the option in full even when the user typed
// an abbreviation getopt_long accepted. An id outside the table gives "?".
std::string option_name(int id) {
    for (const option& o : LONG_OPTIONS)
        if (o.name && o.val == id) return std::string("--") + o.name;
    return "?";
}

// A value as a message quotes it: control characters as '?', so it stays one line.
std::string shown(std::string_view value) {
    std::string out;
    // The cast keeps bytes from 0x80 up from looking negative where char is signed; without it
    // UTF-8 letters in a quoted value would turn into question marks.
    for (char c : value) out += static_cast<unsigned char>(c) < ' ' || c == 0x7F ? '?' : c;
    return out;
}

// Builds a fresh command, so nothing from the options read so far travels along with the error.
ReportCommand usage_error(const std::string& text) {
    ReportCommand command;
    command.action = ReportAction::bad_usage;
    command.error = "ledrep: " + text + "\n";
    return command;
}

// Decimal digits only, at most max_digits of them.
std::optional<int> small_number(std::string_view text, std::size_t max_digits) {
    // The length limit also rules out overflow: the callers allow four digits at most, so the
    // value cannot pass 9999. Leading zeros count as digits, and a sign or a space is refused.
    if (text.empty() || text.size() > max_digits) return std::nullopt;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        // For "42" the value goes 0, 4, then 4 * 10 + 2 = 42.
        value = value * 10 + (c - '0');
    }
    return value;
}

// One character of UTF-8 text; false at an invalid sequence.
bool next_utf8(std::string_view& text, char32_t& ch) {
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(0);
    // The high bits of the lead byte give the length: 0xxxxxxx is one byte, 110xxxxx two, 1110xxxx
    // three, 11110xxx four. Anything else, such as a stray continuation byte, gives 0 and is
    // refused.
    std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
    if (length == 0 || text.size() < length) return false;
    // The shift leaves just the payload bits of the lead byte. For C3 A9 the length is 2 and the
    // mask 0x1F, giving 3; the next byte adds 0x29, so the result is (3 << 6) | 0x29 = 0xE9.
    ch = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return false;
        ch = (ch << 6) | (byte(i) & 0x3F);
    }
    text.remove_prefix(length);
    return true;
}

// The title date as the date prompt would hold it when typed: code page 437 bytes,
// a to z in upper case; empty when a character could not be typed there.
std::optional<std::string> date_text_of(std::string_view typed) {
    std::string out;
    while (!typed.empty()) {
        char32_t ch = 0;
        if (!next_utf8(typed, ch)) return std::nullopt;
        // Only a to z are folded, by subtracting 32; accented letters keep their case.
        if (ch >= U'a' && ch <= U'z') ch -= U'a' - U'A';
        if (ch >= U' ' && ch < 0x7F) {
            out += static_cast<char>(ch);
            continue;
        }
        int byte = cp437_from_unicode(ch);
        if (byte < 0) return std::nullopt;
        out += static_cast<char>(byte);
    }
    return out;
}

// The rules between the options, once all are read; empty when they hold.
std::string combination_error(const ReportCommand& c, bool printer_given) {
    // The current selection uses no year, so a year is required for the other two selections,
    // optional for an export and refused everywhere else.
    const bool report = c.mode == ReportMode::report, export_entries = c.mode == ReportMode::export_entries;
    const bool yearly = report && c.selection != Selection::current;
    if (printer_given && c.mode != ReportMode::interactive)
        return "--printer goes with the interactive program, not with --report or --export";
    if (c.year && !yearly && !export_entries) return "--year goes with --report=all, --report=category or --export";
    if (yearly && !c.year) return std::string("--report=") + (c.selection == Selection::all ? "all" : "category") + " needs --year";
    // Tests whether a number was given, not its value, so --category=0 counts as given.
    if (c.category && !(report && c.selection == Selection::category)) return "--category goes with --report=category";
    if (c.date && !report) return "--date goes with --report";
    // The rules on the number of words below concern the other modes only.
    if (c.mode == ReportMode::interactive) return {};
    if (c.mode == ReportMode::summary) {
        // The one word allowed is two characters ending in a colon: "B:" passes, "B" and "B:HOUSE"
        // do not.
        if (c.words.size() > 1 || (c.words.size() == 1 && (c.words[0].size() != 2 || c.words[0][1] != ':')))
            return "--summary takes at most a drive, such as B:";
        return {};
    }
    const char* form = report                                 ? "--report"
                       : export_entries                       ? "--export"
                       : c.mode == ReportMode::statements     ? "--statements"
                       : c.mode == ReportMode::import_preview ? "--import-preview"
                                                              : "--check";
    if (c.words.empty()) return std::string(form) + " needs an ACCOUNT";
    if (c.words.size() > 1) return std::string(form) + " takes one ACCOUNT, and '" + shown(c.words[1]) + "' is one more";
    return {};
}

}  // namespace

ReportCommand parse_report_command_line(int argc, char** argv) {
    // getopt_long reorders what it is given; the caller's argv stays as it was.
    std::vector<char*> args(argv, argv + argc);
    args.push_back(nullptr);
    // Zero rather than 1 makes GNU getopt reset its internal state too, which matters because
    // help, version and errors leave the loop before the scan is finished.
    optind = 0;   // a fresh scan, also when called again
    opterr = 0;   // the messages are ours
    ReportCommand command;
    bool printer_given = false, report_given = false, export_given = false, tool_given = false, preview_given = false;
    for (int c; (c = getopt_long(argc, args.data(), SHORT_OPTIONS, LONG_OPTIONS, nullptr)) != -1;) {
        // optarg is null for an option without a value, and a std::string must not be built from a
        // null pointer.
        const std::string value = optarg ? optarg : "";
        // An empty date is a title without a date, as Enter alone at the date prompt.
        const bool takes_value = (c >= OPT_PRINTER && c <= OPT_EXPORT) || c == OPT_IMPORT_PREVIEW;
        // Catches "--report=" with nothing after the sign; a value missing altogether arrives as
        // ':' instead.
        if (takes_value && c != OPT_DATE && value.empty())
            return usage_error("option '" + option_name(c) + "' needs a value");
        switch (c) {
        // Help and version return at once, so later arguments and the combination rules are not
        // looked at; an error earlier on the line has already won.
        case 'h': command.action = ReportAction::show_help; return command;
        case 'V': command.action = ReportAction::show_version; return command;
        case OPT_PRINTER:
            printer_given = true;
            command.printer_file = value;
            break;
        case OPT_REPORT:
            report_given = true;
            command.mode = ReportMode::report;
            if (value == "current") command.selection = Selection::current;
            else if (value == "all") command.selection = Selection::all;
            else if (value == "category") command.selection = Selection::category;
            else return usage_error("--report takes current, all or category, not '" + shown(value) + "'");
            break;
        case OPT_EXPORT:
            export_given = true;
            command.mode = ReportMode::export_entries;
            if (value == "csv") command.format = ExportFormat::csv;
            else if (value == "ledger") command.format = ExportFormat::ledger;
            else return usage_error("--export takes csv or ledger, not '" + shown(value) + "'");
            break;
        case OPT_STATEMENTS:
        case OPT_CHECK:
        case OPT_SUMMARY:
            // Any mode set earlier is refused here, even the same option given twice. The opposite
            // order, --check before --report, overwrites the mode and is caught after the loop
            // through tool_given.
            if (command.mode != ReportMode::interactive) return usage_error(option_name(c) + " stands alone");
            tool_given = true;
            command.mode = c == OPT_STATEMENTS ? ReportMode::statements : c == OPT_CHECK ? ReportMode::check : ReportMode::summary;
            break;
        case OPT_IMPORT_PREVIEW:
            if (command.mode != ReportMode::interactive) return usage_error(option_name(c) + " stands alone");
            preview_given = true;
            command.mode = ReportMode::import_preview;
            command.import_file = value;
            break;
        case OPT_YEAR:
            command.year = small_number(value, YEAR_DIGITS);
            // The year is taken literally: "99" is 99, below the first year, and is refused.
            if (!command.year || *command.year < FIRST_REPORT_YEAR || *command.year > LAST_REPORT_YEAR)
                return usage_error("--year takes a year from " + std::to_string(FIRST_REPORT_YEAR) + " to " +
                                   std::to_string(LAST_REPORT_YEAR) + ", not '" + shown(value) + "'");
            break;
        case OPT_CATEGORY:
            command.category = small_number(value, CATEGORY_DIGITS);
            // No range test is needed, because two digits cannot exceed 99.
            if (!command.category)
                return usage_error("--category takes a number from 0 to " + std::to_string(LAST_CATEGORY_NUMBER) +
                                   ", not '" + shown(value) + "'");
            break;
        case OPT_DATE:
            command.date = date_text_of(value);
            if (!command.date) return usage_error("--date takes characters a title can print, not '" + shown(value) + "'");
            // Measured after conversion, so an accented letter counts as one character although it
            // took two or more bytes when typed.
            if (command.date->size() > DATE_TEXT_CHARS)
                return usage_error("--date takes at most " + std::to_string(DATE_TEXT_CHARS) + " characters");
            break;
        case ':': return usage_error("option '" + option_name(optopt) + "' needs a value");
        default: {
            // optopt is one of ours only for a long option given a value ("--help=x"),
            // another letter for an unknown short option, 0 for an unknown long one.
            const char* word = args[static_cast<std::size_t>(optind - 1)];
            // The scan has already moved past the long option, so it is the word before optind;
            // cutting at '=' reports "--bogus=5" as "--bogus".
            std::string name = shown(std::string_view(word, std::strcspn(word, "=")));
            if (optopt == 'h' || optopt == 'V') return usage_error("option '" + name + "' takes no value");
            if (optopt != 0) return usage_error("unknown option '-" + shown(std::string(1, static_cast<char>(optopt))) + "'");
            return usage_error("unknown option '" + name + "'");
        }
        }
    }
    // These checks use the flags because the mode holds just the last option that set it.
    if (report_given && export_given) return usage_error("--report and --export cannot be given together");
    if (tool_given && (report_given || export_given)) return usage_error("--statements, --check and --summary stand alone");
    if (preview_given && (report_given || export_given)) return usage_error("--import-preview stands alone");
    // By now getopt_long has moved the words that are not options behind the options, so they run
    // from optind to the end.
    for (int i = optind; i < argc; ++i) command.words.emplace_back(args[static_cast<std::size_t>(i)]);
    if (std::string error = combination_error(command, printer_given); !error.empty()) return usage_error(error);
    return command;
}
