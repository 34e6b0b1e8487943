// ledrep --report run as a script runs it, the report written to standard output as it
// is made: the bytes of the report run in-process, a buffer at a time; a listing that
// meets a message after a long year file has gone by leaves standard output empty and
// exits 1; a standard output that cannot be written is told.
#include "batch_report.h"
#include "detached.h"
#include "report_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace {

namespace fs = std::filesystem;

// Some 250 KB of report before the current file: several buffers have gone out by then.
constexpr int YEAR_ENTRIES = 3000;
constexpr int CURRENT_ENTRIES = 100;
const std::vector<std::string> REPORT_ALL = {"--report=all", "--year=1986", "--date=12/31/86", "BIG"};

std::string ledrep_path() { return std::string(LED_BIN_DIR) + "/ledrep"; }

Ran ledrep(const TempDrive& drive, const std::vector<std::string>& args) {
    return run_detached(ledrep_path(), args, drive.dir, {"PATH=/usr/bin:/bin"});
}

// Checks of 0.50 in December, numbered from 100.
std::vector<EntryRecord> december_checks() {
    std::vector<EntryRecord> entries;
    for (int i = 0; i < CURRENT_ENTRIES; ++i)
        entries.push_back(make_entry(date_of(1986, 12, 1 + i % 28), FLAG_DEBIT_ITEM, static_cast<int16_t>(100 + i), "CHECK", -50));
    return entries;
}

// BIG: a year file of deposits of 1.00 from nothing, then the current entries given.
void put_big_account(const TempDrive& drive, const std::vector<EntryRecord>& current) {
    std::vector<EntryRecord> year;
    for (int i = 0; i < YEAR_ENTRIES; ++i)
        year.push_back(make_entry(date_of(1986, 1 + i * 11 / YEAR_ENTRIES, 1 + i % 28), FLAG_CREDIT, 0,
                                  "DEPOSIT " + std::to_string(i), 100));
    put_year_file(drive, "BIG", 1986, ACCOUNT_CHECKING, 0, year);
    put_current_file(drive, "BIG", ACCOUNT_CHECKING, 0, current);
}

BatchResult in_process(const TempDrive& drive, const std::function<void(std::string_view)>& out) {
    return run_batch_report(report_command(REPORT_ALL), {drive.dir.string(), ""}, out);
}

TEST(ReportStream, TheProgramWritesTheReportABufferAtATime) {
    TempDrive drive;
    put_big_account(drive, december_checks());
    std::string gathered;
    std::size_t hand_overs = 0;
    BatchResult r = in_process(drive, [&](std::string_view bytes) {
        ++hand_overs;
        // A buffer of text, each of its lines one byte longer.
        EXPECT_LE(bytes.size(), 2 * PrinterJob::BUFFER_SIZE);
        gathered += bytes;
    });
    EXPECT_EQ(r.status, BatchStatus::done) << r.err;
    EXPECT_GT(hand_overs, 3u);
    EXPECT_TRUE(gathered.ends_with("\r\n\f"));

    Ran ran = ledrep(drive, REPORT_ALL);
    EXPECT_EQ(ran.status, 0) << ran.err;
    EXPECT_EQ(ran.err, "");
    EXPECT_EQ(ran.out, gathered);
}

TEST(ReportStream, AMessageAfterTheYearFileLeavesNothingWritten) {
    const std::size_t cut_in_entry_50 = ACCOUNT_HEADER_SIZE + 49 * ENTRY_RECORD_SIZE + 10;
    std::vector<EntryRecord> out_of_range = december_checks();
    out_of_range[9] = make_entry(date_of(1986, 12, 10), FLAG_CREDIT, 0, "DEPOSIT", 2147483000);
    struct Case {
        const char* name;
        std::vector<EntryRecord> current;
        std::function<void(const TempDrive&)> damage;
        std::string err;
    };
    const Case cases[] = {
        {"the current file ends in its 50th entry", december_checks(),
         [&](const TempDrive& d) {
             std::vector<uint8_t> bytes = *file_bytes(d, "BIG.CUR");
             bytes.resize(cut_in_entry_50);
             put_file(d, "BIG.CUR", bytes);
         },
         "ledrep: BIG.CUR: ERROR READING INPUT FILE.\n"},
        {"the current file's header is cut short", december_checks(),
         [](const TempDrive& d) { put_file(d, "BIG.CUR", std::vector<uint8_t>(10, 1)); },
         "ledrep: BIG.CUR: CANNOT READ CURRENT DATA FILE!!\n"},
        {"there is no current file", december_checks(), [](const TempDrive& d) { fs::remove(d.file("BIG.CUR")); },
         "ledrep: THERE IS NO FILE CALLED BIG.CUR!!!\n"},
        {"the balance leaves the range at the current file's tenth entry", out_of_range, [](const TempDrive&) {},
         "ledrep: THE RUNNING BALANCE IN BIG.CUR LEAVES -21474836.48 TO 21474836.47 AT THE ENTRY OF DEC 10: "
         "IT IS NOT SHOWN FROM THERE ON.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDrive drive;
        put_big_account(drive, c.current);
        c.damage(drive);
        Ran ran = ledrep(drive, REPORT_ALL);
        EXPECT_EQ(ran.status, 1);
        EXPECT_EQ(ran.err, c.err);
        EXPECT_EQ(ran.out.size(), 0u);
        std::size_t handed = 0;
        BatchResult r = in_process(drive, [&](std::string_view bytes) { handed += bytes.size(); });
        EXPECT_EQ(r.status, BatchStatus::unreadable);
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(handed, 0u);
    }
}

TEST(ReportStream, AStandardOutputThatCannotBeWrittenIsTold) {
    TempDrive drive;
    put_big_account(drive, december_checks());
    std::vector<std::string> args = {"-c", "exec \"$0\" \"$@\" > /dev/full", ledrep_path()};
    args.insert(args.end(), REPORT_ALL.begin(), REPORT_ALL.end());
    Ran ran = run_detached("/bin/sh", args, drive.dir, {"PATH=/usr/bin:/bin"});
    EXPECT_EQ(ran.status, 1);
    EXPECT_EQ(ran.err, "ledrep: cannot write to standard output\n");
}

}  // namespace
