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

#include "files/file_result.h"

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

// A save that stands. Every file is in place, or the commit record is on disk and
// `unfinished` says what could not be done after it (the record as the file, and the
// system's reason): the next opening of the account finishes it.
struct CommittedSave {
    std::optional<FileError> unfinished;
};

// Puts every file of the commit in place on the current drive. Before the commit
// record is on disk nothing has changed, and a failure removes the fresh files and is
// the error: the file it failed on and the reason (a full disk: means_no_room). Once
// the record is on disk, the save stands and the next open finishes what is left of
// it. Every name the record renames onto is looked at before the record is written:
// absent, a regular file or a link (which the rename replaces), or else the save is
// refused with FileReason::in_the_way and that name.
FileResult<CommittedSave> commit_save(const SaveCommit& commit);
// The size of the commit record a commit of these files writes: the room it takes.
std::size_t commit_record_size(const SaveCommit& commit);

// What the opening's recovery did; a commit it could not finish is its error.
enum class RecoveryResult {
    nothing,    // no interrupted save of this account
    finished,   // a committed save was completed
    undone,     // the fresh files of a save that had not committed were removed
};

// Finishes every committed save on the current drive, whatever its account (they may
// share the catalog and the summary); `finished` gets the accounts whose save was
// finished. A commit that cannot be finished is left as it is and the others go on;
// the error names it: the name in its way, with FileReason::in_the_way, when something
// other than a file stands at a name it still has to rename onto (that one before any
// other error), else its record and the reason.
FileResult<RecoveryResult> finish_committed_saves(std::vector<std::string>* finished = nullptr);
// Removes the fresh files of a save of this account that never committed. Only the
// program that saves the account may do this (never while a save may be running). A
// commit record of the account still there is the error.
FileResult<RecoveryResult> undo_uncommitted_save(std::string_view account);
// Both, as ledrik does when it opens an account: finished when this account's own
// save was finished, the error of finish_committed_saves when any commit could not be
// finished.
FileResult<RecoveryResult> finish_interrupted_save(std::string_view account);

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
// A record's renames; the error when the record cannot be read, or (with
// FileReason::damaged_record) is incomplete or names anything but its account's own files.
FileResult<std::vector<CommittedRename>> read_commit_record(const std::filesystem::path& record);
