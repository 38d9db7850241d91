#pragma once

#include "app/lessons/games/InfosDidaticos.h"
#include "app/lessons/games/InfosMarlinGame3.h"
#include "engine/data/TypeTable.h"

#include <vector>

namespace lumora::app {

// Lesson 3: pictures of people and a row of objects. A voice says who gets what and the child
// drags that object onto that person. Every entry is asked once, in random order.
class Marlin_Game3 : public InfosDidaticos {
public:
    // The row of draggable objects, laid out by a horizontal layout group.
    Handle<SceneObject> BoxObjts;
    std::vector<InfosMarlinGame3> Lista;

    static constexpr double tempoLayout = 1.0;

    void onEnabled() override;
    // The drop handler of every object of the row.
    void TestarAcerto();

    static void describe(TypeTable<Marlin_Game3>& t) {
        t.field("BoxObjts", &Marlin_Game3::BoxObjts)
            .field("Lista", &Marlin_Game3::Lista)
            .call("TestarAcerto", &Marlin_Game3::TestarAcerto);
    }

private:
    bool dadosCompletos() const;
    // The prompt being asked, or nullptr past the end of the list.
    const InfosMarlinGame3* atual() const;
    Routine liberaLinha();
    Routine tocarAudio();
    Routine tocarAcertoErro(bool acerto);
};

} // namespace lumora::app
