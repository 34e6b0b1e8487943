// Opening an account: from the typed name to the first screen of its register.
#pragma once
#include "files/records.h"

struct LedrikState;

inline constexpr char MSG_WRONG_VERSION[] =
    "%s IS EITHER FOR THE WRONG VERSION OF LEDRIK OR NOT A LEDRIK DATA FILE.\n\n";
inline constexpr char MSG_TOO_MANY_ENTRIES[] = "%s HOLDS MORE ENTRIES THAN LEDRIK CAN KEEP IN MEMORY.\n\n";
inline constexpr char MSG_DAMAGED_FILE[] = "%s IS DAMAGED: ITS HEADER OR ITS ENTRIES ARE INCOMPLETE.\n\n";
inline constexpr char MSG_BALANCE_OUT_OF_RANGE[] =
    "%s HOLDS A BALANCE OUTSIDE -21474836.48 TO 21474836.47: NOT OPENED.\n\n";
inline constexpr char MSG_CANNOT_READ_FILE[] = "%s IS THERE BUT CANNOT BE READ.\n\n";
inline constexpr char MSG_UNFINISHED_SAVE[] = "A SAVE ON THIS DRIVE COULD NOT BE FINISHED: %s IS NOT OPENED.\n\n";
// The same when what stops it is something other than a file at a name the save
// renames onto: that name, as the drive has it.
inline constexpr char MSG_UNFINISHED_SAVE_OBSTACLE[] = "A SAVE ON THIS DRIVE COULD NOT BE FINISHED: %s IS NOT A FILE.\n\n";
inline constexpr char MSG_TYPE_ANY_KEY[] = "Type any key to continue.";
// Row 25 when another ledrik has an account of the drive open: the bell and the drive.
inline constexpr char MSG_DRIVE_IN_USE[] = "%cDRIVE %c: IS IN USE BY ANOTHER LEDRIK - TYPE ANY KEY";

// Opens the account named in the state's account_name, or sets quit_flag when it is
// not opened.
void open_account(LedrikState& s);
// Reads the category file of the current drive into the table. A damaged one ends the
// program with its message, so that no later save overwrites the user's file.
void load_catalog(CategoryTable& table);
