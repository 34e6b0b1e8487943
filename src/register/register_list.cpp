// The register list: loading a current file into the slot table, and the sorted
// insert and unlink that keep the list in date order, and the index of date runs the
// reconciling save keeps beside it.
#include "register_list.h"

#include "balances.h"

#include <algorithm>
#include <optional>

namespace {

void clear_register(Register& reg) {
    std::fill(reg.entry_table.begin(), reg.entry_table.end(), RegisterEntry{});
    reg.head = reg.tail = NO_SLOT;
    reg.next_slot = 1;
}

}  // namespace

RegisterLoadStatus register_load(Register& reg, const AccountHeader& header, std::span<const EntryRecord> records) {
    clear_register(reg);
    // Slot 0 and at least one slot for typing must stay beside the loaded entries.
    if (records.size() + 1 >= reg.entry_table.size()) return RegisterLoadStatus::too_many_entries;
    reg.entry_table[0].balance = header.reconciled_balance;
    if (records.empty()) {
        reg.head = reg.tail = 1;   // the zeroed slot the first typed entry fills
        return RegisterLoadStatus::ok;
    }
    for (size_t k = 1; k <= records.size(); ++k) {
        RegisterEntry& slot = reg.entry_table[k];
        slot.entry = records[k - 1];
        slot.prev = k == 1 ? NO_SLOT : static_cast<SlotRef>(k - 1);
        if (k > 1) reg.entry_table[k - 1].next = static_cast<SlotRef>(k);
        slot.next = NO_SLOT;
        std::optional<Amount> balance = amount_add(reg.entry_table[k - 1].balance, slot.entry.amount);
        if (!balance) {
            clear_register(reg);
            return RegisterLoadStatus::balance_out_of_range;
        }
        slot.balance = *balance;
    }
    reg.head = 1;
    reg.tail = static_cast<SlotRef>(records.size());
    reg.next_slot = static_cast<int16_t>(records.size() + 1);
    // Marks a crafted file may carry decide what its save would write: that must fit too.
    if (!saved_balances_fit(reg)) {
        clear_register(reg);
        return RegisterLoadStatus::balance_out_of_range;
    }
    return RegisterLoadStatus::ok;
}

namespace {

// Whether e goes after p, both of the same date: credits first, then plain debits,
// then the rest by check number, ties in the order of insertion.
bool stays_after(const EntryRecord& e, const EntryRecord& p) {
    if (e.flags & FLAG_CREDIT) return (p.flags & FLAG_CREDIT) != 0;
    if (e.flags & FLAG_DEBIT_PLAIN) return (p.flags & (FLAG_CREDIT | FLAG_DEBIT_PLAIN)) != 0;
    if (p.flags & (FLAG_CREDIT | FLAG_DEBIT_PLAIN)) return true;
    return e.check_number >= p.check_number;
}

// From p back over the entries of e's date that e goes before.
SlotRef back_over_same_date(const Register& reg, const EntryRecord& entry, SlotRef p) {
    const std::vector<RegisterEntry>& t = reg.entry_table;
    while (p != NO_SLOT && entry_date(t[p].entry) == entry_date(entry) && !stays_after(entry, t[p].entry)) p = t[p].prev;
    return p;
}

}  // namespace

void register_insert(Register& reg, SlotRef e) {
    std::vector<RegisterEntry>& t = reg.entry_table;
    const EntryRecord& entry = t[e].entry;
    SlotRef p = reg.tail;
    while (p != NO_SLOT && entry_date(entry) < entry_date(t[p].entry)) p = t[p].prev;
    register_link_after(reg, e, back_over_same_date(reg, entry, p));
}

