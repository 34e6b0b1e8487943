// Many thousands of random and mutated buffers, from a fixed seed, through every file
// reader: none may read past its buffer or table, and each must report what it found.
#include <gtest/gtest.h>

#include <random>

#include "../fuzz/reader_checks.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A well-formed file of each kind, for mutating. Random flags carry every epoch, and
// a last date past 2027 makes about half the current files version 2.
Bytes valid_current_file(std::mt19937& rng, int n) {
    AccountHeader h;
    h.account_type = static_cast<AccountType>(rng() % 3);
    h.opening_balance = static_cast<Amount>(rng());
    set_header_last_date(h, EntryDate{static_cast<uint8_t>(rng() % 2 ? rng() % 4 : 0), static_cast<PackedDate>(rng())});
    std::vector<EntryRecord> entries(static_cast<std::size_t>(n));
    for (EntryRecord& e : entries) {
        e.date = static_cast<PackedDate>(rng());
        set_entry_description(e, "PAYEE");
        e.flags = static_cast<uint16_t>(rng());
        e.amount = static_cast<Amount>(rng());
    }
    return encode_current_file(h, entries);
}

Bytes valid_category_file(std::mt19937& rng) {
    CategoryTable t;
    t.category_count = static_cast<int16_t>(1 + rng() % 32);
    for (int k = 1; k < t.category_count; ++k) set_category_name(t, k, "NAME");
    return encode_category_file(t);
}

// One to four mutations: a changed byte, a cut, added bytes, or a chosen count.
void mutate(std::mt19937& rng, Bytes& b) {
    static const int16_t counts[] = {-32768, -2, -1, 0, 1, 2, 3, 31, 32, 33, 9999, 10000, 32767};
    for (unsigned m = 1 + rng() % 4; m > 0; --m) {
        switch (rng() % 4) {
            case 0:
                if (!b.empty()) b[rng() % b.size()] = static_cast<uint8_t>(rng());
                break;
            case 1:
                b.resize(b.empty() ? 0 : rng() % b.size());
                break;
            case 2:
                for (unsigned k = rng() % 40; k > 0; --k) b.push_back(static_cast<uint8_t>(rng()));
                break;
            case 3: {
                // The count field of a category file (offset 0) or a data file (offset 1).
                std::size_t at = rng() % 2;
                uint16_t c = static_cast<uint16_t>(counts[rng() % std::size(counts)]);
                if (b.size() >= at + 2) {
                    b[at] = static_cast<uint8_t>(c);
                    b[at + 1] = static_cast<uint8_t>(c >> 8);
                }
                break;
            }
        }
    }
}

void expect_readers_hold(const Bytes& b) {
    std::string why = reader_checks::check_readers(b);
    if (!why.empty()) {
        std::string dump;
        for (uint8_t x : b) dump += std::to_string(x) + " ";
        ADD_FAILURE() << why << "\nbuffer (" << b.size() << " bytes): " << dump;
    }
}

}  // namespace

TEST(ReaderFuzz, RandomBuffers) {
    std::mt19937 rng(19860101);
    for (int i = 0; i < 6000 && !HasFailure(); ++i) {
        Bytes b(rng() % 260);
        for (uint8_t& x : b) x = static_cast<uint8_t>(rng());
        expect_readers_hold(b);
    }
}

TEST(ReaderFuzz, MutatedValidFiles) {
    std::mt19937 rng(20270101);
    for (int i = 0; i < 12000 && !HasFailure(); ++i) {
        Bytes b = i % 3 == 0 ? valid_category_file(rng) : valid_current_file(rng, static_cast<int>(rng() % 5));
        if (i % 3 == 2) b.erase(b.begin() + 9, b.begin() + 19);   // the 9-byte year file header
        mutate(rng, b);
        expect_readers_hold(b);
    }
}
