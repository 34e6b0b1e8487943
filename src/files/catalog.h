// The category file "CATALOG.LST" of the current drive, read into a CategoryTable as
// both programs do when they start or open an account, and the word for one they
// cannot use.
#pragma once
#include "files/file_result.h"
#include "files/records.h"

inline constexpr char CATALOG_FILE_NAME[] = "CATALOG.LST";
inline constexpr char MSG_CATALOG_BAD_COUNT[] = "CATALOG.LST IS DAMAGED - BAD CATEGORY COUNT\n\n";

// Reads "CATALOG.LST" of the current drive into the table, zero-filled first, and says
// what the file held: ok, missing, or how it is damaged. A missing file, and every
// damaged one, leaves the table empty (category_count 1). A file that is there but
// cannot be read is the error.
FileResult<CategoryFileStatus> read_catalog(CategoryTable& table);

// The message a program ends with on a catalog read that cannot be used, so that no
// later save overwrites the user's file: the damaged-catalog message for a count
// outside 1..32, the input-file read error for a short count or name and for a file
// that cannot be read; none (nullptr) for a good or a missing file.
const char* catalog_damage_message(const FileResult<CategoryFileStatus>& read);
