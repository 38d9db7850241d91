#pragma once

#include "engine/core/Component.h"
#include "engine/data/TypeTable.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <array>
#include <string>

namespace lumora::app {

// The grown-ups' gate: the button must be held for 3 seconds (a short press starts over), then a
// sum such as "7 + 5" is answered from four numbers. The right one opens Painel and hides the
// gate; a wrong one closes the sum, and the button must be held again for a new one. The sums
// come from the app's random source, so a seeded run asks the same ones.
class PortaoResponsaveis : public Component {
public:
    // Fills while the button is held.
    Handle<Image> BarraSegurar;
    // The sum and its four answers (each a button calling Responde with its index).
    Handle<SceneObject> Pergunta;
    Handle<Text> TxtConta;
    std::array<Handle<Text>, 4> TxtOpcoes;
    // What the gate says under the button.
    Handle<Text> TxtAviso;
    // Shown, and the gate hidden, after the right answer.
    Handle<SceneObject> Painel;
    double tempoSegurar = 3.0;

    static inline const std::string AvisoSegurar = "Adulto: segure o botão por 3 segundos.";
    static inline const std::string AvisoConta = "Toque no resultado da conta.";
    static inline const std::string AvisoErro = "Resposta errada. Segure o botão de novo.";

    void onStart() override;
    // Bound to the hold button's pointer events.
    void Pressiona();
    void Solta();
    void Responde(int opcao);

    // The sum on screen: its answer and the four numbers offered (one of them the answer).
    int resposta() const { return resposta_; }
    const std::array<int, 4>& opcoes() const { return opcoes_; }

    static void describe(TypeTable<PortaoResponsaveis>& t) {
        t.field("BarraSegurar", &PortaoResponsaveis::BarraSegurar)
            .field("Pergunta", &PortaoResponsaveis::Pergunta)
            .field("TxtConta", &PortaoResponsaveis::TxtConta)
            .field("TxtOpcoes", &PortaoResponsaveis::TxtOpcoes)
            .field("TxtAviso", &PortaoResponsaveis::TxtAviso)
            .field("Painel", &PortaoResponsaveis::Painel)
            .field("tempoSegurar", &PortaoResponsaveis::tempoSegurar)
            .call("Pressiona", &PortaoResponsaveis::Pressiona)
            .call("Solta", &PortaoResponsaveis::Solta)
            .call("Responde", &PortaoResponsaveis::Responde);
    }

private:
    Routine segura(int toque);
    void montaConta();
    void enche(float parte);
    void avisa(const std::string& texto);

    // Counts presses and releases, so a hold routine knows when its press has ended.
    int toque_ = 0;
    int resposta_ = 0;
    std::array<int, 4> opcoes_{};
};

} // namespace lumora::app
