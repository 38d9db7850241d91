#pragma once

#include "engine/core/Component.h"
#include "engine/data/TypeTable.h"

#include <optional>

namespace lumora::app {

// On start and whenever the screen changes size, moves its object sideways to the local x that a
// table of known screen ratios gives; any other ratio leaves it where the scene put it.
class posicionaBrandoPeloRatio : public Component {
public:
    // The local x for a ratio as GetAspectRatio gives it, if the ratio is in the table.
    static std::optional<float> posicaoPara(Vec2 ratio);

    void onStart() override;
    void onScreenChanged() override { posiciona(); }

    static void describe(TypeTable<posicionaBrandoPeloRatio>& /*t*/) {}

private:
    void posiciona();

    float xDaCena_ = 0;
};

} // namespace lumora::app
