// The category file "CATALOG.LST" of the current drive, loaded into a CategoryTable
// as both programs do when they start or open an account.
#pragma once
#include "files/records.h"

inline constexpr char CATALOG_FILE_NAME[] = "CATALOG.LST";
inline constexpr char MSG_CATALOG_BAD_COUNT[] = "CATALOG.LST IS DAMAGED - BAD CATEGORY COUNT\n\n";

// Reads "CATALOG.LST" of the current drive into the table, zero-filled first. A
// missing file, and every damaged one, leaves the table empty (category_count 1).
CategoryFileStatus read_catalog(CategoryTable& table);

// read_catalog, ending the program on a damaged file: a short count or name with
// the input-file read error, a count outside 1..32 with the damaged-catalog
// message, so that no later save overwrites the user's file. Missing is no error.
void load_catalog(CategoryTable& table);
