// The all-or-nothing commit of a save's files, and its completion after a crash.
// Fresh files are NAME.$00, NAME.$01, ...; the commit record is written as NAME.$$T
// and renamed to NAME.$$C, which is the moment the save is done. Only regular files
// count as the save's own: a link at one of these names is a leftover, never followed.
#include "save_commit.h"

#include "files/drives.h"
#include "files/safe_files.h"

#include <cctype>
#include <filesystem>
#include <sstream>

namespace fs = std::filesystem;

namespace {

constexpr char RECORD_HEAD[] = "LEDRIK SAVE";
constexpr char RECORD_END[] = "END";

std::string fresh_name(const std::string& account, size_t i) {
    static const char digits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    return account + ".$" + digits[(i / 36) % 36] + digits[i % 36];
}

std::string record_name(std::string_view account) { return std::string(account) + ".$$C"; }
std::string record_temp_name(std::string_view account) { return std::string(account) + ".$$T"; }

fs::path on_drive(const std::string& name) { return drive_state.current_dir / name; }

// Whether the name holds a regular file of its own, a link not followed: the save
// writes only such files, so nothing else at a working name is its work.
bool own_file(const fs::path& p) {
    std::error_code ec;
    return fs::symlink_status(p, ec).type() == fs::file_type::regular;
}

// Whether a rename onto the name would fail for what holds it: anything but nothing,
// a regular file or a link (a rename replaces a link, never follows it). A name that
// cannot be looked at is left to the rename to find out.
bool in_the_way(const fs::path& p) {
    std::error_code ec;
    switch (fs::symlink_status(p, ec).type()) {
    case fs::file_type::none:
    case fs::file_type::not_found:
    case fs::file_type::regular:
    case fs::file_type::symlink: return false;
    default: return true;
    }
}

// What the opening clean-up removes at a working name: a leftover file, or a link,
// dangling or not (removing a link leaves what it points to alone).
bool removable_leftover(const fs::path& p) {
    std::error_code ec;
    fs::file_type type = fs::symlink_status(p, ec).type();
    return type == fs::file_type::regular || type == fs::file_type::symlink;
}

// The name an existing file has on the drive (whatever its case), else the name.
std::string target_name(const std::string& name) {
    std::optional<fs::path> p = resolve_file(name);
    return p ? p->filename().string() : name;
}

// Clearing up after a save that did not commit: a fresh file left behind is a
// leftover the next opening removes, so a removal that fails changes nothing.
void remove_fresh_files(const SaveCommit& commit, size_t written) {
    for (size_t i = 0; i < written; ++i) (void)remove_file(on_drive(fresh_name(commit.account, i)));
    (void)remove_file(on_drive(record_temp_name(commit.account)));
}

struct Rename {
    std::string from, to;
};

// The first name the renames would put a file onto that holds something in the way.
std::optional<std::string> first_obstacle(const std::vector<Rename>& renames) {
    for (const Rename& r : renames)
        if (in_the_way(on_drive(r.to))) return r.to;
    return std::nullopt;
}

std::string record_text(const std::vector<Rename>& renames, const std::vector<std::string>& removals) {
    std::string text = std::string(RECORD_HEAD) + "\n";
    for (const Rename& r : renames) text += "RENAME\t" + r.from + "\t" + r.to + "\n";
    for (const std::string& name : removals) text += "REMOVE\t" + name + "\n";
    return text + RECORD_END + "\n";
}

bool parse_record(const std::string& text, std::vector<Rename>& renames, std::vector<std::string>& removals) {
    std::istringstream in(text);
    std::string line;
    if (!std::getline(in, line) || line != RECORD_HEAD) return false;
    while (std::getline(in, line)) {
        if (line == RECORD_END) return true;
        std::istringstream fields(line);
        std::string verb, a, b;
        std::getline(fields, verb, '\t');
        std::getline(fields, a, '\t');
        std::getline(fields, b, '\t');
        if (verb == "RENAME" && !a.empty() && !b.empty()) renames.push_back({a, b});
        else if (verb == "REMOVE" && !a.empty()) removals.push_back(a);
        else return false;
    }
    return false;  // a record without its end was never complete
}

bool names_match(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

bool starts_with_name(std::string_view name, std::string_view prefix) {
    return name.size() >= prefix.size() && names_match(name.substr(0, prefix.size()), prefix);
}

bool plain_name(std::string_view n) {
    return !n.empty() && n != "." && n != ".." && n.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

// The files every account of a drive shares, which a save of any of them rewrites.
constexpr std::string_view SHARED_FILES[] = {"CATALOG.LST", "BALANCE.DAT"};

bool shared_file(std::string_view name) {
    for (std::string_view shared : SHARED_FILES)
        if (names_match(name, shared)) return true;
    return false;
}

// A record is trusted only as far as it names the files a save of its account writes:
// its own fresh files, the account's own files, the catalog and the summary, and
// TEMP.$$$.
bool record_is_sound(std::string_view account, const std::vector<Rename>& renames,
                     const std::vector<std::string>& removals) {
    std::string fresh_prefix = std::string(account) + ".$", own_prefix = std::string(account) + ".";
    for (const Rename& r : renames) {
        bool fresh = plain_name(r.from) && r.from.size() == fresh_prefix.size() + 2 && starts_with_name(r.from, fresh_prefix);
        bool target = plain_name(r.to) && (starts_with_name(r.to, own_prefix) || shared_file(r.to));
        if (!fresh || !target) return false;
    }
    for (const std::string& name : removals)
        if (!names_match(name, "TEMP.$$$")) return false;
    return true;
}

// The renames and removals of a committed save, then the record goes. While the save
// itself commits, every fresh file must be there; when an interrupted one is finished,
// a fresh file that is gone was put in place before the interruption (a link found at
// its name is no fresh file: it is left to the clean-up, never put in place). Nothing
// is renamed while a name still to be renamed onto is in the way: the error names it.
FileResult<void> apply_record(const fs::path& record, const std::vector<Rename>& renames,
                              const std::vector<std::string>& removals, bool finishing) {
    std::vector<Rename> left;   // the fresh files still to be put in place, as the drive names them
    for (const Rename& r : renames) {
        std::optional<fs::path> from = resolve_file(r.from);
        if (!from || !own_file(*from)) {
            if (finishing) continue;
            return FileError{r.from, std::make_error_code(std::errc::no_such_file_or_directory)};
        }
        left.push_back({from->filename().string(), r.to});
    }
    if (std::optional<std::string> name = first_obstacle(left)) return FileError{*name, FileReason::in_the_way};
    for (const Rename& r : left)
        if (FileResult<void> renamed = rename_file(on_drive(r.from), on_drive(r.to)); !renamed) return renamed;
    // What the save removes (an old backup) is no part of the account: one that stays
    // changes nothing of it.
    for (const std::string& name : removals)
        if (std::optional<fs::path> p = resolve_file(name)) (void)remove_file(*p);
    if (FileResult<void> synced = sync_directory(drive_state.current_dir); !synced) return synced;
    // A record left behind would be applied again.
    if (FileResult<void> removed = remove_file(record); !removed) return removed;
    // The save is whole by now; the flush only makes the record's going durable sooner.
    (void)sync_directory(drive_state.current_dir);
    return {};
}

// A commit record's renames and removals.
struct RecordContents {
    std::vector<Rename> renames;
    std::vector<std::string> removals;
};

// Reads and checks a commit record, whose account is its name less ".$$C".
FileResult<RecordContents> read_record(const fs::path& record) {
    FileResult<std::vector<uint8_t>> bytes = read_whole_file(record, SIZE_MAX);
    if (!bytes) return bytes.error();
    std::string name = record.filename().string();
    std::string account = name.substr(0, name.size() - 4);
    RecordContents contents;
    if (!parse_record(std::string(bytes->begin(), bytes->end()), contents.renames, contents.removals) ||
        !record_is_sound(account, contents.renames, contents.removals))
        return FileError{record.string(), FileReason::damaged_record};
    return contents;
}

// Reads, checks and finishes one commit record.
FileResult<void> finish_record(const fs::path& record) {
    FileResult<RecordContents> contents = read_record(record);
    if (!contents) return contents.error();
    return apply_record(record, contents->renames, contents->removals, true);
}

bool record_exists(std::string_view account) {
    std::optional<fs::path> p = resolve_file(record_name(account));
    return p && own_file(*p);
}

// Puts the commit record on disk by its name: written as NAME.$$T, then renamed, so
// the record is whole whenever it is there. The error names NAME.$$T.
FileResult<void> write_record(std::string_view account, const std::string& text) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    fs::path temp = on_drive(record_temp_name(account));
    FileResult<void> done = write_file_durably(temp, {bytes, text.size()});
    if (done) done = rename_file(temp, on_drive(record_name(account)));
    if (!done) return FileError{record_temp_name(account), done.error().reason};
    return {};
}

// The error of an operation on a file of the save, as the save names the file.
FileError error_at(std::string file, const FileResult<void>& failed) { return {std::move(file), failed.error().reason}; }

}  // namespace

FileResult<CommittedSave> commit_save(const SaveCommit& commit) {
    // A record of an earlier save that could not be finished must never be mistaken
    // for this one's; the account is not opened while one is there, so this is a fault.
    if (record_exists(commit.account))
        return FileError{record_name(commit.account), std::make_error_code(std::errc::file_exists)};
    std::vector<Rename> renames;
    for (size_t i = 0; i < commit.files.size(); ++i) {
        const CommitFile& file = commit.files[i];
        std::string fresh = fresh_name(commit.account, i);
        if (FileResult<void> written = write_file_durably(on_drive(fresh), file.bytes); !written) {
            remove_fresh_files(commit, i + 1);
            return error_at(target_name(file.name), written);
        }
        renames.push_back({fresh, target_name(file.name)});
    }
    // A rename onto a directory or the like would fail once the save stands, leaving
    // the account half in place until the user finds it: such a name refuses the save
    // while nothing has changed.
    if (std::optional<std::string> name = first_obstacle(renames)) {
        remove_fresh_files(commit, commit.files.size());
        return FileError{*name, FileReason::in_the_way};
    }
    std::vector<std::string> removals;
    for (const std::string& name : commit.removals) removals.push_back(target_name(name));
    // A rename fails whole: the record never reached its name, nothing has changed.
    if (FileResult<void> recorded = write_record(commit.account, record_text(renames, removals)); !recorded) {
        remove_fresh_files(commit, commit.files.size());
        return recorded.error();
    }
    // Before a rename may run, the record must be on disk by its name; when that cannot
    // be made sure of, or a fresh file was taken away by another hand since it was
    // written, the save is taken back whole (record first), rather than put in place in
    // part. A record that cannot be taken back stands, and the next open finishes it.
    fs::path record = on_drive(record_name(commit.account));
    std::optional<FileError> taken_back;
    if (FileResult<void> synced = sync_directory(drive_state.current_dir); !synced)
        taken_back = error_at(record_name(commit.account), synced);
    for (const Rename& r : renames) {
        if (!taken_back && !own_file(on_drive(r.from)))
            taken_back = FileError{r.to, std::make_error_code(std::errc::no_such_file_or_directory)};
    }
    if (taken_back) {
        if (FileResult<void> removed = remove_file(record); !removed)
            return CommittedSave{error_at(record_name(commit.account), removed)};
        remove_fresh_files(commit, commit.files.size());
        // Nothing of the save is left to flush away: the next opening clears up the rest.
        (void)sync_directory(drive_state.current_dir);
        return *taken_back;
    }
    if (FileResult<void> applied = apply_record(record, renames, removals, false); !applied)
        return CommittedSave{error_at(record_name(commit.account), applied)};
    return CommittedSave{};
}

std::size_t commit_record_size(const SaveCommit& commit) {
    std::vector<Rename> renames;
    for (size_t i = 0; i < commit.files.size(); ++i) renames.push_back({fresh_name(commit.account, i), commit.files[i].name});
    return record_text(renames, commit.removals).size();
}

std::vector<fs::path> commit_records_on_drive() {
    std::vector<fs::path> records;
    std::error_code ec;
    for (fs::directory_iterator it(drive_state.current_dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (name.size() > 4 && names_match(std::string_view(name).substr(name.size() - 4), ".$$C") && own_file(it->path()))
            records.push_back(it->path());
    }
    return records;
}

FileResult<RecoveryResult> finish_committed_saves(std::vector<std::string>* finished) {
    FileResult<RecoveryResult> result = RecoveryResult::nothing;
    for (const fs::path& record : commit_records_on_drive()) {
        std::string name = record.filename().string();
        std::string account = name.substr(0, name.size() - 4);
        if (FileResult<void> done = finish_record(record); !done) {
            // A name in the way is what the user can act on: an error of another kind
            // never hides it.
            const bool obstacle = done.error().reason == FileReason::in_the_way;
            const bool obstacle_kept = !result && result.error().reason == FileReason::in_the_way;
            if (obstacle || !obstacle_kept) result = obstacle ? done.error() : error_at(name, done);
            continue;
        }
        if (result == RecoveryResult::nothing) result = RecoveryResult::finished;
        if (finished) finished->push_back(account);
    }
    return result;
}

FileResult<RecoveryResult> undo_uncommitted_save(std::string_view account) {
    if (record_exists(account)) return FileError{record_name(account), std::make_error_code(std::errc::file_exists)};
    bool removed = false;
    std::string prefix = std::string(account) + ".$";
    std::error_code ec;
    std::vector<fs::path> leftovers;
    for (fs::directory_iterator it(drive_state.current_dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (name.size() == prefix.size() + 2 && starts_with_name(name, prefix) && removable_leftover(it->path()))
            leftovers.push_back(it->path());
    }
    // A leftover that stays is removed at the next opening: it never counts as the save.
    for (const fs::path& p : leftovers) removed = remove_file(p).has_value() || removed;
    if (removed) (void)sync_directory(drive_state.current_dir);
    return removed ? RecoveryResult::undone : RecoveryResult::nothing;
}

FileResult<RecoveryResult> finish_interrupted_save(std::string_view account) {
    std::vector<std::string> finished;
    if (FileResult<RecoveryResult> committed = finish_committed_saves(&finished); !committed) return committed;
    for (const std::string& a : finished)
        if (names_match(a, account)) return RecoveryResult::finished;
    return undo_uncommitted_save(account);
}

FileResult<std::vector<CommittedRename>> read_commit_record(const fs::path& record) {
    FileResult<RecordContents> contents = read_record(record);
    if (!contents) return contents.error();
    std::vector<CommittedRename> out;
    for (const Rename& r : contents->renames) out.push_back({r.from, r.to});
    return out;
}
