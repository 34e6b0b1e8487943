// Reading "CATALOG.LST": what the file held, and the message for one that is damaged.
#include "catalog.h"

#include "files/drives.h"

namespace {

// Room for the largest category file: the count and 31 names.
constexpr std::size_t MAX_CATALOG_BYTES = CATEGORY_COUNT_SIZE + (CATEGORY_SLOTS - 1) * CATEGORY_NAME_SIZE;

}  // namespace

FileResult<CategoryFileStatus> read_catalog(CategoryTable& table) {
    clear_category_table(table);
    FileResult<std::vector<uint8_t>> bytes = read_drive_file(CATALOG_FILE_NAME, MAX_CATALOG_BYTES);
    // Only a file that is not there means no categories: one that cannot be read must
    // not be taken for empty, or the next save would write the empty table over it.
    // The read's own reason tells which; a second look could meet a save's rename that
    // put the file there meanwhile.
    if (!bytes) {
        if (bytes.error().reason == std::errc::no_such_file_or_directory) return CategoryFileStatus::missing;
        return bytes.error();
    }
    return parse_category_file(*bytes, table);
}

const char* catalog_damage_message(const FileResult<CategoryFileStatus>& read) {
    if (!read) return MSG_INPUT_FILE_READ_ERROR;
    switch (*read) {
    case CategoryFileStatus::ok:
    case CategoryFileStatus::missing: return nullptr;
    case CategoryFileStatus::bad_count: return MSG_CATALOG_BAD_COUNT;
    case CategoryFileStatus::short_count:
    case CategoryFileStatus::short_name: return MSG_INPUT_FILE_READ_ERROR;
    }
    return MSG_INPUT_FILE_READ_ERROR;
}
