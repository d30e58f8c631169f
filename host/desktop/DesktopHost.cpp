/*
 * Opens an SDL window with a GLES context, launches the application in it and drives the director
 * in fixed time steps until something stops the run. Each pass of the loop pumps events first,
 * then turns elapsed time into whole steps, draws them and swaps once. Live input goes straight
 * from SDL events to the touch and keyboard dispatchers, so a frame sees what arrived before its
 * pass. The drawable, the letterbox and the director's frame size meet in updateViewport, which
 * must run again when the drawable or design size changes. Teardown runs in reverse order of
 * setup, with the renderer released before its context.
 */
#include "host/desktop/DesktopHost.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/base/Log.hpp"
#include "engine/director/Director.hpp"
#include "engine/input/Keyboard.hpp"
#include "engine/input/Touch.hpp"
#include "engine/input/WindowFocus.hpp"
#include "engine/platform/StopRequest.hpp"
#include "engine/render/GLRenderer.hpp"
#include "engine/textures/PngIO.hpp"
#include "host/common/Replay.hpp"
#include "host/desktop/InputNames.hpp"
#include "host/desktop/Letterbox.hpp"
#include "host/desktop/SingleTouch.hpp"

namespace vxhost {

namespace {

constexpr float kScreenFraction = 0.9f; // of the usable display height
constexpr int kAspectWidth = 3;
constexpr int kAspectHeight = 5;
constexpr int kFallbackHeight = 800;
constexpr int kMaxCatchUpSteps = 5; // after a stall, drop time instead of racing
constexpr Uint32 kIdleWaitMs = 100; // event wait while in the background
constexpr const char* kTitle = "Vexaris";

// Owns SDL, the window, its context and the renderer for one run.
class DesktopHost {
public:
    // Keeps references to both arguments, so they must outlive the host; runDesktopHost holds to
    // this by finishing the whole run before it returns.
    DesktopHost(vx::Application& app, const DesktopOptions& options) : m_app(app), m_options(options), m_focus(app) {}
    ~DesktopHost() { shutdown(); }

    int run()
    {
        // A failed open leaves whatever it had created in the members, and the destructor's
        // shutdown releases just those parts.
        if (!open())
            return 1;
        if (m_options.hooks)
            m_options.hooks->attach(m_app);
        // Even a failed launch goes on to applicationWillTerminate and the director's end below;
        // it just skips the loop and returns 1.
        if (!m_app.applicationDidFinishLaunching()) {
            VX_LOG_ERROR("Desktop host: the application did not launch");
            m_status = 1;
        } else {
            // Taken after launch, so frames the director counted earlier do not shift the
            // numbering: with a total of 10 here, a later total of 13 means 3 frames run.
            m_startFrame = vx::Director::shared().getTotalFrames();
            loop();
        }
        // However the run ended: closed, stopped, done or ended by the game.
        m_app.applicationWillTerminate();
        // The game may have ended the director itself, which is one of the ways out of the loop;
        // it is not ended twice.
        if (!vx::Director::shared().isEnded())
            vx::Director::shared().end();
        vx::clearStopRequest(); // this run has answered it
        return m_status;
    }

private:
    bool open()
    {
        // A GLES context through EGL, so the engine's GLES calls reach it.
        SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
        // Stops SDL from making finger events out of the mouse, which would bring each click in
        // twice. The opposite case, mouse events made from touches, is filtered by
        // SDL_TOUCH_MOUSEID in handleMouse.
        SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
        // SIGINT and SIGTERM stay with the host's own stop request.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0) {
            VX_LOG_ERROR("Desktop host: SDL could not start: %s", SDL_GetError());
            return false;
        }
        // Set as soon as SDL is up, so that shutdown calls SDL_Quit even when the window or the
        // context fails next.
        m_sdl = true;
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
        const auto [w, h] = windowSize();
        Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        if (m_options.fullscreen)
            flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        m_window = SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
        if (!m_window) {
            VX_LOG_ERROR("Desktop host: no window: %s", SDL_GetError());
            return false;
        }
        m_fullscreen = m_options.fullscreen;
        m_context = SDL_GL_CreateContext(m_window);
        if (!m_context) {
            VX_LOG_ERROR("Desktop host: no OpenGL ES 2 context: %s", SDL_GetError());
            return false;
        }
        // The result is not checked because the game's speed does not rest on vsync: loop measures
        // time itself and sleeps when no step is due.
        SDL_GL_SetSwapInterval(1);
        int dw = 0, dh = 0;
        SDL_GL_GetDrawableSize(m_window, &dw, &dh);
        m_renderer = vx::GLRenderer::create(dw, dh);
        if (!m_renderer)
            return false;
        vx::Director::shared().setRenderer(m_renderer.get());
        updateViewport();
        return true;
    }

