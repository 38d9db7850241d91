#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/data/TypeTable.h"

#include <memory>
#include <vector>

namespace lumora::app {

// One prompt of the touch game: the object to touch and the voice that names it.
struct InfosMarlinGame2_Rodada {
    Handle<SceneObject> ObjCerto;
    std::shared_ptr<AudioClip> Audio;

    static void describe(TypeTable<InfosMarlinGame2_Rodada>& t) {
        t.field("ObjCerto", &InfosMarlinGame2_Rodada::ObjCerto).field("Audio", &InfosMarlinGame2_Rodada::Audio);
    }
};

// One room of the touch game: its prompts in the order asked, and the room whose direct
// children are the touchable objects.
struct InfosMarlinGame2 {
    std::vector<InfosMarlinGame2_Rodada> ListaRodada;
    Handle<SceneObject> BoxRodada;

    static void describe(TypeTable<InfosMarlinGame2>& t) {
        t.field("ListaRodada", &InfosMarlinGame2::ListaRodada).field("BoxRodada", &InfosMarlinGame2::BoxRodada);
    }
};

} // namespace lumora::app
