// The rules in turn over all lines: ids, then check numbers (claiming entries before
// any amount does), then the window, whose lines claim a single candidate left, first
// line first, until none is left; then new entries.
#include "matcher.h"

#include "bank/bank_dates.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <queue>
#include <string_view>
#include <tuple>
#include <unordered_map>

namespace {

constexpr int ENTRY_CHECK_MOST = 9999;

// A run of index positions, first to last but one.
using Run = std::pair<std::size_t, std::size_t>;

struct Indexed {
    Amount amount;
    int check;
    int64_t day;
    int slot;
    std::size_t entry;   // into the entries given
};

bool alike(const EntryRecord& a, const EntryRecord& b) {
    return a.date == b.date && a.amount == b.amount && a.check_number == b.check_number && a.flags == b.flags &&
           entry_description(a) == entry_description(b);
}

// An amount and a day as one number ordered as the pair is: every day of the calendar,
// and the window's ends beyond it, lie well within 2^23 of day 0.
constexpr int64_t DAY_SPAN = int64_t{1} << 24;
constexpr int64_t amount_day_key(Amount amount, int64_t day) { return amount * DAY_SPAN + day; }
// The amount of a key, read back without looking at its entry.
constexpr Amount key_amount(int64_t key) { return static_cast<Amount>((key + DAY_SPAN / 2) >> 24); }
static_assert(key_amount(amount_day_key(-7, -5)) == -7 && key_amount(amount_day_key(7, 5)) == 7);

// The first position whose key is not below `key` (std::lower_bound without a branch
// to mispredict at each step).
std::size_t first_not_below(std::span<const int64_t> keys, int64_t key) {
    if (keys.empty()) return 0;
    const int64_t* base = keys.data();
    for (std::size_t n = keys.size(); n > 1;) {
        const std::size_t half = n / 2;
        base = base[half] < key ? base + half : base;
        n -= half;
    }
    return static_cast<std::size_t>(base - keys.data()) + (*base < key ? 1 : 0);
}

constexpr std::size_t NO_LINE = static_cast<std::size_t>(-1);

// The first line of each id in the file: line numbers in a table open-addressed by the
// id's hash, twice the lines in size, so a file of unique ids costs no allocation per line.
struct FirstLines {
    std::span<const BankLine> lines;
    std::vector<uint32_t> table;   // a line, or FREE where the place is free
    std::size_t mask = 0;
    static constexpr uint32_t FREE = static_cast<uint32_t>(-1);

    explicit FirstLines(std::span<const BankLine> of) : lines(of) {
        std::size_t size = 16;
        while (size < 2 * lines.size()) size *= 2;
        table.assign(size, FREE);
        mask = size - 1;
    }

    // The first line before `i` with its id; NO_LINE when there is none, and `i` is
    // then noted as that id's first line.
    std::size_t earlier_or_note(std::size_t i) {
        const std::string_view id = lines[i].id;
        for (std::size_t at = std::hash<std::string_view>{}(id) & mask;; at = (at + 1) & mask) {
            if (table[at] == FREE) {
                table[at] = static_cast<uint32_t>(i);
                return NO_LINE;
            }
            if (lines[table[at]].id == id) return table[at];
        }
    }
};

// The amounts of the lines waiting after their ids were looked at, as a set
// open-addressed by a hash of the amount: an entry of another amount is no line's
// candidate, and a short download indexes only the few entries it could take.
struct AmountSet {
    std::vector<Amount> amounts;
    std::vector<char> used;
    std::vector<Run> runs;   // by place, once the window's index is sorted: the amount's run in it
    std::size_t mask = 0;

    static std::size_t place(Amount amount) {
        return static_cast<std::size_t>((static_cast<uint64_t>(amount) * 0x9E3779B97F4A7C15ULL) >> 20);
    }

    AmountSet(std::span<const BankLine> lines, const std::vector<bool>& done) {
        std::size_t size = 16;
        while (size < lines.size() + lines.size() / 2) size *= 2;
        amounts.assign(size, 0);
        used.assign(size, 0);
        mask = size - 1;
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (!done[i]) add(lines[i].amount);
    }

