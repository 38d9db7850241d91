/*
 * Plays a half-second clip through an AudioPlayer and checks when isPlaying turns true and false.
 * The fixture writes the clip, builds an engine and gives the new player one frame before a test
 * starts. The tests then drive that player directly or by advancing the virtual clock, so the
 * results depend on game time and not on real waiting.
 */
#include "engine/audio/AudioPlayer.h"

#include "engine/audio/InstallAudio.h"
#include "engine/core/Scene.h"
#include "tests/engine/audio/WavFile.h"
#include "tests/engine/store/TempFolder.h"

#include <gtest/gtest.h>

namespace lumora {
namespace {

// A player on a headless engine at 10 frames per second, with a half-second clip as a resource.
class AudioPlayerTest : public testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(folder / "Audios");
        // 11025 frames at 22050 per second last 0.5 s. The file has to be on disk before the clip
        // is loaded below.
        writeWav(folder / "Audios/SomEncaixe.wav", 22050, 1, 11025);
        engine = std::make_unique<Engine>(EngineOptions{std::make_unique<VirtualClock>(0.1), 0.02, folder.path()});
        installAudio(*engine, false);
        player = engine->activeScene().createObject("Som").addComponent<AudioPlayer>();
        player->setClip(engine->resources().load<AudioClip>("Audios/SomEncaixe"));
        ASSERT_NE(player->clip, nullptr);
        engine->runFrame();
    }

    TempFolder folder;
    std::unique_ptr<Engine> engine;
    AudioPlayer* player = nullptr;
};

TEST_F(AudioPlayerTest, PlaysForTheClipsLengthInGameTime) {
    player->play();
    // Four frames of 0.1 s leave 0.1 s of the clip, and the fifth reaches its end.
    engine->advance(0.4);
    EXPECT_TRUE(player->isPlaying());
    engine->advance(0.1);
    EXPECT_FALSE(player->isPlaying());
}

TEST_F(AudioPlayerTest, DeactivationAndSwitchingOffStopIt) {
    player->play();
    ASSERT_TRUE(player->isPlaying());
    player->object().setActive(false);
    EXPECT_FALSE(player->isPlaying());
    player->object().setActive(true);
    // The object is active again here, so the component's own switch is what must keep play from
    // starting.
    player->setEnabled(false);
    player->play();
    EXPECT_FALSE(player->isPlaying()) << "a switched-off player plays nothing";
}

TEST_F(AudioPlayerTest, OneShotsPlayOverTheMainClip) {
    player->playOneShot(player->clip);
    EXPECT_FALSE(player->isPlaying());
    player->play();
    player->playOneShot(player->clip);
    EXPECT_TRUE(player->isPlaying());
}

} // namespace
} // namespace lumora
