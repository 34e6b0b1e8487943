// The save's file operations as results: a failure names the path it was given and
// keeps the system's reason, whatever errno holds by the time the caller looks, and
// in the test build the seam makes the chosen operation fail with the chosen reason.
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>

#include "files/drives.h"
#include "files/safe_files.h"
#include "temp_drive.h"

namespace fs = std::filesystem;

namespace {

const std::vector<uint8_t> BYTES{1, 2, 3};

class SafeFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        file_faults = FileFaults{};
        fs::create_directory(temp.dir / "SUB");
        make_file(temp.dir / "SUB" / "KEPT");   // a directory that cannot simply go
        make_file(temp.dir / "FILE");
    }
    void TearDown() override { file_faults = FileFaults{}; }
    static void make_file(const fs::path& path) { ASSERT_TRUE(write_file_durably(path, BYTES).has_value()); }
    TempDir temp;
};

}  // namespace

TEST_F(SafeFilesTest, AFailureNamesThePathAndTheSystemsReason) {
    const fs::path nowhere = temp.dir / "NOWHERE", sub = temp.dir / "SUB", file = temp.dir / "FILE";
    struct Case {
        const char* name;
        std::function<FileResult<void>()> operation;
        fs::path file;
        std::errc reason;
    };
    const Case cases[] = {
        {"write into a missing directory", [&] { return write_file_durably(nowhere / "A", BYTES); }, nowhere / "A",
         std::errc::no_such_file_or_directory},
        {"write over a directory", [&] { return write_file_durably(sub, BYTES); }, sub, std::errc::is_a_directory},
        {"rename a missing file", [&] { return rename_file(nowhere, temp.dir / "B"); }, nowhere,
         std::errc::no_such_file_or_directory},
        {"rename onto a directory", [&] { return rename_file(file, sub); }, file, std::errc::is_a_directory},
        {"remove a directory", [&] { return remove_file(sub); }, sub, std::errc::is_a_directory},
        {"flush a missing directory", [&] { return sync_directory(nowhere); }, nowhere,
         std::errc::no_such_file_or_directory},
        {"flush a file as a directory", [&] { return sync_directory(file); }, file, std::errc::not_a_directory},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FileResult<void> result = c.operation();
        errno = 0;   // whatever comes after the call, the reason stays with the result
        ASSERT_FALSE(result.has_value());
        EXPECT_EQ(result.error().file, c.file.string());
        EXPECT_EQ(result.error().reason, std::make_error_code(c.reason));
    }
    EXPECT_EQ(read_whole_file(file), BYTES) << "a failed rename leaves the file";
}

TEST_F(SafeFilesTest, RemovingAFileThatIsNotThereIsDone) {
    EXPECT_TRUE(remove_file(temp.dir / "NOWHERE").has_value());
    EXPECT_TRUE(remove_file(temp.dir / "FILE").has_value());
    EXPECT_FALSE(fs::exists(temp.dir / "FILE"));
}

// Every write takes three counted operations (create, write, flush): the seam fails
// the chosen one with the chosen reason, leaves no half file in the way of the next
// creation, and counts on.
TEST_F(SafeFilesTest, TheSeamFailsTheChosenOperationWithItsReason) {
    const fs::path target = temp.dir / "NEW";
    for (long k = 1; k <= 3; ++k) {
        SCOPED_TRACE(k);
        file_faults = FileFaults{};
        file_faults.fail_at = k;
        file_faults.fail_errno = ENOSPC;
        FileResult<void> written = write_file_durably(target, BYTES);
        ASSERT_FALSE(written.has_value());
        EXPECT_EQ(written.error().file, target.string());
        EXPECT_EQ(written.error().reason, std::errc::no_space_on_device);
        EXPECT_TRUE(means_no_room(written.error().reason));
        EXPECT_EQ(file_faults.count, k);
        EXPECT_TRUE(write_file_durably(target, BYTES).has_value()) << "the next write starts afresh";
        EXPECT_EQ(file_faults.count, k + 3);
    }
    EXPECT_EQ(file_faults.sizes_written, (std::vector<std::size_t>{3, 3}));
}
