/*
 * Moves steps between two stacks, feitos_ for those done and desfeitos_ for those undone, while
 * mostra switches their objects and background to match. Each step holds the drawing order before
 * and after it, which the caller takes over as its counter. Objects are destroyed only in
 * registra, once no remaining step could show them again.
 */
#include "app/painting/HistoricoDesenho.h"

namespace lumora::app {

void HistoricoDesenho::registraTraco(SceneObject& traco, int ordem) {
    Passo passo;
    passo.objetos.push_back(traco.handle());
    passo.ordemAntes = ordem - 1;
    passo.ordemDepois = ordem;
    registra(std::move(passo));
}

void HistoricoDesenho::limpa(SceneObject& desenho, int ordem, const Handle<RawImage>& fundo,
                             std::shared_ptr<Texture> transparente) {
    Passo passo;
    passo.limpeza = true;
    for (SceneObject* filho : desenho.children()) {
        // Strokes already hidden by an undo or an earlier clear are left out, so undoing this
        // clear does not bring them back.
        if (filho->activeSelf() && !filho->isDestroyQueued()) {
            passo.objetos.push_back(filho->handle());
        }
    }
    // ordemDepois keeps its default of 0, so redoing the clear restarts the numbering.
    passo.ordemAntes = ordem;
    passo.fundo = fundo;
    if (RawImage* imagem = fundo.get()) {
        passo.fundoAntes = imagem->texture;
    }
    passo.fundoDepois = std::move(transparente);
    mostra(passo, true);
    registra(std::move(passo));
}

void HistoricoDesenho::registra(Passo passo) {
    // Strokes that could have been redone are gone for good once something new is drawn.
    for (const Passo& desfeito : desfeitos_) {
        // The objects of an undone clear are back on screen and belong to the drawing, so they
        // must survive.
        if (!desfeito.limpeza) {
            for (const auto& objeto : desfeito.objetos) {
                if (SceneObject* o = objeto.get()) {
                    o->destroy();
                }
            }
        }
    }
    desfeitos_.clear();
    feitos_.push_back(std::move(passo));
    if (feitos_.size() > maxPassos) {
        // What the oldest clear hid can never be brought back now.
        const Passo& velho = feitos_.front();
        // A stroke that drops out of the history stays in the drawing and merely can no longer be
        // undone.
        if (velho.limpeza) {
            for (const auto& objeto : velho.objetos) {
                if (SceneObject* o = objeto.get()) {
                    o->destroy();
                }
            }
        }
        feitos_.pop_front();
    }
}

void HistoricoDesenho::mostra(const Passo& passo, bool feito) {
    // A stroke shows while its step is done; what a clear hid shows while the clear is undone.
    const bool visivel = passo.limpeza ? !feito : feito;
    for (const auto& objeto : passo.objetos) {
        setActive(objeto, visivel);
    }
    if (RawImage* imagem = passo.fundo.get(); imagem != nullptr && passo.limpeza) {
        imagem->texture = feito ? passo.fundoDepois : passo.fundoAntes;
    }
}

std::optional<int> HistoricoDesenho::desfaz() {
    if (feitos_.empty()) {
        return std::nullopt;
    }
    Passo passo = std::move(feitos_.back());
    feitos_.pop_back();
    mostra(passo, false);
    desfeitos_.push_back(std::move(passo));
    // Read from the stack because passo has been moved from.
    return desfeitos_.back().ordemAntes;
}

std::optional<int> HistoricoDesenho::refaz() {
    if (desfeitos_.empty()) {
        return std::nullopt;
    }
    feitos_.push_back(std::move(desfeitos_.back()));
    desfeitos_.pop_back();
    mostra(feitos_.back(), true);
    return feitos_.back().ordemDepois;
}

void HistoricoDesenho::esquece() {
    feitos_.clear();
    desfeitos_.clear();
}

} // namespace lumora::app
