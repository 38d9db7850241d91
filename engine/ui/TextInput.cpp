/*
 * Edits a single line of UTF-8 text and mirrors it into a Text component. text_ and caret_ hold
 * the real state, with the caret as a byte offset that moves by whole characters; refresh() copies
 * them to the display, so edits and blinks end there. UiInput owns the focus: a tap asks it for
 * focus, and it hands back keys through applyKey() and focus changes through focusChanged(), which
 * starts or stops the blink routine.
 */
#include "engine/ui/TextInput.h"

#include "engine/core/Engine.h"
#include "engine/ui/UiInput.h"

namespace lumora {
namespace {
// Bytes of the form 10xxxxxx continue a character, so counting the others counts characters.
bool isContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0U) == 0x80U; }

std::size_t characterCount(std::string_view text) {
    std::size_t count = 0;
    for (char c : text) {
        count += isContinuationByte(c) ? 0 : 1;
    }
    return count;
}

// Whole UTF-8 characters: the boundary before or after the one at `at`.
std::size_t previousBoundary(const std::string& text, std::size_t at) {
    while (at > 0) {
        // From the end of a two-byte character at offset 2 this passes the continuation byte at 1
        // and stops at 0.
        --at;
        if (!isContinuationByte(text[at])) {
            break;
        }
    }
    return at;
}

std::size_t nextBoundary(const std::string& text, std::size_t at) {
    if (at >= text.size()) {
        return text.size();
    }
    ++at;
    while (at < text.size() && isContinuationByte(text[at])) {
        ++at;
    }
    return at;
}
} // namespace

void TextInput::setText(std::string text) {
    text_ = std::move(text);
    caret_ = text_.size();
    refresh();
}

std::string TextInput::shownText() const {
    if (!passwordMasking) {
        return text_;
    }
    std::string dots;
    for (std::size_t i = characterCount(text_); i > 0; --i) {
        dots += maskDot;
    }
    return dots;
}

bool TextInput::isFocused() const {
    const auto* input = engine().findService<UiInput>();
    return input != nullptr && input->focused() == this;
}

void TextInput::insert(const std::string& typed) {
    const auto limit = static_cast<std::size_t>(characterLimit);
    std::size_t count = characterCount(text_);
    for (std::size_t i = 0; i < typed.size();) {
        const std::size_t end = nextBoundary(typed, i);
        // Checked per character, so a long paste is cut between characters; a limit of 0 or below
        // never stops it.
        if (characterLimit > 0 && count >= limit) {
            break;
        }
        text_.insert(caret_, typed, i, end - i);
        caret_ += end - i;
        ++count;
        i = end;
    }
}

void TextInput::applyKey(const KeyInput& key) {
    // caret_ can be npos or past the end; clamping it first keeps the string edits below in range.
    caret_ = caret();
    switch (key.kind) {
    case KeyInput::Kind::Text: insert(key.text); break;
    case KeyInput::Kind::Backspace: {
        const std::size_t from = previousBoundary(text_, caret_);
        // At the start of the text `from` equals caret_, so nothing is erased.
        text_.erase(from, caret_ - from);
        caret_ = from;
        break;
    }
    case KeyInput::Kind::Delete: text_.erase(caret_, nextBoundary(text_, caret_) - caret_); break;
    case KeyInput::Kind::Left: caret_ = previousBoundary(text_, caret_); break;
    case KeyInput::Kind::Right: caret_ = nextBoundary(text_, caret_); break;
    case KeyInput::Kind::Home: caret_ = 0; break;
    case KeyInput::Kind::End: caret_ = text_.size(); break;
    case KeyInput::Kind::Enter: onSubmit.invoke(); break;
    case KeyInput::Kind::Tab:
    case KeyInput::Kind::Back: break; // the UI moves focus or answers the screen
    }
    // A key shows the caret at once, as editors do; the blink starts over.
    focusChanged(isFocused());
    refresh();
}

void TextInput::focusChanged(bool focused) {
    // Stopping the old routine first avoids two blinks toggling the same flag.
    stopRoutine(blinking_);
    blinking_ = 0;
    caretVisible_ = focused && isActiveAndEnabled();
    if (caretVisible_) {
        blinking_ = startRoutine(blink());
    }
    refresh();
}

Routine TextInput::blink() {
    while (true) {
        co_await waitRealtime(blinkSeconds);
        caretVisible_ = !caretVisible_;
        refresh();
    }
}

void TextInput::onPointerTap(const PointerEvent& /*event*/) {
    if (auto* input = engine().findService<UiInput>()) {
        input->focus(this);
    }
}

void TextInput::refresh() {
    if (Text* shown = textComponent.get()) {
        shown->text = shownText();
        shown->singleLine = true;
        // The caret sits after as many shown characters as there are real ones before it.
        const std::size_t before = characterCount(std::string_view(text_).substr(0, caret()));
        // The offset counts shown bytes: a dot takes three in UTF-8, so a masked caret after 2
        // characters is at 6.
        shown->caret = !caretVisible_ ? -1
                       : passwordMasking
                           ? static_cast<int>(before * std::char_traits<char>::length(maskDot))
                           : static_cast<int>(caret());
    }
    if (SceneObject* p = placeholder.get()) {
        p->setActive(text_.empty());
    }
}

} // namespace lumora
