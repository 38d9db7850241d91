/*
 * Checks that voices are timed by the clock value handed to update() and not by the sound device.
 * A voice starts at the time of the latest update(), and a later update() ends it and lets go of
 * its clip. Most tests run without a device; the last group sends the mix to a file through SDL's
 * disk driver and sleeps in real time so that the driver can write.
 */
#include "engine/audio/AudioOutput.h"

#include "engine/core/Log.h"
#include "tests/engine/audio/WavFile.h"
#include "tests/engine/store/TempFolder.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <limits>
#include <thread>
#include <vector>

namespace lumora {
namespace {

class AudioOutputTest : public testing::Test {
protected:
    void SetUp() override {
        writeWav(folder / "SomEncaixe.wav", 22050, 1, 11025); // half a second
        audio = AudioOutput::create(false);
        clip = audio->loadClip(folder / "SomEncaixe.wav");
        ASSERT_NE(clip, nullptr);
        // The clock must be set before a test plays anything, since voices take their start time
        // from it.
        audio->update(start);
    }

    // Not zero, so that a position in the clip cannot be mistaken for the clock: at 10.2 the
    // position must be 0.2.
    static constexpr double start = 10.0;
    TempFolder folder;
    std::unique_ptr<AudioOutput> audio;
    std::shared_ptr<AudioClip> clip;
};

TEST_F(AudioOutputTest, HeadlessVoicePlaysForExactlyTheClipsLength) {
    EXPECT_FALSE(audio->hasDevice());
    const VoiceId voice = audio->play(clip);
    ASSERT_TRUE(voice.valid());
    EXPECT_TRUE(audio->isPlaying(voice));
    EXPECT_DOUBLE_EQ(audio->playbackPosition(voice), 0);

    audio->update(start + 0.2);
    EXPECT_TRUE(audio->isPlaying(voice));
    EXPECT_NEAR(audio->playbackPosition(voice), 0.2, 1e-12);

    // The largest double below 10.5. A voice plays from its start up to, but not including, start
    // plus length.
    audio->update(std::nextafter(start + clip->lengthSeconds(), 0.0));
    EXPECT_TRUE(audio->isPlaying(voice)) << "just before the end";
    audio->update(start + clip->lengthSeconds());
    EXPECT_FALSE(audio->isPlaying(voice)) << "at the end";
}

TEST_F(AudioOutputTest, LoopingVoiceKeepsPlayingAndWraps) {
    const VoiceId voice = audio->play(clip, true, 0.5F);
    // 3.2 plays of 0.5 s are 1.6 s; three whole plays take 1.5 s, which leaves 0.1 s, or 0.2 of
    // the clip.
    audio->update(start + 3.2 * clip->lengthSeconds());
    EXPECT_TRUE(audio->isPlaying(voice));
    EXPECT_NEAR(audio->playbackPosition(voice), 0.2 * clip->lengthSeconds(), 1e-9);
    audio->stop(voice);
    EXPECT_FALSE(audio->isPlaying(voice));
    EXPECT_DOUBLE_EQ(audio->playbackPosition(voice), 0);
}

TEST_F(AudioOutputTest, StopEndsOnlyThatVoice) {
    const VoiceId first = audio->play(clip);
    const VoiceId second = audio->play(clip);
    EXPECT_NE(first, second);
    audio->stop(first);
    EXPECT_FALSE(audio->isPlaying(first));
    EXPECT_TRUE(audio->isPlaying(second));
    // Stopping a voice twice, an invalid id or an id never given out must leave the other voice
    // alone.
    audio->stop(first);
    audio->stop(VoiceId{});
    audio->stop(VoiceId{12345});
    EXPECT_TRUE(audio->isPlaying(second));
}

TEST_F(AudioOutputTest, NewestPlayingIsTheLastStartedVoiceStillSoundingThatIsWanted) {
    writeWav(folder / "Longo.wav", 22050, 1, 44100); // two seconds
    const auto longo = audio->loadClip(folder / "Longo.wav");
    const auto any = [](const AudioClip&) { return true; };
    const auto onlyLong = [](const AudioClip& c) { return c.name() == "Longo"; };
    EXPECT_EQ(audio->newestPlaying(any), nullptr);
    // Both voices start at the same clock time, so the order of the play() calls decides which is
    // newest, not the start time.
    audio->play(longo);
    const VoiceId short1 = audio->play(clip);
    EXPECT_EQ(audio->newestPlaying(any), clip);
    EXPECT_EQ(audio->newestPlaying(onlyLong), longo) << "an unwanted newer voice is passed over";
    audio->stop(short1);
    EXPECT_EQ(audio->newestPlaying(any), longo) << "a stopped voice no longer counts";
    audio->play(clip);
    audio->update(start + 0.5);
    EXPECT_EQ(audio->newestPlaying(any), longo) << "nor does one that has ended";
    // The long clip ends exactly here, at 10 + 2, so no voice is left to report.
    audio->update(start + 2);
    EXPECT_EQ(audio->newestPlaying(any), nullptr);
}

TEST_F(AudioOutputTest, VoicesStartAtTheFrameTheyArePlayed) {
    audio->update(start + 1);
    const VoiceId late = audio->play(clip);
    audio->update(start + 1 + clip->lengthSeconds() / 2);
    EXPECT_TRUE(audio->isPlaying(late));
    EXPECT_NEAR(audio->playbackPosition(late), clip->lengthSeconds() / 2, 1e-12);
}

TEST_F(AudioOutputTest, MutingKeepsTime) {
    audio->setMasterMute(true);
    EXPECT_TRUE(audio->masterMute());
    const VoiceId voice = audio->play(clip);
    audio->update(start + 0.25);
    EXPECT_TRUE(audio->isPlaying(voice));
    audio->update(start + 0.5);
    EXPECT_FALSE(audio->isPlaying(voice));
}

TEST_F(AudioOutputTest, ClipsAreSharedByPathWhileHeldAndFreedAfter) {
    // The extra "." in the path must still lead to the clip already loaded.
    EXPECT_EQ(audio->loadClip(folder / "." / "SomEncaixe.wav"), clip);
    const VoiceId voice = audio->play(clip);
    const std::weak_ptr<AudioClip> loaded = clip;
    // From here the voice is the only lasting owner. The pointers returned by loadClip() and
    // lock() below are temporaries, gone at the end of their statement.
    clip.reset();
    EXPECT_EQ(audio->loadClip(folder / "SomEncaixe.wav"), loaded.lock()) << "its voice still holds it";
    // Ending the voice drops the last owner, so the output itself may not keep a clip alive; the
    // next load has to read the file again.
    audio->update(start + 0.5);
    EXPECT_FALSE(audio->isPlaying(voice));
    EXPECT_TRUE(loaded.expired()) << "nothing holds it any more";
    const auto again = audio->loadClip(folder / "SomEncaixe.wav");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->frames(), 11025U);
    Log::clear();
    EXPECT_EQ(audio->loadClip(folder / "Nada.wav"), nullptr);
    EXPECT_TRUE(Log::contains("Nada.wav"));
}

TEST_F(AudioOutputTest, PlayingNothingIsHarmless) {
    const VoiceId none = audio->play(nullptr);
    EXPECT_FALSE(none.valid());
    EXPECT_FALSE(audio->isPlaying(none));
    const auto empty = std::make_shared<AudioClip>("empty", 22050, 1, std::vector<std::int16_t>{});
    // Start and end fall on the same clock value, so there is no moment at which it plays.
    EXPECT_FALSE(audio->isPlaying(audio->play(empty))) << "a clip of no length is over at once";
}

TEST_F(AudioOutputTest, RejectsTimeThatIsNotFinite) {
    // Every ordered comparison with NaN is false, so a voice's end could never be reached by it.
    EXPECT_THROW(audio->update(std::numeric_limits<double>::quiet_NaN()), std::invalid_argument);
    EXPECT_THROW(audio->update(std::numeric_limits<double>::infinity()), std::invalid_argument);
}

// Sets an environment variable for one test.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : name_(name) { setenv(name, value.c_str(), 1); }
    ~ScopedEnv() { unsetenv(name_); }
    // A copy's destructor would unset the variable while the first object still needs it.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    // Only the pointer is kept, so the name must outlive this object; the callers pass literals.
    const char* name_;
};

