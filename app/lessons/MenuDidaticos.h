#pragma once

#include "engine/core/Component.h"
#include "engine/data/TypeTable.h"

namespace lumora::app {

// The lesson menu: shows the book's lesson numbers and opens the lesson scene on the one tapped.
class MenuDidaticos : public Component {
public:
    Handle<SceneObject> CanvasLoad;
    Handle<SceneObject> EvntSystem;
    // The selection effect put on the tapped number.
    Handle<SceneObject> Efeito;

    static constexpr double tempoEfeito = 1.5;

    // The book's menu template, which the menu makes as it starts: prepared by a background load.
    static std::string caminhoMenu();

    void onStart() override;

    // Opens lesson number id (1 to 10) after the selection effect, with every widget off.
    void ChamaDidatico(int id);
    // Back to the main menu.
    void FechaDidatico();

    static void describe(TypeTable<MenuDidaticos>& t) {
        t.field("CanvasLoad", &MenuDidaticos::CanvasLoad)
            .field("EvntSystem", &MenuDidaticos::EvntSystem)
            .field("Efeito", &MenuDidaticos::Efeito)
            .call("ChamaDidatico", &MenuDidaticos::ChamaDidatico)
            .call("FechaDidatico", &MenuDidaticos::FechaDidatico);
    }

private:
    Routine abreLicao();
    void carregaCena(const std::string& cena);
};

} // namespace lumora::app
