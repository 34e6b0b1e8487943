// The IMPORT REVIEW screen: one line for each downloaded line (date, check number,
// description, amount, and what applying does with it), where the user changes what
// the matcher proposed before anything touches the register.
#pragma once
#include "bank/import_review.h"
#include "bank/statement.h"
#include "ledrik_state.h"

#include <string>
#include <vector>

inline constexpr char IMPORT_REVIEW_TITLE[] = "IMPORT REVIEW";

// What the screen's heading says of the download.
struct ReviewHeading {
    std::string file;         // the file's name as the user gave it (its last part shown)
    BankFormat format = BankFormat::csv;
    std::string account;      // the statement's masked account id; empty when the file gives none
};

enum class ReviewExit {
    apply,   // F4: carry out the lines' actions
    drop,    // ESC: the import is dropped, nothing changes
};

// Runs the screen over the lines, changing their actions and new entries' fields as
// the user asks: Space cycles a line's action, Enter opens the choice of candidates
// (MATCH, AMBIGUOUS) or the new entry's fields (NEW), F1 gives a new entry a
// category, F4 applies, ESC drops. The register's entries (slots 1 to n - 1) are
// what MATCH lines name. The caller draws the register again afterwards.
ReviewExit run_import_review(LedrikState& s, int n, std::vector<ReviewLine>& lines, const ReviewHeading& heading);
