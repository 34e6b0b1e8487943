// The report run: each entry the selection takes adds to the running balance and gets
// its line; a key pauses the listing, Ctrl-C abandons it. A message is shown and the
// listing goes on, but a report for scripts meets every message before its first
// line, by walking its files once without writing.
#include "report_run.h"

#include "console/console.h"
#include "console/terminal.h"
#include "files/drive_lock.h"
#include "files/drives.h"
#include "console/keyboard.h"
#include "console/keys.h"
#include "printer.h"
#include "report_category.h"
#include "report_layout.h"
#include "report_message.h"
#include "report_names.h"
#include "report_state.h"
#include "files/save_commit.h"
#include "ledrep_layout.h"
#include "files/text.h"

#include <algorithm>
#include <chrono>
#include <span>
#include <thread>

namespace {

// A reading of the drive that saw files move is tried again after a pause that grows
// from the first to the longest, so that a save of another user (whose lock this
// program cannot share) has finished; after the last try the report is not made.
constexpr int STEADY_READ_TRIES = 30;
constexpr std::chrono::milliseconds STEADY_READ_FIRST_PAUSE{1};
constexpr std::chrono::milliseconds STEADY_READ_LONGEST_PAUSE{250};

bool printing(const Ledrep& rep) { return rep.settings.device == OutputDevice::printer; }

void route_to_device(const Ledrep& rep) {
    if (printing(rep)) route_to_printer(rep.printer);
}

// A message in the middle of a run; afterwards the screen is as it was and output
// goes to the run's device again.
void show_message_in_run(Ledrep& rep, std::string_view message) {
    const Screen before = screen_state;
    show_report_text(rep, message);
    std::copy(&before.cells[0][0], &before.cells[0][0] + SCREEN_ROWS * SCREEN_COLS, &screen_state.cells[0][0]);
    screen_state.row = before.row;
    screen_state.col = before.col;
    screen_state.saved_row = before.saved_row;
    screen_state.saved_col = before.saved_col;
    route_to_device(rep);
}

// The running balance after an entry; none when it leaves the range of amounts, and
// none stays none.
std::optional<Amount> add_to_balance(std::optional<Amount> balance, int sign, Amount amount) {
    if (!balance) return std::nullopt;
    return sign < 0 ? amount_sub(*balance, amount) : amount_add(*balance, amount);
}

// Whether the selection lists the entry. Under CATEGORY the first entry of the
// category in a file decides the sign: a payment in a checking or savings account
// turns it, so that a category of payments totals as a positive number.
bool entry_selected(const Ledrep& rep, const EntryRecord& e, bool reconciled, bool& first_match, int& sign) {
    const ReportSettings& s = rep.settings;
    if (s.selection == Selection::category) {
        if (entry_category(e) != rep.run.category_number) return false;
        if (first_match) {
            first_match = false;
            if (rep.run.account_type != ACCOUNT_CREDIT_CARD && !(e.flags & FLAG_CREDIT)) sign = -1;
        }
    }
    if (!reconciled && s.selection != Selection::current && entry_date(e).full_year() != s.report_year) return false;
    return true;
}

// The keyboard between two entries: true when the listing is to stop. The pause
// message is written on the screen also during a printer report.
bool listing_interrupted(const Ledrep& rep) {
    if (printing(rep)) route_to_screen();
    bool stop = false;
    if (kbd_hit()) {
        int key = kbd_raw_first();
        scr_save_cursor();
        scr_goto(STATUS_ROW, PAUSE_COL);
        scr_puts(MSG_PAUSED);
        stop = key == KEY_CTRL_C || kbd_raw_first() == KEY_CTRL_C;
        if (!stop || printing(rep)) {
            scr_goto(STATUS_ROW, PAUSE_COL);
            scr_clear_eol();
        }
        scr_restore_cursor();
    }
    route_to_device(rep);
    return stop;
}

// A full printer page is closed when the next entry comes, so that a listing that
// fills its last page exactly ends on that page.
void start_entry_line(Ledrep& rep) {
    const ReportRun& run = rep.run;
    if (printing(rep) && run.line_in_page > run.lines_per_page) printer_page_break(rep);
}

// From the last entry row of a screen page on, each entry scrolls the list up one
// line and the next one is written on the last list row again.
void end_entry_line(Ledrep& rep) {
    ReportRun& run = rep.run;
    if (printing(rep) || run.line_in_page < run.lines_per_page) {
        ++run.line_in_page;
        return;
    }
    scr_goto(LIST_TOP_ROW, FIRST_COL);
    scr_scroll(LIST_TOP_ROW, SCREEN_ROWS, FIRST_COL, SCREEN_COLS, 1);
    scr_goto(LIST_LAST_ROW, FIRST_COL);
}

void print_abort_notice() {
    scr_puts(MSG_REPORT_ABORTED);
    scr_printf("%c", FORM_FEED);
}

// Hands a printer report to its destination; a failure is shown on the screen.
void finish_printing(Ledrep& rep) {
    if (!printing(rep)) return;
    std::string failure;
    if (!printer_end(rep.printer, failure)) show_report_text(rep, failure);
}

void prepare_screen() {
    scr_clear();
    scr_clear_line(STATUS_ROW);
    scr_puts(MSG_START_STOP);
    scr_goto(FIRST_ROW, FIRST_COL);
}

// Said on row 25 when the commit lock keeps the report waiting for more than a moment.
void show_save_wait() {
    scr_goto(SCREEN_ROWS, 1);
    scr_clear_eol();
    scr_printf(MSG_WAITING_FOR_SAVE, current_drive_letter());
    terminal_present();
}

// A save of ledrik that was cut short after its commit is finished first, so the report
// never lists an account half old and half new; but only on a drive no ledrik holds (one
// that does finished it on opening, and may be saving now). Undoing a save that did not
// commit is left to ledrik. The error names a commit that could not be finished, or
// the name in its way.
FileResult<RecoveryResult> finish_saves_of_free_drive() {
    HeldLock commits = lock_commits(drive_state.current_dir, LockMode::exclusive, show_save_wait).lock;
    DriveLock drive = try_lock_drive(drive_state.current_dir);
    if (drive.status != DriveLockStatus::held) return RecoveryResult::nothing;
    return finish_committed_saves();
}

// The data files of the run, read together before anything is listed: a save is
// wholly in them or not at all, and however long the listing takes (paused, on a slow
// printer) no save waits for it.
bool read_account_files(Ledrep& rep) {
    ReportRun& run = rep.run;
    const bool year_file = rep.settings.selection != Selection::current;
    return read_account_steadily(rep, [&](SteadyRead& read) {
               run.current_bytes = steady_read_file(read, remove_blanks(run.current_file)).to_optional();
               if (year_file) run.reconciled_bytes = steady_read_file(read, remove_blanks(run.reconciled_file)).to_optional();
           }) == AccountReading::read;
}

// The names of the run from the typed name; false when they name no drive.
bool take_names(Ledrep& rep) {
    ReportSettings& s = rep.settings;
    ReportRun& run = rep.run;
    ReportNames names = report_names(s.account_file, s.report_year);
    if (!names.legal) {
        show_report_message(rep, MSG_ILLEGAL_DRIVE, names.drive);
        return false;
    }
    s.default_drive = names.drive ? names.drive : current_drive_letter();
    select_drive(s.default_drive);
    run.account_name = names.account;
    run.current_file = names.current_file;
    run.reconciled_file = names.reconciled_file;
    if (FileResult<RecoveryResult> recovery = finish_saves_of_free_drive(); !recovery) {
        if (recovery.error().reason != FileReason::in_the_way) show_report_message(rep, MSG_REPORT_UNFINISHED_SAVE);
        else show_report_message(rep, MSG_REPORT_UNFINISHED_SAVE_OBSTACLE, recovery.error().file);
        return false;
    }
    return true;
}

// A listing writes its lines; looking ahead walks the same entries writing nothing,
// so that what the listing would say is said before any line is written.
enum class ListingPass { foresee, write };

// The year file (reconciled) or the current file, entry by entry: each entry the
// selection takes adds to the running balance and, when writing, gets its line.
void walk_data_file(Ledrep& rep, bool reconciled, ListingPass pass) {
    ReportRun& run = rep.run;
    const bool writing = pass == ListingPass::write;
    if (reconciled) run.balance = 0;
    std::optional<ReportDataFile> file = open_data_file(rep, reconciled ? run.reconciled_file : run.current_file, reconciled);
    if (!file) return;
    if (writing && run.header_pending) {
        run.header_pending = false;
        print_page_header(rep);
    }
    bool first_match = true;
    int sign = 1;
    for (std::size_t i = 0; i < file->whole_records; ++i) {
        EntryRecord e = file->entry(i);
        if (!entry_selected(rep, e, reconciled, first_match, sign)) continue;
        bool had_balance = run.balance.has_value();
        run.balance = add_to_balance(run.balance, sign, e.amount);
        if (writing) {
            if (listing_interrupted(rep)) {
                run.abort = true;
                return;
            }
            start_entry_line(rep);
            print_entry_line(run, e, run.balance);
            end_entry_line(rep);
        }
        // The entries go on being listed, without a balance, once it is said why.
        if (had_balance && !run.balance) {
            const std::string& name = reconciled ? run.reconciled_file : run.current_file;
            show_message_in_run(rep, format_text(MSG_REPORT_BALANCE_OUT_OF_RANGE, {name, date_text(e.date)}));
        }
    }
    // An entry read short ends the listing of its file.
    if (file->short_read) show_message_in_run(rep, MSG_ERROR_READING_INPUT);
    // The file is the run's again, for the listing that follows the look ahead.
    if (!writing) hand_data_file(run, reconciled, std::move(file->bytes));
}

// Walks the run's files as the listing will, writing nothing, so that any message the
// listing would show is shown now. Each file's opening sets the balance, the account
// type and the file named in messages afresh, so the listing starts as if none of
// this had run.
void foresee_listing(Ledrep& rep) {
    if (rep.settings.selection != Selection::current) {
        walk_data_file(rep, true, ListingPass::foresee);
        if (rep.run.abort) return;
    }
    walk_data_file(rep, false, ListingPass::foresee);
}

// The ending of a listing that ran to the end or was abandoned in the current file.
void end_listing(const Ledrep& rep) {
    print_bottom_line(rep.run);
    if (rep.run.abort) {
        if (printing(rep)) print_abort_notice();
        return;
    }
    if (printing(rep)) {
        scr_printf("%c", FORM_FEED);
        return;
    }
    scr_goto(STATUS_ROW, FIRST_COL);
    scr_puts(MSG_END_OF_REPORT);
    kbd_raw_first();
}

}  // namespace

