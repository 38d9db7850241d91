#pragma once

#include "engine/core/Component.h"
#include "engine/data/TypeTable.h"
#include "engine/ui/Text.h"

#include <string>

namespace lumora::app {

// The grown-ups' panel: one row per lesson and AR activity (done, times played and finished, right
// and wrong answers, time played, last day), the words to practise again with their pictures, the
// colouring figures finished and the pictures saved. "Compartilhar relatório" captures it as the
// report picture into the saved-pictures folder, writes the CSV beside it and shares the picture.
class PainelResponsaveis : public Component {
public:
    Handle<Text> TxtTitulo;
    // Rows from PrefabLinha, whose texts are named after the columns.
    Handle<SceneObject> Linhas;
    std::string PrefabLinha = "Prefabs/Responsaveis/LinhaProgresso";
    // Words from PrefabPalavra (a raw image "Imagem" and a text "Nome"), most missed first.
    Handle<SceneObject> Palavras;
    std::string PrefabPalavra = "Prefabs/Responsaveis/PalavraPraticar";
    int MaxPalavras = 8;
    Handle<Text> TxtSemPalavras;
    Handle<Text> TxtResumo;
    // Hidden while the report is captured.
    Handle<SceneObject> Botoes;
    Handle<Text> TxtEstado;

    static inline const std::string MsgErroRelatorio = "Não foi possível salvar o relatório.";

    void onEnabled() override;
    void Preenche();
    void CompartilharRelatorio();

    static void describe(TypeTable<PainelResponsaveis>& t) {
        t.field("TxtTitulo", &PainelResponsaveis::TxtTitulo)
            .field("Linhas", &PainelResponsaveis::Linhas)
            .field("PrefabLinha", &PainelResponsaveis::PrefabLinha)
            .field("Palavras", &PainelResponsaveis::Palavras)
            .field("PrefabPalavra", &PainelResponsaveis::PrefabPalavra)
            .field("MaxPalavras", &PainelResponsaveis::MaxPalavras)
            .field("TxtSemPalavras", &PainelResponsaveis::TxtSemPalavras)
            .field("TxtResumo", &PainelResponsaveis::TxtResumo)
            .field("Botoes", &PainelResponsaveis::Botoes)
            .field("TxtEstado", &PainelResponsaveis::TxtEstado)
            .call("Preenche", &PainelResponsaveis::Preenche)
            .call("CompartilharRelatorio", &PainelResponsaveis::CompartilharRelatorio);
    }

    // The pictures and selfies in the saved-pictures folder (the reports left out).
    int fotosSalvas() const;

private:
    void preencheLinhas();
    void preenchePalavras();
    Routine compartilha();
    void escreve(const Handle<Text>& alvo, const std::string& texto) const;

    bool compartilhando_ = false;
};

} // namespace lumora::app