    // 3:5 at 90 % of the usable display height, unless the options say.
    std::pair<int, int> windowSize() const
    {
        int w = m_options.width, h = m_options.height;
        // Sizes given in full are taken as they are, whatever their aspect; the letterbox deals
        // with the difference. A width alone of 600 gives 600 * 5 / 3 = 1000 high.
        if (w > 0 && h > 0)
            return {w, h};
        if (w > 0)
            return {w, w * kAspectHeight / kAspectWidth};
        if (h <= 0) {
            // Preset to the fallback, so a failed bounds query still leaves a height. A usable
            // height of 1000 gives 900 and a 540x900 window; the fallback of 800 gives 432x720.
            // The 90 % applies here alone, not to a height from the options.
            SDL_Rect usable{0, 0, 0, kFallbackHeight};
            SDL_GetDisplayUsableBounds(0, &usable);
            h = static_cast<int>(static_cast<float>(usable.h > 0 ? usable.h : kFallbackHeight) * kScreenFraction);
        }
        return {h * kAspectWidth / kAspectHeight, h};
    }

    // Copes with a partly opened host, since each handle is tested before its release. The
    // director lets go of the renderer first, so it is not left with a dangling pointer, and
    // SDL_Quit comes last because the calls above it still need SDL.
    void shutdown()
    {
        vx::Director& director = vx::Director::shared();
        if (director.getRenderer() == m_renderer.get())
            director.setRenderer(nullptr);
        m_renderer.reset(); // while its context is still current
        for (SDL_GameController* pad : m_pads)
            SDL_GameControllerClose(pad);
        m_pads.clear();
        if (m_context)
            SDL_GL_DeleteContext(m_context);
        m_context = nullptr;
        if (m_window)
            SDL_DestroyWindow(m_window);
        m_window = nullptr;
        if (m_sdl)
            SDL_Quit();
        m_sdl = false;
    }

    void loop()
    {
        vx::Director& director = vx::Director::shared();
        const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
        Uint64 last = SDL_GetPerformanceCounter();
        // Game time owed but not yet run, in seconds. What is left after the whole steps carries
        // over to the next pass, so rounding does not slow the game.
        double pending = 0;
        while (!stopping()) {
            pumpEvents();
            // Asked again after the events, so a close does not cost one more frame.
            if (stopping())
                break;
            if (!animating()) {
                // With a null event SDL leaves what arrived in the queue for the next pumpEvents,
                // and input ends the wait early. Resetting the clock and the debt keeps the time
                // spent in the background from being played on return.
                SDL_WaitEventTimeout(nullptr, kIdleWaitMs);
                last = SDL_GetPerformanceCounter();
                pending = 0;
                continue;
            }
            followWantedFullscreen();
            const Uint64 now = SDL_GetPerformanceCounter();
            const double step = director.getAnimationInterval();
            // A slower game runs fewer fixed steps, never a longer one.
            const double pace = m_options.pace ? m_options.pace() : 1.0;
            // With a step of 1/60 s the debt is capped at 5/60 s, about 83 ms, so a one-second
            // stall runs five steps and drops the rest. At a pace of 0.5 it takes about 33 ms of
            // real time to earn one step.
            pending = std::min(pending + pace * static_cast<double>(now - last) / frequency, step * kMaxCatchUpSteps);
            last = now;
            if (pending < step) {
                SDL_Delay(1);
                continue;
            }
            // Read anew in each drawing pass, so a design size changed by the game reaches the
            // renderer, the letterbox and the touch mapping before the next frame.
            m_renderer->setDesignSize(director.getWinSize());
            updateViewport();
            // The conditions are checked between steps too, because a frame can itself end the
            // director, request a stop or halt the animation in the middle of a catch-up.
            while (pending >= step && !stopping() && animating()) {
                if (!beforeFrame())
                    break;
                if (replaying())
                    director.drawFrame(static_cast<float>(step));
                else
                    director.mainLoop();
                pending -= step;
                afterFrame();
            }
            SDL_GL_SwapWindow(m_window);
        }
    }