TEST_F(AudioOutputTest, DummyDriverMeansNoDevice) {
    // SDL reads the variable when audio is opened, so it must be set before create().
    const ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    EXPECT_FALSE(AudioOutput::create(true)->hasDevice());
}

// SDL's disk driver is a real output that writes the mixed stream to a file at the pace of
// a sound card, so the device path can be heard without speakers.
class DiskDeviceTest : public AudioOutputTest {
protected:
    // Plays the clip on a disk device for a little real time and returns what it wrote.
    std::vector<std::int16_t> playOnDisk(bool muted) {
        const auto output = folder / "mixed.raw";
        std::vector<std::int16_t> written;
        {
            // The variables are declared before the device, so they outlive it. The device is
            // destroyed at the end of this block, before the file is read.
            const ScopedEnv driver("SDL_AUDIODRIVER", "disk");
            const ScopedEnv file("SDL_DISKAUDIOFILE", output.string());
            auto device = AudioOutput::create(true);
            if (!device->hasDevice()) {
                // ASSERT macros return without a value and cannot be used in a function that
                // returns one.
                ADD_FAILURE() << "the disk audio driver did not open";
                return written;
            }
            device->setMasterMute(muted);
            const auto loud = device->loadClip(folder / "Loud.wav");
            device->update(start);
            const VoiceId voice = device->play(loud);
            // The device runs for 0.3 s of real time while the clock below moves by only 0.1 s of
            // a clip lasting 1 s.
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            device->update(start + 0.1);
            EXPECT_TRUE(device->isPlaying(voice)) << "the clock, not the device, decides";
        }
        std::ifstream in(output, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
        // The output is taken as 16-bit samples, two bytes each; an odd last byte is dropped.
        written.resize(bytes.size() / 2);
        std::memcpy(written.data(), bytes.data(), written.size() * 2);
        return written;
    }
    static int loudSamples(const std::vector<std::int16_t>& samples) {
        int count = 0;
        for (const auto s : samples) {
            // 8000 is about a quarter of the 16-bit peak of 32767.
            count += std::abs(static_cast<int>(s)) > 8000 ? 1 : 0;
        }
        return count;
    }
    void SetUp() override {
        AudioOutputTest::SetUp();
        writeWav(folder / "Loud.wav", 44100, 2, 44100, WavEncoding::Signed16, 0.8);
    }
};

TEST_F(DiskDeviceTest, DeviceMixesTheClip) {
    const auto written = playOnDisk(false);
    EXPECT_GT(written.size(), 1000U);
    EXPECT_GT(loudSamples(written), 1000);
}

TEST_F(DiskDeviceTest, TheDevicesCopyOfAClipGoesOnceItIsPlayedOutAndUnheld) {
    const ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    const ScopedEnv file("SDL_DISKAUDIOFILE", (folder / "mixed.raw").string());
    auto device = AudioOutput::create(true);
    ASSERT_TRUE(device->hasDevice());
    writeWav(folder / "Long.wav", 44100, 2, 3 * 44100); // three seconds
    auto once = device->loadClip(folder / "Long.wav");
    auto looping = device->loadClip(folder / "Loud.wav");
    // Weak pointers watch the clips without keeping them alive once the test's own pointers are
    // reset.
    const std::weak_ptr<AudioClip> onceLoaded = once;
    const std::weak_ptr<AudioClip> loopingLoaded = looping;
    device->update(start);
    device->play(once);
    const VoiceId loop = device->play(looping, true);
    once.reset();
    looping.reset();
    // The clock jumps ten seconds while hardly any real time passes, so the device still has most
    // of the three-second clip to mix.
    device->update(start + 10);
    EXPECT_FALSE(onceLoaded.expired()) << "over by the clock, but the device is still mixing it";
    EXPECT_FALSE(loopingLoaded.expired()) << "its voice loops";
    device->stop(loop);
    // The same time again: this call is not there to move the clock but to let the output release
    // the stopped voice's clip.
    device->update(start + 10);
    EXPECT_TRUE(loopingLoaded.expired()) << "stopped and unheld";
}

TEST_F(DiskDeviceTest, MasterMuteSilencesTheDevice) {
    const auto written = playOnDisk(true);
    // The file must still fill up, which tells a silent stream from a device that wrote nothing.
    EXPECT_GT(written.size(), 1000U);
    EXPECT_EQ(loudSamples(written), 0);
}

} // namespace
} // namespace lumora
