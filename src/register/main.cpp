// ledrik's entry point: --help and --version, then the register program on the terminal.
#include "startup.h"
#include "console/terminal.h"

#include <cstdio>
#include <cstring>

namespace {

const char usage[] =
    "Usage: ledrik [ACCOUNT]\n"
    "A checkbook register for the text terminal.\n"
    "Opens ACCOUNT (for example HOUSE, or B:HOUSE on drive B), or creates it,\n"
    "in the current directory; without ACCOUNT it lists the accounts there.\n"
    "  --help     show this text\n"
    "  --version  show the version\n";

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> words;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0) {
            std::fputs(usage, stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::puts("ledrik 2.03");
            return 0;
        }
        words.emplace_back(argv[i]);
    }
    return run_on_terminal("ledrik", [&] { ledrik_main(words); });
}
