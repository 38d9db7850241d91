#pragma once

#include "engine/core/Component.h"
#include "engine/data/TypeTable.h"

namespace lumora::app {

// On or under the page object the tracker shows and hides: shows the drag game's objects while
// the page is found and hides them when it is lost.
class JogosRA_VerificaObj : public Component {
public:
    void onEnabled() override;
    void onDisabled() override;

    static void describe(TypeTable<JogosRA_VerificaObj>& /*t*/) {}

private:
    void avisa(bool ativa);
};

} // namespace lumora::app
