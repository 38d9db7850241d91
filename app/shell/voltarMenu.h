#pragma once

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/data/TypeTable.h"

namespace lumora::app {

// A return button: activates a loading panel whose Loading names the target scene.
class voltarMenu : public Component {
public:
    Handle<SceneObject> telaLoad;

    void volta() {
        if (SceneObject* tela = telaLoad.get()) {
            tela->setActive(true);
        }
    }

    static void describe(TypeTable<voltarMenu>& t) {
        t.field("telaLoad", &voltarMenu::telaLoad).call("volta", &voltarMenu::volta);
    }
};

} // namespace lumora::app
