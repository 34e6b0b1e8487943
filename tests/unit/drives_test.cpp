// Drives in a temporary start directory: drive selection, the case-insensitive file
// lookup, the 8.3 directory search in directory order, free space and file reads.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <set>

#include "files/drives.h"
#include "temp_drive.h"

namespace fs = std::filesystem;

namespace {

class DrivesTest : public ::testing::Test {
protected:
    // The names of a directory as readdir gives them.
    std::vector<std::string> readdir_order(const fs::path& dir) {
        // The names are left unsorted and include "." and "..". The search is expected in this
        // same order, which depends on the file system.
        std::vector<std::string> names;
        DIR* d = ::opendir(dir.c_str());
        while (const dirent* e = ::readdir(d)) names.emplace_back(e->d_name);
        ::closedir(d);
        return names;
    }
    // Declared before root, because members are initialized in order of declaration and root reads
    // drive.dir.
    TempDrive drive;
    const fs::path root = drive.dir;   // drive C: the paths a lookup must give start here
};

}  // namespace

TEST(DriveLetters, CodeMinusOneModSixteen) {
    struct Case {
        char typed;
        char letter;
    };
    // The letter is 'A' plus (code - 1) mod 16. 'Z' is 0x5A, less one 0x59, low four bits 9, so
    // 'J'; 'Q' is 0x51 and comes round to 'A'. Code 0 wraps below zero to 15, 'P', and 0xff gives
    // 14, 'O'. Upper and lower case differ by 32, a multiple of 16, so they agree.
    const Case cases[] = {{'A', 'A'}, {'a', 'A'}, {'B', 'B'}, {'b', 'B'}, {'C', 'C'}, {'P', 'P'},
                          {'p', 'P'}, {'Q', 'A'}, {'Z', 'J'}, {'1', 'A'}, {'\0', 'P'}, {'\xff', 'O'}};
    for (const Case& c : cases) {
        // Traced as a number, since some of the codes do not print.
        SCOPED_TRACE(static_cast<int>(c.typed));
        EXPECT_EQ(drive_letter_for(c.typed), c.letter);
    }
}

TEST_F(DrivesTest, StartDirectoryIsDriveC) {
    EXPECT_EQ(current_drive_letter(), 'C');
    put_text(drive, "HOUSE.CUR");
    EXPECT_EQ(resolve_file("HOUSE.CUR"), root / "HOUSE.CUR");
}

TEST_F(DrivesTest, MissingLetterDirectoryKeepsTheOldDrive) {
    EXPECT_FALSE(select_drive('B'));
    EXPECT_EQ(current_drive_letter(), 'C');
    put_text(drive, "D");   // a file, not a directory
    EXPECT_FALSE(select_drive('D'));
    fs::create_directory(root / "e");   // only the upper-case letter names a drive
    EXPECT_FALSE(select_drive('E'));
    EXPECT_EQ(current_drive_letter(), 'C');
    // The failed selections must leave the lookup directory alone too, not just the letter.
    EXPECT_EQ(resolve_file("X.CUR"), root / "X.CUR");
}

TEST_F(DrivesTest, LetterDirectoryBecomesCurrentAndCGoesBack) {
    fs::create_directory(root / "B");
    put_text(drive, "B/HOME.CUR", "b");
    EXPECT_TRUE(select_drive('b'));
    EXPECT_EQ(current_drive_letter(), 'B');
    EXPECT_EQ(resolve_file("HOME.CUR"), root / "B" / "HOME.CUR");
    // A failed selection keeps the drive that was current, here B; it does not fall back to C.
    EXPECT_FALSE(select_drive('F'));
    EXPECT_EQ(current_drive_letter(), 'B');
    EXPECT_TRUE(select_drive('B'));
    // C is the start directory itself, so it can be selected though no directory named C exists in
    // it.
    EXPECT_TRUE(select_drive('c'));
    EXPECT_EQ(current_drive_letter(), 'C');
    EXPECT_EQ(resolve_file("HOME.CUR"), root / "HOME.CUR");
}

