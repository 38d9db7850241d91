#pragma once

#include "engine/audio/AudioPlayer.h"
#include "tests/app/lessons/LessonFixture.h"

#include <algorithm>
#include <string>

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
        return std::any_of(kids.begin(), kids.end(),
                           [](SceneObject* o) { return o->name() == "ImgBloqueio" && !o->isDestroyQueued(); });
    }
    bool gone(const std::string& path) { return scene().findIncludingInactive(at(path)) == nullptr; }
    // A drag and its release, then the frames that report the drop.
    void drop(const std::string& from, const std::string& to) {
        player().drag(at(from), at(to));
        player().frames(3);
    }

private:
    int lessonIndex_;

protected:
    const std::string jogo;
};

} // namespace lumora::app::testing
