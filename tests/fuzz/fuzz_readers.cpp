// libFuzzer target: every file reader over the fuzzer's bytes, with the same checks
// as the seeded random tests; a failed check aborts with what failed. The bank readers
// also get the bytes behind an opening of each format, so that a run of seconds from
// an empty corpus reaches inside their statements.
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bank_checks.h"
#include "reader_checks.h"

namespace {

void fail_if(const std::string& why, const char* what) {
    if (why.empty()) return;
    std::fprintf(stderr, "%s check failed: %s\n", what, why.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    fail_if(reader_checks::check_readers(bytes), "reader");
    // The first byte picks the opening; the rest follows it.
    if (size == 0) return 0;
    const std::string_view opening = bank_checks::OPENINGS[data[0] % std::size(bank_checks::OPENINGS)];
    std::vector<uint8_t> behind(opening.begin(), opening.end());
    behind.insert(behind.end(), data + 1, data + size);
    fail_if(bank_checks::check_bank_readers(behind), "bank reader");
    return 0;
}
