// Something other than a file (a directory, a pipe, a socket) at a name a save must
// rename onto: the save is refused before its commit, naming it, and nothing changes;
// a commit interrupted before such a thing appeared is not finished at opening, and
// both programs name what is in the way.
#include "account_files.h"
#include "account_fixture.h"
#include "home_account.h"
#include "batch_report.h"
#include "headless.h"
#include "report_fixture.h"
#include "save.h"
#include "files/safe_files.h"
#include "startup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

std::string row_text(const std::string& s) { return s + std::string(80 - s.size(), ' '); }

enum class Obstacle { directory, fifo, socket };

const char* obstacle_name(Obstacle o) {
    switch (o) {
    case Obstacle::directory: return "directory";
    case Obstacle::fifo: return "fifo";
    case Obstacle::socket: return "socket";
    }
    return "?";
}

void put_obstacle(const fs::path& p, Obstacle o) {
    switch (o) {
    case Obstacle::directory: ASSERT_TRUE(fs::create_directory(p)); break;
    case Obstacle::fifo: ASSERT_EQ(mkfifo(p.c_str(), 0644), 0) << errno; break;
    case Obstacle::socket: {
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        ASSERT_LT(p.string().size(), sizeof addr.sun_path);
        std::strcpy(addr.sun_path, p.c_str());
        int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        ASSERT_GE(fd, 0);
        EXPECT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0) << errno;
        close(fd);
        break;
    }
    }
}

fs::file_type type_of(const fs::path& p) { return fs::symlink_status(p).type(); }

// The regular files of the drive with their bytes (a pipe is never opened), and
// every name there, whatever it is.
Snapshot regular_files(const TempDrive& drive) {
    Snapshot s;
    for (const std::string& name : file_names(drive))
        if (type_of(drive.file(name)) == fs::file_type::regular) s[name] = *file_bytes(drive, name);
    return s;
}

std::vector<std::string> names_of(const Snapshot& s) {
    std::vector<std::string> out;
    for (const auto& [name, bytes] : s) out.push_back(name);
    return out;
}

// The save's outcome; none when the run ended before the save did (a message on row
// 25 waits for a key, and the script had none for it).
std::optional<SaveOutcome> save(LedrikState& ledrik, const KeyScript& keys = {}) {
    std::optional<SaveOutcome> outcome;
    run_headless([&] { outcome = save_account(ledrik, ledrik.reg.next_slot); }, keys);
    return outcome;
}

// The save up to its message on row 25.
ProgramEnd save_to_message(LedrikState& ledrik) {
    return run_headless([&] { save_account(ledrik, ledrik.reg.next_slot); });
}

class SaveObstacle : public ::testing::Test {
protected:
    TempDrive drive;
    LedrikState ledrik;
    Snapshot before, after;
    size_t fresh_files = 0;

    void SetUp() override {
        put_home_account(drive);
        before = snapshot(drive);
        open_home_and_change(ledrik);
        file_faults = FileFaults{};
        ASSERT_EQ(save(ledrik), SaveOutcome::saved);
        fresh_files = file_faults.sizes_written.size() - 1;   // less the commit record
        after = snapshot(drive);
        ASSERT_EQ(names_of(after), (std::vector<std::string>{"BALANCE.DAT", "CATALOG.LST", "HOME.986", "HOME.987",
                                                             "HOME.988", "HOME.CUR"}));
        for (const char* name : {"BALANCE.DAT", "CATALOG.LST", "HOME.986", "HOME.987", "HOME.CUR"})
            ASSERT_NE(after.at(name), before.at(name)) << name;
        restore(before);
    }
    void TearDown() override { file_faults = FileFaults{}; }
    void restore(const Snapshot& s) {
        for (const std::string& name : file_names(drive)) fs::remove_all(drive.file(name));
        for (const auto& [name, bytes] : s) put_file(drive, name, bytes);
    }
    // What is at the name goes (the user keeps it elsewhere) and the obstacle takes it.
    void obstruct(const std::string& name, Obstacle o) {
        fs::remove(drive.file(name));
        put_obstacle(drive.file(name), o);
    }
    // The obstacle goes and the file that was there, if any, comes back.
    void clear_way(const std::string& name) {
        fs::remove(drive.file(name));
        if (before.count(name)) put_file(drive, name, before.at(name));
    }
};

