#include "engine/ActionManager.h"

#include "engine/Action.h"
#include "engine/ActionInterval.h"
#include "engine/Node.h"
#include "engine/RepeatForever.h"
#include "engine/Timeline.h"

#include <algorithm>

namespace eng {

ActionManager::ActionManager() = default;

ActionManager::~ActionManager() { clear(); }

ActionManager::Entry* ActionManager::find(const Node* target) {
    return target ? target->action_entry_ : nullptr;
}

void ActionManager::add_action(Action* action, Node* target) {
    if (!action || !target) return;
    Entry* entry = target->action_entry_;
    if (!entry) {
        if (spare_.empty()) {
            entry = new Entry();
        } else {
            entry = spare_.back();
            spare_.pop_back();
        }
        entries_.push_back(entry);
        entry->target = target;
        entry->pos = entries_.size() - 1;
        target->action_entry_ = entry;
    }
    for (const Slot& s : entry->slots)
        if (s.action == action) return;  // already running
    action->retain();
    entry->slots.push_back(Slot{action, false});
}

void ActionManager::mark_holes(Entry& entry) {
    if (entry.holes) return;
    entry.holes = true;
    holey_.push_back(&entry);
}

void ActionManager::drop(Entry& entry, Slot& slot, bool stop_it) {
    Action* action = slot.action;
    if (!action) return;
    const bool started = slot.started;
    // An empty slot counts as not started: the walk asks a started slot's action alone.
    slot.action = nullptr;
    slot.started = false;
    mark_holes(entry);
    if (stop_it && started) action->stop();
    action->release();
}

void ActionManager::remove_action(Action* action) {
    if (!action) return;
    for (Entry* entry : entries_)
        for (Slot& s : entry->slots)
            if (s.action == action) {
                drop(*entry, s, true);
                if (!stepping_) close_holes();
                return;
            }
}

void ActionManager::remove_all_for(const Node* target) {
    Entry* entry = find(target);
    if (!entry) return;
    for (Slot& s : entry->slots) drop(*entry, s, true);
    if (!stepping_) close_holes();
}

void ActionManager::remove_by_tag(int tag, const Node* target) {
    Entry* entry = find(target);
    if (!entry) return;
    for (Slot& s : entry->slots)
        if (s.action && s.action->tag() == tag) drop(*entry, s, true);
    if (!stepping_) close_holes();
}

void ActionManager::remove_by_tags(const std::vector<int>& tags, const Node* target) {
    Entry* entry = find(target);
    if (!entry || tags.empty()) return;
    // A tile stops the few tags it ran at every move: one walk marks the matches with the place
    // of their tag in the list, and they stop sorted by it (stable: running order within a tag).
    struct Match {
        size_t rank;
        size_t slot;
        const Action* action;
    };
    constexpr size_t kMaxMatches = 16;
    Match matches[kMaxMatches];
    size_t count = 0;
    for (size_t i = 0; i < entry->slots.size(); ++i) {
        const Action* action = entry->slots[i].action;
        if (!action) continue;
        const auto tag = std::find(tags.begin(), tags.end(), action->tag());
        if (tag == tags.end()) continue;
        if (count == kMaxMatches) {
            // More matches than kept here: a walk per tag stops them in the same order.
            count = 0;
            break;
        }
        Match m{static_cast<size_t>(tag - tags.begin()), i, action};
        size_t at = count++;
        for (; at > 0 && matches[at - 1].rank > m.rank; --at) matches[at] = matches[at - 1];
        matches[at] = m;
    }
    if (count > 0) {
        for (size_t k = 0; k < count; ++k) drop_found(*entry, matches[k].slot, matches[k].action);
    } else {
        for (int tag : tags)
            for (size_t i = 0; i < entry->slots.size(); ++i) {
                Slot& s = entry->slots[i];
                if (s.action && s.action->tag() == tag) drop_found(*entry, i, s.action);
            }
    }
    if (!stepping_) close_holes();
}

void ActionManager::drop_found(Entry& entry, size_t hint, const Action* action) {
    auto& slots = entry.slots;
    if (hint < slots.size() && slots[hint].action == action) {
        drop(entry, slots[hint], true);
        return;
    }
    for (Slot& s : slots)
        if (s.action == action) {
            drop(entry, s, true);
            return;
        }
}

Action* ActionManager::action_by_tag(int tag, const Node* target) const {
    const Entry* entry = find(target);
    if (!entry) return nullptr;
    for (const Slot& s : entry->slots)
        if (s.action && s.action->tag() == tag) return s.action;
    return nullptr;
}

std::vector<Action*> ActionManager::actions_of(const Node* target) const {
    std::vector<Action*> out;
    if (const Entry* entry = find(target))
        for (const Slot& s : entry->slots)
            if (s.action) out.push_back(s.action);
    return out;
}

size_t ActionManager::count_for(const Node* target) const { return actions_of(target).size(); }

namespace {

// One step of an action: the interval actions (most of a busy tick's) and the timelines (most of
// a waiting board's) without the virtual call, by the frame time the walk clamped once.
inline void step_action(Action* action, float dt, double interval_dt) {
    if (action->steps_as_interval())
        static_cast<ActionInterval*>(action)->advance(interval_dt);
    else if (action->steps_as_timeline())
        static_cast<Timeline*>(action)->advance(interval_dt);
    else if (action->steps_as_repeat_forever())
        static_cast<RepeatForever*>(action)->advance(interval_dt);
    else
        action->step(dt);
}

// The step of a started timeline on a target that is not paused. Its usual step (a looping
// movie between its ends: a waiting board plays dozens every tick) needs no holds; the others
// (an end, a wrap and its callbacks, several tracks) are held as every step is. A timeline never
// ends as an action (is_done stays false), so the walk has nothing to ask after it.
inline void step_timeline(Timeline* timeline, Node* target, double interval_dt) {
    if (timeline->advance_between_ends(interval_dt)) return;
    Retained<Node> hold_target(target);
    Retained<Action> hold_action(timeline);
    timeline->advance(interval_dt);
}

}  // namespace

void ActionManager::update(float dt) {
    stepping_ = true;
    const double interval_dt = std::max(0.0f, dt);
    // Entries and slots added during the walk wait for the next tick.
    const size_t entry_count = entries_.size();
    for (size_t e = 0; e < entry_count; ++e) {
        Entry* entry = entries_[e];
        const size_t slot_count = entry->slots.size();
        if (slot_count != 1) {
            if (slot_count > 1) step_slots(*entry, dt, interval_dt);
            continue;  // (an entry without slots has gone: its target is forgotten)
        }
        // Most targets run a single action: stepped as in step_slots, without the walk (a
        // shorter path the compiler keeps in registers).
        Slot* const first = entry->slots.data();
        Action* action = first->action;
        const bool started = first->started;
        // An empty slot is never started (drop), so a started one needs no test for null. The
        // slot is asked first: an entry whose target went keeps only empty slots, so a slot
        // with an action has a target, with no test for null either.
        if (started ? action->resting() : !action) continue;
        Node* target = entry->target;
        if (target->paused()) continue;
        // The flags exclude each other; the interval's is asked first, as most steps are
        // intervals and then pass on the first test.
        if (started && !action->steps_as_interval() && action->steps_as_timeline()) {
            step_timeline(static_cast<Timeline*>(action), target, interval_dt);
            continue;
        }
        // Held while it steps, so it cannot go (and its entry keeps it) even when a callback
        // removes it: the action still ends its step on it.
        Retained<Node> hold_target(target);
        Retained<Action> hold_action(action);
        if (!started) {
            first->started = true;
            action->startWithTarget(target);
        }
        step_action(action, dt, interval_dt);
        // Most steps do not end their action: that is asked first, of the action held in a
        // register, before the slot is reached again.
        if (!action->is_done()) continue;
        Slot& slot = entry->slots[0];
        if (slot.action == action) drop(*entry, slot, true);
    }
    stepping_ = false;
    compact();
}

// A target with more than one action (the walk's rare case, kept out of it so that the walk of
// the single actions holds all it needs in registers).
void ActionManager::step_slots(Entry& entry, float dt, double interval_dt) {
    Node* target = entry.target;
    if (!target || target->paused()) return;
    const size_t slot_count = entry.slots.size();
    Retained<Node> hold_target(target);  // as above, for all its actions
    for (size_t i = 0; i < slot_count; ++i) {
        // A step that took the target off the stage ends the walk over its actions.
        if (i > 0 && target->paused()) break;
        Action* action = entry.slots[i].action;
        const bool started = entry.slots[i].started;
        if (started ? action->resting() : !action) continue;
        Retained<Action> hold_action(action);
        if (!started) {
            entry.slots[i].started = true;
            action->startWithTarget(target);
        }
        step_action(action, dt, interval_dt);
        // The step may have removed it (slot emptied) or a neighbour, or run actions that
        // moved the slots.
        if (!action->is_done()) continue;
        Slot& slot = entry.slots[i];
        if (slot.action == action) drop(entry, slot, true);
    }
}

void ActionManager::compact() {
    // Most ticks stop nothing: their tests are made here, before a call (each function would
    // save its registers first).
    if (!holey_.empty()) close_holes();
    if (first_gone_ < entries_.size()) sweep();
}

void ActionManager::close_holes() {
    if (holey_.empty()) return;
    for (Entry* entry : holey_) {
        entry->holes = false;
        auto& slots = entry->slots;
        slots.remove_empty();
        // Only an entry with holes can go: every entry gets its first slot when it is made. It
        // leaves its target at once (an action run on it next makes a new entry, at the end).
        if (entry->target && !slots.empty()) continue;
        if (entry->target) entry->target->action_entry_ = nullptr;
        entry->target = nullptr;
        first_gone_ = std::min(first_gone_, entry->pos);
    }
    holey_.clear();
}

void ActionManager::sweep() {
    if (first_gone_ >= entries_.size()) return;
    size_t kept = first_gone_;
    for (size_t e = first_gone_; e < entries_.size(); ++e) {
        Entry* entry = entries_[e];
        if (entry->target) {
            entry->pos = kept;
            entries_[kept++] = entry;
            continue;
        }
        entry->slots.clear();
        spare_.push_back(entry);
    }
    entries_.resize(kept);
    first_gone_ = kNoneGone;
}

void ActionManager::forget_target(const Node* target) {
    Entry* entry = find(target);
    if (!entry) return;
    // The node is half destroyed: no action may call it, not even to stop.
    for (Slot& s : entry->slots) drop(*entry, s, false);
    entry->target->action_entry_ = nullptr;
    entry->target = nullptr;
    mark_holes(*entry);
    if (!stepping_) close_holes();
}

void ActionManager::clear() {
    for (Entry* entry : entries_)
        for (Slot& s : entry->slots) drop(*entry, s, true);
    for (Entry* entry : entries_)
        if (entry->target) entry->target->action_entry_ = nullptr;
    for (Entry* entry : entries_) delete entry;
    for (Entry* entry : spare_) delete entry;
    entries_.clear();
    spare_.clear();
    holey_.clear();
    first_gone_ = kNoneGone;
}

bool ActionManager::has_finite_work() const {
    for (const Entry* entry : entries_) {
        if (!entry->target || entry->target->paused()) continue;
        for (const Slot& s : entry->slots)
            if (s.action && !s.action->is_endless()) return true;
    }
    return false;
}

}  // namespace eng
