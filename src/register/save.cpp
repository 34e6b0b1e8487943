// save_account: the reconciliation pass, then the category file and the current file
// rewritten from the register, all committed together; then the balance summary.
#include "account_name.h"
#include "balance_summary.h"
#include "reconcile.h"
#include "save_session.h"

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
CommitOutcome commit_locked(const SaveCommit& commit) {
    CommitLock committing = lock_commits(drive_state.current_dir, LockMode::exclusive);
    if (committing.status == CommitLockStatus::no_private_place && !ledrik_state.told_no_lock_place) {
        ledrik_state.told_no_lock_place = true;
        report_file_failure(MSG_SAVE_WITHOUT_LOCK, committing.place.string(), committing.reason);
    }
    return commit_save(commit);
}

}  // namespace

SaveOutcome save_account(int16_t n) {
    LedrikState& s = ledrik_state;
    AccountHeader& h = s.account.header;
    // Nothing of the session may be lost to a save that cannot be written.
    SessionSnapshot before = take_session_snapshot();
    h.entry_count = static_cast<int16_t>(n - 1);

    SaveWork work;
    if (s.account.cleared_count != 0) {
        if (std::optional<ReconcileFailure> failure = reconcile_cleared_entries(work, n)) {
            report_file_failure(MSG_SAVE_FAILED, failure->file, failure->error);
            restore_session_snapshot(before);
            return SaveOutcome::not_saved;
        }
    }

    SaveCommit commit;
    for (auto& [year, file] : work.files) commit.files.push_back({file.name, std::move(file.bytes)});
    commit.files.push_back({CATALOG_FILE_NAME, encode_category_file(s.category_table)});

    remove_blanks(s.account_name);
    std::vector<EntryRecord> records;
    for (SlotRef e = s.reg.head; e != NO_SLOT; e = slot(e).next) {
        const RegisterEntry& r = slot(e);
        if (e != n && !(r.entry.flags & FLAG_DELETED)) records.push_back(r.entry);
    }
    // The count is what is written, so the file always agrees with itself: that is
    // n - 1 less the reconciled and the deleted entries.
    h.entry_count = static_cast<int16_t>(records.size());
    if (h.entry_count > 0) set_header_last_date(h, entry_date(entry_at(s.reg.tail)));
    // Version 2 is written only while the last date lies past 2027.
    h.version = DATA_FILE_VERSION;
    commit.files.push_back({s.account_name, encode_current_file(h, records)});
    commit.account = account_part(s.account_name);
    commit.removals.push_back(TEMP_FILE_NAME);
    CommitOutcome outcome = commit_locked(commit);
    switch (outcome.result) {
    case CommitResult::done: break;
    case CommitResult::pending: report_file_failure(MSG_SAVE_PENDING, outcome.file, outcome.error); break;
    case CommitResult::disk_full:
    case CommitResult::failed:
        if (outcome.result == CommitResult::disk_full) report_save_message(MSG_SAVE_DISK_FULL);
        else report_file_failure(MSG_SAVE_FAILED, outcome.file, outcome.error);
        restore_session_snapshot(before);
        return SaveOutcome::not_saved;
    }

    update_balance_summary(static_cast<int16_t>(n - 1));
    return SaveOutcome::saved;
}