namespace {

bool is_item(const EntryRecord& e) { return (e.flags & (FLAG_CREDIT | FLAG_DEBIT_PLAIN)) == 0; }

uint32_t next_priority(DateRuns& runs) {
    // splitmix64: cheap, and any fixed seed keeps the tree shallow in expectation
    uint64_t z = (runs.seed += 0x9E3779B97F4A7C15u);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    return static_cast<uint32_t>((z ^ (z >> 31)) >> 32);
}

// The node's summary from its own entry and its children's summaries.
void refresh(const Register& reg, DateRuns& runs, SlotRef s) {
    RunNode& n = runs.nodes[s];
    const EntryRecord& e = reg.entry_table[s].entry;
    n.any_credit = (e.flags & FLAG_CREDIT) != 0;
    n.any_credit_or_plain = !is_item(e);
    n.min_item_check = is_item(e) ? e.check_number : RUN_NO_ITEM;
    for (SlotRef c : {n.left, n.right}) {
        if (c == NO_SLOT) continue;
        const RunNode& k = runs.nodes[c];
        n.any_credit = n.any_credit || k.any_credit;
        n.any_credit_or_plain = n.any_credit_or_plain || k.any_credit_or_plain;
        n.min_item_check = std::min(n.min_item_check, k.min_item_check);
    }
}

void refresh_up(const Register& reg, DateRuns& runs, SlotRef s) {
    for (; s != NO_SLOT; s = runs.nodes[s].parent) refresh(reg, runs, s);
}

// Whether e goes after some entry of the subtree at s (see stays_after).
bool subtree_has_place(const DateRuns& runs, const EntryRecord& e, SlotRef s) {
    if (s == NO_SLOT) return false;
    const RunNode& n = runs.nodes[s];
    if (e.flags & FLAG_CREDIT) return n.any_credit;
    if (e.flags & FLAG_DEBIT_PLAIN) return n.any_credit_or_plain;
    return n.any_credit_or_plain || n.min_item_check <= e.check_number;
}

// The last entry of the run, in list order, that e goes after; NO_SLOT when none.
SlotRef last_place_in_run(const Register& reg, const DateRuns& runs, const EntryRecord& e, SlotRef s) {
    if (!subtree_has_place(runs, e, s)) return NO_SLOT;
    for (;;) {
        const RunNode& n = runs.nodes[s];
        if (subtree_has_place(runs, e, n.right)) s = n.right;
        else if (stays_after(e, reg.entry_table[s].entry)) return s;
        else s = n.left;
    }
}

void replace_child(DateRuns& runs, SlotRef& root, SlotRef parent, SlotRef old_child, SlotRef new_child) {
    if (new_child != NO_SLOT) runs.nodes[new_child].parent = parent;
    if (parent == NO_SLOT) root = new_child;
    else if (runs.nodes[parent].left == old_child) runs.nodes[parent].left = new_child;
    else runs.nodes[parent].right = new_child;
}

// Lifts c over its parent, keeping the list order of the run.
void rotate_up(const Register& reg, DateRuns& runs, SlotRef& root, SlotRef c) {
    SlotRef p = runs.nodes[c].parent;
    RunNode& nc = runs.nodes[c];
    RunNode& np = runs.nodes[p];
    replace_child(runs, root, np.parent, p, c);
    if (np.left == c) {
        np.left = nc.right;
        if (nc.right != NO_SLOT) runs.nodes[nc.right].parent = p;
        nc.right = p;
    } else {
        np.right = nc.left;
        if (nc.left != NO_SLOT) runs.nodes[nc.left].parent = p;
        nc.left = p;
    }
    np.parent = c;
    refresh(reg, runs, p);
    refresh(reg, runs, c);
}

SlotRef leftmost(const DateRuns& runs, SlotRef s) {
    while (runs.nodes[s].left != NO_SLOT) s = runs.nodes[s].left;
    return s;
}

// Puts e into the run's tree right after p, or first when p is NO_SLOT.
void tree_insert_after(const Register& reg, DateRuns& runs, DateRun& run, SlotRef e, SlotRef p) {
    runs.nodes[e] = RunNode{};
    runs.nodes[e].priority = next_priority(runs);
    refresh(reg, runs, e);
    if (run.root == NO_SLOT) {
        run.root = e;
        return;
    }
    if (p == NO_SLOT) {
        SlotRef f = leftmost(runs, run.root);
        runs.nodes[f].left = e;
        runs.nodes[e].parent = f;
    } else if (runs.nodes[p].right == NO_SLOT) {
        runs.nodes[p].right = e;
        runs.nodes[e].parent = p;
    } else {
        SlotRef f = leftmost(runs, runs.nodes[p].right);
        runs.nodes[f].left = e;
        runs.nodes[e].parent = f;
    }
    refresh_up(reg, runs, runs.nodes[e].parent);
    while (runs.nodes[e].parent != NO_SLOT && runs.nodes[runs.nodes[e].parent].priority < runs.nodes[e].priority)
        rotate_up(reg, runs, run.root, e);
}

void tree_remove(const Register& reg, DateRuns& runs, DateRun& run, SlotRef e) {
    for (;;) {
        const RunNode& n = runs.nodes[e];
        if (n.left == NO_SLOT || n.right == NO_SLOT) break;
        rotate_up(reg, runs, run.root, runs.nodes[n.left].priority > runs.nodes[n.right].priority ? n.left : n.right);
    }
    RunNode& n = runs.nodes[e];
    SlotRef child = n.left != NO_SLOT ? n.left : n.right;
    SlotRef parent = n.parent;
    replace_child(runs, run.root, parent, e, child);
    n = RunNode{};
    refresh_up(reg, runs, parent);
}

// Builds the tree of the run that ends in run.last, in one walk over its entries: a
// node with a higher priority than the nodes on the right spine takes them as its left
// subtree. A node's subtree is complete once it leaves the spine, so its summary is
// made then.
void build_tree(const Register& reg, DateRuns& runs, DateRun& run) {
    const std::vector<RegisterEntry>& t = reg.entry_table;
    const EntryDate date = entry_date(t[run.last].entry);
    SlotRef first = run.last;
    while (t[first].prev != NO_SLOT && entry_date(t[t[first].prev].entry) == date) first = t[first].prev;
    std::vector<SlotRef> spine;
    for (SlotRef s = first;; s = t[s].next) {
        RunNode& node = runs.nodes[s];
        node = RunNode{};
        node.priority = next_priority(runs);
        SlotRef below = NO_SLOT;
        while (!spine.empty() && runs.nodes[spine.back()].priority < node.priority) {
            below = spine.back();
            spine.pop_back();
            refresh(reg, runs, below);
        }
        node.left = below;
        if (below != NO_SLOT) runs.nodes[below].parent = s;
        if (!spine.empty()) {
            runs.nodes[spine.back()].right = s;
            node.parent = spine.back();
        }
        spine.push_back(s);
        if (s == run.last) break;
    }
    for (auto it = spine.rbegin(); it != spine.rend(); ++it) refresh(reg, runs, *it);
    run.root = spine.front();
}

}  // namespace

