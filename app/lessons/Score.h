#pragma once

#include "engine/core/Component.h"
#include "engine/data/TypeTable.h"

#include <string>
#include <vector>

namespace lumora::app {

// The score panel of the lesson scene: one box per lesson of the book, each with a "Check" that
// shows once the lesson is done. The theme music starts the first time the panel is shown.
class Score : public Component {
public:
    Handle<SceneObject> CanvasLoad;
    // Where "Lições" leads. The loading panel is shared with the lesson's other way out (its AR
    // scene), so the button names its own target rather than reuse whatever the panel last had.
    std::string CenaMenu = "MenuDidaticos";
    // Its direct children are the boxes of lesson index 0 to 9.
    Handle<SceneObject> GridScore;
    std::vector<Handle<SceneObject>> boxScore;

    void onAwake() override;
    void onStart() override;
    // The checks follow the completion string each time the panel is shown, so a lesson won
    // after the first showing gets its check too.
    void onEnabled() override;

    // Shows the checks of the lessons a completion string marks done ("S|N|..."), hides the others.
    void marcaConcluidos(const std::string& conclusao);
    void VoltarMenu();

    static void describe(TypeTable<Score>& t) {
        t.field("CanvasLoad", &Score::CanvasLoad)
            .field("GridScore", &Score::GridScore)
            .field("CenaMenu", &Score::CenaMenu)
            .call("VoltarMenu", &Score::VoltarMenu);
    }
};

} // namespace lumora::app
