// ledrik's command line: help, version, --statement and the account words, and the
// one line of the usage error for an unknown option or a value an option does not take.
#include "ledrik_command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

LedrikCommand ledrik(std::vector<std::string> args) {
    args.insert(args.begin(), "ledrik");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    return parse_ledrik_command_line(static_cast<int>(argv.size()), argv.data());
}

TEST(LedrikCommandLine, TakesHelpVersionAndTheAccountWords) {
    EXPECT_EQ(ledrik({"-h"}).action, LedrikAction::show_help);
    EXPECT_EQ(ledrik({"HOUSE", "--help"}).action, LedrikAction::show_help);
    EXPECT_EQ(ledrik({"-V"}).action, LedrikAction::show_version);
    EXPECT_EQ(ledrik({"--version"}).action, LedrikAction::show_version);
    LedrikCommand words = ledrik({"A", "B:HOUSE"});
    EXPECT_EQ(words.action, LedrikAction::run);
    EXPECT_EQ(words.words, (std::vector<std::string>{"A", "B:HOUSE"}));
    // After "--" an option-like word is an account name.
    EXPECT_EQ(ledrik({"--", "--bogus"}).words, std::vector<std::string>{"--bogus"});
}

TEST(LedrikCommandLine, RefusesWhatItDoesNotKnow) {
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{"--bogus"}, "ledrik: unknown option '--bogus'\n"},
        {{"--bogus=1", "HOUSE"}, "ledrik: unknown option '--bogus'\n"},
        {{"-x"}, "ledrik: unknown option '-x'\n"},
        {{"-\x01"}, "ledrik: unknown option '-?'\n"},
        {{"--help=yes"}, "ledrik: option '--help' takes no value\n"},
        {{"--version=2"}, "ledrik: option '--version' takes no value\n"},
    };
    for (const auto& [args, error] : cases) {
        LedrikCommand c = ledrik(args);
        EXPECT_EQ(c.action, LedrikAction::bad_usage) << args[0];
        EXPECT_EQ(c.error, error);
    }
}

// --statement is a switch for the account the words name; without one, or given a
// value, it is refused.
TEST(LedrikCommandLine, StatementOpensTheNamedAccountAtItsStatement) {
    LedrikCommand c = ledrik({"--statement", "B:HOUSE"});
    EXPECT_EQ(c.action, LedrikAction::run);
    EXPECT_TRUE(c.statement);
    EXPECT_EQ(c.words, std::vector<std::string>{"B:HOUSE"});
    EXPECT_TRUE(ledrik({"HOUSE", "--statement"}).statement);
    EXPECT_FALSE(ledrik({"HOUSE"}).statement);
    const std::pair<std::vector<std::string>, const char*> refused[] = {
        {{"--statement"}, "ledrik: option '--statement' needs an ACCOUNT\n"},
        {{"--statement=HOUSE"}, "ledrik: option '--statement' takes no value\n"},
    };
    for (const auto& [args, error] : refused) {
        LedrikCommand r = ledrik(args);
        EXPECT_EQ(r.action, LedrikAction::bad_usage) << args[0];
        EXPECT_EQ(r.error, error);
    }
}

// --import takes its FILE and needs the one account it goes into; it does not go
// with --statement.
TEST(LedrikCommandLine, ImportNamesItsFileAndOneAccount) {
    EXPECT_EQ(ledrik({"--import=nov.ofx", "HOUSE"}).import_file, "nov.ofx");
    LedrikCommand spaced = ledrik({"--import", "dir/nov 1.csv", "B:HOUSE"});
    EXPECT_EQ(spaced.action, LedrikAction::run);
    EXPECT_EQ(spaced.import_file, "dir/nov 1.csv");
    EXPECT_EQ(spaced.words, std::vector<std::string>{"B:HOUSE"});
    EXPECT_EQ(ledrik({"HOUSE"}).import_file, "");
    const std::pair<std::vector<std::string>, const char*> refused[] = {
        {{"--import=nov.ofx"}, "ledrik: option '--import' needs one ACCOUNT\n"},
        {{"--import=nov.ofx", "HOUSE", "CAR"}, "ledrik: option '--import' needs one ACCOUNT\n"},
        {{"HOUSE", "--import"}, "ledrik: option '--import' needs a FILE\n"},
        {{"--import=", "HOUSE"}, "ledrik: option '--import' needs a FILE\n"},
        {{"--statement", "--import=nov.ofx", "HOUSE"},
         "ledrik: options '--import' and '--statement' cannot be given together\n"},
    };
    for (const auto& [args, error] : refused) {
        LedrikCommand r = ledrik(args);
        EXPECT_EQ(r.action, LedrikAction::bad_usage) << args[0];
        EXPECT_EQ(r.error, error) << args[0];
    }
}

}  // namespace