    void add(Amount amount) {
        for (std::size_t at = place(amount) & mask;; at = (at + 1) & mask) {
            if (!used[at]) {
                used[at] = 1;
                amounts[at] = amount;
                return;
            }
            if (amounts[at] == amount) return;
        }
    }

    // The amount's place; `mask + 1` when it is not in the set.
    std::size_t find(Amount amount) const {
        for (std::size_t at = place(amount) & mask;; at = (at + 1) & mask) {
            if (!used[at]) return mask + 1;
            if (amounts[at] == amount) return at;
        }
    }

    bool has(Amount amount) const { return find(amount) <= mask; }
};

// What a skipped or reused line's id was seen with: a record of NAME.FIT, or an
// earlier line of the file; noted by place for the few lines seen, not copied.
struct SeenAt {
    std::size_t line;
    const FitRecord* record;    // or none
    std::size_t earlier_line;   // when there is no record
};

struct Matcher {
    std::span<const BankLine> lines;
    std::span<const MatchEntry> entries;
    std::vector<LineVerdict> decided;
    std::vector<bool> done;
    std::vector<bool> claimed;   // by entry
    std::vector<SeenAt> seen;
    std::optional<AmountSet> wanted;   // once the ids have been looked at
    // The ambiguous lines' candidates, each line's in its order: (line, slot).
    std::vector<std::pair<std::size_t, int>> candidates;

    void decide(std::size_t i, MatchVerdict verdict, MatchRule rule) {
        decided[i].verdict = verdict;
        decided[i].rule = rule;
        done[i] = true;
    }

    void claim(std::size_t i, std::size_t entry, MatchRule rule) {
        claimed[entry] = true;
        decided[i].slot = entries[entry].slot;
        decide(i, MatchVerdict::match, rule);
    }

    void seen_ids(const FitFile& fit) {
        std::unordered_map<std::string_view, std::vector<const FitRecord*>> imported;
        for (const FitLine& l : fit.lines)
            if (l.record) imported[l.record->id].push_back(&*l.record);
        FirstLines first_here(lines);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const BankLine& line = lines[i];
            auto it = imported.empty() ? imported.end() : imported.find(line.id);
            if (it != imported.end()) {
                auto same = std::find_if(it->second.begin(), it->second.end(), [&](const FitRecord* r) {
                    return r->date == line.date && r->amount == line.amount;
                });
                seen.push_back({i, *(same != it->second.end() ? same : it->second.begin()), NO_LINE});
                decide(i, same != it->second.end() ? MatchVerdict::skip : MatchVerdict::reused, MatchRule::seen_id);
            } else if (const std::size_t earlier = first_here.earlier_or_note(i); earlier != NO_LINE) {
                seen.push_back({i, nullptr, earlier});
                decide(i, MatchVerdict::reused, MatchRule::seen_id);
            }
        }
    }

    Indexed indexed(std::size_t k) const {
        const EntryRecord& r = entries[k].record;
        return {r.amount, r.check_number, day_number(entry_date(r)), entries[k].slot, k};
    }

    bool open(std::size_t entry) const {
        const MatchEntry& e = entries[entry];
        return !claimed[entry] && !e.cleared && !(e.record.flags & FLAG_DELETED);
    }

