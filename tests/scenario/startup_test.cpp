// ledrik's start-up run in-process: the banner, the tables sized from the memory
// budget, the command-line account name, the disk budget and the fatal endings; and
// the built binary's own command line and exits.
#include "files/drives.h"
#include "headless.h"
#include "save_room.h"
#include "startup.h"
#include "temp_drive.h"

#include "exit/version.h"

#include <gtest/gtest.h>

#include <climits>
#include <fcntl.h>
#include <stdexcept>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// GoogleTest builds a fresh fixture for each TEST_F, so tests share neither drive nor state. The
// loops inside a test do reuse one ledrik, so a later case also shows that starting again replaces
// the earlier case's values.
struct StartupTest : ::testing::Test {
    TempDrive drive;
    LedrikState ledrik;
    LedrikConfig config(unsigned memory = LedrikConfig{}.memory_bytes) { return {drive.dir.string(), memory, std::nullopt}; }
};

TEST_F(StartupTest, ShowsTheBannerAndAllocatesTheTables) {
    ProgramEnd end = run_headless([&] { ledrik_start(ledrik, config()); });
    EXPECT_EQ(end.kind, ProgramEnd::Kind::normal);
    // The title is 16 characters, so 64 spaces fill the 80-column row and the comparison also
    // catches stray text to its right.
    EXPECT_EQ(screen_row(1), "Ledrik  Ver 2.03" + std::string(64, ' '));
    EXPECT_EQ(screen_state.row, 2);
    EXPECT_EQ(screen_state.col, 1);
    EXPECT_EQ(ledrik.capacity, 10000);
    EXPECT_EQ(ledrik.slots_left, 10000);
    EXPECT_EQ(ledrik.reg.entry_table.size(), 10001u) << "and the spare slot beyond the budget";
    EXPECT_EQ(ledrik.default_drive, 'C');
    EXPECT_EQ(ledrik.commands_off, 0);
}

TEST_F(StartupTest, EndAndCtrlBEndTheProgramAtTheChooser) {
    for (const KeyScript& keys : {KeyScript().key(TermKey::end), KeyScript().ctrl('b')}) {
        ProgramEnd end = run_headless([&] { ledrik_main(ledrik, {}, config()); }, keys);
        EXPECT_EQ(end.kind, ProgramEnd::Kind::quit);
        EXPECT_EQ(end.status, 0);
    }
}

TEST_F(StartupTest, TheTableIsSizedFromTheMemoryBudget) {
    struct Case {
        unsigned memory;
        uint16_t capacity;
    };
    // Capacity is the budget less 3000 fixed bytes, divided by 42 and rounded down: 3251 leaves
    // 251, and 251 / 42 gives 5.
    const Case cases[] = {
        {3000 + 42 * 5, 5},
        {3000 + 42 * 5 + 41, 5},   // the remainder stays unallocated
        {3000 + 42 * 2, 2},
    };
    for (const Case& c : cases) {
        ProgramEnd end = run_headless([&] { ledrik_start(ledrik, config(c.memory)); });
        EXPECT_EQ(end.kind, ProgramEnd::Kind::normal);
        EXPECT_EQ(ledrik.capacity, c.capacity);
        EXPECT_EQ(ledrik.slots_left, c.capacity);
        EXPECT_EQ(ledrik.reg.entry_table.size(), c.capacity + 1u);
    }
}

TEST_F(StartupTest, TooLittleMemoryForAnEntryIsFatal) {
    // The first two values lie below the fixed 3000 bytes, where an unsigned subtraction would
    // wrap to a huge budget. The last, 3083, leaves 83 bytes, room for one entry, and that is
    // still refused; 3084, enough for two, is the smallest budget the sizing test above accepts.
    for (unsigned memory : {0u, 2999u, 3000u, 3000u + 42u + 41u}) {
        ProgramEnd end = run_headless([&] { ledrik_start(ledrik, config(memory)); });
        EXPECT_EQ(end.kind, ProgramEnd::Kind::fatal) << memory;
        EXPECT_EQ(end.status, 255);
        EXPECT_EQ(end.message, "ERROR: ALLOCATING MEMORY");
    }
}

