// Loading "CATALOG.LST": the reader that reports what it found, and the loader that
// ends the program when the file is damaged.
#include "catalog.h"

#include "files/drives.h"
#include "exit/program_exit.h"

namespace {

// Room for the largest category file: the count and 31 names.
constexpr std::size_t MAX_CATALOG_BYTES = CATEGORY_COUNT_SIZE + (CATEGORY_SLOTS - 1) * CATEGORY_NAME_SIZE;

}  // namespace

CategoryFileStatus read_catalog(CategoryTable& table) {
    clear_category_table(table);
    std::optional<std::vector<uint8_t>> bytes = read_drive_file(CATALOG_FILE_NAME, MAX_CATALOG_BYTES);
    // Only a file that is not there means no categories: one that cannot be read must
    // not be taken for empty, or the next save would write the empty table over it.
    if (!bytes) return drive_file_exists(CATALOG_FILE_NAME) ? CategoryFileStatus::unreadable : CategoryFileStatus::missing;
    return parse_category_file(*bytes, table);
}

void load_catalog(CategoryTable& table) {
    switch (read_catalog(table)) {
        case CategoryFileStatus::ok:
        case CategoryFileStatus::missing: return;
        case CategoryFileStatus::bad_count: fatal_error(MSG_CATALOG_BAD_COUNT);
        case CategoryFileStatus::unreadable:
        case CategoryFileStatus::short_count:
        case CategoryFileStatus::short_name: fatal_error(MSG_INPUT_FILE_READ_ERROR);
    }
}
