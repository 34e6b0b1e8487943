// What every file reader must hold for any input bytes: a status that agrees with the
// counts, records only inside the buffer, and ok files that encode back to the same
// bytes. Shared by the seeded random test and the libFuzzer target.
#pragma once
#include <cstring>
#include <span>
#include <string>

#include "files/records.h"

namespace reader_checks {

// Each check returns an empty string when it holds and a short reason at the first failure, so a
// caller tests only for emptiness and can put its own prefix in front. check_readers parses one
// buffer as a current file and as a year file under several entry limits. It hands each view, its
// header encoded back to bytes and a matching encoder to check_data_file, then gives the same
// bytes to check_category_file. No state is kept between calls and no test framework is needed.
inline bool same_bytes(std::span<const uint8_t> a, std::span<const uint8_t> b) {
    // An empty span may hold a null pointer, which memcmp must not be given even for a length of
    // zero.
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size()) == 0);
}

// The checks on a current or year file view; empty when all hold, else what failed.
template <typename View, typename Encode>
std::string check_data_file(std::span<const uint8_t> bytes, std::size_t header_size, std::size_t limit,
                            const View& v, std::span<const uint8_t> header_bytes, Encode encode) {
    // Returns either way, so bytes.first(header_size) and the unsigned subtraction further down
    // never run on a buffer shorter than the header.
    if (bytes.size() < header_size)
        return v.status == DataFileStatus::short_header && v.records.empty() ? "" : "short buffer not short_header";
    if (v.status == DataFileStatus::short_header) return "short_header on a whole header";
    if (!same_bytes(header_bytes, bytes.first(header_size))) return "header fields differ from its bytes";
    const int count = v.header.entry_count;
    // Whole records that are really there; the division drops a partial one at the end.
    const std::size_t present = (bytes.size() - header_size) / ENTRY_RECORD_SIZE;
    if ((count < 0) != (v.status == DataFileStatus::negative_count)) return "negative_count disagrees";
    // The sign is tested first because a negative count cast to size_t would become huge and look
    // like too many. A count equal to the limit is still allowed.
    if (count >= 0 && (static_cast<std::size_t>(count) > limit) != (v.status == DataFileStatus::too_many_entries))
        return "too_many_entries disagrees";
    if (v.status == DataFileStatus::negative_count || v.status == DataFileStatus::too_many_entries)
        return v.records.empty() ? "" : "records given for a refused count";
    const std::size_t wanted = static_cast<std::size_t>(count);
    // Where an empty span points is left open; only a span with records must start right behind
    // the header.
    if (!v.records.empty() && v.records.data() != bytes.data() + header_size) return "records not after the header";
    if (v.records.size() % ENTRY_RECORD_SIZE != 0) return "records not whole";
    const std::size_t n = record_count(v.records);
    if (v.status == DataFileStatus::ok && n != wanted) return "ok with the wrong number of records";
    // A short file must give exactly the whole records it has: with a count of 5 and 3 present, n
    // must be 3.
    if (v.status == DataFileStatus::short_record && (present >= wanted || n != present))
        return "short_record disagrees";
    std::vector<EntryRecord> entries;
    for (std::size_t i = 0; i < n; ++i) {
        EntryRecord e = record_at(v.records, i);
        if (entry_description(e).size() > DESCRIPTION_SIZE) return "description past its field";
        // The epoch lives in flag bits 5 and 6; setting the date it gives changes nothing.
        EntryDate d = entry_date(e);
        if (d.epoch != ((e.flags >> 5) & 3) || d.date != e.date) return "epoch not from flag bits 5 and 6";
        if (d.full_year() < DATE_FIRST_YEAR || d.full_year() > DATE_LAST_YEAR) return "year outside 1900 to 2411";
        // Works on a copy, so e is still as it was read when it is encoded below.
        EntryRecord again = e;
        set_entry_date(again, d);
        if (again.flags != e.flags || again.date != e.date) return "set_entry_date changed other bits";
        EntryBytes b = encode_entry(e);
        if (!same_bytes(b, v.records.subspan(i * ENTRY_RECORD_SIZE, ENTRY_RECORD_SIZE))) return "record round trip";
        entries.push_back(e);
    }
    if (v.status == DataFileStatus::ok) {
        // Only the header and the counted records are compared, so bytes after the last counted
        // record do not fail an ok file.
        std::vector<uint8_t> again = encode(v.header, entries);
        if (!same_bytes(again, bytes.first(header_size + wanted * ENTRY_RECORD_SIZE))) return "file round trip";
    }
    return "";
}

