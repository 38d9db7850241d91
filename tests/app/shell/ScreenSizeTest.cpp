/*
 * Takes the main menu, with its options box and a message box open, through landscape, portrait
 * and square windows in one run. After each resize it measures the world corners of the active
 * buttons and their labels against the new screen size.
 */
#include "ShellFixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace lumora::app::testing {
namespace {

// The window resized or turned: the shell's screens lay out again, every button whole on screen.
class ScreenSize : public ShellFixture {
protected:
    ScreenSize() : ShellFixture("MenuPrincipal") {}

    void resize(int width, int height) {
        engine().screen().width = width;
        engine().screen().height = height;
        // The new size reaches the layout only when a frame runs, so corners measured before it
        // would be the old ones.
        engine().runFrame();
    }
    // Every active button and its label lie inside the screen.
    void expectButtonsOnScreen() {
        const Screen& screen = engine().screen();
        int buttons = 0;
        for (Button* button : scene().findComponents<Button>(false)) {
            std::vector<SceneObject*> parts{&button->object()};
            // Only direct children that are active and carry a Text count as labels.
            for (SceneObject* child : button->object().children()) {
                if (child->activeSelf() && child->getComponent<Text>() != nullptr) {
                    parts.push_back(child);
                }
            }
            for (const SceneObject* part : parts) {
                const auto corners = part->worldCorners();
                for (const Vec3& c : corners) {
                    // Half a pixel of slack absorbs rounding: on a 1080 wide screen a corner at
                    // 1080.5 passes and one at 1081 fails.
                    EXPECT_TRUE(c.x >= -0.5F && c.y >= -0.5F && c.x <= static_cast<float>(screen.width) + 0.5F &&
                                c.y <= static_cast<float>(screen.height) + 0.5F)
                        << part->path() << " at (" << c.x << ", " << c.y << ")";
                }
            }
            ++buttons;
        }
        // Without a minimum, a scene that showed no buttons would pass the loop unchecked.
        EXPECT_GE(buttons, 8);
    }
};

TEST_F(ScreenSize, MainMenuOptionsAndMessageBoxFitEveryShape) {
    player().tap("CanvasPrincipal/BtnMenu"); // the options box open too
    InfosControle::InstanciaMsg(InfosControle::MsgLogoff);
    const std::pair<int, int> sizes[] = {{1920, 1080}, {1366, 768}, {1024, 768}, {2340, 1080},
                                         {1080, 1920}, {720, 1280}, {3440, 1440}, {900, 900}};
    for (const auto& [width, height] : sizes) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        resize(width, height);
        expectButtonsOnScreen();
    }
}

} // namespace
} // namespace lumora::app::testing
