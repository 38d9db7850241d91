#pragma once

#include "engine/core/Component.h"
#include "engine/core/InputQueue.h"
#include "engine/data/Event.h"
#include "engine/data/TypeTable.h"
#include "engine/ui/Text.h"

#include <string>

namespace lumora {

// A one-line text field. A tap focuses it; while focused it takes the typed text, backspace
// and enter from the input queue. It shows its text (or "*" per character with
// passwordMasking) in `textComponent` and shows `placeholder` while the text is empty.
class TextInput : public Component {
public:
    Handle<Text> textComponent;
    Handle<SceneObject> placeholder;
    bool passwordMasking = false;
    int characterLimit = 0; // characters, 0 = none
    Event onSubmit;         // enter pressed while focused

    const std::string& text() const { return text_; }
    void setText(std::string text);
    // What the field shows: the text, or one "*" per character when masked.
    std::string shownText() const;
    bool isFocused() const;

    // One key from the queue; the UI calls this for the focused field.
    void applyKey(const KeyInput& key);

    bool handlesPointer() const override { return true; }
    void onEnabled() override { refresh(); }
    void onPointerTap(const PointerEvent& event) override;

    static void describe(TypeTable<TextInput>& t) {
        t.field("text", &TextInput::text_)
            .field("textComponent", &TextInput::textComponent)
            .field("placeholder", &TextInput::placeholder)
            .field("passwordMasking", &TextInput::passwordMasking)
            .field("characterLimit", &TextInput::characterLimit)
            .field("onSubmit", &TextInput::onSubmit)
            .call("setText", &TextInput::setText);
    }

private:
    void refresh();

    std::string text_;
};

} // namespace lumora
