#pragma once
// The base of every action: something that changes a node over time, stepped by the action
// manager once per tick. The manager starts an action (startWithTarget) at its first step, so an
// action run on a node that is not yet on stage starts when the node has entered.

#include "engine/Ref.h"

#include <string>

namespace eng {

class Node;

class Action : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    // Hooks of the action classes; an override calls its base.
    virtual void startWithTarget(Node* target);
    // Called when the action ends or is stopped; the action forgets its target.
    virtual void stop();
    // One tick of dt seconds.
    virtual void step(float dt);
    // Progress t from 0 to 1 (instant actions get 1 once).
    //
    // Whoever steps or updates an action holds it through the call: the manager holds each
    // action it steps, and a composite holds its parts for its whole life. So a composite whose
    // part's call stops and drops it (a callback that removes its node) stays alive without
    // holding itself on every update, which tiles run by the hundred each frame.
    virtual void update(float t);
    // True once the action has ended by itself. Not a hook but the flag the action classes
    // keep (done_): the manager asks it of every action it steps, every tick.
    bool is_done() const { return done_; }
    // True while a step would do nothing (resting_).
    bool resting() const { return resting_; }
    // True for the interval actions, whose step is ActionInterval's own (final there): the
    // action walk steps them without the virtual call, with the frame time clamped once a tick.
    bool steps_as_interval() const { return steps_as_interval_; }
    // True for the timelines, whose step is Timeline's own (final there): stepped the same way.
    bool steps_as_timeline() const { return steps_as_timeline_; }
    // True for the repeats for ever, whose step is RepeatForever's own (final there): a pulse or
    // a blink of a waiting screen runs so every tick, stepped the same way.
    bool steps_as_repeat_forever() const { return steps_as_repeat_forever_; }
    // True when the action never ends by itself (repeat forever), so "run until idle" need not
    // wait for it.
    virtual bool is_endless() const { return false; }
    // A fresh copy with the same settings, autoreleased.
    virtual Action* clone() const = 0;
    // The action that undoes this one, autoreleased; null when the action cannot be reversed.
    virtual Action* reverse() const = 0;
    // The class as a test lists it ("MoveTo", "Sequence", ...).
    virtual std::string type_name() const = 0;

    Node* target() const { return target_; }
    // The node the action was started on, kept after it stops.
    Node* original_target() const { return original_target_; }
    int tag() const { return tag_; }
    void set_tag(int tag) { tag_ = tag; }

protected:
    Action() = default;
    Node* target_ = nullptr;
    Node* original_target_ = nullptr;
    // What is_done answers: an action of the base kind does nothing and has ended at once; the
    // instant and interval actions set it as they run, and the actions that end only when
    // stopped (repeat forever, a timeline) clear it for good.
    bool done_ = true;
    // Set while a step would do nothing and change nothing (a timeline that does not play), so
    // the manager, once it has started the action, passes it by without the call: a level keeps
    // a few such movies on its nodes every tick. An action sets it only while its step is
    // surely empty.
    bool resting_ = false;
    // Set by ActionInterval's constructor only (see steps_as_interval).
    bool steps_as_interval_ = false;
    // Set by Timeline's constructor only (see steps_as_timeline).
    bool steps_as_timeline_ = false;
    // Set by RepeatForever's constructor only (see steps_as_repeat_forever).
    bool steps_as_repeat_forever_ = false;

private:
    int tag_ = kInvalidTag;
};

}  // namespace eng
