// save_account: the reconciliation pass, then the category file and the current file
// rewritten from the register, all committed together; then the balance summary.
#include "account_name.h"
#include "balance_summary.h"
#include "reconcile.h"

#include "files/catalog.h"
#include "files/save_commit.h"

namespace {

void remove_blanks(char* name) {
    char* out = name;
    for (char* in = name; *in; ++in)
        if (*in != ' ') *out++ = *in;
    *out = '\0';
}

}  // namespace

void save_account(int16_t n) {
    LedrikState& s = ledrik_state;
    AccountHeader& h = s.account.header;
    h.entry_count = static_cast<int16_t>(n - 1);

    SaveWork work;
    if (s.account.cleared_count != 0) reconcile_cleared_entries(work, n);

    SaveCommit commit;
    for (auto& [year, file] : work.files)
        commit.files.push_back({file.name, std::move(file.bytes), MSG_CANNOT_OPEN_OUTPUT, MSG_WRITING_RECONCILED});
    commit.files.push_back({CATALOG_FILE_NAME, encode_category_file(s.category_table), MSG_CANNOT_OPEN_OUTPUT, MSG_WRITING_OUTPUT});

    remove_blanks(s.account_name);
    std::vector<EntryRecord> records;
    for (SlotRef e = s.reg.head; e != NO_SLOT; e = slot(e).next) {
        const RegisterEntry& r = slot(e);
        if (e != n && !(r.entry.flags & FLAG_DELETED)) records.push_back(r.entry);
    }
    // The count is what is written, so the file always agrees with itself: that is
    // n - 1 less the reconciled and the deleted entries.
    h.entry_count = static_cast<int16_t>(records.size());
    if (h.entry_count > 0) h.last_date = entry_at(s.reg.tail).date;
    commit.files.push_back({s.account_name, encode_current_file(h, records), MSG_CANNOT_OPEN_OUTPUT,
                            records.empty() ? MSG_WRITING_OUTPUT : MSG_WRITING_CURRENT});
    commit.account = account_part(s.account_name);
    commit.removals.push_back(TEMP_FILE_NAME);
    commit_save(commit);

    update_balance_summary(static_cast<int16_t>(n - 1));
}
