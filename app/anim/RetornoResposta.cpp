/*
 * Plays a short effect on a scene object, a sideways shake, colour flashes or a swell with a glow,
 * then puts the object back. The static entry point reuses or adds the component, records the
 * object's position, scale and colour, and starts a routine that passes progress from 0 towards 1
 * to the per-frame step. The restoring step runs at the end, on disable and before a new effect,
 * and the active flag lets it act once per recording.
 */
#include "app/anim/RetornoResposta.h"

#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/core/UiRect.h"
#include "engine/ui/Image.h"

#include <cmath>
#include <numbers>

namespace lumora::app {

namespace {

// The object's colour moved a fraction f of the way to itself tinted by `tinta`.
Color tingida(Color propria, Color tinta, float f) {
    // Multiplying the channels gives the full tint: red 0.8 with tint 0.5 aims at 0.4, and f = 0.5
    // lands on 0.6. Alpha stays the object's own.
    const Color alvo{propria.r * tinta.r, propria.g * tinta.g, propria.b * tinta.b, propria.a};
    return {propria.r + (alvo.r - propria.r) * f, propria.g + (alvo.g - propria.g) * f,
            propria.b + (alvo.b - propria.b) * f, propria.a};
}

// A warm round light reaching past the object's edges, over it and never in the way of a touch.
Handle<SceneObject> criaHalo(SceneObject& objeto, std::shared_ptr<Texture> luz) {
    auto halo = std::make_unique<SceneObject>("Brilho");
    UiRect& rect = halo->ensureUiRect();
    const float m = RetornoResposta::margemBrilho;
    // Anchors are fractions of the parent, so with sizeDelta zero the halo grows with the object:
    // a margin of 0.25 would make it 1.5 times as wide.
    rect.anchorMin = {-m, -m};
    rect.anchorMax = {1 + m, 1 + m};
    rect.sizeDelta = {0, 0};
    auto* imagem = halo->addComponent<Image>();
    imagem->sprite = std::move(luz);
    imagem->color = RetornoResposta::corBrilho;
    imagem->color.a = 0;
    imagem->raycastTarget = false;
    return objeto.addChild(std::move(halo)).handle();
}

} // namespace

void RetornoResposta::mostra(SceneObject& objeto, Tipo tipo) {
    auto* retorno = objeto.getComponent<RetornoResposta>();
    if (retorno != nullptr) {
        // Stop and restore come before the recording below; otherwise a half-shaken position or
        // half-tinted colour would be recorded as the object's own.
        retorno->stopAllRoutines();
        retorno->restaura();
    } else {
        retorno = objeto.addComponent<RetornoResposta>();
    }
    retorno->tipo_ = tipo;
    retorno->posicao_ = objeto.anchoredPosition();
    retorno->escala_ = objeto.localScale();
    retorno->grafico_ = objeto.getComponent<Graphic>();
    retorno->cor_ = retorno->grafico_ != nullptr ? retorno->grafico_->color : Color::white();
    retorno->ativo_ = true;
    if (tipo == Tipo::brilha) {
        retorno->halo_ = criaHalo(objeto, retorno->engine().resources().load<Texture>(imagemBrilho));
    }
    if (retorno->isActiveAndEnabled()) {
        retorno->startRoutine(retorno->anima());
    } else {
        // No routine will run to end the effect, so the halo just made is removed at once.
        retorno->restaura();
    }
}

Routine RetornoResposta::anima() {
    engine().keepFramesComing(duracao);
    const double inicio = engine().time().gameTime;
    // The step never sees t / duracao reach 1; restaura sets the exact end state.
    for (double t = 0; t < duracao; t = engine().time().gameTime - inicio) {
        aplica(static_cast<float>(t / duracao));
        co_await nextFrame();
    }
    restaura();
    // Comes last, since the component gives itself up here and its members must not be used
    // afterwards.
    object().removeComponent(*this);
}

void RetornoResposta::aplica(float t) {
    constexpr float pi = std::numbers::pi_v<float>;
    switch (tipo_) {
    case Tipo::treme: {
        // Four swings that die away.
        const float desvio = amplitudeTreme * std::sin(2 * pi * 4 * t) * (1 - t);
        // At t = 1/16 the sine is 1 and the offset 15/16 of the amplitude. Only x is driven; y is
        // read live.
        object().setAnchoredPosition({posicao_.x + desvio, object().anchoredPosition().y});
        break;
    }
    case Tipo::pisca: {
        // Two flashes.
        const float s = std::sin(2 * pi * t);
        if (grafico_ != nullptr) {
            // Squaring makes the sine's negative half a second flash: full tint at t = 0.25 and
            // 0.75, none at 0, 0.5 and 1.
            grafico_->color = tingida(cor_, corPisca, s * s);
        }
        break;
    }
    case Tipo::brilha: {
        const float f = std::sin(pi * t);
        // Rises from 1 to escalaBrilho at t = 0.5 and falls back, in step with the halo's alpha.
        const float k = 1 + (escalaBrilho - 1) * f;
        object().setLocalScale({escala_.x * k, escala_.y * k, escala_.z});
        if (Image* halo = halo_.get() != nullptr ? halo_->getComponent<Image>() : nullptr) {
            halo->color.a = alfaBrilho * f;
        }
        break;
    }
    }
}

void RetornoResposta::restaura() {
    if (!ativo_) {
        return;
    }
    // Cleared first, so a later call cannot write old values over changes made since.
    ativo_ = false;
    switch (tipo_) {
    case Tipo::treme:
        // Only the swing is undone: a falling piece may have moved on down meanwhile.
        object().setAnchoredPosition({posicao_.x, object().anchoredPosition().y});
        break;
    case Tipo::brilha:
        object().setLocalScale(escala_);
        if (SceneObject* halo = halo_.get()) {
            halo->destroy();
        }
        halo_.reset();
        break;
    case Tipo::pisca:
        if (grafico_ != nullptr) {
            grafico_->color = cor_;
        }
        break;
    }
}

void RetornoResposta::onDisabled() {
    restaura();
}

} // namespace lumora::app
