#pragma once

#include "app/ar/EditorPoints.h"
#include "engine/core/Vec3.h"

#include <optional>

namespace lumora::app {

// Walks its object along a path once, one physics step at a time, without turning it.
class MoverObjeto : public Component {
public:
    Handle<EditorPoints> scriptPoints;
    int CurrentWayPointID = 0;
    float Velocidade = 1;     // units per second
    float distanciaReach = 1; // a waypoint counts as reached within this distance
    bool parar = true;

    void onPhysicsStep() override;

    // Moves `objeto` towards waypoint `indice` by one step; the distance to it before moving, or
    // nullopt (logged once per walker) when the path has no such waypoint.
    static std::optional<float> passo(SceneObject& objeto, const EditorPoints* caminho, int indice, float maximo);

    static void describe(TypeTable<MoverObjeto>& t) {
        t.field("scriptPoints", &MoverObjeto::scriptPoints)
            .field("CurrentWayPointID", &MoverObjeto::CurrentWayPointID)
            .field("Velocidade", &MoverObjeto::Velocidade)
            .field("distanciaReach", &MoverObjeto::distanciaReach)
            .field("parar", &MoverObjeto::parar);
    }
};

} // namespace lumora::app
