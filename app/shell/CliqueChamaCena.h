#pragma once

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/data/TypeTable.h"

namespace lumora::app {

// A button component the scenes carry with two object fields; its click changes nothing,
// so a binding to it is harmless.
class CliqueChamaCena : public Component {
public:
    Handle<SceneObject> Desabolita;
    Handle<SceneObject> Habilita;

    void clicou() {}

    static void describe(TypeTable<CliqueChamaCena>& t) {
        t.field("Desabolita", &CliqueChamaCena::Desabolita)
            .field("Habilita", &CliqueChamaCena::Habilita)
            .call("clicou", &CliqueChamaCena::clicou);
    }
};

} // namespace lumora::app