TEST_F(DrivesTest, LookupIgnoresCase) {
    put_text(drive, "house.cur", "lower");
    put_text(drive, "Catalog.Lst");
    EXPECT_EQ(resolve_file("HOUSE.CUR"), root / "house.cur");
    EXPECT_EQ(resolve_file("CATALOG.LST"), root / "Catalog.Lst");
    EXPECT_EQ(read_drive_file("HOUSE.CUR"), (std::vector<uint8_t>{'l', 'o', 'w', 'e', 'r'}));
    // A name that does not exist stands for itself, for creating.
    EXPECT_EQ(resolve_file("NEW.CUR"), root / "NEW.CUR");
    EXPECT_EQ(resolve_file("HOUSE.986"), root / "HOUSE.986");
}

// The three spellings are three files only where the file system tells case apart.
TEST_F(DrivesTest, LookupPrefersTheExactSpellingThenTheLowestName) {
    put_text(drive, "house.cur");
    put_text(drive, "House.cur");
    put_text(drive, "hOUSE.CUR");
    EXPECT_EQ(resolve_file("house.cur"), root / "house.cur");
    // No file has this exact spelling, so the lowest name in byte order wins. Capitals sort before
    // small letters: House.cur, then hOUSE.CUR, then house.cur.
    EXPECT_EQ(resolve_file("HOUSE.CUR"), root / "House.cur");
}

TEST_F(DrivesTest, NamesThatCouldLeaveTheDriveResolveToNothing) {
    fs::create_directory(root / "B");
    // The file exists, so "B/X.CUR" has to be refused for its name and not because nothing is
    // there.
    put_text(drive, "B/X.CUR");
    for (std::string_view bad : {"B/X.CUR", "../X.CUR", "B\\X.CUR", "/etc/passwd", "", ".", ".."}) {
        SCOPED_TRACE(std::string(bad));
        EXPECT_FALSE(resolve_file(bad).has_value());
        EXPECT_FALSE(read_drive_file(bad).has_value());
    }
    // The length is given because a plain literal would end at the NUL and pass as the good name
    // X.CUR. All seven bytes must be looked at.
    EXPECT_FALSE(resolve_file(std::string_view("X.CUR\0/", 7)).has_value());
}

TEST(DosPattern, MatchesFieldByFieldIgnoringCase) {
    struct Case {
        const char* pattern;
        const char* name;
        bool match;
    };
    const Case cases[] = {
        {"????????.CUR", "HOUSE.CUR", true},   {"????????.CUR", "house.cur", true},
        {"????????.CUR", "ABCDEFGH.CUR", true}, {"????????.CUR", "ABCDEFGHI.CUR", false},
        {"????????.CUR", "HOUSE.CU", false},   {"????????.CUR", "HOUSE.CURE", false},
        {"????????.CUR", "HOUSE", false},      {"????????.CUR", ".CUR", false},
        {"????????.CUR", "A.B.CUR", false},    {"????????.CUR", "MY HOME.CUR", false},
        {"????????.986", "HOUSE.986", true},   {"????????.0", "HOUSE.0", true},
        {"????????.0", "HOUSE.01", false},     {"????????.0", "HOUSE.10", false},
        {"????????.5", "HOUSE.5", true},       {"????????.5", "HOUSE.CUR", false},
        {"????????.???", "X", true},           {"*.*", "ANY.TXT", true},
        {"H*.CUR", "HOME.CUR", true},          {"H*.CUR", "CAR.CUR", false},
        {"????????.CUR", "A?.CUR", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " " + c.name);
        EXPECT_EQ(dos_pattern_matches(c.pattern, c.name), c.match);
    }
}

