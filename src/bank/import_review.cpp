// The review's actions: the matcher's verdicts as the first ones, the turn of Space
// through those a line may take, keeping every entry matched to one line at most, and
// the plan applying carries out.
#include "import_review.h"

#include <algorithm>
#include <array>

namespace {

// The places of Space's round: the match (MATCH, or AMBIGUOUS while no entry is
// picked), a new entry, a skip, and REUSED for a line whose id came before.
enum class Place { match, new_entry, skip, reused };
constexpr std::array<Place, 4> ROUND = {Place::match, Place::new_entry, Place::skip, Place::reused};

// MATCH and AMBIGUOUS share one place, so Space on an undecided line moves on to NEW instead of
// stopping at the match again.
Place place_of(ReviewAction action) {
    switch (action) {
    case ReviewAction::match:
    case ReviewAction::ambiguous: return Place::match;
    case ReviewAction::new_entry: return Place::new_entry;
    case ReviewAction::skip: return Place::skip;
    case ReviewAction::reused: return Place::reused;
    }
    return Place::new_entry;
}

// Another line's MATCH has the entry.
bool taken(std::span<const ReviewLine> lines, std::size_t index, int slot) {
    // Only a line whose action is MATCH holds its entry; an AMBIGUOUS line's candidates stay free
    // for others. The line at `index` is left out, so the entry it holds itself still counts as
    // free for it.
    for (std::size_t j = 0; j < lines.size(); ++j)
        if (j != index && lines[j].action == ReviewAction::match && lines[j].slot == slot) return true;
    return false;
}

// Worked out afresh from the other lines' present actions, so an entry is free again once the line
// that had it moves on. The order of candidate_slots is kept.
std::vector<int> free_candidates(std::span<const ReviewLine> lines, std::size_t index) {
    std::vector<int> free;
    for (int slot : candidate_slots(lines[index]))
        if (!taken(lines, index, slot)) free.push_back(slot);
    return free;
}

bool can_take(std::span<const ReviewLine> lines, std::size_t index, Place place) {
    switch (place) {
    case Place::match: return !free_candidates(lines, index).empty();
    case Place::new_entry:
    case Place::skip: return true;
    // Asks the matcher's verdict, not the present action, so a line that began as REUSED can come
    // back to it after NEW or SKIP.
    case Place::reused: return lines[index].match.verdict == MatchVerdict::reused;
    }
    return false;
}

// Expects can_take to have agreed to the place: with no free candidate, the match place would
// leave the line AMBIGUOUS with nothing to pick.
void take(std::span<ReviewLine> lines, std::size_t index, Place place) {
    ReviewLine& line = lines[index];
    // Cleared for every place, so that a line which leaves MATCH keeps no slot.
    line.slot = -1;
    switch (place) {
    case Place::match: {
        std::vector<int> free = free_candidates(lines, index);
        // With candidates 4 and 9 and another line's MATCH on 4, only 9 is free and is taken at
        // once. With both free the line turns AMBIGUOUS and its slot stays -1.
        if (free.size() == 1) {
            line.action = ReviewAction::match;
            line.slot = free.front();
        } else {
            line.action = ReviewAction::ambiguous;
        }
        break;
    }
    case Place::new_entry: line.action = ReviewAction::new_entry; break;
    case Place::skip: line.action = ReviewAction::skip; break;
    case Place::reused: line.action = ReviewAction::reused; break;
    }
}

}  // namespace

ReviewAction first_action(MatchVerdict verdict) {
    switch (verdict) {
    case MatchVerdict::skip: return ReviewAction::skip;
    case MatchVerdict::reused: return ReviewAction::reused;
    case MatchVerdict::match: return ReviewAction::match;
    case MatchVerdict::ambiguous: return ReviewAction::ambiguous;
    case MatchVerdict::new_entry: return ReviewAction::new_entry;
    }
    return ReviewAction::new_entry;
}

