// The reconciliation pass: every cleared entry, in list order, is written to the year
// file of its year; an entry dated among the stored records takes its place there and
// the records it displaces go back into the list to be written again further down.
// Year files between the first and the last always exist, each starting at the
// opening balance plus every reconciled amount of the years before it.
#include "reconcile.h"

#include "files/drives.h"
#include "register_list.h"

#include <cstring>

namespace {

// The sums of the reconciliation in the amount arithmetic. The register keeps its own
// sums in range, so only the amounts and balances a year file holds can take one out;
// the save then stops before anything is written, naming the open year file.
Amount add(SaveWork& work, Amount a, Amount b) {
    std::optional<Amount> sum = amount_add(a, b);
    if (sum) return *sum;
    if (!work.out_of_range) work.out_of_range = work.handle ? work.handle->name : std::string();
    return a;
}

Amount sub(SaveWork& work, Amount a, Amount b) {
    std::optional<Amount> difference = amount_sub(a, b);
    if (difference) return *difference;
    if (!work.out_of_range) work.out_of_range = work.handle ? work.handle->name : std::string();
    return a;
}

std::string year_name(const LedrikState& s, int year) { return year_file_name(s.account_name, year); }

// The year file as the drive holds it, or empty when there is none.
std::optional<std::vector<uint8_t>> read_year_bytes(const LedrikState& s, int year) {
    std::optional<std::filesystem::path> path = resolve_file(year_name(s, year));
    std::error_code ec;
    if (!path || !std::filesystem::is_regular_file(*path, ec)) return std::nullopt;
    return read_whole_file(*path, SIZE_MAX).to_optional();
}

size_t file_read(YearFile& f, uint8_t* out, size_t n) {
    size_t have = f.pos < f.bytes.size() ? f.bytes.size() - f.pos : 0;
    size_t got = n < have ? n : have;
    std::memcpy(out, f.bytes.data() + f.pos, got);
    f.pos += got;
    return got;
}

void file_write(YearFile& f, const uint8_t* data, size_t n) {
    if (f.bytes.size() < f.pos + n) f.bytes.resize(f.pos + n);
    std::memcpy(f.bytes.data() + f.pos, data, n);
    f.pos += n;
}

void write_header(SaveWork& work) {
    ReconciledHeaderBytes b = encode_reconciled_header(work.year_header);
    work.handle->pos = 0;
    file_write(*work.handle, b.data(), b.size());
}

// Whether a newly reconciled entry stays behind a stored record of the year file:
// later dates always; on the same date behind stored credits only when it is a credit
// itself, behind stored withdrawals when it is no credit, behind stored checks when
// it is a check with a number as high or higher.
bool stays_behind(const EntryRecord& e, const EntryRecord& stored) {
    if (entry_date(e) != entry_date(stored)) return entry_date(e) > entry_date(stored);
    if (stored.flags & FLAG_CREDIT) return (e.flags & FLAG_CREDIT) != 0;
    if (stored.flags & FLAG_DEBIT_PLAIN) return (e.flags & FLAG_CREDIT) == 0;
    if (stored.flags & FLAG_DEBIT_ITEM) return (e.flags & FLAG_DEBIT_ITEM) && e.check_number >= stored.check_number;
    return false;
}

SlotRef first_cleared_from(const LedrikState& s, SlotRef e) {
    for (; e != NO_SLOT; e = slot(s, e).next)
        if (slot(s, e).entry.flags & FLAG_CLEARED) return e;
    return NO_SLOT;
}

// Whether slot e stands before slot p in the list; both have the same date.
bool stands_before(const LedrikState& s, SlotRef e, SlotRef p) {
    const EntryDate date = entry_date(slot(s, p).entry);
    for (SlotRef q = slot(s, p).prev; q != NO_SLOT && entry_date(slot(s, q).entry) == date; q = slot(s, q).prev)
        if (q == e) return true;
    return false;
}

// The new entry takes the place of the stored record just read into the scratch slot.
void swap_with_stored(LedrikState& s, SaveWork& work, YearFile& f) {
    SlotRef e = work.current;
    f.pos -= ENTRY_RECORD_SIZE;
    Amount change = sub(work, slot(s, e).entry.amount, work.scratch.entry.amount);
    work.moved_sum = add(work, work.moved_sum, change);
    s.account.header.reconciled_balance = add(work, s.account.header.reconciled_balance, change);
    EntryBytes b = encode_entry(slot(s, e).entry);
    file_write(f, b.data(), b.size());
    SlotRef remembered = slot(s, e).prev;
    register_unlink_indexed(s.reg, work.runs, e);
    // The slot now holds the stored record, a pending cleared entry again; its running
    // balance stays, since the summary reads the balance of the last slot.
    std::swap(slot(s, e).entry, work.scratch.entry);
    register_insert_indexed(s.reg, work.runs, e);
    // The earliest pending cleared entry comes next. A stored credit goes in front of
    // the uncleared entries of its date, so it may now stand before the remembered one.
    if (remembered != NO_SLOT && entry_date(slot(s, e).entry) == entry_date(slot(s, remembered).entry) &&
        stands_before(s, e, remembered))
        work.current = e;
    else
        work.current = first_cleared_from(s, remembered != NO_SLOT ? remembered : s.reg.head);
}

void merge_into(LedrikState& s, SaveWork& work, YearFile& f) {
    int16_t count = work.year_header.entry_count;
    for (int i = 0; i < count && work.current != NO_SLOT; ++i) {
        uint8_t b[ENTRY_RECORD_SIZE];
        if (file_read(f, b, sizeof b) < sizeof b) {
            // Only a whole file is merged into (see reopen_year_file); nothing is cut.
            work.notes.push_back({ReconcileNote::Kind::reading_reconciled, f.name});
            return;
        }
        work.scratch.entry = decode_entry(std::span<const uint8_t, ENTRY_RECORD_SIZE>(b, sizeof b));
        if (!stays_behind(slot(s, work.current).entry, work.scratch.entry)) swap_with_stored(s, work, f);
    }
}

// Takes the mark off the cleared entries of a year past the first `keep`, noting why.
void unmark_year(LedrikState& s, SaveWork& work, int year, long keep, ReconcileNote::Kind why) {
    long seen = 0, unmarked = 0;
    for (SlotRef i = s.reg.head; i != NO_SLOT; i = slot(s, i).next) {
        EntryRecord& e = slot(s, i).entry;
        if (!(e.flags & FLAG_CLEARED) || entry_date(e).full_year() != year) continue;
        if (++seen > keep) {
            e.flags &= static_cast<uint16_t>(~FLAG_CLEARED);
            ++unmarked;
        }
    }
    OpenAccount& a = s.account;
    a.cleared_count = static_cast<int16_t>(a.cleared_count - unmarked);
    work.notes.push_back({why, year_name(s, year), static_cast<int>(unmarked)});
}

// Before the pass, each year file that cleared entries would be merged into is read
// once. One that is damaged (missing, its header short, its count negative, or fewer
// records than its count) is never written: that year's entries stay in the current
// file, unmarked. Entries that would take a year file past the 16-bit count stay
// there too. Each is noted for the user.
void check_year_files(LedrikState& s, SaveWork& work) {
    std::map<int, long> pending;
    for (SlotRef i = s.reg.head; i != NO_SLOT; i = slot(s, i).next)
        if (slot(s, i).entry.flags & FLAG_CLEARED) ++pending[entry_date(slot(s, i).entry).full_year()];
    const AccountHeader& h = s.account.header;
    for (auto [year, count] : pending) {
        std::optional<std::vector<uint8_t>> bytes;
        long stored = 0;
        if (h.first_year != 0 && year >= h.first_year && year <= h.last_year) {
            bytes = read_year_bytes(s, year);
            YearFileView v = bytes ? parse_year_file(*bytes) : YearFileView{};
            if (!bytes || v.status != DataFileStatus::ok) {
                work.damaged.insert(year);
                unmark_year(s, work, year, 0, ReconcileNote::Kind::year_file_damaged);
                continue;
            }
            stored = v.header.entry_count;
        }
        long room = static_cast<long>(MAX_FILE_ENTRIES) - stored;
        if (count > room) unmark_year(s, work, year, room < 0 ? 0 : room, ReconcileNote::Kind::year_file_full);
        // The bytes checked are the bytes merged into.
        if (bytes && room > 0) {
            std::optional<std::filesystem::path> path = resolve_file(year_name(s, year));
            work.files[year] = YearFile{path ? path->filename().string() : year_name(s, year), std::move(*bytes), 0};
        }
    }
}

}  // namespace