inline std::string check_category_file(std::span<const uint8_t> bytes) {
    CategoryTable t;
    // Filling the slots and the count with junk first shows up a parser that returns without
    // resetting the table: a leftover 'G' is a name and 77 is not 1.
    for (auto& slot : t.names) std::memset(slot, 'G', sizeof slot);
    t.category_count = 77;
    CategoryFileStatus s = parse_category_file(bytes, t);
    // Runs from one below the first slot to one past the last, so category_name is also asked for
    // indexes outside the table.
    for (int k = -1; k <= static_cast<int>(CATEGORY_SLOTS); ++k)
        if (category_name(t, k).size() > CATEGORY_NAME_SIZE) return "name past its slot";
    if (s == CategoryFileStatus::ok) {
        if (t.category_count < 1 || t.category_count > static_cast<int>(CATEGORY_SLOTS)) return "ok with a bad count";
        std::vector<uint8_t> again = encode_category_file(t);
        // The size is compared first because first() must not be asked for more bytes than the
        // span has.
        if (again.size() > bytes.size() || !same_bytes(again, bytes.first(again.size()))) return "catalog round trip";
        for (int k = t.category_count; k < static_cast<int>(CATEGORY_SLOTS); ++k)
            if (!category_name(t, k).empty()) return "slot beyond the count not empty";
        return "";
    }
    if (t.category_count != 1) return "damaged file left a count";
    for (int k = 0; k < static_cast<int>(CATEGORY_SLOTS); ++k)
        if (!category_name(t, k).empty()) return "damaged file left a name";
    // The parser is handed bytes already in memory, so absence is not an answer it may give.
    if (s == CategoryFileStatus::missing) return "parser said missing";
    return "";
}

// Every reader over one buffer; empty when every check holds.
inline std::string check_readers(std::span<const uint8_t> bytes) {
    // The small limits let even low counts reach too_many_entries; with limit 0 a count of 1 is
    // refused.
    for (std::size_t limit : {std::size_t{0}, std::size_t{1}, std::size_t{3}, std::size_t{9999}, MAX_FILE_ENTRIES}) {
        CurrentFileView cv = parse_current_file(bytes, limit);
        // A version-2 header is 20 bytes: the 19 and the epoch byte of last_date.
        const bool epoch_header = !bytes.empty() && bytes[0] == DATA_FILE_VERSION_EPOCH;
        AccountHeaderBytes fixed = encode_account_header(cv.header);
        std::vector<uint8_t> hb(fixed.begin(), fixed.end());
        // Brings hb to the length of the longer header; without this byte same_bytes would fail on
        // size alone.
        if (epoch_header) hb.push_back(cv.header.last_date_epoch);
        else if (cv.header.last_date_epoch != 0) return "an epoch read from a version-1 header";
        // The header size is chosen from the first byte of the buffer, not from what the parser
        // reports, so the two are checked against each other.
        std::string why = check_data_file(bytes, epoch_header ? ACCOUNT_HEADER_EPOCH_SIZE : ACCOUNT_HEADER_SIZE, limit, cv, hb,
                                          [](const AccountHeader& h, std::span<const EntryRecord> e) {
                                              return encode_current_file(h, e);
                                          });
        if (!why.empty()) return "current file, limit " + std::to_string(limit) + ": " + why;
        YearFileView yv = parse_year_file(bytes, limit);
        ReconciledHeaderBytes yb = encode_reconciled_header(yv.header);
        why = check_data_file(bytes, RECONCILED_HEADER_SIZE, limit, yv, yb,
                              [](const ReconciledHeader& h, std::span<const EntryRecord> e) {
                                  return encode_year_file(h, e);
                              });
        if (!why.empty()) return "year file, limit " + std::to_string(limit) + ": " + why;
    }
    // The category parser takes no limit, so one pass outside the loop is enough.
    std::string why = check_category_file(bytes);
    return why.empty() ? "" : "category file: " + why;
}

}  // namespace reader_checks
