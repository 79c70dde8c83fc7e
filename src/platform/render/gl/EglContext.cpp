/*
 * Sets up an OpenGL or OpenGL ES context with no window or surface, for off-screen rendering. The
 * constructor works in a fixed order, each step relying on the one before: check the client
 * extensions, open and initialise the display, choose the API, pick a configuration, create the
 * context and make it current. A failing step throws with a readable reason. As there is no
 * default framebuffer to draw to, rendering has to go into framebuffer objects.
 */
#include "platform/render/gl/EglContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstring>
#include <stdexcept>
#include <vector>

namespace hitch::platform {

namespace {

// eglGetError also resets the stored error, so this must run directly after the failing call and
// once per failure. A sample result is "eglInitialize failed (EGL error 0x3001)".
std::string EglError(const char* what) {
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "%s failed (EGL error 0x%04X)", what, eglGetError());
    return buffer;
}

// Matches whole space-separated names. A plain substring search would find "EGL_EXT_platform"
// inside "EGL_EXT_platform_base"; here the character after the match is '_', so it is rejected. A
// null list counts as having no extensions.
bool HasExtension(const char* list, const char* name) {
    if (!list) return false;
    const size_t n = std::strlen(name);
    for (const char* p = list; (p = std::strstr(p, name)); p += n)
        if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
    return false;
}

}  // namespace

EglContext::EglContext(Api api) {
    const bool gles = api == Api::GLES3;
    // Asking with EGL_NO_DISPLAY returns the client extensions, which are known before a display
    // exists. EGL implementations without that query return null, which HasExtension accepts.
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (!HasExtension(clientExtensions, "EGL_MESA_platform_surfaceless"))
        throw std::runtime_error(
            "Off-screen rendering needs EGL's surfaceless platform (EGL_MESA_platform_surfaceless)");
    // An extension function need not be exported by the library, so its address is fetched at run
    // time.
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) throw std::runtime_error("EGL has no eglGetPlatformDisplayEXT");
    EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY) throw std::runtime_error(EglError("eglGetPlatformDisplayEXT"));
    EGLint major = 0, minor = 0;
    if (!eglInitialize(display, &major, &minor)) throw std::runtime_error(EglError("eglInitialize"));
    display_ = display;
    // A constructor that throws never gets its destructor run, so from here on, with the display
    // initialised, the catch block must do the cleaning up.
    try {
        if (!HasExtension(eglQueryString(display, EGL_EXTENSIONS), "EGL_KHR_surfaceless_context"))
            throw std::runtime_error("EGL cannot make a context current without a surface");
        // The bound API is per-thread state that decides which kind of context eglCreateContext
        // makes, so it has to be set before that call.
        if (!eglBindAPI(gles ? EGL_OPENGL_ES_API : EGL_OPENGL_API))
            throw std::runtime_error(EglError("eglBindAPI"));
        // EGL_SURFACE_TYPE defaults to window support when left out, which could rule out
        // configurations of a platform without windows; EGL_DONT_CARE lifts that filter.
        const EGLint wanted[] = {EGL_SURFACE_TYPE,
                                 EGL_DONT_CARE,
                                 EGL_RENDERABLE_TYPE,
                                 gles ? EGL_OPENGL_ES3_BIT : EGL_OPENGL_BIT,
                                 EGL_RED_SIZE,
                                 8,
                                 EGL_GREEN_SIZE,
                                 8,
                                 EGL_BLUE_SIZE,
                                 8,
                                 EGL_ALPHA_SIZE,
                                 8,
                                 EGL_NONE};
        EGLint count = 0;
        // The first call, with a null array, just counts the matches. The vector holds at least
        // one element so that data() is usable, and a count of 0 ends in the exception below.
        eglChooseConfig(display, wanted, nullptr, 0, &count);
        std::vector<EGLConfig> configs(static_cast<size_t>(count > 0 ? count : 1));
        if (!eglChooseConfig(display, wanted, configs.data(), count, &count) || count == 0)
            throw std::runtime_error(std::string("EGL offers no RGBA8 ") + (gles ? "OpenGL ES 3" : "OpenGL") +
                                     " configuration");
        // Choose returns "at least" sizes, larger first: take an exact RGBA8 one.
        EGLConfig chosen = nullptr;
        // A format with 16 bits per channel also meets the request and sorts ahead of RGBA8, so
        // the first result cannot simply be taken. The loop stops at the first exact match.
        for (EGLint i = 0; i < count && !chosen; ++i) {
            EGLint r, g, b, a;
            eglGetConfigAttrib(display, configs[static_cast<size_t>(i)], EGL_RED_SIZE, &r);
            eglGetConfigAttrib(display, configs[static_cast<size_t>(i)], EGL_GREEN_SIZE, &g);
            eglGetConfigAttrib(display, configs[static_cast<size_t>(i)], EGL_BLUE_SIZE, &b);
            eglGetConfigAttrib(display, configs[static_cast<size_t>(i)], EGL_ALPHA_SIZE, &a);
            if (r == 8 && g == 8 && b == 8 && a == 8) chosen = configs[static_cast<size_t>(i)];
        }
        if (!chosen) throw std::runtime_error("EGL offers no exact RGBA8 configuration");
        const EGLint esAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
        const EGLint coreAttributes[] = {EGL_CONTEXT_MAJOR_VERSION,
                                         3,
                                         EGL_CONTEXT_MINOR_VERSION,
                                         3,
                                         EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                         EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                         EGL_NONE};
        // The ES list asks for version 3.0; the desktop list asks for 3.3 and must name the core
        // profile as well.
        const EGLint* attributes = gles ? esAttributes : coreAttributes;
        EGLContext context = eglCreateContext(display, chosen, EGL_NO_CONTEXT, attributes);
        if (context == EGL_NO_CONTEXT) throw std::runtime_error(EglError("eglCreateContext"));
        // Stored before MakeCurrent, which reads context_, and so that the catch block can destroy
        // the context if that call throws.
        context_ = context;
        MakeCurrent();
    } catch (...) {
        // The context is destroyed while its display is still initialised, and the bare throw
        // passes the original exception on.
        if (context_) eglDestroyContext(display, context_);
        eglTerminate(display);
        throw;
    }
    description_ = "EGL " + std::to_string(major) + "." + std::to_string(minor) + " surfaceless, " +
                   (gles ? "OpenGL ES 3.0" : "OpenGL 3.3 core");
}

EglContext::~EglContext() {
    EGLDisplay display = display_;
    // EGL postpones destroying a context that is still current, so it is released from this thread
    // first.
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(display, context_);
    // The display stays initialised: Mesa reuses it for the next context of the process,
    // and terminating while another context exists would pull it from under that one.
}

// Binding applies to the calling thread, and a context can be current on one thread at a time, so
// call this on the thread that will issue the GL commands.
void EglContext::MakeCurrent() {
    if (!eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_))
        throw std::runtime_error(EglError("eglMakeCurrent"));
}

}  // namespace hitch::platform
