// ledrep's entry point: --help, --version and --printer, then the report program on
// the terminal.
#include "report_main.h"
#include "console/terminal.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string_view>

namespace {

const char usage[] =
    "Usage: ledrep [--printer=FILE] [ACCOUNT]\n"
    "Reports of the checkbook registers in the current directory, on the screen\n"
    "or on the printer. With ACCOUNT (for example HOUSE, or B:HOUSE on drive B)\n"
    "a screen report of its current entries comes first.\n"
    "  --printer=FILE, --printer FILE\n"
    "             append printer reports to FILE instead of sending them to lp\n"
    "  --help     show this text\n"
    "  --version  show the version\n";

constexpr std::string_view PRINTER_OPTION = "--printer";

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> words;
    ReportConfig config;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg == "--help") {
            std::fputs(usage, stdout);
            return 0;
        }
        if (arg == "--version") {
            std::puts("ledrep 2.01");
            return 0;
        }
        if (arg == PRINTER_OPTION || arg.starts_with(std::string(PRINTER_OPTION) + "=")) {
            std::string file;
            if (arg == PRINTER_OPTION) {
                if (i + 1 == argc) {
                    std::fputs("ledrep: --printer needs a file name\n", stderr);
                    return 2;
                }
                file = argv[++i];
            } else {
                file = std::string(arg.substr(PRINTER_OPTION.size() + 1));
            }
            if (file.empty()) {
                std::fputs("ledrep: --printer needs a file name\n", stderr);
                return 2;
            }
            // Drives do not move the working directory, but the file stays where it was named.
            config.printer_file = std::filesystem::absolute(file).string();
            continue;
        }
        words.emplace_back(arg);
    }
    return run_on_terminal("ledrep", [&] { report_main(words, config); });
}
