#pragma once

#include "engine/core/Engine.h"

struct SDL_KeyboardEvent;

namespace lumora {

// The desktop window's events as the app's input: the mouse acts as one finger, typed text and
// the editing keys go to the focused text field, Escape (or a tablet's back key) and Enter to
// the screen, a resize to the screen's size. F11 switches full screen; closing the window or
// Ctrl+Q quits.
class DesktopEvents {
public:
    // The window must exist: SDL starts with text input on, and this switches it off until wanted.
    explicit DesktopEvents(Engine& engine);

    // Takes every pending window event; blocks up to `waitSeconds` for the first one when there is
    // nothing to do, so that a still screen costs almost no CPU.
    void pump(double waitSeconds);
    // The desktop keyboard types into the app only while a text field wants it (on a tablet this
    // is where the on-screen keyboard would open).
    void setTextInput(bool wanted);

private:
    void handle(const void* sdlEvent);
    void key(const SDL_KeyboardEvent& event);

    Engine& engine_;
    bool mouseDown_ = false;
    bool textInput_ = false;
};

} // namespace lumora
