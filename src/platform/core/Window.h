#pragma once
#include <string>

namespace hitch::platform {

class Application;

/// The OS side of the loop: events, drawable size, presenting. Backends: the SDL window
/// with its GL context, and a headless backend with no display at all.
class Window {
public:
    virtual ~Window() = default;
    /// Pumps OS events into Input and the application (focus, quit).
    virtual void PollEvents(Application& app) = 0;
    /// Shows the frame (swap buffers); nothing for headless.
    virtual void Present() = 0;
    virtual int DrawableWidth() const = 0;
    virtual int DrawableHeight() const = 0;
    /// Pixels per logical point.
    virtual float PixelScale() const = 0;
    virtual bool IsHeadless() const = 0;
    /// True when a GL context is current for this window.
    virtual bool HasGLContext() const = 0;
    /// "OpenGL ES 3.0 …" or "OpenGL 3.3 core …", empty without a context.
    virtual std::string ContextDescription() const = 0;
    virtual bool IsGLES() const = 0;
};

}  // namespace hitch::platform
