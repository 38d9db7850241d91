#pragma once

#include "engine/core/Component.h"
#include "engine/core/InputQueue.h"
#include "engine/data/ReadContext.h"
#include "engine/data/TypeTable.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <vector>

namespace lumora {

// Lets keys press the button on its object: "Back" (Escape, a tablet's back key) on a screen's
// back or close button, "Enter" on a confirming one. A key goes to the topmost such button that
// is on screen, interactable and not covered (a message box over a screen takes its keys, a
// loading panel takes them all); with none, the key does nothing.
class KeyButton : public Component {
public:
    std::vector<KeyInput::Kind> keys{KeyInput::Kind::Back};

    bool answers(KeyInput::Kind key) const { return std::find(keys.begin(), keys.end(), key) != keys.end(); }

    static void describe(TypeTable<KeyButton>& t) { t.field("keys", &KeyButton::keys); }
};

// Data files name the key: "Back" or "Enter".
void readValue(KeyInput::Kind& out, const nlohmann::json& value, ReadContext& context);

} // namespace lumora
