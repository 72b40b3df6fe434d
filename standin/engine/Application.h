#pragma once
// The base of the game's application object: the engine asks it for the drawing-context
// attributes, tells it to launch once the surface exists, and tells it when the app goes to the
// background and comes back. There is one registered instance: the latest one constructed. The
// platform host drives these hooks; the game overrides them.

namespace eng {

// Bits per channel of the drawing surface, depth and stencil, and the multisampling count.
struct ContextAttributes {
    int red = 5, green = 6, blue = 5, alpha = 0;
    int depth = 16, stencil = 0;
    int samples = 0;

    bool operator==(const ContextAttributes& o) const {
        return red == o.red && green == o.green && blue == o.blue && alpha == o.alpha &&
               depth == o.depth && stencil == o.stencil && samples == o.samples;
    }
};

class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The registered application (null when none lives).
    static Application* instance();

    // Hooks, in the order the engine calls them.
    // Asks for the surface: an override calls set_context_attributes.
    virtual void initContextAttributes();
    // The surface exists: set up the director and run the first scene; false stops the start.
    virtual bool onLaunch();
    virtual void onBackground();
    virtual void onForeground();

    // What the application asked for (the defaults until it asks).
    static void set_context_attributes(const ContextAttributes& attributes);
    static const ContextAttributes& context_attributes();

    // Starts the registered application as the engine does: context attributes, then launch.
    // Returns launch's answer (false when no application is registered).
    static bool start();
};

}  // namespace eng
