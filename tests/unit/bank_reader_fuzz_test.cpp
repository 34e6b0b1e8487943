// Thousands of mutated bank downloads, from a fixed seed, through every bank reader:
// the fixtures with bytes changed, cut, repeated and spliced with the markup of each
// format, and the same checks the fuzz target makes.
#include "../fuzz/bank_checks.h"
#include "bank_fixtures.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using Bytes = std::vector<uint8_t>;

const char* const FIXTURES[] = {"ofx102_no_end_tags.ofx", "ofx211_utf8.ofx",       "two_accounts.qfx",
                                "latin1_accents.ofx",     "amount_not_read.ofx",   "zone_and_utf8_under_1252.ofx",
                                "day_first.qif",          "bom_semicolon.csv",     "cp1252_debit_credit.csv"};

// Pieces of the formats' markup that mutations splice in.
const char* const PIECES[] = {"<STMTTRN>", "</STMTTRN>", "<TRNAMT>", "<DTPOSTED>20240229", "</OFX>", "<![CDATA[",
                              "&#x", "<!--", "^\n", "\nD", "\nT-", "!Type:Bank\n", ";", ",", "\"", "\r\n", "\t",
                              "\xc3", "\xef\xbb\xbf", "\xff\xfe", "-", ".", "9999999999", "00", "'"};

void mutate(std::mt19937& rng, Bytes& b) {
    for (unsigned m = 1 + rng() % 4; m > 0; --m) {
        const std::size_t at = b.empty() ? 0 : rng() % b.size();
        switch (rng() % 5) {
            case 0:
                if (!b.empty()) b[at] = static_cast<uint8_t>(rng());
                break;
            case 1:
                b.resize(at);
                break;
            case 2: {
                std::string_view piece = PIECES[rng() % std::size(PIECES)];
                b.insert(b.begin() + static_cast<std::ptrdiff_t>(at), piece.begin(), piece.end());
                break;
            }
            case 3:
                if (!b.empty()) b.erase(b.begin() + static_cast<std::ptrdiff_t>(at),
                                        b.begin() + static_cast<std::ptrdiff_t>(std::min(b.size(), at + rng() % 20)));
                break;
            case 4: {   // a run of the file repeated, as a line or a record given twice
                const std::size_t from = b.empty() ? 0 : rng() % b.size();
                Bytes run(b.begin() + static_cast<std::ptrdiff_t>(from),
                          b.begin() + static_cast<std::ptrdiff_t>(std::min(b.size(), from + rng() % 80)));
                b.insert(b.begin() + static_cast<std::ptrdiff_t>(at), run.begin(), run.end());
                break;
            }
        }
    }
}

TEST(BankReaderFuzz, MutatedDownloads) {
    std::vector<Bytes> fixtures;
    for (const char* name : FIXTURES) {
        std::string bytes = bank_fixture(name);
        fixtures.emplace_back(bytes.begin(), bytes.end());
    }
    std::mt19937 rng(20240229);
    for (int i = 0; i < 10000 && !HasFailure(); ++i) {
        Bytes b = fixtures[static_cast<std::size_t>(i) % fixtures.size()];
        mutate(rng, b);
        std::string why = bank_checks::check_bank_readers(b);
        EXPECT_EQ(why, "") << "mutation " << i;
    }
}

TEST(BankReaderFuzz, TheFixturesHoldAsTheyAre) {
    for (const char* name : FIXTURES) {
        std::string bytes = bank_fixture(name);
        EXPECT_EQ(bank_checks::check_bank_readers(Bytes(bytes.begin(), bytes.end())), "") << name;
    }
}

}  // namespace
