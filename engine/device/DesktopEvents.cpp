#include "engine/device/DesktopEvents.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace lumora {
namespace {
// Any window event ends the wait at once; the bound only guards against a clock that drifts.
constexpr double longestSleep = 5.0;
} // namespace

void DesktopEvents::pump(double waitSeconds) {
    SDL_Event event;
    if (waitSeconds > 0) {
        const double sleep = std::min(waitSeconds, longestSleep);
        if (SDL_WaitEventTimeout(&event, static_cast<int>(std::ceil(sleep * 1000.0))) != 0) {
            handle(&event);
        }
    }
    while (SDL_PollEvent(&event) != 0) {
        handle(&event);
    }
}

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

void DesktopEvents::handle(const void* sdlEvent) {
    const auto& e = *static_cast<const SDL_Event*>(sdlEvent);
    const auto height = static_cast<float>(engine_.screen().height);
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
    case SDL_KEYDOWN:
        if (e.key.keysym.sym == SDLK_BACKSPACE) {
            engine_.input().push(KeyInput{KeyInput::Kind::Backspace, {}});
        } else if (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) {
            engine_.input().push(KeyInput{KeyInput::Kind::Enter, {}});
        }
        break;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            engine_.screen().width = e.window.data1;
            engine_.screen().height = e.window.data2;
        }
        break;
    default: break;
    }
}

} // namespace lumora
