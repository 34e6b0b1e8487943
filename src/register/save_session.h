// A save as a transaction over the session: everything a save changes in memory, and
// the screen, kept before it starts and put back when it cannot be written; and the
// row-25 reports of a save that failed or went without its lock.
#pragma once
#include "console/console.h"
#include "ledrik_state.h"

#include <array>
#include <string_view>
#include <system_error>

inline constexpr char MSG_SAVE_DISK_FULL[] = "THE DISK IS FULL - THE ACCOUNT WAS NOT SAVED. MAKE ROOM, THEN PRESS F4 AGAIN.";
inline constexpr char MSG_SAVE_FAILED[] = "THE ACCOUNT WAS NOT SAVED - %s: %s";
inline constexpr char MSG_SAVE_PENDING[] = "SAVED, TO BE FINISHED AT THE NEXT OPENING - %s: %s";
inline constexpr char MSG_SAVE_OBSTACLE[] = "%s IS NOT A FILE - THE ACCOUNT WAS NOT SAVED";
// Once a run, before the first save that finds no private place for the commit lock:
// the place refused and why.
inline constexpr char MSG_SAVE_WITHOUT_LOCK[] = "NO PRIVATE LOCK PLACE, SAVING ANYWAY - %s: %s";

// What a save may change: the register with its entry table, the open account's
// state and header, the account (current file) name; and the screen it draws on.
struct SessionSnapshot {
    Register reg;
    OpenAccount account;
    std::array<char, ACCOUNT_NAME_SIZE> account_name{};
    Screen screen;
};

SessionSnapshot take_session_snapshot(const LedrikState& s);
// Everything as it was; the bells rung meanwhile stay counted.
void restore_session_snapshot(LedrikState& s, const SessionSnapshot& snapshot);

// On row 25: the message, given the file's name and the system's reason (or a reason
// in words) and cut to the line; then a key is read.
void report_file_failure(const char* message, std::string_view file, std::error_code reason);
void report_file_failure(const char* message, std::string_view file, std::string_view reason);
// On row 25: the message alone; then a key is read.
void report_save_message(std::string_view message);
