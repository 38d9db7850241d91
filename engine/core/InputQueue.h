#pragma once

#include "engine/core/Vec2.h"

#include <string>
#include <utility>
#include <vector>

namespace lumora {

// One raw pointer sample from the window or the headless player, in screen units
// (origin bottom-left, y up). The UI's dispatch turns them into presses, taps and drags.
struct PointerSample {
    enum class Phase { Down, Move, Up };
    Phase phase = Phase::Down;
    int pointerId = 0;
    Vec2 position;
};

// Keyboard input: typing for the focused text field, and the keys a screen answers (Back is
// Escape on a desktop and the back key on a tablet; Enter confirms).
struct KeyInput {
    enum class Kind { Text, Backspace, Delete, Enter, Tab, Back, Left, Right, Home, End };
    Kind kind = Kind::Text;
    std::string text; // UTF-8, for Kind::Text
};

// Input gathered between frames; the input stage of the next frame takes it.
class InputQueue {
public:
    void push(PointerSample sample) { pointers_.push_back(sample); }
    void push(KeyInput key) { keys_.push_back(std::move(key)); }
    std::vector<PointerSample> takePointers() { return std::exchange(pointers_, {}); }
    std::vector<KeyInput> takeKeys() { return std::exchange(keys_, {}); }
    bool empty() const { return pointers_.empty() && keys_.empty(); }

    // With multi-touch off only the first pointer counts.
    bool multiTouch = false;

private:
    std::vector<PointerSample> pointers_;
    std::vector<KeyInput> keys_;
};

} // namespace lumora
