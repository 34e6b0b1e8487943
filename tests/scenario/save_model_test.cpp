// Saving under stress: random registers saved, loaded, changed and saved again with
// the invariants of the files checked after every save; every file operation of a
// save made to fail in turn; and saves killed at random moments. After each, the
// account opens exactly as it was before the save or exactly as after it.
#include "account_files.h"
#include "account_fixture.h"
#include "files/drives.h"
#include "headless.h"
#include "save.h"
#include "files/safe_files.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <map>
#include <random>
#include <set>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;



// The account's own files, without the summary (checked beside them).
Snapshot account_part(Snapshot s) {
    // The snapshot came in by value, so the erase leaves the caller's copy whole.
    s.erase("BALANCE.DAT");
    return s;
}

// An entry's description stands for its identity. The model test types a different one for each
// entry; the big account repeats "Y86" and "Y87", which the multisets below can hold.
std::string id_of(const EntryRecord& e) { return std::string(entry_description(e)); }

std::vector<EntryRecord> records_of(std::span<const uint8_t> records) {
    std::vector<EntryRecord> out;
    for (size_t i = 0; i < record_count(records); ++i) out.push_back(record_at(records, i));
    return out;
}

// Checks every invariant of an account's files; gives the ids found in the current
// file and in the year files.
void check_account_files(const TempDrive& drive, const std::string& name, std::multiset<std::string>& current_ids,
                         std::multiset<std::string>& year_ids) {
    // The fatal ASSERT_ checks need a function returning void, so the ids go out through the two
    // reference parameters. They are added to, not cleared: the caller passes empty sets.
    std::optional<std::vector<uint8_t>> bytes = file_bytes(drive, name + ".CUR");
    ASSERT_TRUE(bytes);
    CurrentFileView cur = parse_current_file(*bytes);
    ASSERT_EQ(cur.status, DataFileStatus::ok);
    // The size must match exactly, so a cut-off record and bytes left after the last record both
    // fail.
    ASSERT_EQ(bytes->size(), current_header_size(cur.header) + ENTRY_RECORD_SIZE * static_cast<size_t>(cur.header.entry_count));
    const AccountHeader& h = cur.header;
    // Version 2 exactly when the last date lies past 2027.
    EXPECT_EQ(h.version, header_last_date(h).full_year() > 2027 ? DATA_FILE_VERSION_EPOCH : DATA_FILE_VERSION);
    // The zero date lets the first entry pass. After that each date may equal the one before it
    // but not precede it.
    EntryDate last{};
    for (const EntryRecord& e : records_of(cur.records)) {
        // A save moves cleared entries to year files and drops deleted ones, so neither flag may
        // remain here.
        EXPECT_FALSE(e.flags & (FLAG_CLEARED | FLAG_DELETED)) << id_of(e);
        EXPECT_TRUE(entry_date(e) >= last) << "current file in date order at " << id_of(e);
        last = entry_date(e);
        current_ids.insert(id_of(e));
    }
    // Carries the balance from file to file: each year must start with the total reached so far,
    // then adds its own entries. In the big account as first written, 1000 opening + 4780 for 1986
    // makes 1987 start at 5780, and its -1180 gives a reconciled balance of 4600.
    Amount reconciled = h.opening_balance;
    std::set<std::string> expected_year_files;
    // A first year of 0 means no year files. The expected set then stays empty, and the reconciled
    // balance must equal the opening balance.
    if (h.first_year != 0) {
        ASSERT_LE(h.first_year, h.last_year);
        // Each year in the range needs a file, including one without entries, which just passes
        // the balance on.
        for (int y = h.first_year; y <= h.last_year; ++y) {
            std::string file = year_file_name(name + ".CUR", y);
            expected_year_files.insert(file);
            std::optional<std::vector<uint8_t>> yb = file_bytes(drive, file);
            ASSERT_TRUE(yb) << file;
            YearFileView v = parse_year_file(*yb);
            ASSERT_EQ(v.status, DataFileStatus::ok) << file;
            EXPECT_EQ(yb->size(), RECONCILED_HEADER_SIZE + ENTRY_RECORD_SIZE * static_cast<size_t>(v.header.entry_count));
            EXPECT_EQ(v.header.account_type, h.account_type);
            EXPECT_EQ(v.header.starting_balance, reconciled) << "starting balance of " << y;
            EntryDate prev{};
            for (const EntryRecord& e : records_of(v.records)) {
                EXPECT_TRUE(e.flags & FLAG_CLEARED) << id_of(e);
                EXPECT_EQ(entry_date(e).full_year(), y) << id_of(e);
                EXPECT_TRUE(entry_date(e) >= prev) << "year file " << y << " in date order at " << id_of(e);
                prev = entry_date(e);
                reconciled += e.amount;
                year_ids.insert(id_of(e));
            }
        }
    }
    EXPECT_EQ(h.reconciled_balance, reconciled);
    for (const std::string& f : file_names(drive)) {
        // Whatever begins with the account's name and a dot, apart from the .CUR file, must be an
        // expected year file. The '$' check below covers the other names on the drive too.
        bool is_year = f.rfind(name + ".", 0) == 0 && f != name + ".CUR";
        if (is_year) {
            EXPECT_TRUE(expected_year_files.count(f)) << "stray file " << f;
        }
        EXPECT_EQ(f.find('$'), std::string::npos) << "left behind: " << f;
    }
}

