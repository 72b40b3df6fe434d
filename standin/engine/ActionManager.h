#pragma once
// Steps the running actions of every node once per tick, the director's second step. An action
// starts (startWithTarget) at its first step; the actions of a paused node (one off stage) wait.
// Actions added while the manager steps start stepping at the next tick. The manager retains the
// actions it runs and, while it steps them, their target, so a callback that removes its own node
// is safe.

#include <cstddef>
#include <memory>
#include <vector>

namespace eng {

class Action;
class Node;

// One running action, and whether the manager has started it yet (an emptied slot: not).
struct ActionSlot {
    Action* action = nullptr;
    bool started = false;
};

// The slots of one node: a vector's few operations, with the first two slots in place. Most
// nodes run one action at a time, and the walk of every tick then finds it inside the node's
// entry, in the memory it reads anyway, instead of behind a pointer of its own.
class ActionSlots {
public:
    ActionSlots() = default;
    ~ActionSlots() {
        if (data_ != in_place_) delete[] data_;
    }
    ActionSlots(const ActionSlots&) = delete;
    ActionSlots& operator=(const ActionSlots&) = delete;

    ActionSlot* data() { return data_; }
    ActionSlot* begin() { return data_; }
    ActionSlot* end() { return data_ + size_; }
    const ActionSlot* begin() const { return data_; }
    const ActionSlot* end() const { return data_ + size_; }
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    ActionSlot& operator[](size_t i) { return data_[i]; }
    const ActionSlot& operator[](size_t i) const { return data_[i]; }

    // Moves the slots to a block twice as big when full (the old block goes at once, as a
    // vector's does: a slot reached before a push is reached again through its index).
    void push_back(const ActionSlot& slot) {
        if (size_ == capacity_) grow();
        data_[size_++] = slot;
    }
    // Closes up the emptied slots, keeping the others in order; the storage stays.
    void remove_empty() {
        size_t kept = 0;
        for (size_t i = 0; i < size_; ++i)
            if (data_[i].action) data_[kept++] = data_[i];
        size_ = kept;
    }
    void clear() { size_ = 0; }

private:
    static constexpr size_t kInPlace = 2;
    void grow() {
        const size_t capacity = capacity_ * 2;
        ActionSlot* block = new ActionSlot[capacity];
        for (size_t i = 0; i < size_; ++i) block[i] = data_[i];
        if (data_ != in_place_) delete[] data_;
        data_ = block;
        capacity_ = capacity;
    }

    ActionSlot* data_ = in_place_;
    size_t size_ = 0;
    size_t capacity_ = kInPlace;
    ActionSlot in_place_[kInPlace];
};

// The running actions of one node, in the order they were run. The node points at its own entry
// (while it has one), so running, stopping and finding a node's actions needs no lookup: tiles
// gain and lose their actions at every landing.
struct ActionEntry {
    // Null once the entry went (its target forgotten, or all its actions ended): it then keeps
    // only empty slots, until compaction takes it out of the list.
    Node* target = nullptr;
    ActionSlots slots;
    // Where the entry stands in the manager's list, kept by compaction: it closes up from the
    // first entry that went, not from the front.
    size_t pos = 0;
    // A slot emptied or the target forgotten since the last compaction: the entry is listed in
    // the manager's holey list, and only listed entries have their slots closed up.
    bool holes = false;
};

class ActionManager {
public:
    ActionManager();
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    void add_action(Action* action, Node* target);
    void remove_action(Action* action);
    void remove_all_for(const Node* target);
    // Stops every running action of the target with this tag.
    void remove_by_tag(int tag, const Node* target);
    // Stops the target's running actions with any of these tags in one walk over its actions,
    // in the order a remove_by_tag call per tag would: tag by tag, each tag's in running order.
    void remove_by_tags(const std::vector<int>& tags, const Node* target);
    Action* action_by_tag(int tag, const Node* target) const;
    // The target's running actions in the order they were run.
    std::vector<Action*> actions_of(const Node* target) const;
    size_t count_for(const Node* target) const;

    void update(float dt);

    // A node that is being destroyed: its actions go without touching it.
    void forget_target(const Node* target);
    // Drops every action (director reset).
    void clear();
    // True when an action that can end by itself runs on a node that is not paused.
    bool has_finite_work() const;

private:
    using Entry = ActionEntry;
    using Slot = ActionSlot;
    static Entry* find(const Node* target);
    void mark_holes(Entry& entry);
    void drop(Entry& entry, Slot& slot, bool stop_it);
    [[gnu::noinline]] void step_slots(Entry& entry, float dt, double interval_dt);
    // Drops an action found at index hint of the entry's slots before other actions stopped
    // (a stop may run code that changes the slots).
    void drop_found(Entry& entry, size_t hint, const Action* action);
    // Closes up the slots of the entries with holes and lets the entries that went leave
    // their targets: at once, whenever actions stop outside the walk.
    void close_holes();
    // Takes the entries that went out of the list (from the first of them on): once per tick,
    // after the walk, however many stops came before it (each one used to close up the list).
    void sweep();
    // Both, at the end of a tick.
    void compact();

    // Owned (deleted by clear): plain pointers, so that the sweep after a tick moves them as
    // words, with nothing to reset behind them.
    std::vector<Entry*> entries_;
    // Entries of targets whose actions all ended, kept with their slot storage for the next
    // target: tiles gain and lose their actions at every landing.
    std::vector<Entry*> spare_;  // owned too
    // The entries with holes since the last compaction: most frames drop nothing, and those
    // that do drop a few actions among many entries, so compaction visits only these (and the
    // entries from the first one that went).
    std::vector<Entry*> holey_;
    // Where the first entry that went (its target gone) since the last sweep stands; such
    // entries stay in the list, targetless and passed by, until the sweep.
    static constexpr size_t kNoneGone = static_cast<size_t>(-1);
    size_t first_gone_ = kNoneGone;
    bool stepping_ = false;
};

}  // namespace eng
