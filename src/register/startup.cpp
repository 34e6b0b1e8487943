// The start of ledrik: text mode and banner, every table allocated once, the memory
// budget, then the account named on the command line.
#include "startup.h"

#include "account_name.h"
#include "chooser.h"
#include "command_keys.h"
#include "entry_loop.h"
#include "console/console.h"
#include "files/drives.h"
#include "exit/program_exit.h"

#include <algorithm>
#include <climits>
#include <filesystem>
#include <new>

LedrikState ledrik_state;

namespace {

void allocate_tables() {
    LedrikState& s = ledrik_state;
    unsigned slots = memory_budget() / REGISTER_SLOT_BYTES;
    s.capacity = static_cast<uint16_t>(std::min<unsigned>(slots, UINT16_MAX));
    // Slot 0 anchors the balance: a table of fewer than two slots holds no entry.
    if (s.capacity < 2) fatal_error(MSG_ALLOCATING_MEMORY);
    try {
        s.reg.entry_table.assign(s.capacity + SPARE_SLOTS, RegisterEntry{});
    } catch (const std::bad_alloc&) {
        fatal_error(MSG_ALLOCATING_MEMORY);
    }
    s.slots_left = static_cast<int16_t>(std::min<unsigned>(s.capacity, INT16_MAX));
}

}  // namespace

unsigned memory_budget() {
    unsigned free = ledrik_state.memory_bytes;
    return free < MEMORY_RESERVE_BYTES ? 0 : free - MEMORY_RESERVE_BYTES;
}

void ledrik_start(const LedrikConfig& config) {
    ledrik_state = LedrikState{};
    ledrik_state.memory_bytes = config.memory_bytes;
    ledrik_state.statement_first = config.statement_first;
    drives_reset(config.start_dir.empty() ? std::filesystem::current_path() : std::filesystem::path(config.start_dir));
    drive_state.free_space_override = config.free_space;

    scr_text_mode();
    scr_puts(BANNER);
    pause(10000);
    allocate_tables();
    clear_push_back();
    ledrik_state.default_drive = current_drive_letter();
    ledrik_state.commands_off = 0;
}

void ledrik_main(const std::vector<std::string>& words, const LedrikConfig& config) {
    ledrik_start(config);
    if (!words.empty()) {
        std::string name = words.back().substr(0, ACCOUNT_NAME_SIZE - 1);
        std::copy(name.begin(), name.end(), ledrik_state.account_name);
        // A name that fails the chooser's test gets the chooser's message instead.
        if (parse_account_name(ledrik_state.account_name).legal) {
            run_account();
            ledrik_state.slots_left = static_cast<int16_t>(ledrik_state.capacity);
        } else {
            show_illegal_filename();
        }
    }
    // Only the account of the command line opens into its statement.
    ledrik_state.statement_first = false;
    choose_account();
}