    // The three sources are the host's own quit flag, the director's end and the process-wide stop
    // request, which run clears once the loop is over.
    bool stopping() const { return m_quit || vx::Director::shared().isEnded() || vx::stopRequested(); }

    // A replay plays its recorded input, the window's focus changes included.
    bool replaying() const { return m_options.ignoreInput; }
    // A replay runs its frames whatever the recording did to the frame loop:
    // a headless recording went on drawing through a focus loss.
    bool animating() const { return replaying() || vx::Director::shared().isAnimating(); }

    unsigned long framesRun() const { return vx::Director::shared().getTotalFrames() - m_startFrame; }

    // Hooks get the number of frames already run, so 0 before the first one. False means no frame
    // may be drawn; m_quit is then set, so the outer loop ends as well.
    bool beforeFrame()
    {
        FrameHooks* hooks = m_options.hooks;
        if (!hooks)
            return true;
        if (!hooks->isFinished(framesRun()) && hooks->beforeFrame(framesRun()))
            return true;
        failHooks();
        return false;
    }

    // Serves a normal finish as well as a failure: both quit, but an empty failure text leaves the
    // exit status alone.
    void failHooks()
    {
        m_quit = true;
        if (m_options.hooks->failure().empty())
            return;
        std::fprintf(stderr, "%s\n", m_options.hooks->failure().c_str());
        m_status = 1;
    }

    void afterFrame()
    {
        const unsigned long frames = framesRun();
        if (m_options.hooks && !m_options.hooks->afterFrame(frames))
            failHooks();
        // Runs before the swap and once per step, so even in a catch-up of several steps each
        // requested frame is read before the next is drawn over it. The quit test comes after, so
        // the last frame can still be captured.
        for (const ScreenshotRequest& shot : m_options.screenshots)
            if (shot.frame == frames)
                writeScreenshot(shot.path);
        if (m_options.quitAfterFrames > 0 && frames >= m_options.quitAfterFrames)
            m_quit = true;
    }

    void writeScreenshot(const std::string& path)
    {
        std::vector<uint8_t> rgba;
        int w = 0, h = 0;
        // Stays as the reason when readPixels fails, since writePng is then not called to replace
        // it. A failed screenshot changes the exit status but does not stop the run.
        std::string error = "no pixels";
        if (m_renderer->readPixels(rgba, w, h) && vx::writePng(path, w, h, rgba, &error))
            return;
        VX_LOG_ERROR("Desktop host: cannot write the screenshot %s: %s", path.c_str(), error.c_str());
        m_status = 1;
    }

    void updateViewport()
    {
        int dw = 0, dh = 0;
        SDL_GL_GetDrawableSize(m_window, &dw, &dh);
        m_renderer->setFramebufferSize(dw, dh);
        // A 3:5 design in a 1000x1000 drawable gets a 600x1000 viewport with bars 200 wide on
        // either side. The director's frame size is that viewport, not the window.
        m_viewport = letterbox(dw, dh, vx::Director::shared().getWinSize());
        m_touch.setGeometry(m_viewport, dh);
        m_renderer->setViewport(m_viewport);
        vx::Director::shared().setFrameSize(
            {static_cast<float>(m_viewport.width), static_cast<float>(m_viewport.height)});
    }

