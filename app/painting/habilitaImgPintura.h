#pragma once

#include "engine/core/Component.h"
#include "engine/data/TypeTable.h"

#include <string>
#include <vector>

namespace lumora::app {

// The painting screen's picture list: one button per picture the finished lessons (pictures 0
// to 9) and AR activities (pictures 10 to 12) of the chosen book unlock. Its object plays the
// book's theme when the sound is on.
class habilitaImgPintura : public Component {
public:
    static constexpr int licoes = 10;
    static constexpr int atividadesRA = 3;

    // The scrolling list's content that receives the buttons.
    Handle<SceneObject> ContentImgs;

    void onStart() override;
    void Recarrega();

    // The numbers of the unlocked pictures, in order, from the two completion strings: only an
    // explicit "S" unlocks, and AR activity k is always picture 10 + k.
    static std::vector<int> imagensLiberadas(const std::string& licoesFeitas, const std::string& atividadesFeitas);

    static void describe(TypeTable<habilitaImgPintura>& t) {
        t.field("ContentImgs", &habilitaImgPintura::ContentImgs).call("Recarrega", &habilitaImgPintura::Recarrega);
    }

private:
    void verificaImgsLiberadas();
    void instanciaBtn(int num);
};

} // namespace lumora::app
