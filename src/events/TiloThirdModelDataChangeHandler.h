#pragma once
// What the side mode tells its one listener, the open side-mode map: a level result that leaves
// the set open (won or lost), and the fifth level of a set won. The registrant sets itself as the
// model's listener and clears it when it goes.

class TiloThirdModelDataChangeHandler {
public:
    virtual void onEventSmallLevelFinish(bool won) = 0;
    virtual void onEventBigLevelFinish(bool won) = 0;
};
