#pragma once

#include "engine/core/Component.h"
#include "engine/data/TypeTable.h"

#include <string>

namespace lumora::app {

// A start screen: after sleepTime seconds it opens nextSceneName in its place (nothing when empty).
class Logo : public Component {
public:
    double sleepTime = 5;
    std::string nextSceneName;

    void onStart() override { startRoutine(espera()); }

    static void describe(TypeTable<Logo>& t) {
        t.field("sleepTime", &Logo::sleepTime).field("nextSceneName", &Logo::nextSceneName);
    }

private:
    Routine espera();
};

} // namespace lumora::app
