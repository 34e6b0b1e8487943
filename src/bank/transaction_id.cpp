// Digest ids of lines without a bank id.
#include "transaction_id.h"

#include "files/iso_text.h"

#include <map>
#include <tuple>

namespace {

constexpr uint64_t FNV_OFFSET = 0xcbf29ce484222325ULL;
constexpr uint64_t FNV_PRIME = 0x100000001b3ULL;
constexpr char DIGEST_PREFIX = 'H';
constexpr char FIELD_SEPARATOR = '\x1F';
constexpr int HASH_HEX_DIGITS = 16;

void hash_bytes(uint64_t& h, std::string_view bytes) {
    for (char c : bytes) {
        h ^= static_cast<unsigned char>(c);
        h *= FNV_PRIME;
    }
}

bool blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The text with its blanks run together and trimmed, so a bank that pads its fields
// differently in another download gives the same id.
std::string squeezed(std::string_view text) {
    std::string out;
    bool pending = false;
    for (char c : text) {
        if (blank(c)) {
            pending = !out.empty();
            continue;
        }
        if (pending) out += ' ';
        pending = false;
        out += c;
    }
    return out;
}

}  // namespace

std::string line_digest_id(EntryDate date, Amount amount, std::string_view name, std::string_view memo, int repeat) {
    uint64_t h = FNV_OFFSET;
    const std::string fields[] = {iso_date(date), std::to_string(amount), squeezed(name), squeezed(memo),
                                  std::to_string(repeat)};
    for (const std::string& f : fields) {
        hash_bytes(h, f);
        hash_bytes(h, std::string_view(&FIELD_SEPARATOR, 1));
    }
    static constexpr char HEX[] = "0123456789ABCDEF";
    std::string id(1, DIGEST_PREFIX);
    for (int shift = (HASH_HEX_DIGITS - 1) * 4; shift >= 0; shift -= 4) id += HEX[(h >> shift) & 15];
    return id;
}

void assign_line_ids(std::vector<BankLine>& lines) {
    std::map<std::tuple<EntryDate, Amount, std::string, std::string>, int> seen;
    for (BankLine& line : lines) {
        if (!line.id.empty()) continue;
        int& count = seen[{line.date, line.amount, squeezed(line.name), squeezed(line.memo)}];
        line.id = line_digest_id(line.date, line.amount, line.name, line.memo, ++count);
    }
}
