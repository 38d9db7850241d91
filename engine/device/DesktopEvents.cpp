/*
 * Turns the SDL event queue into calls on the engine. Each pump may sleep for a first event, then
 * drains the queue through handle, which pushes pointer samples, typed text and editing keys to
 * the engine's input, asks it to quit, or updates its screen size. Key presses take a detour
 * through key, where the shortcuts are tested before the editing keys. The mouse button and text
 * input states are remembered between events, so that releases pair with presses and SDL is told
 * only of changes.
 */
#include "engine/device/DesktopEvents.h"

#include "engine/render/Renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <optional>

namespace lumora {
namespace {
// Any window event ends the wait at once; the bound only guards against a clock that drifts.
constexpr double longestSleep = 5.0;

// The keys that edit a field or answer a screen; anything else types text or nothing.
std::optional<KeyInput::Kind> keyKind(SDL_Keycode key) {
    switch (key) {
    case SDLK_BACKSPACE: return KeyInput::Kind::Backspace;
    case SDLK_DELETE: return KeyInput::Kind::Delete;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return KeyInput::Kind::Enter;
    case SDLK_TAB: return KeyInput::Kind::Tab;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: return KeyInput::Kind::Back;
    case SDLK_LEFT: return KeyInput::Kind::Left;
    case SDLK_RIGHT: return KeyInput::Kind::Right;
    case SDLK_HOME: return KeyInput::Kind::Home;
    case SDLK_END: return KeyInput::Kind::End;
    default: return std::nullopt;
    }
}

void toggleFullscreen(Uint32 windowId) {
    SDL_Window* window = SDL_GetWindowFromID(windowId);
    if (window == nullptr) {
        return;
    }
    // SDL_WINDOW_FULLSCREEN_DESKTOP includes the SDL_WINDOW_FULLSCREEN bit, so a window in either
    // full screen mode goes back to windowed.
    const bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window, full ? 0U : static_cast<Uint32>(SDL_WINDOW_FULLSCREEN_DESKTOP));
}
} // namespace

void DesktopEvents::pump(double waitSeconds) {
    SDL_Event event;
    if (waitSeconds > 0) {
        const double sleep = std::min(waitSeconds, longestSleep);
        // Rounding up keeps a short wait from becoming zero milliseconds, which would turn an idle
        // loop into a busy one: 0.0004 s gives 1 ms. The event returned here has already left the
        // queue, so it must be handled before the loop below takes the rest.
        if (SDL_WaitEventTimeout(&event, static_cast<int>(std::ceil(sleep * 1000.0))) != 0) {
            handle(&event);
        }
    }
    while (SDL_PollEvent(&event) != 0) {
        handle(&event);
    }
}

// Stopping text input here makes SDL agree with textInput_, which starts false; otherwise
// setTextInput(false) would return early and leave it on.
DesktopEvents::DesktopEvents(Engine& engine) : engine_(engine) { SDL_StopTextInput(); }

void DesktopEvents::setTextInput(bool wanted) {
    if (wanted == textInput_) {
        return;
    }
    textInput_ = wanted;
    if (wanted) {
        SDL_StartTextInput();
    } else {
        SDL_StopTextInput();
    }
}

void DesktopEvents::key(const SDL_KeyboardEvent& e) {
    const SDL_Keycode key = e.keysym.sym;
    if (key == SDLK_q && (e.keysym.mod & KMOD_CTRL) != 0) {
        engine_.requestQuit();
    } else if (key == SDLK_F11 && e.repeat == 0) {
        toggleFullscreen(e.windowID);
    } else if (const auto kind = keyKind(key)) {
        // Held keys repeat for editing; Back and Enter act once per press.
        if (e.repeat == 0 || (*kind != KeyInput::Kind::Back && *kind != KeyInput::Kind::Enter)) {
            engine_.input().push(KeyInput{*kind, {}});
        }
    }
}

void DesktopEvents::handle(const void* sdlEvent) {
    const auto& e = *static_cast<const SDL_Event*>(sdlEvent);
    const auto height = static_cast<float>(engine_.screen().height);
    // SDL counts y downwards from the top, the engine's input upwards from the bottom: in a window
    // 600 high, y = 100 becomes 500.
    auto at = [height](int x, int y) { return Vec2{static_cast<float>(x), height - static_cast<float>(y)}; };
    switch (e.type) {
    case SDL_QUIT: engine_.requestQuit(); break;
    case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_LEFT) {
            mouseDown_ = true;
            engine_.input().push(PointerSample{PointerSample::Phase::Down, 0, at(e.button.x, e.button.y)});
        }
        break;
    case SDL_MOUSEBUTTONUP:
        // An Up is pushed only after a Down seen here, so a release whose press went elsewhere is
        // dropped.
        if (e.button.button == SDL_BUTTON_LEFT && mouseDown_) {
            mouseDown_ = false;
            engine_.input().push(PointerSample{PointerSample::Phase::Up, 0, at(e.button.x, e.button.y)});
        }
        break;
    case SDL_MOUSEMOTION:
        // Moves without a press are hovering: they drive pointer enter and leave.
        engine_.input().push(PointerSample{PointerSample::Phase::Move, 0, at(e.motion.x, e.motion.y)});
        break;
    case SDL_TEXTINPUT: engine_.input().push(KeyInput{KeyInput::Kind::Text, e.text.text}); break;
    case SDL_KEYDOWN: key(e.key); break;
    case SDL_WINDOWEVENT:
        // The window system may have lost what it showed: the next frame is drawn and shown whole.
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            if (auto* renderer = engine_.findService<Renderer>()) {
                renderer->invalidate();
            }
        }
        // Later events in the same pump already use the new height, since it is read afresh for
        // each one. A square window counts as landscape.
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            engine_.screen().width = e.window.data1;
            engine_.screen().height = e.window.data2;
            engine_.screen().orientation =
                e.window.data2 > e.window.data1 ? Orientation::Portrait : Orientation::Landscape;
        }
        break;
    default: break;
    }
}

} // namespace lumora
