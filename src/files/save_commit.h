// A save's files committed all or nothing. New contents go to fresh files beside the
// old ones, flushed to disk; a commit record lists the renames that put them in
// place; once the record is on disk the save counts as done, and an interrupted
// commit is finished (or, before its record, undone) the next time the account opens.
// The working files, the record's form and the save's invariants are in ledrik(5).
#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

// One file of a save: its name on the drive and its new bytes.
struct CommitFile {
    std::string name;
    std::vector<uint8_t> bytes;
};

struct SaveCommit {
    std::string account;                 // the account name: names the commit's own files
    std::vector<CommitFile> files;
    std::vector<std::string> removals;   // files that are gone once the save is done
};

enum class CommitResult {
    done,        // every file is in place
    disk_full,   // nothing changed: a file could not be written for want of room
    failed,      // nothing changed: another error
    pending,     // the save stands (its record is on disk), but a file could not be put
                 // in place; the next opening of the account finishes it
    obstacle,    // nothing changed: a name a file is to be renamed onto holds something
                 // other than a file (a directory, a pipe, a socket, a device)
};

// How a commit ended; for every result but done, the file it failed on and the
// system's reason.
struct CommitOutcome {
    CommitResult result = CommitResult::done;
    std::string file;
    std::error_code error;
};

// Puts every file of the commit in place on the current drive. Before the commit
// record is on disk nothing has changed, and a failure removes the fresh files; once
// it is, the save stands and the next open finishes what is left of it. Every name the
// record renames onto is looked at before the record is written: absent, a regular
// file or a link (which the rename replaces), or else the save is refused.
CommitOutcome commit_save(const SaveCommit& commit);
// The size of the commit record a commit of these files writes: the room it takes.
std::size_t commit_record_size(const SaveCommit& commit);

enum class RecoveryResult {
    nothing,    // no interrupted save of this account
    finished,   // a committed save was completed
    undone,     // the fresh files of a save that had not committed were removed
    failed,     // a commit could not be finished; nothing further was changed
};

// Finishes every committed save on the current drive, whatever its account (they may
// share the catalog and the summary); `finished` gets the accounts whose save was
// finished. A commit with something other than a file at a name it still has to rename
// onto is left as it is, and `obstacle` gets that name.
RecoveryResult finish_committed_saves(std::vector<std::string>* finished = nullptr, std::string* obstacle = nullptr);
// Removes the fresh files of a save of this account that never committed. Only the
// program that saves the account may do this (never while a save may be running).
RecoveryResult undo_uncommitted_save(std::string_view account);
// Both, as ledrik does when it opens an account: finished when this account's own
// save was finished, failed when any commit could not be finished (with `obstacle` as
// for finish_committed_saves).
RecoveryResult finish_interrupted_save(std::string_view account, std::string* obstacle = nullptr);

// A reader's side of a commit: while a committed save is left to be finished (by the
// ledrik that holds the drive), a reader takes each file the record puts in place
// from its fresh file, so it sees the account as the record commits it.
struct CommittedRename {
    std::string fresh;    // the fresh file's name on the drive
    std::string target;   // the name it is put in place at
};
// The commit records (NAME.$$C) on the current drive: a save committed and not yet
// finished, or finishing now.
std::vector<std::filesystem::path> commit_records_on_drive();
// A record's renames; empty when the record cannot be read, is incomplete, or names
// anything but its account's own files.
std::optional<std::vector<CommittedRename>> read_commit_record(const std::filesystem::path& record);
