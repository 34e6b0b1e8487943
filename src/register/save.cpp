// save_account: the reconciliation pass, then the category file, the current file and
// the balance summary rewritten, with the statement history and an import's files
// when they changed, all committed together; then what the summary has to tell.
#include "save.h"

#include "account_name.h"
#include "balance_summary.h"
#include "reconcile.h"
#include "save_session.h"
#include "statement_save.h"

#include "console/console.h"
#include "console/keyboard.h"
#include "files/catalog.h"
#include "files/drive_lock.h"
#include "files/drives.h"
#include "files/save_commit.h"

namespace {

void remove_blanks(char* name) {
    char* out = name;
    for (char* in = name; *in; ++in)
        if (*in != ' ') *out++ = *in;
    *out = '\0';
}

// The commit under the drive's commit lock, so that a report waits while the files
// are put in place and never lists half a save. Without a private place for the lock
// the save goes on all the same, since losing what was typed would be worse than a
// report meeting the save; the user is told once a run, before anything is written,
// so the key wait holds up no file.
FileResult<CommittedSave> commit_locked(LedrikState& s, const SaveCommit& commit) {
    CommitLock committing = lock_commits(drive_state.current_dir, LockMode::exclusive);
    if (committing.status == CommitLockStatus::no_private_place && !s.told_no_lock_place) {
        s.told_no_lock_place = true;
        report_file_failure(MSG_SAVE_WITHOUT_LOCK, committing.place.string(), committing.reason);
    }
    return commit_save(commit);
}

// Row 25's word on a save that was not written.
void report_not_saved(const FileError& error) {
    if (means_no_room(error.reason)) report_save_message(MSG_SAVE_DISK_FULL);
    else if (error.reason == FileReason::in_the_way) report_save_message(format_text(MSG_SAVE_OBSTACLE, {error.file}));
    else report_file_failure(MSG_SAVE_FAILED, error.file, error.reason);
}

// The notes of the reconciliation, in order: a full or damaged year file on row 25,
// each followed by a key; the others at the cursor.
void tell_reconcile_notes(const std::vector<ReconcileNote>& notes) {
    for (const ReconcileNote& note : notes) {
        switch (note.kind) {
        case ReconcileNote::Kind::year_file_full:
        case ReconcileNote::Kind::year_file_damaged:
            scr_clear_line(STATUS_ROW);
            scr_printf(note.kind == ReconcileNote::Kind::year_file_full ? MSG_YEAR_FILE_FULL : MSG_YEAR_FILE_DAMAGED,
                       note.file, note.entries);
            kbd_raw_first();
            break;
        case ReconcileNote::Kind::cannot_find_reconciled: scr_puts(MSG_CANNOT_FIND_RECONCILED); break;
        case ReconcileNote::Kind::reading_reconciled: scr_puts(MSG_READING_RECONCILED); break;
        }
    }
}

std::vector<uint8_t> bytes_of(const std::string& text) { return {text.begin(), text.end()}; }

// NAME.FIT and NAME.IMR, each only when the import changed it.
void add_import_files(const PendingImport& import, const std::string& account, SaveCommit& commit) {
    if (import.fit_changed)
        commit.files.push_back({account + FITID_FILE_EXTENSION, bytes_of(encode_fitid_file(import.fit))});
    if (import.answers_changed)
        commit.files.push_back({account + IMPORT_ANSWERS_EXTENSION, bytes_of(encode_import_answers(import.answers))});
}

}  // namespace

SaveOutcome save_account(LedrikState& s, int16_t n, StatementSave statement) {
    AccountHeader& h = s.account.header;
    // Nothing of the session may be lost to a save that cannot be written.
    SessionSnapshot before = take_session_snapshot(s);
    // Decided on the marks as the user left them, before the pass moves them.
    const bool record_statement = save_records_statement(s, n, statement);
    h.entry_count = static_cast<int16_t>(n - 1);

    SaveWork work;
    if (s.account.cleared_count != 0) {
        std::optional<ReconcileFailure> failure = reconcile_cleared_entries(s, work, n);
        tell_reconcile_notes(work.notes);
        if (failure) {
            report_file_failure(MSG_SAVE_FAILED, failure->file, failure->error);
            restore_session_snapshot(s, before);
            return SaveOutcome::not_saved;
        }
    }

    // The pass counts each entry it moves off the header's count.
    const int moved = (n - 1) - h.entry_count;
    SaveCommit commit;
    for (auto& [year, file] : work.files) commit.files.push_back({file.name, std::move(file.bytes)});
    commit.files.push_back({CATALOG_FILE_NAME, encode_category_file(s.category_table)});

    remove_blanks(s.account_name);
    std::vector<EntryRecord> records;
    for (SlotRef e = s.reg.head; e != NO_SLOT; e = slot(s, e).next) {
        const RegisterEntry& r = slot(s, e);
        if (e != n && !(r.entry.flags & FLAG_DELETED)) records.push_back(r.entry);
    }
    // The count is what is written, so the file always agrees with itself: that is
    // n - 1 less the reconciled and the deleted entries.
    h.entry_count = static_cast<int16_t>(records.size());
    if (h.entry_count > 0) set_header_last_date(h, entry_date(entry_at(s, s.reg.tail)));
    // Version 2 is written only while the last date lies past 2027.
    h.version = DATA_FILE_VERSION;
    commit.files.push_back({s.account_name, encode_current_file(h, records)});
    // The summary changes exactly when the account does: whoever finishes the commit
    // puts it in place with the rest.
    SummaryUpdate summary = updated_balance_summary(read_drive_file(BALANCE_FILE_NAME, SIZE_MAX).to_optional(),
                                                    s.account_name, slot(s, n - 1).balance, s.balance_table);
    if (summary.bytes) commit.files.push_back({BALANCE_FILE_NAME, std::move(*summary.bytes)});
    // The statement history changes exactly when the account does, so it joins the commit.
    if (record_statement) {
        FileResult<CommitFile> history = statement_history_file(s, moved, today_date());
        if (!history) {
            report_not_saved(history.error());
            restore_session_snapshot(s, before);
            return SaveOutcome::not_saved;
        }
        commit.files.push_back(std::move(*history));
    }
    // So do the files of an import applied since the account was opened.
    add_import_files(s.account.import, account_part(s.account_name), commit);
    commit.account = account_part(s.account_name);
    commit.removals.push_back(TEMP_FILE_NAME);
    FileResult<CommittedSave> committed = commit_locked(s, commit);
    if (!committed) {
        report_not_saved(committed.error());
        restore_session_snapshot(s, before);
        return SaveOutcome::not_saved;
    }
    if (const std::optional<FileError>& left = committed->unfinished)
        report_file_failure(MSG_SAVE_PENDING, left->file, left->reason);

    // The import's files are on the drive now, as the account is.
    s.account.import.fit_changed = s.account.import.answers_changed = false;
    tell_summary_note(summary.note);
    return SaveOutcome::saved;
}
