// The checks of the difference, in the order the statement screen tries them, and the
// meet-in-the-middle search for the smallest set of entries with a given sum.
#include "difference_finder.h"

#include <algorithm>
#include <bit>
#include <string>

namespace {

// One subset of a half of the candidates: its sum, which it holds and its size; per
// sum only the smallest size is kept, with how many subsets of that size give it.
struct SubsetSum {
    int64_t sum;
    uint32_t members;
    uint8_t size;
    uint8_t ways;   // subsets of this sum and size, counted up to 2: enough to tell
};

// Every sum of subsets of the amounts, in ascending order, each with its smallest size.
// Built by merging the sums so far with the same sums plus the next amount (that list
// is sorted too), so no sort is needed and each step is linear.
std::vector<SubsetSum> subset_sums(std::span<const int64_t> amounts) {
    const std::size_t most = std::size_t{1} << amounts.size();
    std::vector<SubsetSum> sums, merged;
    sums.reserve(most);
    merged.reserve(most);
    sums.push_back({0, 0, 0, 1});
    for (std::size_t i = 0; i < amounts.size(); ++i) {
        merged.clear();
        auto take = [&](SubsetSum s) {
            if (!merged.empty() && merged.back().sum == s.sum) {
                SubsetSum& m = merged.back();
                if (s.size < m.size) m = s;
                else if (s.size == m.size) m.ways = static_cast<uint8_t>(std::min(m.ways + s.ways, 2));
            } else {
                merged.push_back(s);
            }
        };
        const std::size_t n = sums.size();
        std::size_t a = 0, b = 0;
        while (a < n || b < n) {
            SubsetSum shifted{};
            if (b < n) shifted = {sums[b].sum + amounts[i], sums[b].members | (1u << i), static_cast<uint8_t>(sums[b].size + 1), sums[b].ways};
            if (b == n || (a < n && sums[a].sum <= shifted.sum)) {
                take(sums[a++]);
            } else {
                take(shifted);
                ++b;
            }
        }
        sums.swap(merged);
    }
    return sums;
}

std::vector<SlotRef> members_of(uint32_t low, uint32_t high, std::span<const std::size_t> low_index,
                                std::span<const std::size_t> high_index, std::span<const StatementEntry> entries) {
    std::vector<std::size_t> at;
    for (std::size_t i = 0; i < low_index.size(); ++i)
        if (low & (1u << i)) at.push_back(low_index[i]);
    for (std::size_t i = 0; i < high_index.size(); ++i)
        if (high & (1u << i)) at.push_back(high_index[i]);
    std::sort(at.begin(), at.end());
    std::vector<SlotRef> out;
    for (std::size_t i : at) out.push_back(entries[i].slot);
    return out;
}

// The smallest set of the listed unmarked entries (the latest SET_SEARCH_MOST of them)
// whose amounts add up to the difference: each half's subset sums, one ascending and
// the other descending, walked towards each other.
Finding smallest_set(std::span<const StatementEntry> entries, int64_t difference) {
    std::vector<std::size_t> candidates;
    for (std::size_t i = entries.size(); i-- > 0 && candidates.size() < SET_SEARCH_MOST;)
        if (entries[i].listed && !entries[i].marked) candidates.push_back(i);
    std::reverse(candidates.begin(), candidates.end());
    std::span<const std::size_t> all(candidates);
    std::span<const std::size_t> low_index = all.first(all.size() / 2), high_index = all.subspan(all.size() / 2);
    std::vector<int64_t> low_amounts, high_amounts;
    for (std::size_t i : low_index) low_amounts.push_back(entries[i].amount);
    for (std::size_t i : high_index) high_amounts.push_back(entries[i].amount);
    std::vector<SubsetSum> low = subset_sums(low_amounts), high = subset_sums(high_amounts);

    int best_size = 0;
    int ways = 0;
    uint32_t best_low = 0, best_high = 0;
    std::size_t h = high.size();
    for (const SubsetSum& l : low) {
        while (h > 0 && l.sum + high[h - 1].sum > difference) --h;
        if (h == 0) break;
        const SubsetSum& r = high[h - 1];
        if (l.sum + r.sum != difference || l.size + r.size == 0) continue;
        int size = l.size + r.size;
        if (ways == 0 || size < best_size) {
            best_size = size;
            ways = l.ways * r.ways;
            best_low = l.members;
            best_high = r.members;
        } else if (size == best_size) {
            ways += l.ways * r.ways;
        }
    }
    if (ways == 0) return {FindingKind::none, {}};
    return {ways == 1 ? FindingKind::one_set : FindingKind::several_sets,
            members_of(best_low, best_high, low_index, high_index, entries)};
}

}  // namespace

std::vector<int64_t> digit_swaps(int64_t amount) {
    std::string digits = std::to_string(amount < 0 ? -amount : amount);
    std::vector<int64_t> out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        for (std::size_t j = i + 1; j < digits.size(); ++j) {
            if (digits[i] == digits[j]) continue;
            std::string swapped = digits;
            std::swap(swapped[i], swapped[j]);
            int64_t value = std::stoll(swapped);
            out.push_back(amount < 0 ? -value : value);
        }
    }
    return out;
}

Finding find_difference(std::span<const StatementEntry> entries, int64_t difference) {
    if (difference == 0) return {FindingKind::balanced, {}};
    // Marking an entry lowers the difference by its amount.
    for (const StatementEntry& e : entries)
        if (e.listed && !e.marked && e.amount == difference) return {FindingKind::not_marked, {e.slot}};
    // A marked entry of the wrong sign: turning it lowers the difference by twice it.
    if (difference % 2 == 0)
        for (const StatementEntry& e : entries)
            if (e.marked && e.amount == -difference / 2) return {FindingKind::sign_turned, {e.slot}};
    // Two digits of a marked amount swapped: its true amount less the typed one.
    if (difference % 9 == 0)
        for (const StatementEntry& e : entries) {
            if (!e.marked) continue;
            for (int64_t swapped : digit_swaps(e.amount))
                if (swapped - e.amount == difference) return {FindingKind::digits_swapped, {e.slot}};
        }
    // Marks the statement cannot hold: taking them off raises the difference.
    std::vector<SlotRef> after;
    int64_t after_sum = 0;
    for (const StatementEntry& e : entries) {
        if (!e.marked || e.listed) continue;
        if (e.amount == -difference) return {FindingKind::marked_after, {e.slot}};
        after.push_back(e.slot);
        after_sum += e.amount;
    }
    if (!after.empty() && after_sum == -difference) return {FindingKind::marked_after, after};
    return smallest_set(entries, difference);
}
