// The options screen of the report program: the account files of the default drive,
// the key bar with the output device, the selection and the year, and the prompt for
// the account file name. It loops until the user leaves the program.
#pragma once
#include "report_state.h"

#include <string>

inline constexpr char MSG_FILES_HEADING[] = "\n\n\n\tThe following Ledrik files are on default ";
inline constexpr char MSG_FILE_PROMPT[] = "\n\n\tPlease enter the filename you want? ";
inline constexpr char MSG_DRIVE_PROMPT[] = "\n\tPlease enter the new default drive? ";

// The eight-column label of a selection on the key bar, with its reverse-video marks.
const char* selection_label(Selection selection);
// The pattern of the files listed for the present selection and year.
std::string options_file_pattern(const ReportSettings& settings);

// One pass: the screen drawn afresh, then the prompt and what its ending key asks for.
void options_pass(Ledrep& rep);
// The passes, for the rest of the program.
[[noreturn]] void options_screen(Ledrep& rep);
