// The report program's messages and the message screen that shows them: always on the
// screen, also in the middle of a printer report, followed by a key.
#pragma once
#include "console/console.h"
#include "report_state.h"

#include <string_view>

inline constexpr char MSG_NO_FILE[] = "THERE IS NO FILE CALLED %s!!!";
inline constexpr char MSG_CANNOT_READ_RECONCILED[] = "CANNOT READ RECONCILED DATA FILE!!";
inline constexpr char MSG_CANNOT_READ_CURRENT[] = "CANNOT READ CURRENT DATA FILE!!";
inline constexpr char MSG_ERROR_READING_INPUT[] = "ERROR READING INPUT FILE.";
inline constexpr char MSG_REPORT_BALANCE_OUT_OF_RANGE[] =
    "THE RUNNING BALANCE IN %s LEAVES -21474836.48 TO 21474836.47\nAT THE ENTRY OF %s: IT IS NOT SHOWN FROM THERE ON.";
inline constexpr char MSG_ILLEGAL_DRIVE[] = "THERE IS NO DRIVE %c: - DRIVES ARE A: TO P:!!!";
inline constexpr char MSG_REPORT_UNFINISHED_SAVE[] = "A LEDRIK SAVE ON THIS DRIVE COULD NOT BE FINISHED - OPEN IT IN LEDRIK.";
// The same when something other than a file holds a name the save renames onto.
inline constexpr char MSG_REPORT_UNFINISHED_SAVE_OBSTACLE[] = "A LEDRIK SAVE ON THIS DRIVE COULD NOT BE FINISHED: %s IS NOT A FILE.";
// Row 25 while a save of ledrik (or its finishing) keeps the report waiting; the drive.
inline constexpr char MSG_WAITING_FOR_SAVE[] = "WAITING FOR A SAVE ON DRIVE %c: TO FINISH";
inline constexpr char MSG_REPORT_ANY_KEY[] = "\n\nTYPE ANY KEY TO CONTINUE.";

// Clears the screen, writes the message so that it ends on row 23 with the request
// for a key on row 25, and waits for one key; with a sink, hands it to the sink.
void show_report_text(Ledrep& rep, std::string_view message);

template <class... Args>
void show_report_message(Ledrep& rep, std::string_view format, const Args&... args) {
    show_report_text(rep, format_text(format, {PrintArg(args)...}));
}