TEST_F(SaveObstacle, ANameInTheWayRefusesTheSaveBeforeItsCommit) {
    // Before the save: a year it creates, the catalog, the current file and the summary
    // (all read at the opening or before the commit). An existing year file read by
    // the save is taken away and obstructed by another hand while its fresh files are
    // written.
    enum class When { before_save, during_save };
    struct Case {
        std::string name;
        When when;
    };
    const Case cases[] = {
        {"HOME.988", When::before_save},    {"home.988", When::before_save}, {"HOME.986", When::during_save},
        {"CATALOG.LST", When::before_save}, {"HOME.CUR", When::before_save}, {"BALANCE.DAT", When::before_save},
    };
    for (const Case& c : cases) {
        for (Obstacle o : {Obstacle::directory, Obstacle::fifo, Obstacle::socket}) {
            SCOPED_TRACE(c.name + " " + obstacle_name(o));
            // The obstacle is put once the account is open: the opening reads the
            // catalog and the current file.
            auto open_and_obstruct = [&] {
                open_home_and_change(ledrik);
                file_faults = FileFaults{};
                if (c.when == When::before_save) {
                    obstruct(c.name, o);
                } else {
                    file_faults.meddle_at = 1;   // the first fresh file: the save has read them all
                    file_faults.meddle = [&] { obstruct(c.name, o); };
                }
            };
            restore(before);
            open_and_obstruct();
            ASSERT_EQ(save_to_message(ledrik).kind, ProgramEnd::Kind::script_end) << "waiting at the message's key";
            EXPECT_EQ(screen_row(25), row_text(c.name + " IS NOT A FILE - THE ACCOUNT WAS NOT SAVED"));
            Snapshot in_place = before;
            in_place.erase(c.name);
            EXPECT_EQ(regular_files(drive), in_place) << "every file as it was";
            std::vector<std::string> names = names_of(in_place);
            names.push_back(c.name);
            std::sort(names.begin(), names.end());
            EXPECT_EQ(file_names(drive), names) << "no fresh file or record left";
            EXPECT_NE(type_of(drive.file(c.name)), fs::file_type::regular) << "the obstacle left alone";

            // After the key the session is as before F4: once the way is clear, F4 saves.
            clear_way(c.name);
            open_and_obstruct();
            ASSERT_EQ(save(ledrik, KeyScript().text(" ")), SaveOutcome::not_saved);
            file_faults = FileFaults{};
            clear_way(c.name);
            ASSERT_EQ(save(ledrik), SaveOutcome::saved);
            EXPECT_EQ(snapshot(drive), after);
        }
    }
}

// A save interrupted after its commit record, and an obstacle put at a name it still
// has to rename onto: neither ledrik's opening nor ledrep finishes it, and both say
// what is in the way; once it is gone, the opening finishes the save.
TEST_F(SaveObstacle, AnInterruptedCommitIsNotFinishedOverAnObstacle) {
    open_home_and_change(ledrik);
    file_faults = FileFaults{};
    file_faults.fail_at = static_cast<long>(3 * fresh_files) + 6;   // the fresh files, the record: the first rename
    ASSERT_EQ(save_to_message(ledrik).kind, ProgramEnd::Kind::script_end);
    ASSERT_EQ(screen_row(25).substr(0, 44), "SAVED, TO BE FINISHED AT THE NEXT OPENING - ");
    file_faults = FileFaults{};
    put_obstacle(drive.file("HOME.988"), Obstacle::directory);
    const Snapshot interrupted = regular_files(drive);
    ASSERT_TRUE(interrupted.count("HOME.$$C"));

    ledrik = LedrikState{};   // the drive is free
    BatchResult report = run_batch_report(report_command({"--report=current", "HOME"}), {drive.dir.string(), ""});
    EXPECT_EQ(report.status, BatchStatus::unreadable);
    EXPECT_EQ(report.err, "ledrep: A LEDRIK SAVE ON THIS DRIVE COULD NOT BE FINISHED: HOME.988 IS NOT A FILE.\n");
    EXPECT_EQ(report.out, "");
    EXPECT_EQ(regular_files(drive), interrupted);

    LedrikConfig config;
    config.start_dir = drive.dir.string();
    ASSERT_EQ(run_headless([&] { ledrik_main(ledrik, {"HOME"}, config); }).kind, ProgramEnd::Kind::script_end);
    EXPECT_EQ(screen_row(1), row_text("A SAVE ON THIS DRIVE COULD NOT BE FINISHED: HOME.988 IS NOT A FILE."));
    EXPECT_EQ(screen_row(3), row_text("Type any key to continue."));
    EXPECT_EQ(regular_files(drive), interrupted) << "nothing put in place, nothing undone";

    fs::remove(drive.file("HOME.988"));
    ASSERT_EQ(run_headless([&] { ledrik_main(ledrik, {"HOME"}, config); }).kind, ProgramEnd::Kind::script_end);
    EXPECT_EQ(snapshot(drive), after);
}

}  // namespace
