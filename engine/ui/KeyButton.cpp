/*
 * Reads a key from JSON by exact, case-sensitive name; anything else is reported through the
 * context and leaves `out` unchanged.
 */
#include "engine/ui/KeyButton.h"

namespace lumora {

void readValue(KeyInput::Kind& out, const nlohmann::json& value, ReadContext& context) {
    if (value == "Back") {
        out = KeyInput::Kind::Back;
    } else if (value == "Enter") {
        out = KeyInput::Kind::Enter;
    } else {
        context.fail("expected a key: Back or Enter");
    }
}

} // namespace lumora
