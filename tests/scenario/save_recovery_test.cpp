// Finishing and undoing interrupted saves: a fresh file that vanishes before the
// commit, a commit left pending while another account of the drive saves, records
// that name files they have no business with, a record in lower case, a record left
// behind, and the summary after a save finished on opening.
#include "account_files.h"
#include "account_fixture.h"
#include "batch_report.h"
#include "headless.h"
#include "report_fixture.h"
#include "save.h"
#include "files/safe_files.h"
#include "files/save_commit.h"
#include "startup.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>

namespace {

namespace fs = std::filesystem;


std::string text_of(const std::optional<std::vector<uint8_t>>& b) { return b ? std::string(b->begin(), b->end()) : "(none)"; }

const PackedDate D = date_of(1986, 3, 1);

// HOUSE with two entries on file.
void write_house(const TempDrive& drive) {
    put_current_file(drive, "HOUSE", AccountHeader{1, 2, 0, 0, 0, 0, 0, D},
                     {make_entry(D, FLAG_CREDIT, 0, "A", 500), make_entry(D, FLAG_CREDIT, 0, "B", 700)});
}

ProgramEnd save_with(LedrikState& ledrik, const FileFaults& faults) {
    file_faults = faults;
    ProgramEnd end = run_headless([&] { save_account(ledrik, ledrik.reg.next_slot); });
    file_faults = FileFaults{};
    return end;
}

class SaveRecovery : public ::testing::Test {
protected:
    TempDrive drive;
    LedrikState ledrik;
    void TearDown() override { file_faults = FileFaults{}; }
};

TEST_F(SaveRecovery, AFreshFileThatVanishesBeforeTheCommitFailsTheSave) {
    write_house(drive);
    Snapshot before = snapshot(drive);
    ASSERT_TRUE(open_test_account(ledrik, "HOUSE"));
    type_entry(ledrik, make_entry(D, FLAG_CREDIT, 0, "C", 100));
    // The catalog's and the current file's fresh files take operations 1 to 6 and the
    // summary's 7 to 9; before them and the commit record another hand takes the
    // current file's away.
    FileFaults faults;
    faults.remove_at = 7;
    faults.remove_path = drive.file("HOUSE.$01");
    ProgramEnd end = save_with(ledrik, faults);
    EXPECT_EQ(end.kind, ProgramEnd::Kind::script_end) << "a save that lost a file must not report success";
    std::string message = "THE ACCOUNT WAS NOT SAVED - HOUSE.CUR: No such file or directory";
    EXPECT_EQ(screen_row(25), message + std::string(80 - message.size(), ' '));
    EXPECT_EQ(snapshot(drive), before);
    ASSERT_TRUE(open_test_account(ledrik, "HOUSE"));
    EXPECT_EQ(snapshot(drive), before);
}

TEST_F(SaveRecovery, APendingCommitOfOneAccountIsFinishedBeforeAnotherReadsTheCatalog) {
    // A saves a new category and stops right after its commit record is on disk.
    ASSERT_TRUE(open_test_account(ledrik, "A"));
    set_category_name(ledrik.category_table, 1, "FOOD");
    ledrik.category_table.category_count = 2;
    type_entry(ledrik, make_entry(D, FLAG_CREDIT, 1, "A1", 100));
    FileFaults faults;
    faults.fail_at = 15;   // 9 for the fresh files (the summary's too), 5 for the record: the first rename
    ASSERT_EQ(save_with(ledrik, faults).kind, ProgramEnd::Kind::script_end);   // at the key of the message
    ASSERT_TRUE(fs::exists(drive.file("A.$$C")));

    // B opens: A's commit is finished first, so B sees FOOD and adds GAS after it.
    ASSERT_TRUE(open_test_account(ledrik, "B"));
    EXPECT_FALSE(fs::exists(drive.file("A.$$C")));
    EXPECT_EQ(category_name(ledrik.category_table, 1), "FOOD");
    set_category_name(ledrik.category_table, 2, "GAS");
    ledrik.category_table.category_count = 3;
    type_entry(ledrik, make_entry(D, FLAG_CREDIT, 2, "B1", 100));
    ASSERT_EQ(save_with(ledrik, {}).kind, ProgramEnd::Kind::normal);

    ASSERT_TRUE(open_test_account(ledrik, "A"));
    EXPECT_EQ(ledrik.category_table.category_count, 3);
    EXPECT_EQ(category_name(ledrik.category_table, 2), "GAS") << "A's old catalog must not come back";
    EXPECT_EQ(record_count(parse_current_file(*file_bytes(drive, "A.CUR")).records), 1u);
}

TEST_F(SaveRecovery, ARecordNamingOtherFilesIsNotFollowed) {
    fs::path outside = drive.dir.parent_path() / ("victim_" + drive.dir.filename().string());
    put_file(drive, "HOUSE.$00", {1, 2, 3});
    const std::string records[] = {
        "LEDRIK SAVE\nREMOVE\t../" + outside.filename().string() + "\nEND\n",
        "LEDRIK SAVE\nRENAME\tHOUSE.$00\t../" + outside.filename().string() + "\nEND\n",
        "LEDRIK SAVE\nRENAME\tHOUSE.$00\tOTHER.CUR\nEND\n",
        "LEDRIK SAVE\nRENAME\tOTHER.$00\tHOUSE.CUR\nEND\n",
        "LEDRIK SAVE\nREMOVE\tBALANCE.DAT\nEND\n",
    };
    write_house(drive);
    for (const std::string& text : records) {
        SCOPED_TRACE(text);
        { std::ofstream(outside) << "keep"; }
        put_text(drive, "HOUSE.$$C", text);
        Snapshot before = snapshot(drive);
        FileResult<RecoveryResult> recovery = finish_interrupted_save("HOUSE");
        ASSERT_FALSE(recovery.has_value());
        EXPECT_EQ(recovery.error().file, "HOUSE.$$C");
        EXPECT_EQ(recovery.error().reason, FileReason::damaged_record);
        EXPECT_EQ(snapshot(drive), before);
        EXPECT_TRUE(fs::exists(outside));
    }
    fs::remove(outside);
}

// A record that cannot be trusted has no name in the way to tell: both programs say
// that a save could not be finished, and neither changes a file.
TEST_F(SaveRecovery, BothProgramsRefuseADriveWhoseRecordCannotBeTrusted) {
    write_house(drive);
    put_file(drive, "HOUSE.$00", {1, 2, 3});
    put_text(drive, "HOUSE.$$C", "LEDRIK SAVE\nRENAME\tHOUSE.$00\tOTHER.CUR\nEND\n");
    const Snapshot before = snapshot(drive);

    BatchResult report = run_batch_report(report_command({"--report=current", "HOUSE"}), {drive.dir.string(), ""});
    EXPECT_EQ(report.status, BatchStatus::unreadable);
    EXPECT_EQ(report.err, "ledrep: A LEDRIK SAVE ON THIS DRIVE COULD NOT BE FINISHED - OPEN IT IN LEDRIK.\n");
    EXPECT_EQ(report.out, "");

    LedrikConfig config;
    config.start_dir = drive.dir.string();
    ASSERT_EQ(run_headless([&] { ledrik_main(ledrik, {"HOUSE"}, config); }).kind, ProgramEnd::Kind::script_end);
    const std::string refusal = "A SAVE ON THIS DRIVE COULD NOT BE FINISHED: HOUSE.CUR IS NOT OPENED.";
    EXPECT_EQ(screen_row(1), refusal + std::string(80 - refusal.size(), ' '));
    EXPECT_EQ(snapshot(drive), before);
}

TEST_F(SaveRecovery, ARecordInLowerCaseIsFinishedAndGone) {
    write_house(drive);
    std::vector<uint8_t> fresh = encode_current_file(AccountHeader{1, 0, 0, 0, 0, 0, 0, D}, {});
    put_file(drive, "house.$00", fresh);
    std::string text = "LEDRIK SAVE\nRENAME\tHOUSE.$00\tHOUSE.CUR\nREMOVE\tTEMP.$$$\nEND\n";
    put_text(drive, "house.$$c", text);
    EXPECT_EQ(finish_interrupted_save("HOUSE"), RecoveryResult::finished);
    EXPECT_EQ(file_names(drive), (std::vector<std::string>{"HOUSE.CUR"}));
    EXPECT_EQ(file_bytes(drive, "HOUSE.CUR"), fresh);
}

TEST_F(SaveRecovery, ASaveNeverStartsOverARecordLeftBehind) {
    write_house(drive);
    ASSERT_TRUE(open_test_account(ledrik, "HOUSE"));
    std::string text = "LEDRIK SAVE\nRENAME\tHOUSE.$01\tHOUSE.CUR\nEND\n";
    put_text(drive, "HOUSE.$$C", text);
    Snapshot before = snapshot(drive);
    type_entry(ledrik, make_entry(D, FLAG_CREDIT, 0, "C", 100));
    EXPECT_EQ(save_with(ledrik, {}).kind, ProgramEnd::Kind::script_end);
    std::string message = "THE ACCOUNT WAS NOT SAVED - HOUSE.$$C: File exists";
    EXPECT_EQ(screen_row(25), message + std::string(80 - message.size(), ' '));
    EXPECT_EQ(snapshot(drive), before) << "not one fresh file written";
}

TEST_F(SaveRecovery, OpeningFinishesTheSaveAndTheSummary) {
    write_house(drive);
    put_text(drive, "BALANCE.DAT", "HOUSE   \r\n1\r\n");
    ASSERT_TRUE(open_test_account(ledrik, "HOUSE"));
    type_entry(ledrik, make_entry(D, FLAG_CREDIT, 0, "C", 100));
    FileFaults faults;
    faults.fail_at = 15;   // the save is committed, none of its files in place yet
    ASSERT_EQ(save_with(ledrik, faults).kind, ProgramEnd::Kind::script_end);   // at the key of the message
    // The whole program opens the account: the save is finished, the summary with it.
    ProgramEnd end = run_headless([&] { ledrik_main(ledrik, {"HOUSE"}, {drive.dir.string(), LedrikConfig{}.memory_bytes, std::nullopt}); });
    EXPECT_EQ(end.kind, ProgramEnd::Kind::script_end);
    EXPECT_EQ(record_count(parse_current_file(*file_bytes(drive, "HOUSE.CUR")).records), 3u);
    EXPECT_EQ(text_of(file_bytes(drive, "BALANCE.DAT")), "HOUSE   \r\n   13.00\r\n");
    EXPECT_EQ(file_names(drive), (std::vector<std::string>{"BALANCE.DAT", "CATALOG.LST", "HOUSE.CUR"}));
}

TEST_F(SaveRecovery, TheReportSideFinishesCommitsButNeverUndoesASaveInProgress) {
    write_house(drive);
    put_file(drive, "HOUSE.$00", {1, 2, 3});   // a fresh file of a save that may be running
    EXPECT_EQ(finish_committed_saves(), RecoveryResult::nothing);
    EXPECT_TRUE(fs::exists(drive.file("HOUSE.$00")));
}

}  // namespace
