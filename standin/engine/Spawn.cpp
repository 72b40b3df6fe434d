/*
 * Drives its parts from one clock: update turns the spawn's fraction into elapsed time and hands
 * each part a fraction of its own duration. The flags in finished_ share their index with
 * actions_, so a part that update has ended is not stopped again by stop. startWithTarget clears
 * them for a new run.
 */
#include "engine/Spawn.h"

#include <algorithm>
#include <new>

namespace eng {

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    return create(actions.data(), actions.size());
}

Spawn* Spawn::create(FiniteTimeAction* const* actions, size_t count) {
    auto* spawn = new (std::nothrow) Spawn();
    if (!spawn) return nullptr;
    spawn->actions_.reserve(count);
    float longest = 0;
    for (size_t i = 0; i < count; ++i) {
        FiniteTimeAction* a = actions[i];
        if (!a) continue;
        a->retain();
        spawn->actions_.push_back(a);
        longest = std::max(longest, a->duration());
    }
    // Sized from the parts kept, not from count, so the flags still line up when null parts were
    // skipped.
    spawn->finished_.assign(spawn->actions_.size(), '\0');
    spawn->initWithDuration(longest);
    spawn->autorelease();
    return spawn;
}

Spawn::~Spawn() {
    for (FiniteTimeAction* a : actions_) a->release();
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    std::fill(finished_.begin(), finished_.end(), 0);
    for (FiniteTimeAction* a : actions_) a->startWithTarget(target);
}

void Spawn::stop() {
    for (size_t i = 0; i < actions_.size(); ++i)
        if (!finished_[i]) {
            // Marked before the call, so a stop() reached from inside the part passes it over.
            finished_[i] = 1;
            actions_[i]->stop();
        }
    ActionInterval::stop();
}

void Spawn::update(float t) {
    const double now = double(t) * duration();
    for (size_t i = 0; i < actions_.size(); ++i) {
        if (!target_) return;
        if (finished_[i]) continue;
        FiniteTimeAction* part = actions_[i];
        const double d = part->duration();
        // With parts of 0.5 and 2 seconds, t = 0.25 gives now = 0.5: the first gets 1 and stops,
        // the second gets 0.25.
        if (t >= 1 || now + kTimeTolerance >= d) {
            finished_[i] = 1;
            part->update(1);
            part->stop();
        } else {
            part->update(static_cast<float>(now / d));
        }
    }
}

bool Spawn::is_endless() const {
    for (const FiniteTimeAction* a : actions_)
        if (a->is_endless()) return true;
    return false;
}

Spawn* Spawn::clone() const {
    std::vector<FiniteTimeAction*> parts;
    for (const FiniteTimeAction* a : actions_) parts.push_back(a->clone());
    return create(parts);
}

Spawn* Spawn::reverse() const {
    std::vector<FiniteTimeAction*> parts;
    for (const FiniteTimeAction* a : actions_) {
        FiniteTimeAction* r = a->reverse();
        if (!r) return nullptr;
        parts.push_back(r);
    }
    return create(parts);
}

}  // namespace eng