TEST_F(StartupTest, OnlyTheLastWordIsTheAccountNameCutTo14) {
    struct Case {
        std::vector<std::string> words;
        std::string file;   // the current file the account opens
    };
    // The second case shows earlier words ignored, a typed extension replaced and lower case
    // raised. In the last, the drive prefix counts toward the fourteen: A:VERYLONGNAME is kept,
    // then the prefix goes and eight letters of the name remain.
    const Case cases[] = {
        {{"HOUSE"}, "HOUSE.CUR"},
        {{"first", "second", "car.dat"}, "CAR.CUR"},
        {{"HOUSEHOLDACCOUNTS"}, "HOUSEHOL.CUR"},
        {{"A:VERYLONGNAMEXYZ"}, "VERYLONG.CUR"},   // fourteen characters kept, then eight of the name
    };
    for (const Case& c : cases) {
        // The script runs out at the new account's type question.
        ProgramEnd end = run_headless([&] { ledrik_main(ledrik, c.words, config()); });
        EXPECT_EQ(end.kind, ProgramEnd::Kind::script_end);
        EXPECT_EQ(std::string(ledrik.account_name), c.file);
    }
}

TEST_F(StartupTest, AnIllegalCommandLineNameGoesToTheChooser) {
    // The slash makes the name unusable, but that is not fatal: the run goes on to the chooser and
    // stops there when the empty script has no key to give.
    ProgramEnd end = run_headless([&] { ledrik_main(ledrik, {"MY/HOUSE"}, config()); });
    EXPECT_EQ(end.kind, ProgramEnd::Kind::script_end);
    EXPECT_EQ(screen_row(4).substr(0, 57), "        The following LEDRIK files are on default disk C ");
}

TEST_F(StartupTest, DiskBudget) {
    struct Case {
        // The expected count is (units - 2) * unit_size / 34, rounded down and capped at
        // INT32_MAX; 10 units of 512 leave 4096 bytes, so 120 records. In the last case a plain
        // 64-bit product would wrap to 3 and give 0 records, so the cap has to hold against
        // overflow too.
        uint64_t units, unit_size;
        int32_t records;
    };
    // Two units stay in reserve. What a save needs beside its entries is held back
    // once the account's register is loaded, since the years it may write follow from
    // the register (see SaveRoom).
    const Case cases[] = {
        {3, 4096, 4096 / 34},                    // three units pass: one unit's records
        {137, 4096, 135 * 4096 / 34},
        {10, 512, 8 * 512 / 34},
        {400, 512, 398 * 512 / 34},
        {uint64_t(1) << 40, 4096, INT32_MAX},    // a large drive is capped
        {UINT64_MAX, UINT64_MAX, INT32_MAX},
    };
    for (const Case& c : cases) {
        ProgramEnd end = run_headless([&] { ledrik_start(ledrik, config()); });
        ASSERT_EQ(end.kind, ProgramEnd::Kind::normal);
        // The override goes in between the start and disk_budget, so the count comes from the
        // case's figures and not from the space really free on the test machine.
        drive_state.free_space_override = FreeSpace{c.units, c.unit_size};
        end = run_program([&] { disk_budget(ledrik); });
        EXPECT_EQ(end.kind, ProgramEnd::Kind::normal);
        EXPECT_EQ(ledrik.disk_records_left, c.records) << c.units;
    }
}

TEST_F(StartupTest, TwoFreeUnitsOrFewerEndTheProgram) {
    // Two units are exactly the reserve and leave nothing for records; with 0 or 1, taking the
    // reserve off an unsigned count would wrap to a vast number instead of failing.
    for (uint64_t units : {0, 1, 2}) {
        run_headless([&] { ledrik_start(ledrik, config()); });
        drive_state.free_space_override = FreeSpace{units, 4096};
        // Text is put on row 10 first, since a row that was blank already would pass the last
        // check without any clearing.
        scr_goto(10, 10);
        scr_puts("TEXT");
        ProgramEnd end = run_program([&] { disk_budget(ledrik); });
        EXPECT_EQ(end.kind, ProgramEnd::Kind::fatal);
        EXPECT_EQ(end.status, 255);
        EXPECT_EQ(end.message, "SORRY - YOU NEED MORE SPACE ON DISK TO RUN PROGRAM.");
        EXPECT_EQ(screen_row(10), std::string(80, ' ')) << "the text mode clears the screen first";
    }
}

