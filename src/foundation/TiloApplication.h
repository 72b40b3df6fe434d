#pragma once
// The application object the engine drives (context attributes, launch, background, foreground),
// the library's start hook that creates it, and the two native entry points through which the
// platform side reports purchase and video results. The start hook keeps the object in one
// process-wide holder.

#include "engine/Application.h"

#include <memory>

class TiloApplication : public eng::Application {
public:
    // 8-bit red, green, blue and alpha, 24-bit depth, 8-bit stencil, no multisampling.
    void initContextAttributes() override;
    // The engine's view when there is none, the 2D projection, 1/60 s frames, time scale 1, and
    // the home screen as the first scene. No design resolution and no search paths: screens lay
    // themselves out in visible-size points.
    bool onLaunch() override;
    // Stops the frame loop, pauses the music and clears the manager's video count.
    void onBackground() override;
    // Restarts the frame loop and resumes the music when it is on.
    void onForeground() override;

    // The holder's object (null before the start hook ran).
    static TiloApplication* held();
    // Destroys the held object (the holder does so at exit as well).
    static void release_held();
};

// The platform's start hook, run when the library has been loaded: logs one line and puts a new
// application object into the holder, destroying the one held before first, so the engine never
// ends up without a registered application. The environment is the platform's and is not used.
void tilo_start_hook(void* environment);

// Native entry points, called on the platform side's own thread. Each converts its argument and
// queues the work on the engine's main thread, where the wallet applies it between frames, in
// arrival order. A null product id is the empty text.
void buyItemOk(const char* product_id);
void buyItemFail();
