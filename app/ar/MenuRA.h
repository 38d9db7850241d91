#pragma once

#include "app/ar/InfoMenuRA.h"
#include "engine/core/Component.h"
#include "engine/data/TypeTable.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace lumora::app {

// The AR menu of the main menu: the book's AR activities on their pages' pictures. An activity
// is locked until the lesson it belongs to is done, and marked once it has been finished; an
// open one starts after the same safety message as from its lesson. Its object plays the theme.
class MenuRA : public Component {
public:
    // The loading panel with its Loading, for the activities and the way back.
    Handle<SceneObject> CanvasLoad;
    std::vector<InfoMenuRA> Lista;
    // The captions of a tile; a locked one gets the lesson's number after its text.
    std::string TxtBloqueada;
    std::string TxtLiberada;
    std::string TxtConcluida;
    // The line for grown-ups; MarcaPasta in its text becomes the folder of the printed pages.
    Handle<SceneObject> TxtResponsaveis;
    static inline const std::string MarcaPasta = "{pasta}";

    enum class Estado { Bloqueada, Liberada, Concluida };
    // A finished activity stays open even when its lesson is not done (it was reached from the lesson).
    static Estado estadoDe(const InfoMenuRA& atividade, const std::string& licoesFeitas,
                           const std::string& atividadesFeitas);

    void onStart() override;
    // The printed pages' folder in the content this run reads (beside its resources), absolute.
    std::filesystem::path pastaImpressao() const;
    // Shows every tile as the completion strings in the store say.
    void VerificaAtividades();
    // A tile was tapped: an open activity asks the safety question, whose button calls ChamaCenaRA.
    void Abrir(int indice);
    // Loads the activity chosen last.
    void ChamaCenaRA();
    void Voltar();

    static void describe(TypeTable<MenuRA>& t) {
        t.field("CanvasLoad", &MenuRA::CanvasLoad)
            .field("Lista", &MenuRA::Lista)
            .field("TxtBloqueada", &MenuRA::TxtBloqueada)
            .field("TxtLiberada", &MenuRA::TxtLiberada)
            .field("TxtConcluida", &MenuRA::TxtConcluida)
            .field("TxtResponsaveis", &MenuRA::TxtResponsaveis)
            .call("Abrir", &MenuRA::Abrir)
            .call("ChamaCenaRA", &MenuRA::ChamaCenaRA)
            .call("Voltar", &MenuRA::Voltar);
    }

private:
    std::optional<std::string> cenaEscolhida_;

    void mostraEstado(const InfoMenuRA& atividade, Estado estado);
    void mostraPastaImpressao();
    void carregaCena(const std::string& cena);
};

} // namespace lumora::app
