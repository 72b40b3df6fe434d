#pragma once
// The application object the host program runs while the game has none of its own: it launches
// as the game's does (view, 2D projection, 1/60 s frames, time scale 1) into an empty scene named
// "empty".

#include "engine/Application.h"

namespace plat {

class PlaceholderApp : public eng::Application {
public:
    void initContextAttributes() override;
    bool onLaunch() override;
    void onBackground() override;
    void onForeground() override;
};

}  // namespace plat
