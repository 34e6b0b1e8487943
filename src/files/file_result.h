// The one result of the files layer: a value, or the error of the file an operation
// failed on with its reason (the system's errno, or one of the layer's own). What to
// do about an error (end the program, ask the user) is for the programs to decide.
#pragma once
#include <optional>
#include <string>
#include <system_error>
#include <utility>

struct FileError {
    std::string file;         // the file, as the operation was given it
    std::error_code reason;   // the system's errno (generic category), or a FileReason
};

// Reasons the files layer gives of its own, where no system call failed: what a file
// held or what stood at a name.
enum class FileReason {
    not_a_regular_file = 1,   // a directory, a pipe or a device where a file is read
    in_the_way,               // something other than a file at a name a save renames onto
    damaged_record,           // a commit record cut short, or naming files not its account's
};

const std::error_category& file_reason_category();
std::error_code make_error_code(FileReason reason);
template <>
struct std::is_error_code_enum<FileReason> : std::true_type {};

// The error of a system call on `file` that has just failed, with the reason it left in
// errno (EIO should it have left none). Only the files layer's own calls read errno.
FileError error_from_errno(std::string file);
// Whether a reason means the drive has no room: no space left, or the user's quota spent.
bool means_no_room(std::error_code reason);

template <class T>
class [[nodiscard]] FileResult {
public:
    FileResult(T value) : value_(std::move(value)) {}
    FileResult(FileError error) : error_(std::move(error)) {}

    bool has_value() const { return value_.has_value(); }
    explicit operator bool() const { return has_value(); }
    // The value; only when there is one.
    T& operator*() & { return *value_; }
    const T& operator*() const& { return *value_; }
    T&& operator*() && { return std::move(*value_); }
    T* operator->() { return &*value_; }
    const T* operator->() const { return &*value_; }
    // The error; only when there is no value.
    const FileError& error() const { return error_; }

    template <class U>
    T value_or(U&& fallback) const& {
        return has_value() ? *value_ : static_cast<T>(std::forward<U>(fallback));
    }
    // The value or none, for a caller to whom the reason makes no difference.
    std::optional<T> to_optional() && { return std::move(value_); }

    // A result equals a value when it holds that value (an error equals none).
    friend bool operator==(const FileResult& result, const T& value) { return result.has_value() && *result == value; }

private:
    std::optional<T> value_;
    FileError error_;
};

// The result of an operation that gives nothing back: done, or its error.
template <>
class [[nodiscard]] FileResult<void> {
public:
    FileResult() = default;
    FileResult(FileError error) : error_(std::move(error)) {}

    bool has_value() const { return !error_.has_value(); }
    explicit operator bool() const { return has_value(); }
    // The error; only when the operation failed.
    const FileError& error() const { return *error_; }

private:
    std::optional<FileError> error_;
};