    void check_numbers() {
        wanted.emplace(lines, done);
        // Most downloads give no check numbers: then no entry is looked up by one.
        const bool any_check = std::any_of(lines.begin(), lines.end(), [&](const BankLine& line) {
            return line.check_number > 0 && line.check_number <= ENTRY_CHECK_MOST;
        });
        if (!any_check) return;
        std::vector<Indexed> index;
        for (std::size_t k = 0; k < entries.size(); ++k)
            if (open(k) && entries[k].record.check_number > 0 && wanted->has(entries[k].record.amount))
                index.push_back(indexed(k));
        const auto key = [](const Indexed& x) { return std::tuple(x.check, x.amount, x.day, x.slot); };
        std::sort(index.begin(), index.end(), [&](const Indexed& a, const Indexed& b) { return key(a) < key(b); });
        std::vector<std::size_t> open_ones;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const BankLine& line = lines[i];
            if (done[i] || line.check_number <= 0 || line.check_number > ENTRY_CHECK_MOST) continue;
            auto [lo, hi] = std::equal_range(index.begin(), index.end(), std::pair(line.check_number, line.amount),
                                             Compare{});
            open_ones.clear();
            for (auto it = lo; it != hi; ++it)
                if (open(it->entry)) open_ones.push_back(it->entry);
            if (open_ones.size() == 1) {
                claim(i, open_ones.front(), MatchRule::check_number);
            } else if (open_ones.size() > 1) {
                for (std::size_t e : open_ones) candidates.emplace_back(i, entries[e].slot);
                decide(i, MatchVerdict::ambiguous, MatchRule::check_number);
            }
        }
    }

    // Orders index items against a (check number, amount) key.
    struct Compare {
        using Key = std::pair<int, Amount>;
        bool operator()(const Indexed& x, const Key& k) const { return Key(x.check, x.amount) < k; }
        bool operator()(const Key& k, const Indexed& x) const { return k < Key(x.check, x.amount); }
    };

    // The candidates of a line still open, as positions in the index, into `open_ones`:
    // the index holds only entries open when it was made, so those not taken since.
    static void open_candidates(const std::vector<char>& untaken, Run run, std::vector<std::size_t>& open_ones) {
        open_ones.clear();
        for (std::size_t p = run.first; p < run.second; ++p)
            if (untaken[p]) open_ones.push_back(p);
    }

    // An open entry in the window's index: its (amount, day) key made once, small
    // enough that the sort moves little.
    struct WindowItem {
        int64_t key;
        int slot;
        uint32_t entry;   // into the entries given
    };

    bool all_alike(const std::vector<WindowItem>& index, const std::vector<std::size_t>& positions) const {
        const EntryRecord& first = entries[index[positions.front()].entry].record;
        return std::all_of(positions.begin(), positions.end(),
                           [&](std::size_t p) { return alike(entries[index[p].entry].record, first); });
    }

    void amounts_in_window() {
        std::vector<WindowItem> index;
        index.reserve(std::min(entries.size(), 2 * lines.size()));
        for (std::size_t k = 0; k < entries.size(); ++k) {
            if (!open(k) || !wanted->has(entries[k].record.amount)) continue;
            const EntryRecord& r = entries[k].record;
            index.push_back({amount_day_key(r.amount, day_number(entry_date(r))), entries[k].slot, static_cast<uint32_t>(k)});
        }
        std::sort(index.begin(), index.end(), [](const WindowItem& a, const WindowItem& b) {
            return a.key < b.key || (a.key == b.key && a.slot < b.slot);
        });
        // The index's keys by themselves, where the window's ends are looked for, and
        // each amount's run of them: a line's window is looked for in its amount's
        // few entries, not in the whole index.
        std::vector<int64_t> keys(index.size());
        for (std::size_t p = 0; p < index.size(); ++p) keys[p] = index[p].key;
        wanted->runs.assign(wanted->mask + 2, Run{0, 0});   // and an empty run for no place
        for (std::size_t p = 0, end = 0; p < index.size(); p = end) {
            const Amount amount = key_amount(keys[p]);
            for (end = p + 1; end < index.size() && key_amount(keys[end]) == amount; ++end) {}
            wanted->runs[wanted->find(amount)] = {p, end};
        }

        // Each waiting line's candidates are one run of the index.
        std::vector<Run> range(lines.size());
        std::vector<std::size_t> waiting;
        waiting.reserve(lines.size());
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (done[i]) continue;
            const int64_t day = day_number(lines[i].date);
            const Run run = wanted->runs[wanted->find(lines[i].amount)];
            const std::span<const int64_t> of_amount(keys.data() + run.first, run.second - run.first);
            range[i] = {run.first + first_not_below(of_amount, amount_day_key(lines[i].amount, day - MATCH_DAYS_AFTER)),
                        run.first + first_not_below(of_amount, amount_day_key(lines[i].amount, day + MATCH_DAYS_BEFORE + 1))};
            waiting.push_back(i);
        }
        // The lines whose run holds each position, in file order, in one array: those
        // of position p from covered_from[p] to covered_from[p + 1].
        std::vector<std::size_t> covered_from(index.size() + 1, 0);
        for (std::size_t i : waiting)
            for (std::size_t p = range[i].first; p < range[i].second; ++p) ++covered_from[p + 1];
        for (std::size_t p = 0; p < index.size(); ++p) covered_from[p + 1] += covered_from[p];
        std::vector<std::size_t> covered_by(covered_from.back());
        {
            std::vector<std::size_t> fill(covered_from.begin(), covered_from.end() - 1);
            for (std::size_t i : waiting)
                for (std::size_t p = range[i].first; p < range[i].second; ++p) covered_by[fill[p]++] = i;
        }
        // Every waiting line is looked at in file order, and a line already looked at
        // again when its candidates change, before any later one: of the lines a
        // single candidate is left to, the first one claims it, as a pass over the
        // lines in order would have it. A line not looked at yet needs no place in the
        // queue, so the queue holds only the few looked at again.
        std::priority_queue<std::size_t, std::vector<std::size_t>, std::greater<>> again;
        std::size_t next = 0;   // the first waiting line not looked at yet
        std::vector<std::size_t> open_ones;
        std::vector<char> untaken(index.size(), 1);   // by position, beside claimed by entry
        for (;;) {
            std::size_t i = 0;
            if (!again.empty() && (next == waiting.size() || again.top() < waiting[next])) {
                i = again.top();
                again.pop();
            } else if (next < waiting.size()) {
                i = waiting[next++];
            } else {
                break;
            }
            if (done[i]) continue;
            open_candidates(untaken, range[i], open_ones);
            if (open_ones.empty()) {
                // No candidate, or every one went to another line: a new entry.
                done[i] = true;
                continue;
            }
            if (open_ones.size() > 1 && !all_alike(index, open_ones)) continue;   // waits for others to claim
            const std::size_t taken = open_ones.front();
            claim(i, index[taken].entry, MatchRule::amount_and_date);
            untaken[taken] = 0;
            for (std::size_t c = covered_from[taken]; c < covered_from[taken + 1]; ++c) {
                const std::size_t other = covered_by[c];
                if (!done[other] && (next == waiting.size() || other < waiting[next])) again.push(other);
            }
        }
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (done[i]) continue;
            open_candidates(untaken, range[i], open_ones);
            for (std::size_t p : open_ones) candidates.emplace_back(i, index[p].slot);
            decide(i, MatchVerdict::ambiguous, MatchRule::amount_and_date);
        }
    }
};