std::string_view review_action_name(ReviewAction action) {
    switch (action) {
    case ReviewAction::match: return "MATCH";
    case ReviewAction::new_entry: return "NEW";
    case ReviewAction::skip: return "SKIP";
    case ReviewAction::ambiguous: return "AMBIGUOUS";
    case ReviewAction::reused: return "REUSED";
    }
    return "NEW";
}

std::vector<ReviewLine> review_lines(std::span<const BankLine> lines, std::span<const MatchEntry> entries,
                                     const FitFile& fit, AccountType type) {
    // Every line gets its proposed entry, so the matcher proposes none and the votes
    // are counted once for all of them.
    std::vector<LineMatch> matches = match_verdicts(lines, entries, fit);
    const CategoryVotes votes = category_votes(entries);
    std::vector<ReviewLine> out(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        ReviewLine& r = out[i];
        r.line = lines[i];
        r.action = first_action(matches[i].verdict);
        r.slot = matches[i].verdict == MatchVerdict::match ? matches[i].slot : -1;
        r.entry = new_entry_for(lines[i], type, votes);
        // Filled in before the move below, which empties matches[i]; the other verdicts keep a
        // default `proposed`, as match_statement leaves them.
        if (matches[i].verdict == MatchVerdict::new_entry) matches[i].proposed = r.entry;
        r.match = std::move(matches[i]);
    }
    return out;
}

// Goes by the verdict, which the actions leave alone, so a line turned to NEW or SKIP still has
// its candidates to go back to.
std::vector<int> candidate_slots(const ReviewLine& line) {
    if (line.match.verdict == MatchVerdict::ambiguous) return line.match.candidates;
    if (line.match.verdict == MatchVerdict::match) return {line.match.slot};
    return {};
}

void cycle_action(std::span<ReviewLine> lines, std::size_t index) {
    const auto at = std::find(ROUND.begin(), ROUND.end(), place_of(lines[index].action)) - ROUND.begin();
    // NEW and SKIP can be taken by any line, so a step is always found. A line with no candidates
    // that stands on SKIP (2) is refused REUSED (3) and MATCH (0), then takes NEW at (2 + 3) % 4 =
    // 1.
    for (std::size_t step = 1; step <= ROUND.size(); ++step) {
        const Place next = ROUND[(static_cast<std::size_t>(at) + step) % ROUND.size()];
        if (!can_take(lines, index, next)) continue;
        take(lines, index, next);
        return;
    }
}

bool choose_candidate(std::span<ReviewLine> lines, std::size_t index, int slot) {
    const std::vector<int> candidates = candidate_slots(lines[index]);
    if (std::find(candidates.begin(), candidates.end(), slot) == candidates.end()) return false;
    // Both checks come before the first write, so a refusal leaves the line as it was. Picking the
    // entry the line already holds succeeds.
    if (taken(lines, index, slot)) return false;
    lines[index].action = ReviewAction::match;
    lines[index].slot = slot;
    return true;
}

// SKIP, AMBIGUOUS and REUSED lines add nothing, not even an id to note. A MATCH on slot 5, a NEW
// and a SKIP give one slot to clear, one new entry and two noted lines, so `noted` does not run
// parallel to either of the other lists.
ImportPlan import_plan(std::span<const ReviewLine> lines) {
    ImportPlan plan;
    for (const ReviewLine& line : lines) {
        if (line.action == ReviewAction::match) {
            plan.clear_slots.push_back(line.slot);
            plan.noted.push_back(line.line);
        } else if (line.action == ReviewAction::new_entry) {
            plan.new_entries.push_back(line.entry);
            plan.noted.push_back(line.line);
        }
    }
    return plan;
}

ReviewCounts review_counts(std::span<const ReviewLine> lines) {
    ReviewCounts c;
    for (const ReviewLine& line : lines) {
        switch (line.action) {
        case ReviewAction::match: ++c.match; break;
        case ReviewAction::new_entry: ++c.new_entry; break;
        case ReviewAction::skip: ++c.skip; break;
        case ReviewAction::ambiguous: ++c.ambiguous; break;
        case ReviewAction::reused: ++c.reused; break;
        }
    }
    return c;
}