    // Window coordinates (points) to drawable pixels: they differ on high-DPI screens.
    vx::Point windowToDrawable(int x, int y) const
    {
        int ww = 0, wh = 0, dw = 0, dh = 0;
        SDL_GetWindowSize(m_window, &ww, &wh);
        SDL_GL_GetDrawableSize(m_window, &dw, &dh);
        // A window 540 points wide with a drawable of 1080 pixels gives a scale of 2, so x = 100
        // becomes 200. A zero window size falls back to 1 instead of dividing by it.
        const float sx = ww > 0 ? static_cast<float>(dw) / static_cast<float>(ww) : 1.0f;
        const float sy = wh > 0 ? static_cast<float>(dh) / static_cast<float>(wh) : 1.0f;
        return {static_cast<float>(x) * sx, static_cast<float>(y) * sy};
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
        case SDL_QUIT: m_quit = true; break;
        case SDL_WINDOWEVENT: handleWindow(e.window); break;
        default: break;
        }
        // Quitting and window events are handled above even in a replay, so it can still be closed
        // and resized.
        if (!replaying())
            handleInput(e);
    }

    void handleInput(const SDL_Event& e)
    {
        switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION: handleMouse(e); break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: handleFinger(e.tfinger); break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: handleKey(e.key); break;
        // SDL puts a device index in the added event but an instance id in the removed one, hence
        // the different lookups in openPad and closePad.
        case SDL_CONTROLLERDEVICEADDED: openPad(e.cdevice.which); break;
        case SDL_CONTROLLERDEVICEREMOVED: closePad(e.cdevice.which); break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: handlePadButton(e.cbutton); break;
        case SDL_CONTROLLERAXISMOTION: handlePadAxis(e.caxis); break;
        default: break;
        }
    }

    void handleMouse(const SDL_Event& e)
    {
        if (e.type == SDL_MOUSEMOTION) {
            if (e.motion.which == SDL_TOUCH_MOUSEID)
                return;
            const vx::Point p = windowToDrawable(e.motion.x, e.motion.y);
            // Noted even with no button down, so a cancelled touch ends at the pointer's latest
            // place.
            m_touch.note(p);
            m_touch.move(p);
            return;
        }
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT)
            return;
        const vx::Point p = windowToDrawable(e.button.x, e.button.y);
        m_touch.note(p);
        if (e.type == SDL_MOUSEBUTTONDOWN)
            m_touch.down(p);
        else
            m_touch.up(p);
    }

    void handleFinger(const SDL_TouchFingerEvent& f)
    {
        int dw = 0, dh = 0;
        SDL_GL_GetDrawableSize(m_window, &dw, &dh);
        m_touch.finger(f, dw, dh);
    }

    void handleKey(const SDL_KeyboardEvent& k)
    {
        // Key repeats are dropped before F11 is looked at, so holding it toggles once.
        if (k.repeat)
            return;
        const char* name = keyName(k.keysym.sym);
        if (k.type == SDL_KEYDOWN && k.keysym.sym == SDLK_F11)
            toggleFullscreen();
        if (!name)
            return;
        if (k.type == SDL_KEYDOWN)
            vx::KeyboardDispatcher::shared().keyDown(name);
        else
            vx::KeyboardDispatcher::shared().keyUp(name);
    }

    void toggleFullscreen()
    {
        setFullscreen(!m_fullscreen);
        // The listener should bring the answer of wantedFullscreen into line with the new mode;
        // otherwise followWantedFullscreen switches the window back on the next drawing pass.
        if (m_options.onFullscreenChanged)
            m_options.onFullscreenChanged(m_fullscreen);
    }

    void setFullscreen(bool on)
    {
        m_fullscreen = on;
        SDL_SetWindowFullscreen(m_window, m_fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    }

    void followWantedFullscreen()
    {
        if (!m_options.wantedFullscreen)
            return;
        // Goes through setFullscreen and not toggleFullscreen, so a change the game asked for is
        // not reported back to it.
        if (const std::optional<bool> wanted = m_options.wantedFullscreen(); wanted && *wanted != m_fullscreen)
            setFullscreen(*wanted);
    }

    void openPad(int deviceIndex)
    {
        if (!SDL_IsGameController(deviceIndex))
            return;
        if (SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex))
            m_pads.push_back(pad);
    }

    void closePad(SDL_JoystickID instance)
    {
        auto it = std::find_if(m_pads.begin(), m_pads.end(), [instance](SDL_GameController* pad) {
            return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)) == instance;
        });
        if (it == m_pads.end())
            return;
        SDL_GameControllerClose(*it);
        m_pads.erase(it);
        // A pad pulled out while its stick is tilted sends no return to rest, so the stick is
        // centred here.
        m_stick = {};
        vx::KeyboardDispatcher::shared().setStick(m_stick);
    }

    void handlePadButton(const SDL_ControllerButtonEvent& b)
    {
        const char* name = padButtonName(b.button);
        if (!name)
            return;
        if (b.type == SDL_CONTROLLERBUTTONDOWN)
            vx::KeyboardDispatcher::shared().keyDown(name);
        else
            vx::KeyboardDispatcher::shared().keyUp(name);
    }

    // Each event carries one axis; m_stick keeps the other, so the dispatcher gets a complete
    // position. The stick is shared by all open pads, and the latest event wins for its axis.
    void handlePadAxis(const SDL_ControllerAxisEvent& a)
    {
        if (a.axis == SDL_CONTROLLER_AXIS_LEFTX)
            m_stick.x = stickAxis(a.value);
        else if (a.axis == SDL_CONTROLLER_AXIS_LEFTY)
            m_stick.y = -stickAxis(a.value); // SDL's y points down; ours up
        else
            return;
        vx::KeyboardDispatcher::shared().setStick(m_stick);
    }

    void handleWindow(const SDL_WindowEvent& w)
    {
        switch (w.event) {
        case SDL_WINDOWEVENT_CLOSE: m_quit = true; return;
        case SDL_WINDOWEVENT_SIZE_CHANGED: updateViewport(); return;
        default: break;
        }
        // Below this point the events change focus and minimising, which a replay takes from its
        // recording.
        if (replaying())
            return;
        switch (w.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED: m_focus.setFocused(true); break;
        case SDL_WINDOWEVENT_FOCUS_LOST: loseFocus(); break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN: m_focus.setMinimised(true); break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN: m_focus.setMinimised(false); break;
        default: break;
        }
    }

    // The touch under way ends first: its up would go to a window without the focus.
    void loseFocus()
    {
        if (!m_focus.isFocused())
            return;
        m_touch.cancel();
        m_focus.setFocused(false);
    }

    vx::Application& m_app;
    const DesktopOptions& m_options;
    bool m_sdl = false;
    SDL_Window* m_window = nullptr;
    SDL_GLContext m_context = nullptr;
    std::unique_ptr<vx::GLRenderer> m_renderer;
    std::vector<SDL_GameController*> m_pads;
    vx::Viewport m_viewport;
    unsigned long m_startFrame = 0;
    int m_status = 0;
    bool m_quit = false;
    // The mode last asked for, not one read back from SDL; both the F11 toggle and the wanted mode
    // are compared against it.
    bool m_fullscreen = false;
    // Without a window manager (Xvfb) no focus event may ever come: it starts focused.
    vx::WindowFocus m_focus;
    SingleTouch m_touch;
    vx::Point m_stick;
};

} // namespace

int runDesktopHost(vx::Application& app, const DesktopOptions& options)
{
    DesktopHost host(app, options);
    return host.run();
}

} // namespace vxhost
