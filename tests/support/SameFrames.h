#pragma once
// Two actions that must change a node identically: each runs on its own node, both nodes in the
// same pose at the start, stepped as the action manager steps them (started, then a step per
// frame). `others` moves or scales both nodes between frames as other motions would. Every frame
// both nodes are in the same pose, and both actions end in the same frame.

#include "engine/ActionInterval.h"
#include "engine/Node.h"
#include "engine/Ref.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <vector>

namespace tk {

inline void expect_same_frames(eng::ActionInterval* reference, eng::ActionInterval* candidate,
                               const std::vector<float>& frames,
                               const std::function<void(eng::Node&, size_t)>& others = nullptr) {
    eng::Retained<eng::Node> a(eng::Node::create());
    eng::Retained<eng::Node> b(eng::Node::create());
    eng::Retained<eng::ActionInterval> keep_reference(reference);
    eng::Retained<eng::ActionInterval> keep_candidate(candidate);
    for (eng::Node* n : {a.get(), b.get()}) {
        n->set_position(310, 260);
        n->setScale(0.6f, 0.66f);
    }
    reference->startWithTarget(a.get());
    candidate->startWithTarget(b.get());
    for (size_t frame = 0; frame < frames.size(); ++frame) {
        SCOPED_TRACE(frame);
        if (others) {
            others(*a.get(), frame);
            others(*b.get(), frame);
        }
        if (!reference->is_done()) reference->step(frames[frame]);
        if (!candidate->is_done()) candidate->step(frames[frame]);
        EXPECT_EQ(b->position_x(), a->position_x());
        EXPECT_EQ(b->position_y(), a->position_y());
        EXPECT_EQ(b->scale_x(), a->scale_x());
        EXPECT_EQ(b->scale_y(), a->scale_y());
        ASSERT_EQ(candidate->is_done(), reference->is_done());
    }
    EXPECT_TRUE(candidate->is_done());
}

}  // namespace tk
