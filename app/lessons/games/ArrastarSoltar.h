#pragma once

#include "engine/core/Component.h"
#include "engine/data/Event.h"
#include "engine/data/TypeTable.h"

#include <cstdint>
#include <vector>

namespace lumora::app {

// Drag and drop of the drag games. A drag moves the object by the pointer's movement; at the
// release it jumps back to where the drag began (unless FicaPosicao). That jump ends the trigger
// contact with the target under it, and that contact end is the drop: the pair goes to
// UteisDidaticos::Colidiu and EventoSoltar is raised. One release makes at most one drop, on the
// "Colisor" it overlapped most at the release; contacts that end any other way (while dragging,
// after a drag cut off by switching input off, or when code moves the object) are no drop.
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
    void onContactBegin(const Contact& contact) override;
    void onContactEnd(const Contact& contact) override;
    void onDisabled() override;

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

    // Physics steps after a release within which its contact end still counts as the drop.
    static constexpr std::uint64_t passosSoltura = 2;

private:
    // The touched target this object overlaps most now, or none.
    Handle<SceneObject> alvoMaisSobreposto() const;

    Vec3 posIni_;
    bool arrastando_ = false;
    // Targets touched now, in the order their contacts began.
    std::vector<Handle<SceneObject>> tocando_;
    // The target of the last release, until its contact end is taken as the drop.
    Handle<SceneObject> alvoSoltura_;
    std::uint64_t passoSoltura_ = 0;
};

} // namespace lumora::app
