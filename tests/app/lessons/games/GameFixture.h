#pragma once

#include "engine/audio/AudioPlayer.h"
#include "tests/app/lessons/LessonFixture.h"

#include <algorithm>
#include <string>
#include <vector>

namespace lumora::app::testing {

// One lesson game on the lesson scene, as the child plays it: drags, touches, its sounds.
class GameFixture : public LessonFixture {
protected:
    GameFixture(int lessonIndex, std::string game) : lessonIndex_(lessonIndex), jogo(std::move(game)) {}

    void SetUp() override {
        LessonFixture::SetUp();
        openLesson(lessonIndex_);
    }

    std::string at(const std::string& path) const { return jogo + "/" + path; }
    AudioPlayer& sound() { return *object(jogo).getComponent<AudioPlayer>(); }
    std::string clipName() { return sound().clip != nullptr ? sound().clip->name() : ""; }
    double now() { return engine().time().gameTime; }
    bool overlay() {
        const auto kids = object(jogo).children();
        return std::any_of(kids.begin(), kids.end(), [](SceneObject* o) {
            return o->name() == "ImgBloqueio" && !o->isDestroyQueued();
        });
    }
    bool gone(const std::string& path) { return scene().findIncludingInactive(at(path)) == nullptr; }
    // A drag and its release, then the frames that report the drop.
    void drop(const std::string& from, const std::string& to) {
        player().drag(at(from), at(to));
        player().frames(3);
    }
    // The same between two objects (pieces of the same name are told apart this way).
    void drop(const SceneObject& from, const SceneObject& to) {
        player().drag(player().screenPointOf(from), player().screenPointOf(to));
        player().frames(3);
    }
    // The children of a row that stay (those being destroyed left out).
    std::vector<SceneObject*> row(const std::string& path) {
        std::vector<SceneObject*> out;
        for (SceneObject* o : object(at(path)).children()) {
            if (!o->isDestroyQueued()) {
                out.push_back(o);
            }
        }
        return out;
    }

private:
    int lessonIndex_;

protected:
    const std::string jogo;
};

} // namespace lumora::app::testing
