/*
 * Fills the grown-ups' panel from the progress store whenever it is enabled, and turns the filled
 * panel into a report. Preenche writes the title and summary and rebuilds both lists, emptying
 * each one first so that repeated calls do not pile up rows. The report routine refreshes the
 * panel, hides the buttons, waits for the screen capture and then writes the CSV, while
 * compartilhando_ keeps a second report from starting. Scene handles may be empty: a missing text
 * is skipped and a missing list container is logged.
 */
#include "app/progress/PainelResponsaveis.h"

#include "app/progress/Progresso.h"
#include "app/progress/RelatorioProgresso.h"
#include "app/shell/InfosControle.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/Instantiate.h"
#include "engine/device/FileSharing.h"
#include "engine/device/ScreenCapture.h"
#include "engine/device/StorageFolder.h"
#include "engine/device/WallClock.h"
#include "engine/render/Texture.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/RawImage.h"

#include <cstdio>
#include <filesystem>
#include <system_error>
#include <functional>
#include <memory>
#include <optional>

namespace lumora::app {

namespace {
// 59 gives "59 s", 60 gives "1 min 0 s" and 125 gives "2 min 5 s". There is no step for hours, so
// 3725 gives "62 min 5 s".
std::string tempo(int segundos) {
    if (segundos < 60) {
        return std::to_string(segundos) + " s";
    }
    return std::to_string(segundos / 60) + " min " + std::to_string(segundos % 60) + " s";
}

// Looks the text up by the child's name, so a child renamed in the prefab is logged with the row's
// path while the row's other texts are still written.
void textoDoFilho(SceneObject& linha, const char* nome, const std::string& texto) {
    SceneObject* filho = linha.findChild(nome);
    Text* alvo = filho != nullptr ? filho->getComponent<Text>() : nullptr;
    if (alvo == nullptr) {
        Log::error(linha.path() + ": the row has no text \"" + nome + "\"");
        return;
    }
    alvo->text = texto;
}

void esvazia(SceneObject* container) {
    if (container == nullptr) {
        return;
    }
    for (SceneObject* filho : container->children()) {
        filho->destroy();
    }
}

std::string hoje(const WallTime& dia) {
    // A date such as "24/12/2026" needs 10 characters and the terminator; snprintf cuts longer
    // text instead of writing past the end.
    char texto[16];
    std::snprintf(texto, sizeof texto, "%02d/%02d/%04d", dia.day, dia.month, dia.year);
    return texto;
}
} // namespace

void PainelResponsaveis::onEnabled() { Preenche(); }

void PainelResponsaveis::escreve(const Handle<Text>& alvo, const std::string& texto) const {
    if (Text* t = alvo.get()) {
        t->text = texto;
    }
}

int PainelResponsaveis::fotosSalvas() const {
    const auto* pasta = engine().findService<StorageFolder>();
    if (pasta == nullptr) {
        return 0;
    }
    return static_cast<int>(pasta->list("Pintura_*.png").size() + pasta->list("Selfie_*.png").size());
}

void PainelResponsaveis::Preenche() {
    const std::string usuario = InfosControle::store().getString("Usuario");
    const auto* relogio = engine().findService<WallClock>();
    // An empty user name becomes "aluno", and without a wall clock the title ends after the name.
    escreve(TxtTitulo, "Progresso de " + (usuario.empty() ? std::string("aluno") : usuario) +
                           (relogio != nullptr ? " em " + hoje(relogio->now()) : std::string()));
    preencheLinhas();
    preenchePalavras();
    escreve(TxtResumo, "Figuras para colorir completas: " + std::to_string(Progresso::figurasCompletas()) +
                           " de 13      Fotos e pinturas salvas: " + std::to_string(fotosSalvas()));
}

void PainelResponsaveis::preencheLinhas() {
    SceneObject* container = Linhas.get();
    esvazia(container);
    if (container == nullptr) {
        Log::error("PainelResponsaveis: Linhas is not set");
        return;
    }
    for (const Progresso::Resumo& r : Progresso::resumo()) {
        SceneObject* linha = instantiate(PrefabLinha, container);
        if (linha == nullptr) {
            Log::error("PainelResponsaveis: cannot make a row from " + PrefabLinha);
            return;
        }
        linha->setName(r.atividade.chave());
        textoDoFilho(*linha, "Atividade", r.atividade.nome());
        // This comes from the completion flag, not from the finish count in the next column, so
        // the two are independent.
        textoDoFilho(*linha, "Concluida", r.concluida ? "Sim" : "Não");
        // Starts, then finishes: three starts and two finishes read "3 / 2".
        textoDoFilho(*linha, "Vezes", std::to_string(r.iniciadas) + " / " + std::to_string(r.concluidas));
        textoDoFilho(*linha, "Acertos", std::to_string(r.acertos));
        textoDoFilho(*linha, "Erros", std::to_string(r.erros));
        textoDoFilho(*linha, "Tempo", tempo(r.segundos));
        textoDoFilho(*linha, "Ultima", r.ultimoDia.empty() ? "nunca" : r.ultimoDia);
    }
}

void PainelResponsaveis::preenchePalavras() {
    SceneObject* container = Palavras.get();
    esvazia(container);
    const auto palavras = Progresso::palavrasParaPraticar();
    // Settled before the container check, so the "no words" text still follows the list when
    // Palavras is not set.
    if (SceneObject* vazio = TxtSemPalavras.get() != nullptr ? &TxtSemPalavras->object() : nullptr) {
        vazio->setActive(palavras.empty());
    }
    if (container == nullptr) {
        Log::error("PainelResponsaveis: Palavras is not set");
        return;
    }
    int mostradas = 0;
    for (const Progresso::PalavraErrada& p : palavras) {
        // The counter is compared before it goes up: with MaxPalavras at 8, eight words are made
        // and the ninth ends the loop. The list is sorted, so the cut drops the least missed
        // words.
        if (mostradas++ == MaxPalavras) {
            break;
        }
        SceneObject* item = instantiate(PrefabPalavra, container);
        if (item == nullptr) {
            Log::error("PainelResponsaveis: cannot make a word from " + PrefabPalavra);
            return;
        }
        item->setName(p.palavra);
        textoDoFilho(*item, "Nome", p.palavra + " (" + std::to_string(p.erros) + ")");
        SceneObject* imagem = item->findChild("Imagem");
        auto* raw = imagem != nullptr ? imagem->getComponent<RawImage>() : nullptr;
        const std::string caminho = Progresso::caminhoImagem(p.palavra);
        // A word without a picture keeps its text and only has its image child hidden.
        if (raw != nullptr && engine().resources().exists<Texture>(caminho)) {
            raw->texture = engine().resources().load<Texture>(caminho);
        } else if (imagem != nullptr) {
            imagem->setActive(false);
        }
    }
}

void PainelResponsaveis::CompartilharRelatorio() {
    // The routine raises this flag before its first wait and lowers it once the capture has
    // answered, so presses in between do nothing.
    if (!compartilhando_) {
        startRoutine(compartilha());
    }
}

Routine PainelResponsaveis::compartilha() {
    auto* captura = engine().findService<ScreenCapture>();
    auto* pasta = engine().findService<StorageFolder>();
    auto* relogio = engine().findService<WallClock>();
    // Checked before anything changes, so this exit leaves the buttons and the flag as they were.
    if (captura == nullptr || pasta == nullptr || relogio == nullptr) {
        Log::error("PainelResponsaveis: the report needs the screen capture, the storage folder and the wall clock");
        InfosControle::InstanciaMsg(MsgErroRelatorio);
        co_return;
    }
    compartilhando_ = true;
    // The panel is refilled and the CSV text built before the wait, so the picture and the figures
    // come from the same moment.
    Preenche();
    const std::string usuario = InfosControle::store().getString("Usuario");
    const WallTime dia = relogio->now();
    const std::string csv = RelatorioProgresso::csv(usuario, dia, fotosSalvas());
    if (SceneObject* botoes = Botoes.get()) {
        botoes->setActive(false);
    }
    escreve(TxtEstado, "");
    // The outer optional stays empty until the callback runs; the inner one is empty when the
    // capture gave no file. Shared ownership keeps the slot alive for the callback even if this
    // routine has ended.
    auto resposta = std::make_shared<std::optional<std::optional<std::filesystem::path>>>();
    captura->capture(pasta->root(), RelatorioProgresso::nomeArquivo(usuario, dia),
                     [resposta](const std::optional<std::filesystem::path>& arquivo) { *resposta = arquivo; });
    // Named, not a temporary inside the co_await: the compiler destroys such captures twice.
    const std::function<bool()> respondeu = [resposta] { return resposta->has_value(); };
    co_await waitUntil(respondeu);
    // The handle is read again because the pointer taken before the wait may no longer be valid.
    if (SceneObject* botoes = Botoes.get()) {
        botoes->setActive(true);
    }
    compartilhando_ = false;
    const std::optional<std::filesystem::path>& imagem = **resposta;
    if (!imagem || !RelatorioProgresso::gravaCsv(*imagem, csv)) {
        // A report is its picture and its figures together, or nothing.
        if (imagem) {
            std::error_code erro;
            // The error_code form does not throw, so the message below appears even if the picture
            // cannot be deleted.
            std::filesystem::remove(*imagem, erro);
        }
        InfosControle::InstanciaMsg(MsgErroRelatorio);
        co_return;
    }
    escreve(TxtEstado, "Relatório salvo na galeria: " + imagem->filename().string());
    // Without the sharing service the report is still saved and announced.
    if (auto* envio = engine().findService<FileSharing>()) {
        envio->share(*imagem, "image/png");
    }
}

} // namespace lumora::app