// A result is the base name alone, in capitals and padded with spaces to eight characters,
// whatever the spelling on disk.
TEST_F(DrivesTest, SearchListsPaddedNameFieldsInDirectoryOrder) {
    std::set<std::string> accounts;
    for (int i = 0; i < 20; ++i) {
        std::string name = "ACCT" + std::to_string(i);
        put_text(drive, name + ".CUR");
        accounts.insert(name);
    }
    put_text(drive, "car.cur");
    accounts.insert("car");
    // None of these is a listed account file.
    put_text(drive, "TOOLONGNAME.CUR");
    put_text(drive, "A.B.CUR");
    put_text(drive, "SP ACE.CUR");
    put_text(drive, "HOUSE.986");
    put_text(drive, "HOUSE.CURE");
    fs::create_directory(root / "DIR.CUR");

    std::vector<std::string> expected;
    // The expected list is built from the directory's own order, as creation order need not be the
    // order readdir gives.
    for (const std::string& n : readdir_order(root)) {
        std::string base = n.substr(0, n.find('.'));
        // The four extra characters are the dot and the three-letter extension.
        if (accounts.count(base) && n.size() == base.size() + 4) {
            std::string field = base;
            // toupper is undefined for negative values, so the character goes through unsigned
            // char first.
            for (char& c : field) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            expected.push_back(field + std::string(8 - field.size(), ' '));
        }
    }
    // Twenty numbered accounts and car. This checks the test's own filter, so that two empty lists
    // cannot pass as equal.
    ASSERT_EQ(expected.size(), 21u);
    std::vector<std::string> found = search_directory("????????.CUR");
    EXPECT_EQ(found, expected);
    EXPECT_NE(std::find(found.begin(), found.end(), "CAR     "), found.end());
}

TEST_F(DrivesTest, SearchWithAYearSuffixAndOnTheCurrentDrive) {
    put_text(drive, "HOUSE.0");
    put_text(drive, "HOUSE.01");
    put_text(drive, "HOUSE.986");
    put_text(drive, "ABCDEFGH.0");
    fs::create_directory(root / "B");
    put_text(drive, "B/OTHER.0");

    std::vector<std::string> zero = search_directory("????????.0");
    // Sorted because this test is about which names are found; the order has a test of its own.
    std::sort(zero.begin(), zero.end());
    EXPECT_EQ(zero, (std::vector<std::string>{"ABCDEFGH", "HOUSE   "}));
    EXPECT_EQ(search_directory("????????.986"), (std::vector<std::string>{"HOUSE   "}));
    EXPECT_TRUE(search_directory("????????.CUR").empty());
    ASSERT_TRUE(select_drive('B'));
    // B/OTHER.0 was absent from the search on C, so a search stays in the current drive's
    // directory and does not go down into others.
    EXPECT_EQ(search_directory("????????.0"), (std::vector<std::string>{"OTHER   "}));
}

TEST_F(DrivesTest, FreeSpaceFromTheDriveOrTheOverride) {
    FileResult<FreeSpace> real = drive_free_space();
    ASSERT_TRUE(real.has_value());
    // The free count depends on the machine, so only the unit size can be checked here.
    EXPECT_GT(real->unit_size, 0u);
    drive_state.free_space_override = FreeSpace{3, 4096};
    FileResult<FreeSpace> fixed = drive_free_space();
    ASSERT_TRUE(fixed.has_value());
    EXPECT_EQ(fixed->free_units, 3u);
    EXPECT_EQ(fixed->unit_size, 4096u);
    // The override sits in drive_state, outside the fixture's own members, and a reset to a start
    // directory has to drop it.
    drives_reset(root);
    EXPECT_FALSE(drive_state.free_space_override.has_value());
}

