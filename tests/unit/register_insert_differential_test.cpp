// The indexed insert of the reconciling save against the scan from the tail: random
// registers (every kind, long and short runs of one date, check numbers left out of
// order as browse mode leaves them, unlinks and date changes) must end with identical
// lists, and a reconciliation pass run either way with identical year files.
#include "account_files.h"
#include "account_fixture.h"
#include "entries.h"
#include "headless.h"
#include "reconcile.h"
#include "register_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

constexpr uint16_t KINDS[] = {FLAG_CREDIT, FLAG_DEBIT_PLAIN, FLAG_DEBIT_ITEM, 0};
constexpr uint16_t MARKS[] = {0, FLAG_CLEARED, FLAG_DELETED};

struct Random {
    std::mt19937 rng;
    bool across_epochs = false;   // dates of 2114 too
    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
    // One of `dates` days of 1986 and 1987 (and 2114, whose packed dates are 1986's in
    // the next epoch): few dates give long runs of one date.
    EntryDate date(int dates) {
        static constexpr int YEARS[] = {1986, 1987, 2114};
        const int years = across_epochs ? 3 : 2;
        int d = pick(0, dates - 1);
        return make_entry_date(YEARS[d % years], (d / years) % 12, 1 + (d / (12 * years)) % 28);
    }
    EntryRecord entry(int dates, int id) {
        uint16_t kind = KINDS[pick(0, 3)];
        EntryRecord e = make_entry(0, static_cast<uint16_t>(kind | MARKS[pick(0, 2)]), static_cast<int16_t>(pick(-3, 40)),
                                   "E" + std::to_string(id), pick(-900, 900));
        set_entry_date(e, date(dates));
        return e;
    }
};

// Every link of the two registers, slot by slot.
void expect_same_links(const Register& scan, const Register& fast, int step) {
    ASSERT_EQ(scan.head, fast.head) << "step " << step;
    ASSERT_EQ(scan.tail, fast.tail) << "step " << step;
    for (size_t s = 0; s < scan.entry_table.size(); ++s) {
        ASSERT_EQ(scan.entry_table[s].prev, fast.entry_table[s].prev) << "slot " << s << " step " << step;
        ASSERT_EQ(scan.entry_table[s].next, fast.entry_table[s].next) << "slot " << s << " step " << step;
    }
}

struct ListCase {
    unsigned seed;
    int dates;          // distinct dates drawn from
    bool file_sorted;   // the loaded file in date order (as saved), or as a foreign file left it
    int inserts = 5;    // of ten steps, those that insert: fewer let long runs shrink to short ones
};

class InsertDifferential : public ::testing::TestWithParam<ListCase> {};

TEST_P(InsertDifferential, IndexedInsertLinksExactlyWhereTheScanDoes) {
    const ListCase c = GetParam();
    Random r{std::mt19937(c.seed), true};
    constexpr int LOADED = 600, STEPS = 3000;
    std::vector<EntryRecord> records;
    for (int i = 0; i < LOADED; ++i) records.push_back(r.entry(c.dates, i));
    if (c.file_sorted)
        std::stable_sort(records.begin(), records.end(), [](auto& a, auto& b) { return entry_date(a) < entry_date(b); });
    Register scan;
    scan.entry_table.resize(LOADED + STEPS + 2);
    ASSERT_EQ(register_load(scan, AccountHeader{}, records), RegisterLoadStatus::ok);
    Register fast = scan;
    DateRuns runs = date_runs_of(fast);
    EXPECT_EQ(runs.indexed, c.file_sorted);
    std::vector<SlotRef> linked;
    for (SlotRef s = 1; s <= LOADED; ++s) linked.push_back(s);

    for (int step = 0; step < STEPS; ++step) {
        int roll = r.pick(0, 9);
        if (roll < c.inserts || linked.empty()) {   // a new entry, typed or taken back from a year file
            SlotRef s = scan.next_slot++;
            fast.next_slot++;
            scan.entry_table[s].entry = fast.entry_table[s].entry = r.entry(c.dates, LOADED + step);
            register_insert(scan, s);
            register_insert_indexed(fast, runs, s);
            linked.push_back(s);
        } else {
            size_t k = static_cast<size_t>(r.pick(0, static_cast<int>(linked.size()) - 1));
            SlotRef s = linked[k];
            if (roll < 7) {   // moved to a year file
                register_unlink(scan, s);
                register_unlink_indexed(fast, runs, s);
                linked.erase(linked.begin() + static_cast<long>(k));
            } else if (roll < 9) {   // check number or kind changed in browse mode: the entry stays put
                EntryRecord& e = scan.entry_table[s].entry;
                if (roll == 7) e.check_number = static_cast<int16_t>(r.pick(-3, 40));
                else e.flags = static_cast<uint16_t>((e.flags & ~(FLAG_CREDIT | FLAG_DEBIT_PLAIN | FLAG_DEBIT_ITEM)) | KINDS[r.pick(0, 3)]);
                fast.entry_table[s].entry = e;
                register_entry_changed_indexed(fast, runs, s);
            } else {   // date changed in browse mode: taken out and put back
                register_unlink(scan, s);
                register_unlink_indexed(fast, runs, s);
                EntryDate moved = r.date(c.dates);
                set_entry_date(scan.entry_table[s].entry, moved);
                set_entry_date(fast.entry_table[s].entry, moved);
                register_insert(scan, s);
                register_insert_indexed(fast, runs, s);
            }
        }
        expect_same_links(scan, fast, step);
        if (HasFatalFailure()) return;
    }
}

