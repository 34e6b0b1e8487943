// The start of ledrik: text mode and banner, every table allocated once, the memory
// budget, then the account named on the command line.
#include "startup.h"

#include "console/terminal.h"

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

namespace {

void allocate_tables(LedrikState& s) {
    unsigned slots = memory_budget(s) / REGISTER_SLOT_BYTES;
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

unsigned memory_budget(const LedrikState& s) {
    unsigned free = s.memory_bytes;
    return free < MEMORY_RESERVE_BYTES ? 0 : free - MEMORY_RESERVE_BYTES;
}

void ledrik_start(LedrikState& s, const LedrikConfig& config) {
    s = LedrikState{};
    s.memory_bytes = config.memory_bytes;
    s.statement_first = config.statement_first;
    s.import_file = config.import_file;
    drives_reset(config.start_dir.empty() ? std::filesystem::current_path() : std::filesystem::path(config.start_dir));
    drive_state.free_space_override = config.free_space;

    scr_text_mode();
    terminal_set_title(LEDRIK_TITLE);
    scr_puts(BANNER);
    pause(10000);
    allocate_tables(s);
    clear_push_back(s.pushed_keys);
    s.default_drive = current_drive_letter();
    s.commands_off = 0;
}

void ledrik_main(LedrikState& s, const std::vector<std::string>& words, const LedrikConfig& config) {
    ledrik_start(s, config);
    if (!words.empty()) {
        std::string name = words.back().substr(0, ACCOUNT_NAME_SIZE - 1);
        std::copy(name.begin(), name.end(), s.account_name);
        // A name that fails the chooser's test gets the chooser's message instead.
        if (parse_account_name(s.account_name).legal) {
            run_account(s);
            s.slots_left = static_cast<int16_t>(s.capacity);
        } else {
            show_illegal_filename();
        }
    }
    // Only the account of the command line opens into its statement or its import.
    s.statement_first = false;
    s.import_file.clear();
    choose_account(s);
}
