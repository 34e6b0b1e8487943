// Reading "CATALOG.LST" from the current drive: a missing file means no categories,
// a damaged one ends ledrik with its message before anything can overwrite it.
#include <gtest/gtest.h>

#include "files/catalog.h"
#include "files/drives.h"
#include "exit/program_exit.h"
#include "open_account.h"
#include "temp_drive.h"

namespace fs = std::filesystem;

namespace {

// Each test gets a fresh drive and a table already filled with stale data, so an empty table
// afterwards proves that the load wiped it. read_catalog is called directly to see the status it
// returns. load_catalog goes through run_load, because it may end the program and run_program
// turns that ending into a value to check.
class CatalogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Leftovers of an earlier account, which every load must wipe.
        table.category_count = 9;
        set_category_name(table, 1, "LEFTOVER");
        set_category_name(table, 31, "LEFTOVER");
    }
    void write_catalog(const std::vector<uint8_t>& bytes, const char* name = CATALOG_FILE_NAME) {
        put_file(drive, name, bytes);
    }
    // An empty table has count 1, not 0: names start in slot 1 and the count is the number of the
    // next free slot. The loop takes in slot 0 as well.
    void expect_empty_table() {
        EXPECT_EQ(table.category_count, 1);
        for (std::size_t k = 0; k < CATEGORY_SLOTS; ++k) EXPECT_EQ(category_name(table, static_cast<int>(k)), "");
    }
    // How ledrik's load_catalog ended: normally, or with a fatal message.
    ProgramEnd run_load() {
        return run_program([&] { load_catalog(table); });
    }
    // The name is padded with zero bytes to the fixed record size. It must not be longer than
    // CATEGORY_NAME_SIZE, since the copy does not check the end of the buffer.
    std::vector<uint8_t> name_record(std::string_view name) {
        std::vector<uint8_t> r(CATEGORY_NAME_SIZE, 0);
        std::copy(name.begin(), name.end(), r.begin());
        return r;
    }
    TempDrive drive;
    CategoryTable table;
};

}  // namespace

TEST_F(CatalogTest, MissingFileMeansNoCategories) {
    EXPECT_EQ(read_catalog(table), CategoryFileStatus::missing);
    expect_empty_table();
    // The first read has emptied the table, so a name goes back in to give load_catalog something
    // to wipe.
    set_category_name(table, 2, "AGAIN");
    ProgramEnd end = run_load();
    EXPECT_EQ(end.kind, ProgramEnd::Kind::normal);
    expect_empty_table();
}

TEST_F(CatalogTest, LoadsNamesIntoSlotsFromOne) {
    // The count is stored low byte first and is one more than the number of names: 3 for two
    // names.
    std::vector<uint8_t> file{3, 0};
    for (auto name : {"FOOD", "CAR"}) {
        std::vector<uint8_t> r = name_record(name);
        file.insert(file.end(), r.begin(), r.end());
    }
    write_catalog(file);
    ProgramEnd end = run_load();
    EXPECT_EQ(end.kind, ProgramEnd::Kind::normal);
    EXPECT_EQ(table.category_count, 3);
    EXPECT_EQ(category_name(table, 1), "FOOD");
    EXPECT_EQ(category_name(table, 2), "CAR");
    EXPECT_EQ(category_name(table, 3), "");
    EXPECT_EQ(category_name(table, 31), "");
}

TEST_F(CatalogTest, LowerCaseFileNameOnDiskIsFound) {
    // Count 1 with no records is a complete catalog without names. The table ends up empty as for
    // a missing file, so the status is what tells the two apart.
    write_catalog({1, 0}, "catalog.lst");
    EXPECT_EQ(read_catalog(table), CategoryFileStatus::ok);
    expect_empty_table();
}

TEST_F(CatalogTest, CatalogOfTheCurrentDriveOnly) {
    fs::create_directory(drive.dir / "B");
    // Count 2 promises one name that is not there, so reading this file would give short_name
    // instead of missing.
    write_catalog({2, 0});   // damaged, but on drive C
    ASSERT_TRUE(select_drive('B'));
    EXPECT_EQ(read_catalog(table), CategoryFileStatus::missing);
}

TEST_F(CatalogTest, AFileThatIsThereButCannotBeReadIsNotTakenForMissing) {
    fs::create_directory(drive.dir / "CATALOG.LST");   // there, but no regular file to read
    FileResult<CategoryFileStatus> read = read_catalog(table);
    // The failure comes back as an error in place of a status, so this must hold before error()
    // may be used.
    ASSERT_FALSE(read.has_value());
    EXPECT_EQ(read.error().reason, FileReason::not_a_regular_file);
    ProgramEnd end = run_program([&] { load_catalog(table); });
    EXPECT_EQ(end.kind, ProgramEnd::Kind::fatal);
    EXPECT_EQ(end.message, "ERROR ENCOUNTERED WHILE READING INPUT FILE\n\n");
}

TEST_F(CatalogTest, DamagedFilesAreFatalWithTheirMessage) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        CategoryFileStatus status;
        const char* message;
    };
    std::vector<uint8_t> thirty_three{33, 0};
    // All 32 records that count 33 calls for are present, so the count itself is the sole reason
    // to refuse the file.
    thirty_three.resize(2 + 32 * CATEGORY_NAME_SIZE, 'N');
    const Case cases[] = {
        {"empty file", {}, CategoryFileStatus::short_count, "ERROR ENCOUNTERED WHILE READING INPUT FILE\n\n"},
        {"one byte", {1}, CategoryFileStatus::short_count, "ERROR ENCOUNTERED WHILE READING INPUT FILE\n\n"},
        {"short name", {2, 0, 'F', 'O', 'O', 'D'}, CategoryFileStatus::short_name,
         "ERROR ENCOUNTERED WHILE READING INPUT FILE\n\n"},
        {"count 0", {0, 0}, CategoryFileStatus::bad_count, "CATALOG.LST IS DAMAGED - BAD CATEGORY COUNT\n\n"},
        {"count 33", thirty_three, CategoryFileStatus::bad_count, "CATALOG.LST IS DAMAGED - BAD CATEGORY COUNT\n\n"},
        {"count -1", {0xff, 0xff}, CategoryFileStatus::bad_count, "CATALOG.LST IS DAMAGED - BAD CATEGORY COUNT\n\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write_catalog(c.bytes);
        EXPECT_EQ(read_catalog(table), c.status);
        // Nothing read before the damage was found may stay behind, such as the count 2 of the
        // short name case.
        expect_empty_table();
        ProgramEnd end = run_load();
        EXPECT_EQ(end.kind, ProgramEnd::Kind::fatal);
        EXPECT_EQ(end.status, 255);
        EXPECT_EQ(end.message, c.message);
        // The user's file is left exactly as it was.
        EXPECT_EQ(read_drive_file(CATALOG_FILE_NAME), c.bytes);
    }
}
