#pragma once

#include "engine/core/Engine.h"

namespace lumora {

// The desktop window's events as the app's input: the mouse acts as one finger, typed text and
// backspace/enter go to the focused text field, closing the window quits.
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

    Engine& engine_;
    bool mouseDown_ = false;
    bool textInput_ = false;
};

} // namespace lumora