AccountReading read_account_steadily(Ledrep& rep, const std::function<void(SteadyRead&)>& gather) {
    for (int attempt = 0; attempt < STEADY_READ_TRIES; ++attempt) {
        // Files that moved are read again once the save that moved them is likely done;
        // the commit lock makes the reader wait for a save of this user's own.
        if (attempt > 0) std::this_thread::sleep_for(std::min(STEADY_READ_FIRST_PAUSE * (1 << std::min(attempt, 8)), STEADY_READ_LONGEST_PAUSE));
        HeldLock reading = lock_commits(drive_state.current_dir, LockMode::shared, show_save_wait).lock;
        FileResult<SteadyRead> read = begin_steady_read();
        if (!read) {
            show_report_message(rep, MSG_SAVE_BEING_FINISHED, current_drive_letter(), read.error().file);
            return AccountReading::save_being_finished;
        }
        gather(*read);
        if (steady_read_held(*read)) return AccountReading::read;
    }
    show_report_message(rep, MSG_DRIVE_KEPT_CHANGING, current_drive_letter());
    return AccountReading::kept_changing;
}

void hand_data_file(ReportRun& run, bool reconciled, std::optional<std::vector<uint8_t>> bytes) {
    (reconciled ? run.reconciled_bytes : run.current_bytes) = std::move(bytes);
}

