// The files layer's own reasons as an error category, and the reason of a system call
// taken from errno at the one place it is read: just after the call.
#include "file_result.h"

#include <cerrno>

namespace {

class FileReasonCategory : public std::error_category {
public:
    const char* name() const noexcept override { return "ledfiles"; }
    std::string message(int value) const override {
        switch (static_cast<FileReason>(value)) {
        case FileReason::not_a_regular_file: return "Not a regular file";
        case FileReason::in_the_way: return "Not a file";
        case FileReason::damaged_record: return "Damaged commit record";
        }
        return "Unknown reason";
    }
};

}  // namespace

const std::error_category& file_reason_category() {
    static const FileReasonCategory category;
    return category;
}

std::error_code make_error_code(FileReason reason) { return {static_cast<int>(reason), file_reason_category()}; }

FileError error_from_errno(std::string file) {
    int reason = errno != 0 ? errno : EIO;
    return {std::move(file), std::error_code(reason, std::generic_category())};
}

bool means_no_room(std::error_code reason) {
    return reason == std::errc::no_space_on_device || reason == std::error_code(EDQUOT, std::generic_category());
}
