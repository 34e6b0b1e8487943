// The all-or-nothing commit of a save's files, and its completion after a crash.
// Fresh files are NAME.$00, NAME.$01, ...; the commit record is written as NAME.$$T
// and renamed to NAME.$$C, which is the moment the save is done.
#include "save_commit.h"

#include "drives.h"
#include "program_exit.h"
#include "safe_files.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Replaces several files of the current drive as one step. commit_save writes the new contents
// under fresh names, then a record of the renames and removals, and only when the record has its
// final name does apply_record touch the real files. finish_interrupted_save repeats the steps
// from a record it finds, or clears away fresh files when there is none. Both work in
// drive_state.current_dir, so the drive must be selected beforehand and stay the same throughout.
constexpr char RECORD_HEAD[] = "LEDRIK SAVE";
constexpr char RECORD_END[] = "END";

std::string fresh_name(const std::string& account, size_t i) {
    static const char digits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    // Two base-36 digits: file 35 ends in .$0Z and file 36 in .$10. Numbers repeat from file 1296
    // on, so a save must stay within 1296 files.
    return account + ".$" + digits[(i / 36) % 36] + digits[i % 36];
}

std::string record_name(std::string_view account) { return std::string(account) + ".$$C"; }
std::string record_temp_name(std::string_view account) { return std::string(account) + ".$$T"; }

fs::path on_drive(const std::string& name) { return drive_state.current_dir / name; }

// The name an existing file has on the drive (whatever its case), else the name.
std::string target_name(const std::string& name) {
    // Keeping the existing spelling makes the rename replace that file; where case counts, another
    // spelling would leave two files side by side.
    std::optional<fs::path> p = resolve_file(name);
    return p ? p->filename().string() : name;
}

void remove_fresh_files(const SaveCommit& commit, size_t written) {
    for (size_t i = 0; i < written; ++i) remove_file(on_drive(fresh_name(commit.account, i)));
    remove_file(on_drive(record_temp_name(commit.account)));
}

struct Rename {
    std::string from, to;
};

// Tabs part the fields and line ends part the entries, so names must contain neither.
std::string record_text(const std::vector<Rename>& renames, const std::vector<std::string>& removals) {
    std::string text = std::string(RECORD_HEAD) + "\n";
    for (const Rename& r : renames) text += "RENAME\t" + r.from + "\t" + r.to + "\n";
    for (const std::string& name : removals) text += "REMOVE\t" + name + "\n";
    return text + RECORD_END + "\n";
}

// On false the two lists may already hold some entries, so they may be used only after true.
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

// Renames and removals of a committed save, then the record itself goes.
bool apply_record(std::string_view account, const std::vector<Rename>& renames, const std::vector<std::string>& removals) {
    // Can be run again after stopping at any step, because renames already made are skipped. A
    // failed rename returns with the record still in place, so a later run can go on from there.
    for (const Rename& r : renames) {
        fs::path from = on_drive(r.from);
        std::error_code ec;
        if (!fs::exists(from, ec)) continue;  // put in place before the interruption
        if (!rename_file(from, on_drive(r.to))) return false;
    }
    for (const std::string& name : removals) remove_file(on_drive(name));
    // The renames must be on disk before the record goes; otherwise a crash could lose them
    // together with the only list from which to repeat them.
    if (!sync_directory(drive_state.current_dir)) return false;
    remove_file(on_drive(record_name(account)));
    // The result does not matter here: should the record reappear after a crash, its fresh files
    // are gone and only the removals are repeated.
    sync_directory(drive_state.current_dir);
    return true;
}

bool names_match(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

}  // namespace

void commit_save(const SaveCommit& commit) {
    std::vector<Rename> renames;
    for (size_t i = 0; i < commit.files.size(); ++i) {
        const CommitFile& file = commit.files[i];
        std::string fresh = fresh_name(commit.account, i);
        WriteResult result = write_file_durably(on_drive(fresh), file.bytes);
        if (result != WriteResult::ok) {
            // Counts the file that just failed too, since part of it may have been written. The
            // account's real files are still untouched.
            remove_fresh_files(commit, i + 1);
            fatal_error(result == WriteResult::create_failed ? file.create_failed : file.write_failed);
        }
        renames.push_back({fresh, target_name(file.name)});
    }
    std::vector<std::string> removals;
    for (const std::string& name : commit.removals) removals.push_back(target_name(name));
    std::string text = record_text(renames, removals);
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    // The order carries the guarantee: the record is written in full under its temporary name,
    // then renamed, then the directory is synced. Each step runs only if the one before it
    // succeeded.
    if (write_file_durably(on_drive(record_temp_name(commit.account)), {bytes, text.size()}) != WriteResult::ok ||
        !rename_file(on_drive(record_temp_name(commit.account)), on_drive(record_name(commit.account))) ||
        !sync_directory(drive_state.current_dir)) {
        // The record may or may not have reached its name: only a complete record does,
        // and then the save stands; otherwise nothing has changed.
        std::error_code ec;
        if (!fs::exists(on_drive(record_name(commit.account)), ec)) remove_fresh_files(commit, commit.files.size());
        fatal_error(MSG_WRITING_OUTPUT);
    }
    // The save is already committed at this point, so the fresh files and the record are kept for
    // finish_interrupted_save to complete.
    if (!apply_record(commit.account, renames, removals)) fatal_error(MSG_WRITING_OUTPUT);
}

// Must not run while a save of the same account is under way, since without a record it would
// delete that save's fresh files.
RecoveryResult finish_interrupted_save(std::string_view account) {
    std::string record = record_name(account);
    std::optional<fs::path> path = resolve_file(record);
    std::error_code exists_ec;
    if (path && fs::exists(*path, exists_ec)) {
        std::ifstream in(*path, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<Rename> renames;
        std::vector<std::string> removals;
        if (!in.bad() && parse_record(text, renames, removals))
            return apply_record(account, renames, removals) ? RecoveryResult::finished : RecoveryResult::failed;
        // The fresh files are left alone here, as they may hold the only copy of the new contents.
        return RecoveryResult::failed;
    }
    // No record: fresh files left by a save that never committed are removed.
    bool removed = false;
    std::string prefix = std::string(account) + ".$";
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator(drive_state.current_dir, ec)) {
        std::string name = e.path().filename().string();
        // For account ABC the prefix ABC.$ has five characters, so seven-character names such as
        // ABC.$00 match, and so does a leftover ABC.$$T; ABC.CUR has the length but differs at the
        // fifth character.
        if (name.size() == prefix.size() + 2 && names_match(name.substr(0, prefix.size()), prefix) &&
            e.is_regular_file(ec)) {
            remove_file(e.path());
            removed = true;
        }
    }
    if (removed) sync_directory(drive_state.current_dir);
    return removed ? RecoveryResult::undone : RecoveryResult::nothing;
}