INSTANTIATE_TEST_SUITE_P(Registers, InsertDifferential,
                         ::testing::Values(ListCase{1, 3, true}, ListCase{2, 3, true}, ListCase{3, 40, true},
                                           ListCase{4, 400, true}, ListCase{5, 1, true}, ListCase{6, 40, false},
                                           ListCase{7, 3, false}, ListCase{8, 8, true}, ListCase{9, 2, true, 2}));

// The outcome of a reconciliation pass: the year files it wrote, the header, the list.
struct PassResult {
    std::map<int, std::vector<uint8_t>> files;
    Amount reconciled_balance = 0;
    int16_t entry_count = 0;
    std::vector<SlotRef> order;
    bool operator==(const PassResult&) const = default;
};

struct SaveCase {
    unsigned seed;
    int dates;
    AccountType type;
};

class SaveDifferential : public ::testing::TestWithParam<SaveCase> {
protected:
    TempDrive drive;
    std::vector<int> marked;

    // Year files of 1986 and 1987 in stored order and a current file over both years
    // with check numbers out of order within a date; a third of the entries marked.
    void SetUp() override {
        const SaveCase c = GetParam();
        Random r{std::mt19937(c.seed)};
        Amount start = 0;
        for (int year = 1986; year <= 1987; ++year) {
            std::vector<EntryRecord> stored;
            for (int i = 0; i < 300; ++i) {
                EntryRecord e = r.entry(c.dates, i);
                e.date = date_of(year, date_month(e.date) + 1, date_day(e.date));
                e.flags = static_cast<uint16_t>((e.flags & ~FLAG_DELETED) | FLAG_CLEARED);
                stored.push_back(e);
            }
            std::stable_sort(stored.begin(), stored.end(), [](auto& a, auto& b) { return entry_date(a) < entry_date(b); });
            put_year_file(drive, "DIFF", year, c.type, start, stored);
            for (auto& e : stored) start += e.amount;
        }
        std::vector<EntryRecord> current;
        for (int i = 0; i < 900; ++i) {
            EntryRecord e = r.entry(c.dates, 1000 + i);
            e.flags &= static_cast<uint16_t>(~(FLAG_CLEARED | FLAG_DELETED));
            current.push_back(e);
        }
        std::stable_sort(current.begin(), current.end(), [](auto& a, auto& b) { return entry_date(a) < entry_date(b); });
        put_current_file(drive, "DIFF", AccountHeader{1, 0, c.type, 0, start, 1986, 1987, date_of(1986, 1, 1)},
                         current);
        for (int s = 1; s <= 900; ++s)
            if (r.pick(0, 2) == 0) marked.push_back(s);
    }

    PassResult run_pass(bool index_dates) {
        LedrikState ledrik;
        EXPECT_TRUE(open_test_account(ledrik, "DIFF", GetParam().type, 0, 1986, 1000));
        for (int s : marked) mark_cleared(ledrik, s);
        SaveWork work;
        work.index_dates = index_dates;
        EXPECT_EQ(run_headless([&] { EXPECT_FALSE(reconcile_cleared_entries(ledrik, work, ledrik.reg.next_slot)); }).kind,
                  ProgramEnd::Kind::normal);
        EXPECT_EQ(work.runs.indexed, index_dates);
        PassResult out;
        for (const auto& [year, f] : work.files) out.files[year] = f.bytes;
        out.reconciled_balance = ledrik.account.header.reconciled_balance;
        out.entry_count = ledrik.account.header.entry_count;
        for (SlotRef s = ledrik.reg.head; s != NO_SLOT; s = ledrik.reg.entry_table[s].next) out.order.push_back(s);
        return out;
    }
};

TEST_P(SaveDifferential, ReconcilingWritesTheSameYearFilesEitherWay) {
    PassResult scan = run_pass(false);
    PassResult fast = run_pass(true);
    ASSERT_EQ(scan.files.size(), 2u);
    EXPECT_GT(scan.files[1986].size(), RECONCILED_HEADER_SIZE + 300u * ENTRY_RECORD_SIZE) << "entries were merged in";
    EXPECT_TRUE(scan == fast);
}

INSTANTIATE_TEST_SUITE_P(Accounts, SaveDifferential,
                         ::testing::Values(SaveCase{11, 4, ACCOUNT_CHECKING}, SaveCase{12, 30, ACCOUNT_CREDIT_CARD},
                                           SaveCase{13, 400, ACCOUNT_SAVINGS}));

}  // namespace
