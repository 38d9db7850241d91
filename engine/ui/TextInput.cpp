#include "engine/ui/TextInput.h"

#include "engine/core/Engine.h"
#include "engine/ui/UiInput.h"

namespace lumora {
namespace {
bool isContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0U) == 0x80U; }

std::size_t characterCount(const std::string& text) {
    std::size_t count = 0;
    for (char c : text) {
        count += isContinuationByte(c) ? 0 : 1;
    }
    return count;
}

// Removes the last UTF-8 character, not just its last byte.
void popCharacter(std::string& text) {
    while (!text.empty() && isContinuationByte(text.back())) {
        text.pop_back();
    }
    if (!text.empty()) {
        text.pop_back();
    }
}
} // namespace

void TextInput::setText(std::string text) {
    text_ = std::move(text);
    refresh();
}

std::string TextInput::shownText() const {
    return passwordMasking ? std::string(characterCount(text_), '*') : text_;
}

bool TextInput::isFocused() const {
    const auto* input = engine().findService<UiInput>();
    return input != nullptr && input->focused() == this;
}

void TextInput::applyKey(const KeyInput& key) {
    switch (key.kind) {
    case KeyInput::Kind::Text: {
        const auto limit = static_cast<std::size_t>(characterLimit);
        for (std::size_t i = 0; i < key.text.size();) {
            std::size_t end = i + 1;
            while (end < key.text.size() && isContinuationByte(key.text[end])) {
                ++end;
            }
            if (characterLimit > 0 && characterCount(text_) >= limit) {
                break;
            }
            text_.append(key.text, i, end - i);
            i = end;
        }
        break;
    }
    case KeyInput::Kind::Backspace:
        popCharacter(text_);
        break;
    case KeyInput::Kind::Enter:
        onSubmit.invoke();
        break;
    }
    refresh();
}

void TextInput::onPointerTap(const PointerEvent& /*event*/) {
    if (auto* input = engine().findService<UiInput>()) {
        input->focus(this);
    }
}

void TextInput::refresh() {
    if (Text* shown = textComponent.get()) {
        shown->text = shownText();
    }
    if (SceneObject* p = placeholder.get()) {
        p->setActive(text_.empty());
    }
}

} // namespace lumora
