// Links planted at a save's working names: the save never writes through one, and
// the clean-up at opening removes them, dangling or not, leaving what they point to
// alone. A real file name that is a link is replaced by the save's rename.
#include "account_fixture.h"
#include "headless.h"
#include "save.h"
#include "files/save_commit.h"

#include <gtest/gtest.h>

#include <fstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

const PackedDate D = date_of(1986, 3, 1);

// A directory beside the drive, where the planted links point.
struct OutsideDir : TempDir {
    void put(const std::string& name, const std::string& text) const { std::ofstream(dir / name, std::ios::binary) << text; }
    // Every name there with its bytes.
    std::map<std::string, std::string> contents() const {
        std::map<std::string, std::string> out;
        for (const fs::directory_entry& e : fs::directory_iterator(dir)) {
            std::ifstream in(e.path(), std::ios::binary);
            out[e.path().filename().string()] = std::string(std::istreambuf_iterator<char>(in), {});
        }
        return out;
    }
};

std::vector<uint8_t> bytes_of(const std::string& s) { return {s.begin(), s.end()}; }

// The names of the drive that are anything but a regular file (a link is not followed).
std::vector<std::string> not_regular(const TempDrive& drive) {
    std::vector<std::string> out;
    for (const std::string& name : file_names(drive))
        if (fs::symlink_status(drive.file(name)).type() != fs::file_type::regular) out.push_back(name);
    return out;
}

// HOUSE before the save: one entry on file, a catalog and a summary beside it.
void write_house(const TempDrive& drive) {
    put_file(drive, "HOUSE.CUR",
             encode_current_file(AccountHeader{1, 1, 0, 0, 0, 0, 0, D},
                                 std::vector<EntryRecord>{make_entry(D, FLAG_CREDIT, 0, "A", 500)}));
    put_file(drive, "BALANCE.DAT", bytes_of("CAR     \r\n   10.00\r\n"));
    CategoryTable catalog;
    clear_category_table(catalog);
    set_category_name(catalog, 1, "FOOD");
    catalog.category_count = 2;
    put_file(drive, "CATALOG.LST", encode_category_file(catalog));
}

// Opens HOUSE and changes it so that its save writes every kind of working file: the
// entry on file is cleared (a year file is written), one is typed, a category added.
void open_and_change(LedrikState& ledrik) {
    ASSERT_TRUE(open_test_account(ledrik, "HOUSE"));
    mark_cleared(ledrik, 1);
    type_entry(ledrik, make_entry(D, FLAG_DEBIT_ITEM, 7, "B", -200, 1));
    set_category_name(ledrik.category_table, 2, "GAS");
    ledrik.category_table.category_count = 3;
}

ProgramEnd save(LedrikState& ledrik) {
    return run_headless([&] { save_account(ledrik, ledrik.reg.next_slot); });
}

// The drive after the save with nothing planted.
Snapshot saved_without_links() {
    TempDrive drive;
    write_house(drive);
    LedrikState ledrik;
    open_and_change(ledrik);
    EXPECT_EQ(save(ledrik).kind, ProgramEnd::Kind::normal);
    return snapshot(drive);
}

TEST(SaveLinks, ALinkAtAnyWorkingNameIsNeverWrittenThrough) {
    const Snapshot want = saved_without_links();
    ASSERT_EQ(want.size(), 4u) << "HOUSE.CUR, HOUSE.986, CATALOG.LST and BALANCE.DAT";
    // The save's fresh files (the year file, the catalog, the current file, the
    // summary), the commit record and its temporary name, and the file it removes.
    const char* working_names[] = {"HOUSE.$00", "HOUSE.$01", "HOUSE.$02", "HOUSE.$03",
                                   "HOUSE.$$T", "HOUSE.$$C", "TEMP.$$$"};
    for (const char* name : working_names) {
        for (bool dangling : {true, false}) {
            SCOPED_TRACE(std::string(name) + (dangling ? ", dangling" : ", to a file"));
            OutsideDir outside;
            TempDrive drive;
            write_house(drive);
            LedrikState ledrik;
            open_and_change(ledrik);
            std::map<std::string, std::string> outside_before;
            if (!dangling) {
                outside.put("target", "keep");
                outside_before["target"] = "keep";
            }
            // Planted once the account is open, so the opening clean-up has not seen it.
            fs::create_symlink(outside.dir / "target", drive.file(name));

            ProgramEnd end = save(ledrik);
            EXPECT_EQ(end.kind, ProgramEnd::Kind::normal) << end.message;
            EXPECT_EQ(outside.contents(), outside_before) << "nothing made or changed outside the drive";
            EXPECT_EQ(not_regular(drive), std::vector<std::string>{});
            EXPECT_EQ(snapshot(drive), want) << "the same files as a save without the link, nothing left over";
        }
    }
}

TEST(SaveLinks, AFileNameThatIsALinkIsReplacedByTheRename) {
    const Snapshot want = saved_without_links();
    TempDrive drive;
    write_house(drive);
    // The catalog and the summary are links to files of the drive that hold what they held.
    for (const char* name : {"CATALOG.LST", "BALANCE.DAT"}) {
        std::string kept = std::string(name).substr(0, std::string(name).find('.')) + ".OLD";
        fs::rename(drive.file(name), drive.file(kept));
        fs::create_symlink(kept, drive.file(name));
    }
    Snapshot old_files = {{"CATALOG.OLD", *file_bytes(drive, "CATALOG.OLD")}, {"BALANCE.OLD", *file_bytes(drive, "BALANCE.OLD")}};

    LedrikState ledrik;
    open_and_change(ledrik);
    ASSERT_EQ(save(ledrik).kind, ProgramEnd::Kind::normal);
    EXPECT_EQ(not_regular(drive), std::vector<std::string>{});
    Snapshot expected = want;
    expected.insert(old_files.begin(), old_files.end());
    EXPECT_EQ(snapshot(drive), expected) << "the links replaced, the files they named untouched";
}

TEST(SaveLinks, LinksLeftAtWorkingNamesAreRemovedWhenTheAccountOpens) {
    OutsideDir outside;
    TempDrive drive;
    write_house(drive);
    // A fresh file the record names, and the record itself reached only through a link:
    // a link is never a save's own record, so the rename must not happen.
    put_file(drive, "HOUSE.$01", bytes_of("not a current file"));
    Snapshot before = snapshot(drive);
    before.erase("HOUSE.$01");
    outside.put("record", "LEDRIK SAVE\nRENAME\tHOUSE.$01\tHOUSE.CUR\nEND\n");
    outside.put("victim", "keep");
    const std::map<std::string, std::string> outside_before = outside.contents();
    fs::create_symlink(outside.dir / "record", drive.file("HOUSE.$$C"));
    fs::create_symlink(outside.dir / "victim", drive.file("HOUSE.$$T"));
    fs::create_symlink(outside.dir / "gone", drive.file("HOUSE.$00"));
    fs::create_symlink(outside.dir / "gone", drive.file("house.$$b"));

    // The report side never undoes: it leaves them all where they are.
    EXPECT_EQ(finish_committed_saves(), RecoveryResult::nothing);
    EXPECT_EQ(not_regular(drive), (std::vector<std::string>{"HOUSE.$$C", "HOUSE.$$T", "HOUSE.$00", "house.$$b"}));

    EXPECT_EQ(finish_interrupted_save("HOUSE"), RecoveryResult::undone);
    EXPECT_EQ(not_regular(drive), std::vector<std::string>{});
    EXPECT_EQ(snapshot(drive), before);
    EXPECT_EQ(outside.contents(), outside_before);
}

}  // namespace