// A case that leaves out first_year gets 1984, so its entries run from 1984 to 1989.
struct ModelCase {
    unsigned seed;
    AccountType type;
    int first_year = 1984;   // entries are dated in this year and the five after it
};

class SaveModel : public ::testing::TestWithParam<ModelCase> {};

TEST_P(SaveModel, InvariantsHoldAfterEverySave) {
    TempDrive drive;
    std::mt19937 rng(GetParam().seed);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    std::multiset<std::string> live, reconciled;  // saved and not deleted; in year files
    int next_id = 0;
    for (int round = 0; round < 25; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const int first_year = GetParam().first_year;
        LedrikState ledrik;
        ASSERT_TRUE(open_test_account(ledrik, "MODEL", GetParam().type, 50000, first_year + 2, 400));
        Register& reg = ledrik.reg;
        std::set<std::string> cleared_now, deleted_now;
        int typed = pick(0, 14);
        for (int t = 0; t < typed; ++t) {
            static const uint16_t kinds[] = {FLAG_CREDIT, FLAG_DEBIT_PLAIN, FLAG_DEBIT_ITEM};
            uint16_t kind = kinds[pick(0, 2)];
            Amount amount = pick(0, 50000);
            bool raises = (kind == FLAG_CREDIT) != (GetParam().type == ACCOUNT_CREDIT_CARD);
            char id[16];
            std::snprintf(id, sizeof id, "E%05d", next_id++);
            type_entry(ledrik, make_entry(day_of(pick(first_year, first_year + 5), pick(1, 12), pick(1, 28)), kind,
                                  static_cast<int16_t>(kind == FLAG_DEBIT_ITEM ? pick(0, 30) : 0), id,
                                  raises ? amount : -amount, static_cast<uint16_t>(pick(0, 3))));
        }
        for (int s = 1; s < reg.next_slot; ++s) {
            EntryRecord& e = reg.entry_table[s].entry;
            int roll = pick(0, 9);
            if (roll < 3) {
                mark_cleared(ledrik, s);
                cleared_now.insert(id_of(e));
            } else if (roll == 3) {
                mark_deleted(ledrik, s);
                deleted_now.insert(id_of(e));
            }
        }
        int16_t n = reg.next_slot;
        if (pick(0, 3) == 0) reg.entry_table[n].entry = make_entry(day_of(first_year + 2, 1, 1), FLAG_CREDIT, 0, "UNFINISHED", 1);
        for (int s = 1; s < n; ++s) {
            std::string id = id_of(reg.entry_table[s].entry);
            if (!live.count(id) && !deleted_now.count(id)) live.insert(id);
        }
        for (const std::string& id : deleted_now) live.erase(id);
        for (const std::string& id : cleared_now) reconciled.insert(id);
        ASSERT_EQ(run_headless([&, n] { save_account(ledrik, n); }).kind, ProgramEnd::Kind::normal);

        std::multiset<std::string> current_ids, year_ids;
        check_account_files(drive, "MODEL", current_ids, year_ids);
        std::multiset<std::string> all = current_ids;
        all.insert(year_ids.begin(), year_ids.end());
        EXPECT_EQ(all, live) << "every entry saved and not deleted, in exactly one file";
        EXPECT_EQ(year_ids, reconciled);
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, SaveModel,
                         ::testing::Values(ModelCase{1, ACCOUNT_CHECKING}, ModelCase{2, ACCOUNT_SAVINGS},
                                           ModelCase{3, ACCOUNT_CREDIT_CARD}, ModelCase{4, ACCOUNT_CHECKING},
                                           ModelCase{5, ACCOUNT_CREDIT_CARD}, ModelCase{6, ACCOUNT_CHECKING},
                                           // 2025 to 2030: dates and year files on both sides of 2027
                                           ModelCase{7, ACCOUNT_CHECKING, 2025}, ModelCase{8, ACCOUNT_SAVINGS, 2025},
                                           ModelCase{9, ACCOUNT_CREDIT_CARD, 2025}, ModelCase{10, ACCOUNT_CHECKING, 2024}));

// An account whose save touches many year files: one before the first (with a gap
// year created on the way), a merge into an existing year, a year after the last
// (and a gap), and the later years' starting balances.
void write_big_account(const TempDrive& drive, int entries) {
    // The loop makes entries out of date order: i = 11 falls on 12 December and i = 12 on 13
    // January of the same year. They are sorted before being written because year files must be in
    // date order.
    std::vector<EntryRecord> y86, y87, current;
    Amount sum = 0;
    for (int i = 0; i < 40; ++i) {
        y86.push_back(make_entry(date_of(1986, i % 12 + 1, 1 + i % 28), FLAG_CREDIT | FLAG_CLEARED, 0, "Y86", 100 + i));
        y87.push_back(make_entry(date_of(1987, i % 12 + 1, 1 + i % 28), FLAG_DEBIT_ITEM | FLAG_CLEARED, static_cast<int16_t>(i), "Y87", -10 - i));
    }
    std::sort(y86.begin(), y86.end(), [](auto& a, auto& b) { return a.date < b.date; });
    std::sort(y87.begin(), y87.end(), [](auto& a, auto& b) { return a.date < b.date; });
    for (auto& e : y86) sum += e.amount;
    // Taken between the two loops, when sum holds 1986 only; after the second loop sum covers both
    // years, as the header's reconciled balance needs.
    Amount start87 = 1000 + sum;
    for (auto& e : y87) sum += e.amount;
    // Spreads the entries evenly over 1984 to 1990. With 120 entries, i = 17 gives December 1984
    // and i = 18 gives January 1985.
    for (int i = 0; i < entries; ++i)
        current.push_back(make_entry(date_of(1984 + (i * 7) / entries, (i * 12 * 7 / entries) % 12 + 1, 1 + i % 28),
                                     i % 3 == 0 ? FLAG_CREDIT : FLAG_DEBIT_ITEM, static_cast<int16_t>(i % 50),
                                     "C" + std::to_string(i), i % 3 == 0 ? 500 : -200));
    // Days wrap after 28 and can run backwards within a month when there are many entries. The
    // stable sort keeps entries of the same date in the order they were made.
    std::stable_sort(current.begin(), current.end(), [](auto& a, auto& b) { return a.date < b.date; });
    put_current_file(drive, "BIG", AccountHeader{1, 0, 0, 1000, 1000 + sum, 1986, 1987, date_of(1986, 1, 1)}, current);
    put_year_file(drive, "BIG", 1986, ACCOUNT_CHECKING, 1000, y86);
    put_year_file(drive, "BIG", 1987, ACCOUNT_CHECKING, start87, y87);
    put_text(drive, "BALANCE.DAT", "BIG     \r\n1\r\n");
}

// Opens the account and marks every third entry cleared, as a user would.
void open_and_mark(LedrikState& ledrik) {
    ASSERT_TRUE(open_test_account(ledrik, "BIG", ACCOUNT_CHECKING, 0, 1986, 10000));
    for (int s = 1; s < ledrik.reg.next_slot; ++s)
        if (s % 3 == 1) mark_cleared(ledrik, s);
}

// Which files differ from the state before and from the state after.
std::string differences(const Snapshot& now, const Snapshot& before, const Snapshot& after) {
    std::string out;
    for (const Snapshot* other : {&before, &after}) {
        out += other == &before ? "\n  against before:" : "\n  against after:";
        // The union of both sets of names is walked, so a file present on one side only is
        // reported too.
        std::set<std::string> names;
        for (const auto& [n, b] : now) names.insert(n);
        for (const auto& [n, b] : *other) names.insert(n);
        for (const std::string& n : names) {
            auto a = now.find(n), b = other->find(n);
            if (a == now.end()) out += " missing " + n;
            else if (b == other->end()) out += " extra " + n;
            else if (a->second != b->second) out += " changed " + n;
        }
    }
    return out;
}

// The account after a save that failed or was killed, opened again (which finishes
// or undoes the interrupted commit), compared with before and after.
void expect_before_or_after(const TempDrive& drive, const Snapshot& before, const Snapshot& after) {
    LedrikState ledrik;
    ASSERT_TRUE(open_test_account(ledrik, "BIG", ACCOUNT_CHECKING, 0, 1986, 10000)) << "the account must open";
    Snapshot now = snapshot(drive);
    bool as_before = account_part(now) == account_part(before);
    bool as_after = account_part(now) == account_part(after);
    EXPECT_TRUE(as_before || as_after) << "the account is neither as before nor as after the save:" << differences(now, before, after);
    // The summary is committed with the account: it changes exactly when the account does.
    EXPECT_EQ(now.at("BALANCE.DAT"), (as_before ? before : after).at("BALANCE.DAT"));
}

class SaveFaults : public ::testing::Test {
protected:
    TempDrive drive;
    LedrikState ledrik;
    Snapshot before, after;
    long operations = 0;
    void SetUp() override {
        write_big_account(drive, entries());
        before = snapshot(drive);
        open_and_mark(ledrik);
        file_faults = FileFaults{};
        ASSERT_EQ(run_headless([&] { save_account(ledrik, ledrik.reg.next_slot); }).kind, ProgramEnd::Kind::normal);
        operations = file_faults.count;
        after = snapshot(drive);
        ASSERT_NE(account_part(before), account_part(after));
        std::multiset<std::string> c, y;
        check_account_files(drive, "BIG", c, y);
    }
    void TearDown() override { file_faults = FileFaults{}; }
    virtual int entries() { return 120; }
};

TEST_F(SaveFaults, EveryFailingOperationLeavesTheAccountBeforeOrAfter) {
    ASSERT_GT(operations, 10);
    int as_before = 0, as_after = 0;
    for (long k = 1; k <= operations; ++k) {
        SCOPED_TRACE("operation " + std::to_string(k) + " of " + std::to_string(operations));
        restore_snapshot(drive, before);
        open_and_mark(ledrik);
        file_faults = FileFaults{0, k, -1, -1, {}};
        ProgramEnd end = run_headless([&] { save_account(ledrik, ledrik.reg.next_slot); });
        file_faults = FileFaults{};
        expect_before_or_after(drive, before, after);
        if (end.kind != ProgramEnd::Kind::script_end) {
            // A failure is told on row 25 and waits for a key (the script ends there).
            // Only a step whose failure does not matter may pass: the save is complete.
            EXPECT_EQ(end.kind, ProgramEnd::Kind::normal);
            EXPECT_EQ(snapshot(drive), after) << "a failed operation is never reported as success";
        }
        Snapshot now = snapshot(drive);
        (account_part(now) == account_part(before) ? as_before : as_after)++;
    }
    EXPECT_GT(as_before, 0);
    EXPECT_GT(as_after, 0);
}

class SaveKills : public SaveFaults {
protected:
    // More entries make the save last longer, which gives the timed kills room to land inside it.
    int entries() override { return 3000; }
};

TEST_F(SaveKills, KilledAtRandomMomentsTheAccountIsBeforeOrAfter) {
    std::mt19937 rng(20261222);
    auto started = std::chrono::steady_clock::now();
    restore_snapshot(drive, before);
    open_and_mark(ledrik);
    run_headless([&] { save_account(ledrik, ledrik.reg.next_slot); });
    long save_us = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started).count();
    for (int run = 0; run < 200; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        restore_snapshot(drive, before);
        open_and_mark(ledrik);
        bool at_operation = run % 2 == 0;
        long kill_at = at_operation ? std::uniform_int_distribution<long>(1, operations)(rng) : -1;
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            file_faults = FileFaults{0, -1, kill_at, -1, {}};
            run_program([&] { save_account(ledrik, ledrik.reg.next_slot); });
            _exit(0);
        }
        if (!at_operation) {
            // A moment anywhere in the save, from its start to somewhat past its end.
            long us = std::uniform_int_distribution<long>(0, save_us + save_us / 4)(rng);
            std::this_thread::sleep_for(std::chrono::microseconds(us));
            kill(child, SIGKILL);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        expect_before_or_after(drive, before, after);
    }
}

}  // namespace
