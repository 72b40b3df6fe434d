#pragma once
// Where a timed part's progress reaches an end, told once instead of every frame. The engine's
// parts test each frame whether progress u of a part of time d has come to an end at `end`
// (within the tolerance): u >= 1 || double(u) * d + kTimeTolerance >= end. That test only turns
// from false to true as u grows (a product and a sum, each rounded, never fall as u grows), so it
// holds exactly for the floats at or above the least one it holds for, and for no NaN: a frame's
// test is then one comparison with that float.

// The least float u for which the test holds (never above 1). The last answers are kept: the
// motions of a turn ask for the same few times again and again.
float progress_reaching(double d, double end);

// The same answer (or the other zero where that one is a zero), found from the quotient
// (end - kTimeTolerance) / d and its neighbours without keeping it: for ends too many to keep,
// such as a push's wait, which ends at its own distance's delay.
float progress_reaching_near(double d, double end);
