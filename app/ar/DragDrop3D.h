#pragma once

#include "engine/core/Component.h"
#include "engine/core/Vec2.h"
#include "engine/core/Vec3.h"
#include "engine/data/TypeTable.h"

namespace lumora {
class Camera;
}

namespace lumora::app {

class JogosRA;

// On every draggable object of the AR drag game. A press on an object tagged "ObjetosArrastar"
// carries it at its depth under the finger; letting go sends it home. The drop is judged when
// the object leaves a target's volume on its way home: a right object is put in its final place
// (PosCerto), brought to life and the game goes on.
class DragDrop3D : public Component {
public:
    Handle<SceneObject> getTarget;
    bool isMouseDragging = false;
    Vec3 offsetValue;
    Vec3 positionOfScreen;
    Vec3 posInicial;
    Handle<SceneObject> PosCerto;
    bool ObjetoCerto = false;
    bool acertou = false;
    Handle<SceneObject> guardaObj;

    static constexpr double pausaErro = 1.0;
    static constexpr double meioPosicionamento = 0.5;

    void onStart() override;
    void onFrame() override;
    void onEnabled() override;
    void onContactEnd(const Contact& contact) override;

    static void describe(TypeTable<DragDrop3D>& t) {
        t.field("PosCerto", &DragDrop3D::PosCerto).field("ObjetoCerto", &DragDrop3D::ObjetoCerto);
    }

private:
    JogosRA* jogo() const;
    void pressiona(Vec2 ponto, const Camera& camera);
    void solta();
    void arrasta(Vec2 ponto, const Camera& camera);
    void acerto(JogosRA& host);
    Routine pausaDeErro(JogosRA* host);
    Routine posiciona(JogosRA* host);
};

} // namespace lumora::app