TEST(FatalForm, IsWrittenToStandardError) {
    testing::internal::CaptureStderr();
    // The message brings its own two newlines and the report adds one before ABORT and one after
    // the message, hence three at the end. The quit that follows must add nothing to the captured
    // text.
    report_program_end(ProgramEnd{ProgramEnd::Kind::fatal, 255, "ERROR READING DATA FILE \n\n"});
    report_program_end(ProgramEnd{ProgramEnd::Kind::quit, 0, ""});
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "\nABORT:- ERROR READING DATA FILE \n\n\n");
}

TEST(FatalForm, AnyOtherExceptionEndsTheProgramTheFatalWay) {
    // An exception that is not the program's own is turned into a ProgramEnd, with what() as its
    // message, rather than escaping to the caller.
    ProgramEnd end = run_program([] { throw std::runtime_error("cannot get current path"); });
    EXPECT_EQ(end.kind, ProgramEnd::Kind::fatal);
    EXPECT_EQ(end.status, 255);
    EXPECT_EQ(end.message, "cannot get current path");
}

// Runs a built program without a controlling terminal; gives its exit status and output.
struct Ran {
    // The exit status, or -1 when the program did not exit by itself, as when a signal killed it.
    int status;
    std::string out, err;
};

// Forks and runs the program with its output sent to files, then waits and reads them back. Files,
// unlike pipes, cannot fill up and block the child while the parent is waiting.
Ran run_detached(const std::string& program, const std::vector<std::string>& args) {
    TempDrive outputs;   // the program's standard output and error, as files
    const std::filesystem::path out_name = outputs.file("out"), err_name = outputs.file("err");
    int out_fd = open(out_name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int err_fd = open(err_name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = fork();
    if (pid == 0) {
        // setsid fails for a process group leader; a freshly forked child is not one, so the call
        // can succeed here.
        setsid();  // no controlling terminal from here on
        dup2(out_fd, 1);
        dup2(err_fd, 2);
        // execv wants pointers to non-const char and a null at the end. The strings belong to the
        // caller and stay alive until the new program replaces this one.
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        // Reached only if execv fails. _exit skips the exit handlers and stdio buffers copied from
        // the test process, which would otherwise run or be flushed twice.
        _exit(127);
    }
    int status = 0;
    // The files are read only after the child has ended, so its output is complete.
    waitpid(pid, &status, 0);
    close(out_fd);
    close(err_fd);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, read_text_file(out_name), read_text_file(err_name)};
}

TEST(Binaries, HelpVersionAndNoTerminal) {
    for (const char* program : {"ledrik", "ledrep"}) {
        std::string path = std::string(LED_BIN_DIR) + "/" + program;
        Ran help = run_detached(path, {"--help"});
        EXPECT_EQ(help.status, 0);
        // rfind with position 0 tests for a prefix: it can match only at the start, so the rest of
        // the help text is free to change.
        EXPECT_EQ(help.out.rfind(std::string("Usage: ") + program, 0), 0u) << help.out;
        Ran version = run_detached(path, {"--version"});
        EXPECT_EQ(version.status, 0);
        // The two programs carry different version numbers but one project version. Wrapping the
        // name in std::string makes == compare the text and not the pointers.
        EXPECT_EQ(version.out, std::string(program) + (std::string(program) == "ledrik" ? " 2.03" : " 2.01") + " (ledrik-ledrep " +
                                   PROJECT_VERSION + ")\n");
        // An account name, unlike the two options above, needs the screen. The refusal exits with
        // 1, not the 255 of a fatal ending, and leaves standard output empty.
        Ran none = run_detached(path, {"HOUSE"});
        EXPECT_EQ(none.status, 1);
        EXPECT_EQ(none.err, std::string(program) + ": needs a terminal\n");
        EXPECT_EQ(none.out, "");
    }
}

}  // namespace
