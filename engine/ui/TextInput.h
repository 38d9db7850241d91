#pragma once

#include "engine/core/Component.h"
#include "engine/core/InputQueue.h"
#include "engine/data/Event.h"
#include "engine/data/TypeTable.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cstddef>
#include <string>

namespace lumora {

// A one-line text field. A tap focuses it; while focused it takes typing and the editing keys
// (backspace, delete, left, right, home, end) at its caret, which the UI draws blinking at the
// insertion point. It shows its text (or a dot per character with passwordMasking) on one line
// in `textComponent`, scrolled so the caret stays inside, and `placeholder` while empty.
// Tab moves to `nextField`; so does Enter when there is one, else Enter submits.
class TextInput : public Component {
public:
    Handle<Text> textComponent;
    Handle<SceneObject> placeholder;
    Handle<TextInput> nextField;
    bool passwordMasking = false;
    int characterLimit = 0; // characters, 0 = none
    Event onSubmit;         // enter pressed while focused, with no next field

    // Half a blink: the caret shows this long, then hides as long.
    static constexpr double blinkSeconds = 0.53;
    static constexpr const char* maskDot = "\u2022";

    const std::string& text() const { return text_; }
    // Replaces the text; the caret goes to its end.
    void setText(std::string text);
    // What the field shows: the text, or one dot per character when masked.
    std::string shownText() const;
    // The insertion point as a byte offset into text(), always at a character boundary.
    std::size_t caret() const { return std::min(caret_, text_.size()); }
    bool isFocused() const;
    // Whether the blinking caret is in its visible half (false while not focused).
    bool caretVisible() const { return caretVisible_; }

    // One key from the queue; the UI calls this for the focused field.
    void applyKey(const KeyInput& key);
    // The UI tells the field when focus comes and goes; the caret blinks in between.
    void focusChanged(bool focused);

    bool handlesPointer() const override { return true; }
    void onEnabled() override { refresh(); }
    void onDisabled() override { caretVisible_ = false; }
    void onPointerTap(const PointerEvent& event) override;

    static void describe(TypeTable<TextInput>& t) {
        t.field("text", &TextInput::text_)
            .field("textComponent", &TextInput::textComponent)
            .field("placeholder", &TextInput::placeholder)
            .field("nextField", &TextInput::nextField)
            .field("passwordMasking", &TextInput::passwordMasking)
            .field("characterLimit", &TextInput::characterLimit)
            .field("onSubmit", &TextInput::onSubmit)
            .call("setText", &TextInput::setText);
    }

private:
    void insert(const std::string& typed);
    void refresh();
    Routine blink();

    std::string text_;
    std::size_t caret_ = std::string::npos; // npos until first used: the end of the scene's text
    bool caretVisible_ = false;
    RoutineId blinking_{};
};

} // namespace lumora
