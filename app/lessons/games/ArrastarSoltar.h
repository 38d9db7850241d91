#pragma once

#include "engine/core/Component.h"
#include "engine/data/Event.h"
#include "engine/data/TypeTable.h"

namespace lumora::app {

// Drag and drop of the drag games. A drag moves the object by the pointer's movement; at the
// release it jumps back to where the drag began (unless FicaPosicao). That jump ends the trigger
// contact with the target under it, and a contact with a "Colisor" that ends while no drag runs
// is the drop: the pair goes to UteisDidaticos::Colidiu and EventoSoltar is raised.
class ArrastarSoltar : public Component {
public:
    // Each drag step's horizontal part becomes XFixo (0 keeps the object on its column).
    bool somenteY = false;
    float XFixo = 0;
    // When it refers to a live object, the object returns at the drag's end. Set to this object
    // at start unless FicaPosicao.
    Handle<SceneObject> Volta;
    Event EventoSoltar;
    Event EventoTocarSom;
    // Drag steps are ignored; a drag begin still brings the object to the front.
    bool BloqueiaArrastar = false;
    // The object jumps to the pointer at each step instead of moving by its movement.
    bool SegueCursor = false;
    bool FicaPosicao = false;
    // Dragging holds the falling pictures still (InfosDidaticos::BloqueiaDescida).
    bool GameDescer = false;
    // At drag begin the parent is brought to the front of its siblings too.
    bool goPrincipal = false;

    bool arrastando() const { return arrastando_; }
    Vec3 posIni() const { return posIni_; }

    void TocarSom() { EventoTocarSom.invoke(); }

    bool handlesDrag() const override { return true; }
    void onStart() override;
    void onDragBegin(const PointerEvent& event) override;
    void onDragStep(const PointerEvent& event) override;
    void onDragEnd(const PointerEvent& event) override;
    void onContactEnd(const Contact& contact) override;

    static void describe(TypeTable<ArrastarSoltar>& t) {
        t.field("somenteY", &ArrastarSoltar::somenteY)
            .field("XFixo", &ArrastarSoltar::XFixo)
            .field("Volta", &ArrastarSoltar::Volta)
            .field("EventoSoltar", &ArrastarSoltar::EventoSoltar)
            .field("EventoTocarSom", &ArrastarSoltar::EventoTocarSom)
            .field("BloqueiaArrastar", &ArrastarSoltar::BloqueiaArrastar)
            .field("SegueCursor", &ArrastarSoltar::SegueCursor)
            .field("FicaPosicao", &ArrastarSoltar::FicaPosicao)
            .field("GameDescer", &ArrastarSoltar::GameDescer)
            .field("goPrincipal", &ArrastarSoltar::goPrincipal)
            .call("TocarSom", &ArrastarSoltar::TocarSom);
    }

private:
    Vec3 posIni_;
    bool arrastando_ = false;
};

} // namespace lumora::app
