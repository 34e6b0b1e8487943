// The snapshot a save is undone from, and the row-25 reports of failed saves.
#include "save_session.h"

#include "console/keyboard.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

constexpr int MESSAGE_ROW = 25;
// Row 25's texts end in column 78, as the status line's do.
constexpr size_t MESSAGE_LAST_COL = 78;

// The row is cleared to its end before the text is drawn, so nothing of a longer earlier text
// stays beside a shorter one.
void show_and_wait(std::string text) {
    if (text.size() > MESSAGE_LAST_COL) text.resize(MESSAGE_LAST_COL);
    scr_goto(MESSAGE_ROW, 1);
    scr_clear_eol();
    scr_puts(text);
    kbd_raw_first();
}

}  // namespace

SessionSnapshot take_session_snapshot(const LedrikState& s) {
    SessionSnapshot snapshot{s.reg, s.account, {}, screen_state};
    // The whole field is copied by its size, not up to a terminator, so the snapshot's array must
    // be at least as large.
    std::memcpy(snapshot.account_name.data(), s.account_name, sizeof s.account_name);
    return snapshot;
}

void restore_session_snapshot(LedrikState& s, const SessionSnapshot& snapshot) {
    s.reg = snapshot.reg;
    s.account = snapshot.account;
    std::memcpy(s.account_name, snapshot.account_name.data(), sizeof s.account_name);
    // Read before the screen is overwritten: with 2 bells at the snapshot and 3 now, the count
    // ends at 3.
    int bells = screen_state.bell_count;
    screen_state = snapshot.screen;
    screen_state.bell_count = bells;
}

void report_file_failure(const char* message, std::string_view file, std::error_code reason) {
    // The temporary string from message() lives until this call ends, so the view of it stays
    // valid.
    report_file_failure(message, file, reason.message());
}

void report_file_failure(const char* message, std::string_view file, std::string_view reason) {
    show_and_wait(format_text(message, {file, reason}));
}

void report_save_message(std::string_view message) {
    show_and_wait(std::string(message));
}
