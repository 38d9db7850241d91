#pragma once

#include "app/ar/InfoRecompensa.h"
#include "engine/core/Component.h"
#include "engine/data/TypeTable.h"

#include <optional>
#include <vector>

namespace lumora::app {

// The reward panel of an AR activity: the reward pictures, then the score box, and from there
// back to the activity's lesson or the activity again.
class UteisRecompensa : public Component {
public:
    Handle<SceneObject> BoxScore;
    Handle<SceneObject> CanvasLoad;
    bool GameDragDrop = true; // the scene runs the drag game (else the click game)
    std::vector<InfoRecompensa> Lista; // only the first entry is shown
    Handle<SceneObject> guardaGO;

    void onStart() override;
    void HabilitaScore();
    void RefazerGame(bool avanca);

    static void describe(TypeTable<UteisRecompensa>& t) {
        t.field("BoxScore", &UteisRecompensa::BoxScore)
            .field("CanvasLoad", &UteisRecompensa::CanvasLoad)
            .field("GameDragDrop", &UteisRecompensa::GameDragDrop)
            .field("Lista", &UteisRecompensa::Lista)
            .call("HabilitaScore", &UteisRecompensa::HabilitaScore)
            .call("RefazerGame", &UteisRecompensa::RefazerGame);
    }

private:
    // The lesson the activity belongs to, from the scene's game; nullopt (logged) without one.
    std::optional<int> licaoDaAtividade() const;
};

} // namespace lumora::app