DateRuns date_runs_of(const Register& reg) {
    DateRuns runs;
    const std::vector<RegisterEntry>& t = reg.entry_table;
    runs.nodes.assign(t.size(), RunNode{});
    int32_t length = 0;
    for (SlotRef s = reg.head; s != NO_SLOT; s = t[s].next) {
        SlotRef n = t[s].next;
        if (n != NO_SLOT && entry_date(t[n].entry) < entry_date(t[s].entry)) return DateRuns{};
        ++length;
        if (n == NO_SLOT || entry_date(t[n].entry) != entry_date(t[s].entry)) {
            DateRun& run = runs.runs[entry_date(t[s].entry)];
            run.last = s;
            run.length = length;
            if (length > RUN_TREE_LENGTH) build_tree(reg, runs, run);
            length = 0;
        }
    }
    runs.indexed = true;
    return runs;
}

void register_insert_indexed(Register& reg, DateRuns& runs, SlotRef e) {
    if (!runs.indexed) {
        register_insert(reg, e);
        return;
    }
    std::vector<RegisterEntry>& t = reg.entry_table;
    if (runs.nodes.size() < t.size()) runs.nodes.resize(t.size());
    const EntryRecord& entry = t[e].entry;
    const EntryDate date = entry_date(entry);
    // In date order the scan from the tail stops first at the last entry dated on or
    // before e's date: the end of e's own run when there is one, or else the end of
    // the latest run before it.
    auto after = runs.runs.upper_bound(date);
    if (after == runs.runs.begin() || std::prev(after)->first != date) {
        register_link_after(reg, e, after == runs.runs.begin() ? NO_SLOT : std::prev(after)->second.last);
        runs.runs[date] = DateRun{e, NO_SLOT, 1};
        return;
    }
    DateRun& run = std::prev(after)->second;
    ++run.length;
    if (run.root == NO_SLOT) {
        SlotRef place = back_over_same_date(reg, entry, run.last);
        register_link_after(reg, e, place);
        if (place == run.last) run.last = e;
        if (run.length > RUN_TREE_LENGTH) build_tree(reg, runs, run);
        return;
    }
    SlotRef place = last_place_in_run(reg, runs, entry, run.root);
    register_link_after(reg, e, place != NO_SLOT ? place : t[leftmost(runs, run.root)].prev);
    tree_insert_after(reg, runs, run, e, place);
    if (place == run.last) run.last = e;
}

void register_unlink_indexed(Register& reg, DateRuns& runs, SlotRef e) {
    if (runs.indexed) {
        auto it = runs.runs.find(entry_date(reg.entry_table[e].entry));
        if (it != runs.runs.end()) {
            DateRun& run = it->second;
            if (run.last == e) run.last = reg.entry_table[e].prev;
            if (run.root != NO_SLOT) tree_remove(reg, runs, run, e);
            if (--run.length == 0) runs.runs.erase(it);
            else if (run.length < RUN_TREE_LENGTH / 2) run.root = NO_SLOT;
        }
    }
    register_unlink(reg, e);
}

void register_entry_changed_indexed(const Register& reg, DateRuns& runs, SlotRef e) {
    if (!runs.indexed) return;
    auto it = runs.runs.find(entry_date(reg.entry_table[e].entry));
    if (it != runs.runs.end() && it->second.root != NO_SLOT) refresh_up(reg, runs, e);
}

void register_link_after(Register& reg, SlotRef e, SlotRef p) {
    std::vector<RegisterEntry>& t = reg.entry_table;
    if (p == NO_SLOT) {
        t[e].prev = NO_SLOT;
        t[e].next = reg.head;
        if (reg.head != NO_SLOT) t[reg.head].prev = e;
        reg.head = e;
        if (reg.tail == NO_SLOT) reg.tail = e;
        return;
    }
    t[e].prev = p;
    t[e].next = t[p].next;
    if (t[e].next != NO_SLOT) t[t[e].next].prev = e;
    t[p].next = e;
    if (t[e].next == NO_SLOT) reg.tail = e;
}

void register_unlink(Register& reg, SlotRef e) {
    std::vector<RegisterEntry>& t = reg.entry_table;
    if (reg.head == e) reg.head = t[e].next;
    if (reg.tail == e) reg.tail = t[e].prev;
    if (t[e].next != NO_SLOT) t[t[e].next].prev = t[e].prev;
    if (t[e].prev != NO_SLOT) t[t[e].prev].next = t[e].next;
    t[e].next = t[e].prev = NO_SLOT;
}
