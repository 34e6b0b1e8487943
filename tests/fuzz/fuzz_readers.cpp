// libFuzzer target: every file reader over the fuzzer's bytes, with the same checks
// as the seeded random test; a failed check aborts with what failed.
#include <cstdio>
#include <cstdlib>

#include "reader_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string why = reader_checks::check_readers(std::span<const uint8_t>(data, size));
    if (!why.empty()) {
        std::fprintf(stderr, "reader check failed: %s\n", why.c_str());
        std::abort();
    }
    return 0;
}
