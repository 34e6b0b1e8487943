// The digest ids of downloaded lines and the review's proposed entries, each against
// the plain way on random lines: ids hashed from the written-out fields with alike
// lines counted in an ordered map, and every line proposed by new_entry_for with the
// votes of all entries.
#include "bank/import_review.h"
#include "bank/transaction_id.h"
#include "entries.h"
#include "files/iso_text.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <tuple>

namespace {

// Drops blanks at both ends and turns each run between words into one space, so " SH \tOP "
// becomes "SH OP" and a text of blanks alone becomes empty.
std::string plain_squeezed(const std::string& text) {
    std::string out;
    bool pending = false;
    for (char c : text) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            // Blanks before the first kept character leave this false and are lost. Blanks at the
            // end set it, but no character follows to write the space.
            pending = !out.empty();
            continue;
        }
        if (pending) out += ' ';
        pending = false;
        out += c;
    }
    return out;
}

// FNV-1a over each field and a unit separator after it.
std::string plain_digest(EntryDate date, Amount amount, const std::string& name, const std::string& memo, int repeat) {
    uint64_t h = 0xcbf29ce484222325ULL;
    // The separator makes the field borders count: name "AB" with memo "C" hashes differently from
    // "A" with "BC". The repeat number comes last and tells apart lines alike in everything else.
    for (const std::string& f : {iso_date(date), std::to_string(amount), plain_squeezed(name), plain_squeezed(memo),
                                 std::to_string(repeat)})
        for (char c : f + '\x1F') {
            // Without the cast, a byte such as 0xC3 could be a negative char and its sign
            // extension would change the upper bits of the hash too.
            h ^= static_cast<unsigned char>(c);
            h *= 0x100000001b3ULL;
        }
    // Room for the H, 16 hexadecimal digits and the closing zero.
    char hex[18];
    std::snprintf(hex, sizeof hex, "H%016llX", static_cast<unsigned long long>(h));
    return hex;
}

// Counts alike lines by their squeezed texts, the same texts the digest hashes. "SHOP" and " SHOP"
// on one day for one amount are therefore repeats 1 and 2, not two lines with one id.
void plain_assign(std::vector<BankLine>& lines) {
    std::map<std::tuple<EntryDate, Amount, std::string, std::string>, int> seen;
    for (BankLine& l : lines) {
        // A bank's own id is kept, and its line does not raise the count for alike lines without
        // one.
        if (!l.id.empty()) continue;
        int& count = seen[{l.date, l.amount, plain_squeezed(l.name), plain_squeezed(l.memo)}];
        l.id = plain_digest(l.date, l.amount, l.name, l.memo, ++count);
    }
}

// Texts alike but for their blanks, and some that are long or empty.
const std::vector<std::string> TEXTS = {"SHOP", " SHOP", "SHOP  ", "SH OP", "SH  OP", "SH\tOP", "", " ", "\t\r\n",
                                        "GROCERY STORE NUMBER 1234 OF MANY", "GROCERY  STORE NUMBER 1234 OF MANY",
                                        "Caf\xC3\xA9", "a b c"};

std::vector<BankLine> random_lines(std::mt19937& random, int n) {
    std::vector<BankLine> lines;
    for (int i = 0; i < n; ++i) {
        BankLine l;
        // Days up to the 31st of any month: the register's dates past a month's end too.
        l.date = day_of(2000 + static_cast<int>(random() % 3), 1 + static_cast<int>(random() % 12), 1);
        // day_of counts months from 1 and make_entry_date from 0, so the month goes back as
        // month() gives it. The day is set separately, which lets 31 February through.
        l.date = make_entry_date(l.date.full_year(), l.date.month(), 1 + static_cast<int>(random() % 31));
        // Five amounts from -2002 to 2002, zero among them. The inner cast comes before the
        // subtraction, which would wrap around in unsigned arithmetic.
        l.amount = static_cast<Amount>(static_cast<int>(random() % 5) - 2) * 1001;
        l.name = TEXTS[random() % TEXTS.size()];
        l.memo = TEXTS[random() % TEXTS.size()];
        if (random() % 8 == 0) l.id = "BANK" + std::to_string(i);
        l.check_number = random() % 4 == 0 ? static_cast<int>(100 + random() % 3) : 0;
        lines.push_back(l);
    }
    return lines;
}