YearFile* create_year_file(const LedrikState& s, SaveWork& work, int year, Amount starting_balance) {
    YearFile& f = work.files[year];
    std::optional<std::filesystem::path> path = resolve_file(year_name(s, year));
    f.name = path ? path->filename().string() : year_name(s, year);
    std::error_code ec;
    std::filesystem::file_type type = path ? std::filesystem::symlink_status(*path, ec).type() : std::filesystem::file_type::none;
    if (!work.unread_year_file && (type == std::filesystem::file_type::regular || type == std::filesystem::file_type::symlink))
        work.unread_year_file = f.name;
    f.bytes.clear();
    f.pos = 0;
    work.year_header = ReconciledHeader{DATA_FILE_VERSION, 0, s.account.header.account_type, starting_balance};
    work.handle = &f;
    write_header(work);
    return &f;
}

YearFile* reopen_year_file(LedrikState& s, SaveWork& work, int year) {
    // A damaged year file is left as it is (the user was told before the pass).
    if (work.damaged.count(year)) return nullptr;
    auto it = work.files.find(year);
    if (it == work.files.end()) {
        std::optional<std::vector<uint8_t>> bytes = read_year_bytes(s, year);
        // A negative count is a damaged file: it is left alone, like a missing one.
        YearFileView v = bytes ? parse_year_file(*bytes) : YearFileView{};
        if (!bytes || v.status == DataFileStatus::short_header || v.status == DataFileStatus::negative_count) {
            work.notes.push_back({ReconcileNote::Kind::cannot_find_reconciled, year_name(s, year)});
            return nullptr;
        }
        std::optional<std::filesystem::path> path = resolve_file(year_name(s, year));
        it = work.files.emplace(year, YearFile{path ? path->filename().string() : year_name(s, year), std::move(*bytes), 0}).first;
    }
    YearFile& f = it->second;
    f.pos = 0;
    uint8_t b[RECONCILED_HEADER_SIZE];
    if (file_read(f, b, sizeof b) < sizeof b) {
        work.notes.push_back({ReconcileNote::Kind::cannot_find_reconciled, f.name});
        return nullptr;
    }
    work.year_header = decode_reconciled_header(std::span<const uint8_t, RECONCILED_HEADER_SIZE>(b, sizeof b));
    work.year_header.starting_balance = add(work, work.year_header.starting_balance, work.moved_sum);
    work.handle = &f;
    if (work.current == NO_SLOT || entry_date(slot(s, work.current).entry).full_year() != year)
        return &f;   // positioned after the header; nothing will be appended
    // A file is merged into only when it holds every record its count says.
    if (parse_year_file(f.bytes).status != DataFileStatus::ok) return nullptr;
    merge_into(s, work, f);
    // New records follow the counted ones; bytes a foreign file kept beyond them go.
    size_t counted_end = RECONCILED_HEADER_SIZE + static_cast<size_t>(work.year_header.entry_count) * ENTRY_RECORD_SIZE;
    if (f.bytes.size() > counted_end) f.bytes.resize(counted_end);
    f.pos = f.bytes.size();
    return &f;
}

