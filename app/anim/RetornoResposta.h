#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

namespace lumora {
class Graphic;
}

namespace lumora::app {

// What an answer looks like on screen, for a child who cannot hear its sound: a wrong drop
// shakes the piece, a wrong touch flashes red, a right answer grows a little under a warm light.
// The component adds itself to the object, runs once and goes; the object ends exactly as it
// began (position, scale, colour), also when it is hidden meanwhile.
class RetornoResposta : public Component {
public:
    enum class Tipo { treme, pisca, brilha };

    static constexpr double duracao = 0.45;
    // How far the piece swings each way, in canvas pixels.
    static constexpr float amplitudeTreme = 14;
    // The peak of the glow's growth.
    static constexpr float escalaBrilho = 1.15F;
    static constexpr Color corPisca = Color::fromBytes(255, 70, 70);
    static constexpr Color corBrilho = Color::fromBytes(255, 236, 110);
    static constexpr float alfaBrilho = 1.0F;
    // How far the glow reaches past each edge, as a part of the object's size.
    static constexpr float margemBrilho = 0.4F;
    static constexpr const char* imagemBrilho = "Imagens/UI/Brilho";

    // Starts the effect on the object; one already running there ends first.
    static void mostra(SceneObject& objeto, Tipo tipo);

    Tipo tipo() const { return tipo_; }

    void onDisabled() override;

private:
    Routine anima();
    // The look at time fraction t (0 and 1 are the object's own look).
    void aplica(float t);
    void restaura();

    Tipo tipo_ = Tipo::brilha;
    Vec2 posicao_;
    Vec3 escala_;
    Color cor_;
    Graphic* grafico_ = nullptr;
    Handle<SceneObject> halo_;
    bool ativo_ = false;
};

} // namespace lumora::app