Matcher run_matcher(std::span<const BankLine> lines, std::span<const MatchEntry> entries, const FitFile& fit) {
    Matcher m{lines, entries, std::vector<LineVerdict>(lines.size()), std::vector<bool>(lines.size(), false),
              std::vector<bool>(entries.size(), false), {}, {}, {}};
    m.seen_ids(fit);
    m.check_numbers();
    m.amounts_in_window();
    return m;
}

}  // namespace

std::vector<LineVerdict> line_verdicts(std::span<const BankLine> lines, std::span<const MatchEntry> entries,
                                       const FitFile& fit) {
    return run_matcher(lines, entries, fit).decided;
}

std::vector<LineMatch> match_verdicts(std::span<const BankLine> lines, std::span<const MatchEntry> entries,
                                      const FitFile& fit) {
    const Matcher m = run_matcher(lines, entries, fit);
    std::vector<LineMatch> out(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        out[i].verdict = m.decided[i].verdict;
        out[i].rule = m.decided[i].rule;
        out[i].slot = m.decided[i].slot;
    }
    for (const SeenAt& at : m.seen) {
        if (at.record) {
            out[at.line].seen = *at.record;
        } else {
            const BankLine& e = lines[at.earlier_line];
            out[at.line].seen = FitRecord{e.date, e.amount, e.id};
        }
    }
    for (auto [line, slot] : m.candidates) out[line].candidates.push_back(slot);
    return out;
}

std::vector<LineMatch> match_statement(std::span<const BankLine> lines, std::span<const MatchEntry> entries,
                                       const FitFile& fit, AccountType type) {
    std::vector<LineMatch> out = match_verdicts(lines, entries, fit);
    // The votes are counted only when some line is to be a new entry.
    std::optional<CategoryVotes> votes;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (out[i].verdict != MatchVerdict::new_entry) continue;
        if (!votes) votes = category_votes(entries);
        out[i].proposed = new_entry_for(lines[i], type, *votes);
    }
    return out;
}