TEST(LineIds, DigestsAgreeWithThePlainWay) {
    // A digest a NAME.FIT written before holds: it must never change.
    EXPECT_EQ(line_digest_id(day_of(2024, 1, 1), 7884, "PAYEE 0", "", 1), "HD54C12E046F0563C");
    std::mt19937 random(31);
    for (int round = 0; round < 300; ++round) {
        std::vector<BankLine> fast = random_lines(random, static_cast<int>(random() % 60));
        // Copied before any id is given, so both ways start from the same lines and the same ids
        // of the bank.
        std::vector<BankLine> plain = fast;
        assign_line_ids(fast);
        plain_assign(plain);
        for (std::size_t i = 0; i < fast.size(); ++i) {
            ASSERT_EQ(fast[i].id, plain[i].id) << "round " << round << " line " << i;
            // Hashing directly also covers the lines that kept the bank's id, and a repeat number
            // of 3 that the lines need not reach by themselves.
            EXPECT_EQ(line_digest_id(fast[i].date, fast[i].amount, fast[i].name, fast[i].memo, 3),
                      plain_digest(fast[i].date, fast[i].amount, fast[i].name, fast[i].memo, 3));
        }
    }
}

// Puts the compared fields of a proposed entry in one string, so a failure prints both entries in
// readable form. The category is not among them.
std::string entry_text(const NewEntry& e) {
    return std::to_string(static_cast<int>(e.kind)) + " " + std::string(entry_description(e.record)) + " " +
           std::to_string(e.record.date) + " " + std::to_string(e.record.check_number) + " " +
           std::to_string(e.record.flags) + " " + std::to_string(e.record.amount);
}

TEST(ReviewLines, EveryLineProposedAsTheMatcherWould) {
    std::mt19937 random(32);
    for (int round = 0; round < 200; ++round) {
        const AccountType type = static_cast<AccountType>(random() % 3);
        std::vector<BankLine> lines = random_lines(random, static_cast<int>(random() % 40));
        // The ids come first because the matcher compares lines by id, and lines left with empty
        // ids would count as one id given again.
        assign_line_ids(lines);
        std::vector<MatchEntry> entries;
        for (int k = 0, n = static_cast<int>(random() % 30); k < n; ++k) {
            // Entries borrow the date and amount of a random line, so matches and ambiguous lines
            // come up. The conditional makes a copy, which the reference keeps alive through the
            // iteration.
            const BankLine& like = lines.empty() ? BankLine{} : lines[random() % lines.size()];
            const char* description = random() % 2 ? "SHOP" : "SH OP";
            entries.push_back({k + 1,
                               make_entry(like.date, FLAG_DEBIT_PLAIN, 0, description, like.amount,
                                          static_cast<uint16_t>(random() % 4)),
                               random() % 5 == 0});
        }
        const CategoryVotes votes = category_votes(entries);
        const std::vector<LineMatch> matched = match_statement(lines, entries, {}, type);
        const std::vector<ReviewLine> review = review_lines(lines, entries, {}, type);
        ASSERT_EQ(review.size(), lines.size());
        for (std::size_t i = 0; i < lines.size(); ++i) {
            ASSERT_EQ(review[i].match.verdict, matched[i].verdict) << "round " << round << " line " << i;
            EXPECT_EQ(review[i].match.slot, matched[i].slot);
            EXPECT_EQ(review[i].match.candidates, matched[i].candidates);
            EXPECT_EQ(entry_text(review[i].match.proposed), entry_text(matched[i].proposed));
            // The review holds an entry for every line, matched and skipped ones too, while
            // match.proposed is filled by the matcher. Both comparisons are therefore needed.
            EXPECT_EQ(entry_text(review[i].entry), entry_text(new_entry_for(lines[i], type, votes)));
            EXPECT_EQ(review[i].line.id, lines[i].id);
        }
    }
}

}  // namespace
