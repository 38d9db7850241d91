#pragma once

#include "engine/core/Handle.h"
#include "engine/data/TypeTable.h"

#include <string>

namespace lumora {
class SceneObject;
}

namespace lumora::app {

// One activity of the AR menu, filled by the scene.
struct InfoMenuRA {
    std::string StrCenaRA;     // the activity's scene
    int NumDidatico = 0;       // index of the lesson whose page it plays on; done, it unlocks the activity
    int NumDidaticoRA = 0;     // its flag in the book's AR completion string
    Handle<SceneObject> Botao; // its tile: a Button with the children "Cadeado", "Check" and "TxtEstado"

    static void describe(TypeTable<InfoMenuRA>& t) {
        t.field("StrCenaRA", &InfoMenuRA::StrCenaRA)
            .field("NumDidatico", &InfoMenuRA::NumDidatico)
            .field("NumDidaticoRA", &InfoMenuRA::NumDidaticoRA)
            .field("Botao", &InfoMenuRA::Botao);
    }
};

} // namespace lumora::app
