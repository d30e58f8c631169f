/*
 * Runs the game inside a browser page: it opens an SDL window with a WebGL context, launches the
 * application and lets the browser call frame() from then on. Each call first handles the input
 * events, then turns the elapsed time into whole fixed steps of the director's main loop, and then
 * reports the frame count. Hiding the page drops the touch, puts the game in the background and
 * discards the time spent away. A stop request or the director's end cancels the loop and shuts
 * the application down.
 */
#include "host/web/WebHost.hpp"

#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <memory>

#include "engine/base/Log.hpp"
#include "engine/director/Director.hpp"
#include "engine/input/Keyboard.hpp"
#include "engine/input/Touch.hpp"
#include "engine/input/WindowFocus.hpp"
#include "engine/platform/StopRequest.hpp"
#include "engine/render/GLRenderer.hpp"
#include "host/desktop/InputNames.hpp"
#include "host/desktop/Letterbox.hpp"
#include "host/desktop/SingleTouch.hpp"
#include "host/web/FrameTimer.hpp"

namespace vxweb {

namespace {

constexpr int kDesignWidth = 480;
constexpr int kDesignHeight = 800;
// At a step of 1/60 s this caps the time owed at about 83 ms.
constexpr int kMaxCatchUpSteps = 5; // after a stall, drop time instead of racing
constexpr double kMsPerSecond = 1000.0;
constexpr size_t kTimedFrames = 60UL * 60 * 10; // ten minutes between two looks

// Owns the window, the context, the renderer and the time still owed to the game. The browser's
// callbacks hold its raw address, so it must stay alive and in place once start() has registered
// them.
class WebHost {
public:
    WebHost(vx::Application& app, const WebHostOptions& options)
        : m_app(app), m_options(options), m_focus(app), m_timer(nullptr, kTimedFrames)
    {}

    std::string takeFigures()
    {
        std::string figures = m_timer.figures();
        m_timer.reset();
        return figures;
    }

    // The renderer must exist before the application launches, and the callbacks are registered
    // only after a successful launch, so no frame reaches a half-started game.
    bool start()
    {
        if (!open())
            return false;
        if (!m_app.applicationDidFinishLaunching()) {
            VX_LOG_ERROR("Web host: the application did not launch");
            return false;
        }
        emscripten_set_visibilitychange_callback(this, false, &WebHost::onVisibility);
        // Read after the launch, so loading time is not owed as game steps in the first frame.
        m_last = emscripten_get_now();
        // A rate of 0 means the browser's animation frames, and the last 0 makes the call return
        // instead of unwinding the stack, so start() can report success.
        emscripten_set_main_loop_arg(&WebHost::tick, this, 0, 0);
        return true;
    }

private:
    bool open()
    {
        // The browser sends touches and, for the same finger, mouse events: the touches alone count.
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
        SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            VX_LOG_ERROR("Web host: SDL could not start: %s", SDL_GetError());
            return false;
        }
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        m_window = SDL_CreateWindow("Vexaris", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, kDesignWidth,
                                    kDesignHeight, SDL_WINDOW_OPENGL);
        if (!m_window) {
            VX_LOG_ERROR("Web host: no canvas: %s", SDL_GetError());
            return false;
        }
        m_context = SDL_GL_CreateContext(m_window);
        if (!m_context) {
            VX_LOG_ERROR("Web host: no WebGL context: %s", SDL_GetError());
            return false;
        }
        m_renderer = vx::GLRenderer::create(kDesignWidth, kDesignHeight);
        if (!m_renderer)
            return false;
        // The director gets a plain pointer while m_renderer keeps ownership. updateViewport()
        // uses m_renderer too, so it can only run from here on.
        vx::Director::shared().setRenderer(m_renderer.get());
        updateViewport();
        return true;
    }

    static void tick(void* self) { static_cast<WebHost*>(self)->frame(); }

    // One browser callback, which may run no step, one or several, depending on how much time has
    // gathered in m_pending.
    void frame()
    {
        vx::Director& director = vx::Director::shared();
        pumpEvents();
        // Checked after the events, so a stop request takes effect before another step is run.
        if (stopping()) {
            finish();
            return;
        }
        const double now = emscripten_get_now();
        const double elapsed = (now - m_last) / kMsPerSecond;
        m_last = now;
        // While the director is not animating, the time is thrown away rather than saved up, so
        // resuming causes no burst of steps.
        if (!director.isAnimating()) {
            m_pending = 0;
            return;
        }
        const double step = director.getAnimationInterval();
        // After a stall of 0.5 s with a step of 1/60 s, only 5/60 s stays owed; the rest is
        // dropped.
        m_pending = std::min(m_pending + elapsed, step * kMaxCatchUpSteps);
        // On a 120 Hz screen about every second callback leaves here, and the leftover time counts
        // towards the next one.
        if (m_pending < step)
            return;
        // The design size is read anew before the steps, because the viewport and the touch
        // mapping are both computed from it.
        m_renderer->setDesignSize(director.getWinSize());
        updateViewport();
        // The conditions are tested before each step, since the step before may have ended the
        // game or stopped the animation.
        while (m_pending >= step && !stopping() && director.isAnimating()) {
            m_timer.begin();
            director.mainLoop();
            m_timer.end();
            m_pending -= step;
        }
        // Called once per callback however many steps ran, so the count can jump by more than one
        // and a receiver should compare differences, not exact multiples.
        if (m_options.afterFrames)
            m_options.afterFrames(director.getTotalFrames());
    }

