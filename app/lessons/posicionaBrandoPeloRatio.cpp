/*
 * Sets an object's local x from a small table keyed by screen ratio. onStart remembers the x the
 * scene gave, and posiciona uses it whenever the table has no match.
 */
#include "app/lessons/posicionaBrandoPeloRatio.h"

#include "app/lessons/AspectRatio.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <array>
#include <cstdio>
#include <string>

namespace lumora::app {
namespace {
struct PosicaoPorRatio {
    Vec2 ratio;
    float x;
};

constexpr std::array<PosicaoPorRatio, 6> tabela{{
    {{8, 5}, -945},
    {{3, 2}, -908},
    {{128, 75}, -985},
    {{137, 77}, -1008},
    {{5, 3}, -974},
    {{77, 47}, -962},
}};

std::string escreve(Vec2 ratio) {
    std::array<char, 64> texto{};
    std::snprintf(texto.data(), texto.size(), "(%.1f, %.1f)", static_cast<double>(ratio.x),
                  static_cast<double>(ratio.y));
    return texto.data();
}
} // namespace

std::optional<float> posicionaBrandoPeloRatio::posicaoPara(Vec2 ratio) {
    for (const auto& linha : tabela) {
        // The pair is compared, not the quotient: (8, 5) gives -945, while (16, 10) would find
        // nothing.
        if (linha.ratio == ratio) {
            return linha.x;
        }
    }
    return std::nullopt;
}

void posicionaBrandoPeloRatio::onStart() {
    // Must be read before posiciona overwrites x, or the fallback would be lost.
    xDaCena_ = object().localPosition().x;
    posiciona();
}

void posicionaBrandoPeloRatio::posiciona() {
    const Screen& tela = engine().screen();
    const Vec2 ratio = AspectRatio::GetAspectRatio(tela.width, tela.height);
    Log::info("Ratio: " + escreve(ratio));
    Vec3 local = object().localPosition();
    // Going from a listed ratio to an unlisted one brings back the scene's x instead of keeping
    // the last table value.
    local.x = posicaoPara(ratio).value_or(xDaCena_);
    object().setLocalPosition(local);
    Log::info("Ratio: " + escreve(ratio));
}

} // namespace lumora::app
