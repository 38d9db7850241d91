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
    const std::vector<TypingCase> cases{
        {"ção", 0, false, "ção", "ção"},
        {"ção", 1, false, "çã", "çã"},
        {"ção", 3, false, "", ""},
        {"ab", 5, false, "", ""},
        {"ção1", 0, true, "ção1", "****"},
        {"ção1", 2, true, "çã", "**"},
    };
    for (const TypingCase& c : cases) {
        SCOPED_TRACE(c.typed);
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
    engine.input().push(KeyInput{KeyInput::Kind::Enter, {}});
    type("z");
    engine.runFrame();
    EXPECT_EQ(field->text(), "abc");
    EXPECT_EQ(submits, 1);
    EXPECT_FALSE(field->isFocused());
}

} // namespace
} // namespace lumora::testing