    bool stopping() const { return vx::Director::shared().isEnded() || vx::stopRequested(); }

    // The game ended itself: the page stays, with its last picture.
    void finish()
    {
        // The loop is cancelled first so that no further frame() runs on a terminated application.
        // The hidden callback comes last, after the application's own shut-down work.
        emscripten_cancel_main_loop();
        m_app.applicationWillTerminate();
        // A stop request gets here with the director still running; a game that ended itself has
        // already done this.
        if (!vx::Director::shared().isEnded())
            vx::Director::shared().end();
        if (m_options.onHidden)
            m_options.onHidden();
    }

    // Renderer, touch mapping and director must agree on one letterboxed rectangle, so all three
    // are updated together from the current drawable size.
    void updateViewport()
    {
        int dw = 0, dh = 0;
        SDL_GL_GetDrawableSize(m_window, &dw, &dh);
        m_renderer->setFramebufferSize(dw, dh);
        m_viewport = vxhost::letterbox(dw, dh, vx::Director::shared().getWinSize());
        m_touch.setGeometry(m_viewport, dh);
        m_renderer->setViewport(m_viewport);
        vx::Director::shared().setFrameSize(
            {static_cast<float>(m_viewport.width), static_cast<float>(m_viewport.height)});
    }

    static EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* event, void* self)
    {
        static_cast<WebHost*>(self)->setHidden(event->hidden != 0);
        return EM_FALSE;
    }

    // A hidden page gets no animation frames: the game goes to the background
    // at once, and the record is copied out while the page may still be closed.
    void setHidden(bool hidden)
    {
        // The release may never reach a hidden page, so the touch is cancelled before the game
        // goes to the background.
        if (hidden)
            m_touch.cancel();
        m_focus.setMinimised(hidden);
        if (hidden && m_options.onHidden)
            m_options.onHidden();
        // Done both on hiding and on showing: the time away is never counted as elapsed, and no
        // part of a step is carried over.
        m_last = emscripten_get_now();
        m_pending = 0;
    }

    void pumpEvents()
    {
        SDL_Event e;
        while (SDL_PollEvent(&e))
            handle(e);
    }

    void handle(const SDL_Event& e)
    {
        switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: handleButton(e.button); break;
        case SDL_MOUSEMOTION:
            // Motion that SDL derives from a finger is skipped here, as the finger events already
            // deliver it.
            if (e.motion.which != SDL_TOUCH_MOUSEID) {
                const vx::Point p{static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)};
                m_touch.note(p);
                m_touch.move(p);
            }
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: handleFinger(e.tfinger); break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: handleKey(e.key); break;
        default: break;
        }
    }

    // The canvas's own pixels: the page's style scales it, SDL maps the pointer back.
    void handleButton(const SDL_MouseButtonEvent& b)
    {
        if (b.which == SDL_TOUCH_MOUSEID || b.button != SDL_BUTTON_LEFT)
            return;
        const vx::Point p{static_cast<float>(b.x), static_cast<float>(b.y)};
        m_touch.note(p);
        if (b.type == SDL_MOUSEBUTTONDOWN)
            m_touch.down(p);
        else
            m_touch.up(p);
    }

    // Further fingers are ignored while one is down: no pinch, no second touch.
    void handleFinger(const SDL_TouchFingerEvent& f)
    {
        // SDL gives finger positions as fractions of the window, so the drawable size goes along
        // to turn them into pixels.
        int dw = 0, dh = 0;
        SDL_GL_GetDrawableSize(m_window, &dw, &dh);
        m_touch.finger(f, dw, dh);
    }

    static void handleKey(const SDL_KeyboardEvent& k)
    {
        // A held key sends repeats; only the first press and the release are passed on.
        if (k.repeat)
            return;
        const char* name = vxhost::keyName(k.keysym.sym);
        if (!name)
            return;
        if (k.type == SDL_KEYDOWN)
            vx::KeyboardDispatcher::shared().keyDown(name);
        else
            vx::KeyboardDispatcher::shared().keyUp(name);
    }

    vx::Application& m_app;
    // Kept by reference, so the caller's options must stay alive as long as the callbacks can run.
    const WebHostOptions& m_options;
    SDL_Window* m_window = nullptr;
    SDL_GLContext m_context = nullptr;
    std::unique_ptr<vx::GLRenderer> m_renderer;
    vx::Viewport m_viewport;
    double m_last = 0;
    double m_pending = 0;
    vx::WindowFocus m_focus;
    vxhost::SingleTouch m_touch;
    FrameTimer m_timer;
};

// The page lives as long as the tab: the host is never destroyed.
std::unique_ptr<WebHost>& theHost()
{
    static std::unique_ptr<WebHost> host;
    return host;
}

} // namespace

bool startWebHost(vx::Application& app, const WebHostOptions& options)
{
    // The host is stored before it starts, because start() hands its address to the browser.
    theHost() = std::make_unique<WebHost>(app, options);
    return theHost()->start();
}

// Before any host exists the answer has the same form as that of a timer without samples.
std::string takeFrameFigures() { return theHost() ? theHost()->takeFigures() : std::string("frames=0"); }

} // namespace vxweb
