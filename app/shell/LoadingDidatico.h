#pragma once

#include "engine/core/Component.h"
#include "engine/data/TypeTable.h"

namespace lumora::app {

// Points the disabled Loading on its own object at the lesson menu or the lesson scene.
class LoadingDidatico : public Component {
public:
    // True: the lesson menu "MenuDidaticos"; false: the lesson scene "Didaticos".
    static inline bool Menu = false;

    static constexpr double tempoEspera = 0.5;

    void onStart() override;

    static void describe(TypeTable<LoadingDidatico>& /*t*/) {}

private:
    Routine ligaLoading();
};

} // namespace lumora::app
