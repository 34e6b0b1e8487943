// ledrep's entry point: --help and --version, then the report program on the terminal.
#include "report_main.h"
#include "terminal.h"

#include <cstdio>
#include <cstring>

namespace {

const char usage[] =
    "Usage: ledrep [ACCOUNT]\n"
    "Reports of the checkbook registers in the current directory.\n"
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
            std::puts("ledrep 2.01");
            return 0;
        }
        words.emplace_back(argv[i]);
    }
    return run_on_terminal("ledrep", [&] { report_main(words); });
}
