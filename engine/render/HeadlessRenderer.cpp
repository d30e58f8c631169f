// The GL renderer on an offscreen EGL context: Mesa's surfaceless platform
// when it has one, else the default display with a small pbuffer. Either way
// the frame is drawn into a framebuffer object of the requested size, so the
// surface never matters. Software rendering is asked for, so it works as root
// with no display and no GPU, and gives the same pixels everywhere.
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>

#include <array>
#include <cstdlib>
#include <cstring>

#include "engine/base/Log.hpp"
#include "engine/base/Sanitizer.hpp"
#include "engine/render/GLRenderer.hpp"

namespace vx {

namespace {

constexpr EGLint kPbufferSide = 16;

struct EglTarget {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;
    EGLSurface surface = EGL_NO_SURFACE;
};

constexpr bool kSanitized = vx::kAddressSanitizer;

bool hasExtension(const char* list, const char* name)
{
    if (!list)
        return false;
    const size_t n = std::strlen(name);
    for (const char* p = std::strstr(list, name); p; p = std::strstr(p + n, name))
        if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0'))
            return true;
    return false;
}

EGLDisplay surfacelessDisplay()
{
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (!hasExtension(clientExtensions, "EGL_MESA_platform_surfaceless"))
        return EGL_NO_DISPLAY;
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay)
        return EGL_NO_DISPLAY;
    // The default native display, spelt so that every EGL header takes it (the web's is an int).
    return getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, nullptr, nullptr);
}

bool initialise(EGLDisplay display)
{
    if (display == EGL_NO_DISPLAY)
        return false;
    EGLint major = 0, minor = 0;
    return eglInitialize(display, &major, &minor) == EGL_TRUE;
}

// A context on `display`, current, with a pbuffer when the display has
// pbuffer configs, else without a surface (EGL_KHR_surfaceless_context).
bool makeContext(EGLDisplay display, EglTarget& out)
{
    if (eglBindAPI(EGL_OPENGL_ES_API) != EGL_TRUE)
        return false;
    const EGLint contextAttribs[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    for (const bool pbuffer : {true, false}) {
        const EGLint configAttribs[] = {EGL_RENDERABLE_TYPE,
                                        EGL_OPENGL_ES2_BIT,
                                        EGL_SURFACE_TYPE,
                                        pbuffer ? EGL_PBUFFER_BIT : 0,
                                        EGL_RED_SIZE,
                                        8,
                                        EGL_GREEN_SIZE,
                                        8,
                                        EGL_BLUE_SIZE,
                                        8,
                                        EGL_NONE};
        EGLConfig config = nullptr;
        EGLint found = 0;
        if (eglChooseConfig(display, configAttribs, &config, 1, &found) != EGL_TRUE || found < 1)
            continue;
        EGLSurface surface = EGL_NO_SURFACE;
        if (pbuffer) {
            const EGLint surfaceAttribs[] = {EGL_WIDTH, kPbufferSide, EGL_HEIGHT, kPbufferSide, EGL_NONE};
            surface = eglCreatePbufferSurface(display, config, surfaceAttribs);
            if (surface == EGL_NO_SURFACE)
                continue;
        }
        EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttribs);
        if (context != EGL_NO_CONTEXT && eglMakeCurrent(display, surface, surface, context) == EGL_TRUE) {
            out = {display, context, surface};
            return true;
        }
        if (context != EGL_NO_CONTEXT)
            eglDestroyContext(display, context);
        if (surface != EGL_NO_SURFACE)
            eglDestroySurface(display, surface);
    }
    return false;
}

