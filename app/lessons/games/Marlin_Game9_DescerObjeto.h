#pragma once

#include "engine/core/Component.h"
#include "engine/core/Vec2.h"
#include "engine/data/TypeTable.h"

namespace lumora::app {

// Moves a picture of the sorting game down step by step while InfosDidaticos::BloqueiaDescida
// is clear; at the bottom trigger ("ColisorFinal") it goes back to the top.
class Marlin_Game9_DescerObjeto : public Component {
public:
    static inline const std::string TagFinal = "ColisorFinal";

    void onEnabled() override;
    void onContactBegin(const Contact& contact) override;
    // Says the picture's word through the sorting game of the scene (bound to a touch).
    void ChamaTocarSom();

    static void describe(TypeTable<Marlin_Game9_DescerObjeto>& t) {
        t.call("ChamaTocarSom", &Marlin_Game9_DescerObjeto::ChamaTocarSom);
    }

private:
    Routine descer();
    bool sendoArrastada() const;

    Vec2 posiInicial{0, 682};
    // Seconds between two steps (at most one step a frame) and units per step.
    float tempo = 0.01F;
    float valorDescida = 2;
};

} // namespace lumora::app
