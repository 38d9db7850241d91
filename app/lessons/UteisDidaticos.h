#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <array>

namespace lumora::app {

// The lesson host. Its statics carry the lesson choice and the last drag contact across scenes.
class UteisDidaticos : public Component {
public:
    // Element 0: the drop target, element 1: the dragged object.
    static inline std::array<Handle<SceneObject>, 2> ColisorAndObjeto{};
    static inline bool AtivaSetaAvancar = false;
    static inline bool AtivaSetaRetroceder = false;
    // Lesson on screen, 0 to 9.
    static inline int GuardaNumJogoAtual = 0;
    // Lesson the lesson scene opens with, 0 to 9.
    static inline int NumJogoMenu = 0;
};

} // namespace lumora::app
