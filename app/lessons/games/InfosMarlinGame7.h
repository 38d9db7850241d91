#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/data/TypeTable.h"

#include <memory>
#include <vector>

namespace lumora::app {

// One prompt of the put-it-in-its-place game: the object asked for (its name names its place).
struct InfosMarlinGame7_Rodada {
    Handle<SceneObject> ObjCerto;
    std::shared_ptr<AudioClip> Audio;

    static void describe(TypeTable<InfosMarlinGame7_Rodada>& t) {
        t.field("ObjCerto", &InfosMarlinGame7_Rodada::ObjCerto).field("Audio", &InfosMarlinGame7_Rodada::Audio);
    }
};

// One room of the put-it-in-its-place game.
struct InfosMarlinGame7 {
    Handle<SceneObject> BoxRodada;
    std::vector<InfosMarlinGame7_Rodada> ListaRodada;

    static void describe(TypeTable<InfosMarlinGame7>& t) {
        t.field("BoxRodada", &InfosMarlinGame7::BoxRodada).field("ListaRodada", &InfosMarlinGame7::ListaRodada);
    }
};

} // namespace lumora::app
