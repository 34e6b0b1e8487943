// BALANCE.DAT as part of a save's commit: a save killed at any file operation and then
// finished, by ledrik opening the account or by ledrep on a free drive, leaves the
// summary with the balance the account has; and what the summary has to tell (no room
// for a new account, a file already too long) comes once the account is saved.
#include "account_files.h"
#include "account_fixture.h"
#include "home_account.h"
#include "batch_report.h"
#include "headless.h"
#include "save_kill.h"
#include "report_fixture.h"
#include "save.h"
#include "files/safe_files.h"
#include "files/text.h"
#include "startup.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

std::string row_text(const std::string& s) { return s + std::string(80 - s.size(), ' '); }

std::string amount_text(Amount a) {
    char text[16] = {};
    amount_to_text(a, text);
    return text;
}


// The balance the account's files give: the reconciled balance and every current entry.
Amount balance_on_file(const TempDrive& drive) {
    std::vector<uint8_t> bytes = *file_bytes(drive, "HOME.CUR");
    CurrentFileView v = parse_current_file(bytes);
    Amount balance = v.header.reconciled_balance;
    for (size_t i = 0; i < record_count(v.records); ++i) balance += record_at(v.records, i).amount;
    return balance;
}

std::string summary_text(const TempDrive& drive) {
    std::optional<std::vector<uint8_t>> b = file_bytes(drive, "BALANCE.DAT");
    return b ? std::string(b->begin(), b->end()) : "(none)";
}

void expect_summary_agrees(const TempDrive& drive) {
    EXPECT_EQ(summary_text(drive), "CAR     \r\n   10.00\r\nHOME    \r\n" + amount_text(balance_on_file(drive)) + "\r\n");
}

TEST(SaveSummaryKills, AKillAtEveryOperationLeavesTheSummaryWithTheAccount) {
    TempDrive drive;
    LedrikState ledrik;
    put_home_account(drive);
    const Snapshot before = snapshot(drive);
    open_home_and_change(ledrik);
    file_faults = FileFaults{};
    ASSERT_EQ(run_headless([&] { save_account(ledrik, ledrik.reg.next_slot); }).kind, ProgramEnd::Kind::normal);
    const long operations = file_faults.count;
    const Snapshot after = snapshot(drive);
    ASSERT_EQ(balance_on_file(drive), 176450 + 700);
    expect_summary_agrees(drive);
    LedrikConfig config;
    config.start_dir = drive.dir.string();

    for (long k = 1; k <= operations; ++k) {
        SCOPED_TRACE("killed at operation " + std::to_string(k) + " of " + std::to_string(operations));
        restore_snapshot(drive, before);
        open_home_and_change(ledrik);
        ASSERT_TRUE(save_killed_at(ledrik, k));
        ledrik = LedrikState{};   // this process holds the drive no longer
        const Snapshot killed = snapshot(drive);

        // ledrep first on a free drive: it finishes a committed save (and leaves the
        // fresh files of one that did not commit to ledrik).
        BatchResult report = run_batch_report(report_command({"--report=current", "HOME"}), {drive.dir.string(), ""});
        EXPECT_EQ(report.status, BatchStatus::done) << report.err;
        expect_summary_agrees(drive);

        // ledrik opening the account, on the drive as the kill left it.
        restore_snapshot(drive, killed);
        ASSERT_EQ(run_headless([&] { ledrik_main(ledrik, {"HOME"}, config); }).kind, ProgramEnd::Kind::script_end);
        Snapshot now = snapshot(drive);
        EXPECT_TRUE(now == before || now == after) << "the whole drive before or after the save";
        expect_summary_agrees(drive);
        ledrik = LedrikState{};
    }
}

// What the summary has to tell is told once the account is saved, as before it was
// part of the commit: the account's own files are in place at that moment.
TEST(SaveSummaryNotes, AreToldOnceTheAccountIsSaved) {
    std::string thirty_two;
    for (int i = 0; i < 32; ++i) thirty_two += "ACCT" + std::to_string(10 + i) + "  \r\n     .00\r\n";
    struct Case {
        const char* what;
        std::string others;   // the records before HOME's
        bool home_known;      // HOME has a record
        ProgramEnd::Kind end;
    };
    const Case cases[] = {
        {"32 records, HOME new: it is not added", thirty_two, false, ProgramEnd::Kind::script_end},
        {"33 records: the program ends", thirty_two, true, ProgramEnd::Kind::quit},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDrive drive;
        put_home_account(drive);
        std::string summary = c.others + (c.home_known ? "HOME    \r\n 1764.50\r\n" : "");
        put_text(drive, "BALANCE.DAT", summary);
        LedrikState ledrik;
        open_home_and_change(ledrik);
        ProgramEnd end = run_headless([&] { save_account(ledrik, ledrik.reg.next_slot); });
        EXPECT_EQ(end.kind, c.end);
        EXPECT_EQ(balance_on_file(drive), 176450 + 700) << "the account saved before the message";
        EXPECT_EQ(summary_text(drive), summary) << "the summary as it was";
        EXPECT_EQ(file_names(drive), (std::vector<std::string>{"BALANCE.DAT", "CATALOG.LST", "HOME.986", "HOME.987",
                                                               "HOME.988", "HOME.CUR"}));
        if (c.end == ProgramEnd::Kind::quit) {
            EXPECT_EQ(end.status, 1);
            EXPECT_EQ(end.message, "THERE ARE TO MANY FILES FOR THE BALANCE DATA FILE\n");
        } else {
            EXPECT_EQ(screen_row(25), row_text("THERE ARE TO MANY FILES FOR THE BALANCE DATA FILE - TYPE ANY KEY"));
        }
    }
}

}  // namespace
