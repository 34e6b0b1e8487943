// A save's files committed all or nothing. New contents go to fresh files beside the
// old ones, flushed to disk; a commit record lists the renames that put them in
// place; once the record is on disk the save counts as done, and an interrupted
// commit is finished (or, before its record, undone) the next time the account opens.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

inline constexpr char MSG_CANNOT_OPEN_OUTPUT[] = "CANNOT OPEN OUTPUT DATA FILE!!\n";
inline constexpr char MSG_WRITING_OUTPUT[] = "ERROR ENCOUNTERED WHILE WRITING OUTPUT FILE\n";

// One file of a save: its name on the drive, its new bytes, and the fatal messages
// for a file that cannot be created and for one written short.
struct CommitFile {
    std::string name;
    std::vector<uint8_t> bytes;
    const char* create_failed = MSG_CANNOT_OPEN_OUTPUT;
    const char* write_failed = MSG_WRITING_OUTPUT;
};

struct SaveCommit {
    std::string account;                 // the account name: names the commit's own files
    std::vector<CommitFile> files;
    std::vector<std::string> removals;   // files that are gone once the save is done
};

// Puts every file of the commit in place on the current drive, or ends the program
// with the failing file's message: before the commit record is on disk nothing has
// changed; after it, the next open finishes the commit.
void commit_save(const SaveCommit& commit);

enum class RecoveryResult {
    nothing,    // no interrupted save of this account
    finished,   // a committed save was completed
    undone,     // the fresh files of a save that had not committed were removed
    failed,     // a commit could not be finished; nothing further was changed
};

// Finishes every committed save on the current drive, whatever its account (they may
// share the catalog); `finished` gets the accounts whose save was finished.
RecoveryResult finish_committed_saves(std::vector<std::string>* finished = nullptr);
// Removes the fresh files of a save of this account that never committed. Only the
// program that saves the account may do this (never while a save may be running).
RecoveryResult undo_uncommitted_save(std::string_view account);
// Both, as ledrik does when it opens an account: finished when this account's own
// save was finished, failed when any commit could not be finished.
RecoveryResult finish_interrupted_save(std::string_view account);
