#include "engine/Sequence.h"

#include <algorithm>
#include <new>

namespace eng {

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    return create(actions.data(), actions.size());
}

Sequence* Sequence::create(FiniteTimeAction* const* actions, size_t count) {
    auto* seq = new (std::nothrow) Sequence();
    if (!seq) return nullptr;
    // Tiles build a sequence each time they land: one allocation per vector, not a regrowth.
    seq->actions_.reserve(count);
    seq->starts_.reserve(count);
    double total = 0;
    for (size_t i = 0; i < count; ++i) {
        FiniteTimeAction* a = actions[i];
        if (!a) continue;
        a->retain();
        seq->actions_.push_back(a);
        seq->starts_.push_back(total);
        total += a->duration();
    }
    seq->initWithDuration(static_cast<float>(total));
    seq->autorelease();
    return seq;
}

Sequence::~Sequence() {
    for (FiniteTimeAction* a : actions_) a->release();
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    current_ = 0;
    current_started_ = false;
}

void Sequence::stop() {
    if (current_ < actions_.size() && current_started_) {
        FiniteTimeAction* part = actions_[current_];
        ++current_;  // it counts as ended before it hears of it
        current_started_ = false;
        part->stop();
    }
    ActionInterval::stop();
}

void Sequence::update(float t) {
    // Most ticks go on with the part that runs: it is updated straight away (a tail call, with no
    // registers to save). The test is the walk's below, for its first turn, negated as it stands;
    // a started part is always a part of the list on a sequence with a target (only the walk
    // starts a part, with a target; moving on and stopping clear the flag), so those two tests
    // of the walk hold here without being made.
    const size_t i = current_;
    if (current_started_ && !(t >= 1)) {
        FiniteTimeAction* part = actions_[i];
        const double now = double(t) * duration();
        const double d = part->duration();
        const double start = starts_[i];
        if (!(now + kTimeTolerance >= start + d)) {
            part->update(static_cast<float>(std::max(0.0, (now - start) / d)));
            return;
        }
    }
    walk_parts(t);
}

void Sequence::walk_parts(float t) {
    const double now = double(t) * duration();
    while (current_ < actions_.size()) {
        if (!target_) return;  // stopped by one of its parts
        const size_t i = current_;
        FiniteTimeAction* part = actions_[i];
        if (!current_started_) {
            current_started_ = true;
            part->startWithTarget(target_);
        }
        const double d = part->duration();
        const double end = starts_[i] + d;
        if (t >= 1 || now + kTimeTolerance >= end) {
            // Ended before its last update: a stop from inside that update leaves it alone.
            current_ = i + 1;
            current_started_ = false;
            part->update(1);
            part->stop();
            continue;
        }
        part->update(static_cast<float>(std::max(0.0, (now - starts_[i]) / d)));
        return;
    }
}

bool Sequence::is_endless() const {
    for (const FiniteTimeAction* a : actions_)
        if (a->is_endless()) return true;
    return false;
}

Sequence* Sequence::clone() const {
    std::vector<FiniteTimeAction*> parts;
    for (const FiniteTimeAction* a : actions_) parts.push_back(a->clone());
    return create(parts);
}

Sequence* Sequence::reverse() const {
    std::vector<FiniteTimeAction*> parts;
    for (auto it = actions_.rbegin(); it != actions_.rend(); ++it) {
        FiniteTimeAction* r = (*it)->reverse();
        if (!r) return nullptr;
        parts.push_back(r);
    }
    return create(parts);
}

}  // namespace eng