EntryRecord ReportDataFile::entry(std::size_t i) const {
    return record_at(std::span<const uint8_t>(bytes).subspan(header_size), i);
}

std::optional<ReportDataFile> open_data_file(Ledrep& rep, const std::string& name, bool reconciled) {
    ReportRun& run = rep.run;
    const Selection selection = rep.settings.selection;
    run.missing_file = false;
    std::string file_name = remove_blanks(name);
    run.listing_file = file_name;
    std::optional<std::vector<uint8_t>>& bytes = reconciled ? run.reconciled_bytes : run.current_bytes;
    if (!bytes) {
        if (!reconciled) show_message_in_run(rep, format_text(MSG_NO_FILE, {file_name}));
        run.missing_file = true;
        return std::nullopt;
    }
    ReportDataFile file;
    file.bytes = std::move(*bytes);
    DataFileStatus status;
    std::size_t records = 0;
    if (reconciled) {
        YearFileView view = parse_year_file(file.bytes);
        status = view.status;
        if (status != DataFileStatus::short_header) {
            run.entry_count = view.header.entry_count;
            run.account_type = view.header.account_type;
            if (selection == Selection::all) run.balance = view.header.starting_balance;
            records = record_count(view.records);
        }
        file.header_size = RECONCILED_HEADER_SIZE;
    } else {
        CurrentFileView view = parse_current_file(file.bytes);
        status = view.status;
        if (status != DataFileStatus::short_header) {
            run.entry_count = view.header.entry_count;
            run.account_type = view.header.account_type;
            if (selection == Selection::current) run.balance = view.header.reconciled_balance;
            records = record_count(view.records);
        }
        file.header_size = current_header_size(view.header);
    }
    if (status == DataFileStatus::short_header) {
        show_message_in_run(rep, reconciled ? MSG_CANNOT_READ_RECONCILED : MSG_CANNOT_READ_CURRENT);
        run.missing_file = true;
        return std::nullopt;
    }
    file.whole_records = records;
    // A negative count lists nothing, as a count of 0 does; only a file that ends
    // before its counted records is read short.
    file.short_read = status == DataFileStatus::short_record;
    return file;
}

