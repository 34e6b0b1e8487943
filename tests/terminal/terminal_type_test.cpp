// Both programs on a terminal whose type they cannot use (unknown to terminfo, not set,
// or without cursor addressing): one line on standard error naming the trouble, status
// 1, the terminal left untouched, and nothing created in the directory.
#include "pty_terminal.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

namespace fs = std::filesystem;

struct TypeCase {
    const char* name;
    const char* program;
    std::optional<std::string> term;  // nullopt: TERM not in the environment
    const char* message;              // after "PROGRAM: "
};

void PrintTo(const TypeCase& c, std::ostream* os) { *os << c.name; }

class UnusableTerminal : public testing::TestWithParam<TypeCase> {
protected:
    fs::path base, dir;

    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "ledrik-type-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        base = pattern;
        dir = base / "drive";
        fs::create_directory(dir);
    }
    void TearDown() override { fs::remove_all(base); }
};

TEST_P(UnusableTerminal, SaysWhyInOneLine) {
    const TypeCase& c = GetParam();
    // Standard error goes to a file, so the terminal shows whatever the program itself
    // (or curses on its behalf) wrote there: nothing at all.
    fs::path err = base / "stderr";
    PtyOptions options;
    options.dir = dir.string();
    options.args = {"-c", "exec \"$0\" HOUSE 2>\"$1\"", led_binary(c.program), err.string()};
    options.env = {{"TERM", c.term}};
    PtyTerminal t("/bin/sh", options);
    auto status = t.wait_for_exit();
    ASSERT_TRUE(status) << "still running\n" << t.dump();
    EXPECT_EQ(describe_status(*status), "exited with 1");

    std::ifstream in(err, std::ios::binary);
    std::string written{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(written, std::string(c.program) + ": " + c.message + "\n");

    for (int row = 1; row <= t.rows(); ++row) EXPECT_EQ(t.row_text(row), "") << t.dump();
    EXPECT_FALSE(t.altscreen());
    EXPECT_TRUE(t.cooked_mode());
    EXPECT_TRUE(fs::is_empty(dir));
}

INSTANTIATE_TEST_SUITE_P(
    Types, UnusableTerminal,
    testing::Values(
        TypeCase{"LedrikUnknown", "ledrik", "foo", "unknown terminal type 'foo'"},
        TypeCase{"LedrepUnknown", "ledrep", "foo", "unknown terminal type 'foo'"},
        TypeCase{"LedrikEmpty", "ledrik", "", "TERM is not set"},
        TypeCase{"LedrikUnset", "ledrik", std::nullopt, "TERM is not set"},
        TypeCase{"LedrepUnset", "ledrep", std::nullopt, "TERM is not set"},
        TypeCase{"LedrikDumb", "ledrik", "dumb", "terminal type 'dumb' cannot move the cursor"},
        TypeCase{"LedrepDumb", "ledrep", "dumb", "terminal type 'dumb' cannot move the cursor"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
