#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/data/TypeTable.h"

#include <vector>

namespace lumora::app {

// A path of waypoints for the AR walkers, in order; it comes with the scene.
class EditorPoints : public Component {
public:
    Color rayColor = Color::white();
    std::vector<Handle<SceneObject>> Objetos;
    std::vector<Handle<SceneObject>> theArray;

    static void describe(TypeTable<EditorPoints>& t) {
        t.field("rayColor", &EditorPoints::rayColor).field("Objetos", &EditorPoints::Objetos).field("theArray", &EditorPoints::theArray);
    }
};

} // namespace lumora::app