// A file system that keeps no count of inodes (f_files 0) sets no limit on files;
// otherwise the inodes an unprivileged user may take are the limit, even none.
TEST(FreeSpaceOf, TakesTheUsersUnitsAndInodes) {
    struct Case {
        fsblkcnt_t bavail;
        unsigned long frsize, bsize;
        fsfilcnt_t files, favail;
        FreeSpace space;
    };
    // The second and third rows both have no inode available; only the total tells a full file
    // system (limit 0) from one that does not count inodes (no limit).
    const Case cases[] = {
        {200, 4096, 4096, 1000, 7, {200, 4096, 7}},
        {200, 4096, 4096, 1000, 0, {200, 4096, 0}},
        {200, 4096, 4096, 0, 0, {200, 4096, UNLIMITED_INODES}},
        {9, 0, 512, 10, 3, {9, 512, 3}},   // no fragment size: the block size
    };
    for (const Case& c : cases) {
        struct statvfs vfs{};
        vfs.f_bavail = c.bavail;
        vfs.f_bfree = c.bavail + 10;   // blocks kept for root are not the user's
        vfs.f_frsize = c.frsize;
        vfs.f_bsize = c.bsize;
        vfs.f_files = c.files;
        vfs.f_favail = c.favail;
        // Ten more than f_favail, so that reading the wrong one of the two counts shows up as a
        // wrong limit.
        vfs.f_ffree = c.favail + 10;
        FreeSpace got = free_space_of(vfs);
        EXPECT_EQ(got.free_units, c.space.free_units);
        EXPECT_EQ(got.unit_size, c.space.unit_size);
        EXPECT_EQ(got.free_inodes, c.space.free_inodes) << c.files << " " << c.favail;
    }
}

TEST(FreeBytes, MultipliesAndHoldsAtTheTop) {
    EXPECT_EQ(free_bytes({3, 4096}), 12288u);
    EXPECT_EQ(free_bytes({0, 0}), 0u);
    // 2^40 units of 2^23 bytes make 2^63, which still fits in 64 bits. With 2^24 the product is
    // 2^64, which would wrap to 0 and look like a full disk, so it is held at the highest value.
    EXPECT_EQ(free_bytes({1ull << 40, 1ull << 23}), 1ull << 63);
    EXPECT_EQ(free_bytes({1ull << 40, 1ull << 24}), UINT64_MAX);
}

TEST_F(DrivesTest, ReadWholeFile) {
    // The length of 6 is given because of the NUL inside. Bytes must come back untouched: CR LF
    // stays two bytes and 0x1a does not end the file.
    put_text(drive, "DATA", std::string("\x01\x00\x02\r\n\x1a", 6));
    EXPECT_EQ(read_whole_file(root / "DATA"), (std::vector<uint8_t>{1, 0, 2, 13, 10, 26}));
    // The second argument caps the bytes read; a longer file gives its beginning and is no error.
    EXPECT_EQ(read_whole_file(root / "DATA", 2), (std::vector<uint8_t>{1, 0}));
    put_text(drive, "EMPTY");
    // An empty file is a success with no bytes, distinct from the error a missing one gives.
    EXPECT_EQ(read_whole_file(root / "EMPTY"), std::vector<uint8_t>{});
    fs::create_directory(root / "SUB");
    // An ordinary open of a pipe for reading waits until there is a writer, and here there is
    // none, so a reader that opened it that way would hang the test.
    ASSERT_EQ(::mkfifo((root / "PIPE").c_str(), 0600), 0);
    // What cannot be read is the error: the path, and the system's reason or the
    // layer's own where no call failed.
    const std::pair<const char*, std::error_code> unreadable[] = {
        {"MISSING", std::make_error_code(std::errc::no_such_file_or_directory)},
        {"SUB", FileReason::not_a_regular_file},
        {"PIPE", FileReason::not_a_regular_file},
    };
    for (const auto& [name, reason] : unreadable) {
        SCOPED_TRACE(name);
        FileResult<std::vector<uint8_t>> read = read_whole_file(root / name);
        ASSERT_FALSE(read.has_value());
        EXPECT_EQ(read.error().file, (root / name).string());
        // Equality of error codes takes in the category as well as the number, so the layer's own
        // reasons cannot be mistaken for a system error with the same value.
        EXPECT_EQ(read.error().reason, reason);
    }
}
