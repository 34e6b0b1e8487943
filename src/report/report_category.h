// The category prompt of a CATEGORY report: the list of the numbers 1 to 31 with
// their names and the question for one number.
#pragma once
#include "report_state.h"

inline constexpr char MSG_WHICH_CATEGORY[] = "\n\n\n\tWhich category would you like? (^C to Abort) ";

// Shows the list of the settings' categories, reads the number into the run's
// category number; Ctrl-C sets the run's abort flag.
void choose_report_category(Ledrep& rep);
