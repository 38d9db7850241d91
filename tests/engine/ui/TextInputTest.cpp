/*
 * Drives a text field through the engine's input queue and checks its text, its caret and what the
 * label shows. The fixture builds a background with the field, a label for the shown text and a
 * placeholder. A test taps to give focus, pushes key events and runs a frame, in which the queued
 * events are handled in order, so a single frame can hold typing, a submit or a change of field.
 */
#include "UiFixture.h"

#include "engine/ui/Text.h"
#include "engine/ui/TextInput.h"

namespace lumora::testing {
namespace {

class TextInputTest : public UiFixture {
protected:
    TextInputTest() {
        Image& background = imageBox("Senha", {0, 0}, {300, 60});
        field = background.object().addComponent<TextInput>();
        SceneObject& label = box("Text", {0, 0}, {280, 50}, &background.object());
        shown = label.addComponent<Text>();
        SceneObject& hint = box("Placeholder", {0, 0}, {280, 50}, &background.object());
        hint.addComponent<Text>()->text = "Senha";
        field->textComponent = shown->handleAs<Text>();
        field->placeholder = hint.handle();
        placeholder = &hint;
    }
    // Only queues the text; the field sees it when the next frame runs.
    void type(const std::string& text) { engine.input().push(KeyInput{KeyInput::Kind::Text, text}); }
    void backspace() { engine.input().push(KeyInput{KeyInput::Kind::Backspace, {}}); }

    TextInput* field = nullptr;
    Text* shown = nullptr;
    SceneObject* placeholder = nullptr;
};

struct TypingCase {
    const char* typed;
    int backspaces;
    bool masked;
    const char* text;
    const char* shown;
};

TEST_F(TextInputTest, TypesWholeUtf8CharactersAndMasksPasswords) {
    // "ção" is three characters in five UTF-8 bytes, so three backspaces must empty it; surplus
    // backspaces on an empty field do nothing.
    const std::vector<TypingCase> cases{
        {"ção", 0, false, "ção", "ção"},
        {"ção", 1, false, "çã", "çã"},
        {"ção", 3, false, "", ""},
        {"ab", 5, false, "", ""},
        {"ção1", 0, true, "ção1", "••••"},
        {"ção1", 2, true, "çã", "••"},
    };
    for (const TypingCase& c : cases) {
        SCOPED_TRACE(c.typed);
        // The same field serves all the cases, so the text of the last one has to go first.
        field->setText("");
        field->passwordMasking = c.masked;
        tap({960, 540});
        ASSERT_TRUE(field->isFocused());
        type(c.typed);
        for (int i = 0; i < c.backspaces; ++i) {
            backspace();
        }
        engine.runFrame();
        EXPECT_EQ(field->text(), c.text);
        EXPECT_EQ(shown->text, c.shown);
        EXPECT_EQ(placeholder->activeSelf(), std::string(c.text).empty());
    }
}

TEST_F(TextInputTest, TakesKeysOnlyWhileFocused) {
    // Nothing has been tapped yet, so this x must be lost, not kept for the field focused later.
    type("x");
    engine.runFrame();
    EXPECT_EQ(field->text(), "");
    tap({960, 540});
    type("ok");
    engine.runFrame();
    tap({100, 100}); // elsewhere: focus leaves
    type("!");
    engine.runFrame();
    EXPECT_EQ(field->text(), "ok");
    EXPECT_FALSE(input().wantsText());
}

TEST_F(TextInputTest, EnterSubmitsAndEndsEditing) {
    int submits = 0;
    field->onSubmit.addListener([&] { ++submits; });
    field->characterLimit = 3;
    tap({960, 540});
    type("abcdé");
    // All in one frame: the limit cuts the text to "abc", Enter submits and ends the focus, and
    // the z behind it is not taken.
    engine.input().push(KeyInput{KeyInput::Kind::Enter, {}});
    type("z");
    engine.runFrame();
    EXPECT_EQ(field->text(), "abc");
    EXPECT_EQ(submits, 1);
    EXPECT_FALSE(field->isFocused());
}

TEST_F(TextInputTest, EditsAtTheCaretAndShowsItBlinkingOnlyWhileFocused) {
    struct Step {
        std::vector<KeyInput> keys;
        const char* text;
        // Byte offset into the UTF-8 text: "ação" takes 1 + 2 + 2 + 1 = 6 bytes, and two steps
        // left from 5 in "açã" pass the ã and the ç to reach 1.
        std::size_t caret;
    };
    const auto key = [](KeyInput::Kind k) { return KeyInput{k, {}}; };
    // The steps build on one another, so their order matters. Backspace at the start and Right at
    // the end change nothing.
    const std::vector<Step> steps{
        {{KeyInput{KeyInput::Kind::Text, "ação"}}, "ação", 6},
        {{key(KeyInput::Kind::Backspace)}, "açã", 5},
        {{key(KeyInput::Kind::Left), key(KeyInput::Kind::Left)}, "açã", 1},
        {{KeyInput{KeyInput::Kind::Text, "b"}}, "abçã", 2},
        {{key(KeyInput::Kind::Delete)}, "abã", 2},
        {{key(KeyInput::Kind::Home), key(KeyInput::Kind::Backspace)}, "abã", 0},
        {{key(KeyInput::Kind::End), key(KeyInput::Kind::Right)}, "abã", 4},
    };
    tap({960, 540});
    for (const Step& step : steps) {
        SCOPED_TRACE(step.text);
        for (const KeyInput& k : step.keys) {
            engine.input().push(k);
        }
        engine.runFrame();
        EXPECT_EQ(field->text(), step.text);
        EXPECT_EQ(field->caret(), step.caret);
        EXPECT_EQ(shown->caret, static_cast<int>(step.caret)) << "drawn where the next character goes";
    }
    // Masked, the caret counts dots: before the "ã", two dots in.
    field->passwordMasking = true;
    engine.input().push(KeyInput{KeyInput::Kind::Left, {}});
    engine.runFrame();
    // Also a byte offset, so the two dots count with their full encoded length.
    EXPECT_EQ(shown->caret, static_cast<int>(2 * std::string(TextInput::maskDot).size()));
    // It blinks on the real-time clock without touching the text, and goes with the focus.
    std::vector<bool> phases;
    for (int i = 0; i < 4; ++i) {
        phases.push_back(field->caretVisible());
        engine.advance(TextInput::blinkSeconds);
    }
    EXPECT_EQ(phases, (std::vector<bool>{true, false, true, false}));
    EXPECT_EQ(field->text(), "abã");
    tap({100, 100});
    EXPECT_FALSE(field->caretVisible());
    // -1 stands for no caret.
    EXPECT_EQ(shown->caret, -1);
    EXPECT_TRUE(shown->singleLine);
}

TEST_F(TextInputTest, TabMovesToTheNextField) {
    SceneObject& other = imageBox("Outro", {0, -200}, {300, 60}).object();
    auto* next = other.addComponent<TextInput>();
    field->nextField = next->handleAs<TextInput>();
    tap({960, 540});
    type("ana");
    engine.input().push(KeyInput{KeyInput::Kind::Tab, {}});
    // Handled in the same frame as the Tab: focus has already moved, so this x lands in the next
    // field.
    type("x");
    engine.runFrame();
    EXPECT_EQ(field->text(), "ana");
    EXPECT_EQ(next->text(), "x");
    EXPECT_TRUE(next->isFocused());
    EXPECT_FALSE(field->caretVisible());
}

} // namespace
} // namespace lumora::testing