void destroyTarget(EglTarget& target)
{
    if (target.display == EGL_NO_DISPLAY)
        return;
    eglMakeCurrent(target.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (target.context != EGL_NO_CONTEXT)
        eglDestroyContext(target.display, target.context);
    if (target.surface != EGL_NO_SURFACE)
        eglDestroySurface(target.display, target.surface);
    // The display stays initialised for the process: Mesa gives every caller
    // the same one, and terminating it unloads the driver, which leaves the
    // leak checker with stacks it cannot name.
    target = {};
}

bool openTarget(EglTarget& out)
{
    // Ours to ask for only when the user has not chosen.
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    // llvmpipe's JIT registers unwind tables through malloc, which deadlocks
    // the sanitizer's slow unwinder; softpipe draws the same without a JIT.
    if (kSanitized)
        setenv("GALLIUM_DRIVER", "softpipe", 0);
    const EGLDisplay candidates[] = {surfacelessDisplay(), eglGetDisplay(EGL_DEFAULT_DISPLAY)};
    for (EGLDisplay display : candidates) {
        if (initialise(display) && makeContext(display, out))
            return true;
    }
    return false;
}

class HeadlessRenderer final : public GLRenderer {
public:
    ~HeadlessRenderer() override
    {
        if (m_target.display == EGL_NO_DISPLAY)
            return;
        makeCurrent();
        releaseGl();
        if (m_framebuffer)
            glDeleteFramebuffers(1, &m_framebuffer);
        if (m_colour)
            glDeleteTextures(1, &m_colour);
        waitForFences();
        destroyTarget(m_target);
    }

    // Nothing paces an offscreen context the way a window's swap does: the
    // software rasteriser keeps every command of frames it has not drawn
    // yet, and memory grows for as long as the run. Every kFramesPerFence
    // frames the commands are flushed behind a fence; the loop goes on
    // while the rasteriser catches up, and waits only when kMaxPending
    // fences are still open, so memory is bounded and the frame rate is
    // the rasteriser's. Frames are not forced out one by one: a frame that
    // is cleared over before it is drawn costs nothing, as before, and a
    // read of the pixels waits for the frame it reads.
    void endFrame() override
    {
        GLRenderer::endFrame();
        if (++m_framesSinceFence < kFramesPerFence)
            return;
        m_framesSinceFence = 0;
        if (!m_fenceSync) {
            glFinish();
            return;
        }
        const EGLSyncKHR fence = m_fenceSync.create(m_target.display, EGL_SYNC_FENCE_KHR, nullptr);
        glFlush();
        if (fence == EGL_NO_SYNC_KHR) {
            glFinish();
            return;
        }
        if (m_pending == kMaxPending)
            retireOldest(EGL_FOREVER_KHR);
        m_fences[(m_oldest + m_pending) % kMaxPending] = fence;
        ++m_pending;
        while (m_pending > 0 && retireOldest(0)) {
        }
    }

    bool init(int width, int height)
    {
        if (!openTarget(m_target)) {
            VX_LOG_ERROR("Headless renderer: no EGL context could be made (error 0x%04x)", eglGetError());
            return false;
        }
        if (!makeFramebuffer(width, height)) {
            VX_LOG_ERROR("Headless renderer: cannot make a %dx%d framebuffer", width, height);
            return false;
        }
        loadFenceSync();
        return initGl(width, height);
    }

protected:
    void makeCurrent() override
    {
        if (eglGetCurrentContext() != m_target.context)
            eglMakeCurrent(m_target.display, m_target.surface, m_target.surface, m_target.context);
        glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    }

private:
    static constexpr int kFramesPerFence = 16;
    static constexpr size_t kMaxPending = 3;

    struct FenceSync {
        PFNEGLCREATESYNCKHRPROC create = nullptr;
        PFNEGLCLIENTWAITSYNCKHRPROC wait = nullptr;
        PFNEGLDESTROYSYNCKHRPROC destroy = nullptr;
        explicit operator bool() const { return create && wait && destroy; }
    };

    void loadFenceSync()
    {
        if (!hasExtension(eglQueryString(m_target.display, EGL_EXTENSIONS), "EGL_KHR_fence_sync"))
            return;
        m_fenceSync.create = reinterpret_cast<PFNEGLCREATESYNCKHRPROC>(eglGetProcAddress("eglCreateSyncKHR"));
        m_fenceSync.wait = reinterpret_cast<PFNEGLCLIENTWAITSYNCKHRPROC>(eglGetProcAddress("eglClientWaitSyncKHR"));
        m_fenceSync.destroy = reinterpret_cast<PFNEGLDESTROYSYNCKHRPROC>(eglGetProcAddress("eglDestroySyncKHR"));
    }

    // Drops the oldest open fence once it is signalled, waiting at most
    // `timeout` nanoseconds; false when it is still open.
    bool retireOldest(EGLTimeKHR timeout)
    {
        EGLSyncKHR& fence = m_fences[m_oldest];
        const EGLint status = m_fenceSync.wait(m_target.display, fence, EGL_SYNC_FLUSH_COMMANDS_BIT_KHR, timeout);
        if (status == EGL_TIMEOUT_EXPIRED_KHR)
            return false;
        m_fenceSync.destroy(m_target.display, fence);
        fence = EGL_NO_SYNC_KHR;
        m_oldest = (m_oldest + 1) % kMaxPending;
        --m_pending;
        return true;
    }

    void waitForFences()
    {
        while (m_pending > 0)
            retireOldest(EGL_FOREVER_KHR);
    }

    bool makeFramebuffer(int width, int height)
    {
        GLint maxSize = 0;
        glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxSize);
        if (width <= 0 || height <= 0 || width > maxSize || height > maxSize)
            return false;
        // A texture colour buffer: RGBA8 without needing OES_rgb8_rgba8.
        glGenTextures(1, &m_colour);
        glBindTexture(GL_TEXTURE_2D, m_colour);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glBindTexture(GL_TEXTURE_2D, 0);
        glGenFramebuffers(1, &m_framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_colour, 0);
        return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }

    EglTarget m_target;
    FenceSync m_fenceSync;
    std::array<EGLSyncKHR, kMaxPending> m_fences{};
    size_t m_oldest = 0;
    size_t m_pending = 0;
    int m_framesSinceFence = 0;
    GLuint m_framebuffer = 0;
    GLuint m_colour = 0;
};

} // namespace

std::unique_ptr<Renderer> createHeadlessRenderer(int width, int height)
{
    // VEXARIS_HEADLESS_GL=0 turns offscreen drawing off: sanitizer runs need
    // it, since the software rasteriser's JIT hangs under their unwinder.
    if (const char* gl = std::getenv("VEXARIS_HEADLESS_GL"); gl && std::strcmp(gl, "0") == 0) {
        VX_LOG_INFO("Headless renderer: no EGL context: offscreen drawing is off (VEXARIS_HEADLESS_GL=0)");
        return nullptr;
    }
    auto renderer = std::make_unique<HeadlessRenderer>();
    if (!renderer->init(width, height))
        return nullptr;
    return renderer;
}

} // namespace vx
