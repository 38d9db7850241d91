#pragma once

#include "engine/core/Component.h"
#include "engine/data/TypeTable.h"

#include <optional>
#include <string_view>

namespace lumora::app {

// On a lesson number of the lesson menu, named "Numero" + the lesson number: a press on it
// puts the menu's selection effect on it and opens that lesson.
class InteracaoNumeroDidatico : public Component {
public:
    // The lesson number in an object name: every "Numero" removed, the rest read as a decimal
    // integer; nothing when the rest is not one.
    static std::optional<int> numeroDe(std::string_view nome);

    bool handlesPointer() const override { return true; }
    void onPointerDown(const PointerEvent& event) override;

    static void describe(TypeTable<InteracaoNumeroDidatico>& /*t*/) {}
};

} // namespace lumora::app