YearFile* open_year_file(LedrikState& s, SaveWork& work, int year) {
    AccountHeader& h = s.account.header;
    if (h.first_year == 0) {
        h.first_year = h.last_year = static_cast<int16_t>(year);
        return create_year_file(s, work, year, h.opening_balance);
    }
    if (year < h.first_year) {
        for (;;) {
            --h.first_year;
            if (h.first_year == year) return create_year_file(s, work, year, h.opening_balance);
            create_year_file(s, work, h.first_year, h.opening_balance);
            finish_year_file(work);
        }
    }
    if (year > h.last_year) {
        for (;;) {
            ++h.last_year;
            if (h.last_year == year) return create_year_file(s, work, year, h.reconciled_balance);
            create_year_file(s, work, h.last_year, h.reconciled_balance);
            finish_year_file(work);
        }
    }
    return reopen_year_file(s, work, year);
}

void finish_year_file(SaveWork& work) {
    if (!work.handle) return;
    write_header(work);
    work.handle = nullptr;
}

std::optional<ReconcileFailure> reconcile_cleared_entries(LedrikState& s, SaveWork& work, int16_t n) {
    (void)n;  // the scratch slot is a buffer of its own, never a table slot
    AccountHeader& h = s.account.header;
    check_year_files(s, work);
    if (work.index_dates) work.runs = date_runs_of(s.reg);
    work.open_year = 0;
    work.handle = nullptr;
    work.moved_sum = 0;
    work.current = s.reg.head;
    int last_year_handled = 0;
    while (work.current != NO_SLOT) {
        if (!(slot(s, work.current).entry.flags & FLAG_CLEARED)) {
            work.current = slot(s, work.current).next;
            continue;
        }
        int y = entry_date(slot(s, work.current).entry).full_year();
        while (y > work.open_year) {
            ++work.open_year;
            if (work.open_year == 1) work.open_year = y;
            finish_year_file(work);
            work.handle = open_year_file(s, work, work.open_year);
        }
        if (work.current == NO_SLOT) break;  // nothing was left to move after a merge
        if (!work.handle) return ReconcileFailure{year_name(s, y), std::make_error_code(std::errc::io_error)};
        RegisterEntry& e = slot(s, work.current);
        work.moved_sum = add(work, work.moved_sum, e.entry.amount);
        h.reconciled_balance = add(work, h.reconciled_balance, e.entry.amount);
        EntryBytes b = encode_entry(e.entry);
        file_write(*work.handle, b.data(), b.size());
        --h.entry_count;
        ++work.year_header.entry_count;
        last_year_handled = y;
        SlotRef next = e.next;
        register_unlink_indexed(s.reg, work.runs, work.current);
        work.current = next;
    }
    finish_year_file(work);
    for (int y = last_year_handled; y != 0 && h.last_year > y;) {
        ++y;
        if (open_year_file(s, work, y)) finish_year_file(work);
    }
    if (work.unread_year_file) return ReconcileFailure{*work.unread_year_file, std::make_error_code(std::errc::file_exists)};
    if (work.out_of_range) return ReconcileFailure{*work.out_of_range, std::make_error_code(std::errc::result_out_of_range)};
    return std::nullopt;
}
