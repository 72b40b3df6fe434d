#pragma once
// What a node offers to the progress action: a percentage it shows (a radial or bar progress).
// A node class that shows progress derives from this beside its node base.

namespace eng {

class ProgressTarget {
public:
    virtual float percentage() const = 0;
    virtual void set_percentage(float percent) = 0;

protected:
    ~ProgressTarget() = default;
};

}  // namespace eng