void list_data_file(Ledrep& rep, bool reconciled) { walk_data_file(rep, reconciled, ListingPass::write); }

void run_report(Ledrep& rep) {
    ReportRun& run = rep.run;
    const ReportSettings& s = rep.settings;
    run = ReportRun{};
    if (!take_names(rep)) return;
    if (s.selection == Selection::category) {
        if (s.given_category) run.category_number = *s.given_category; else choose_report_category(rep);
        if (run.abort) return;
    }
    if (!read_account_files(rep)) return;   // it has said why
    // A report for scripts is streamed as it is made, and its first message abandons
    // it (its sink sets abort) with nothing to be written: the listing's messages are
    // all met before its first line goes out.
    if (rep.sink) {
        foresee_listing(rep);
        if (run.abort) return;
    }
    prepare_screen();
    run.lines_per_page = printing(rep) ? PRINTER_PAGE_ENTRIES : SCREEN_PAGE_ENTRIES;
    run.line_in_page = 1;
    select_report_frame(run, s.device);
    PrinterSession session(rep.printer);
    if (printing(rep)) {
        std::string failure;
        if (!printer_begin(rep.printer, failure)) {
            show_report_text(rep, failure);
            return;
        }
        route_to_printer(rep.printer);
    }
    if (s.selection == Selection::current) {
        list_data_file(rep, false);
    } else {
        list_data_file(rep, true);
        if (run.abort) {
            if (printing(rep)) {
                print_bottom_line(run);
                print_abort_notice();
            }
            finish_printing(rep);
            return;
        }
        list_data_file(rep, false);
    }
    if (!run.missing_file) end_listing(rep);
    finish_printing(rep);
}

bool take_report_names(Ledrep& rep) { return take_names(rep); }
