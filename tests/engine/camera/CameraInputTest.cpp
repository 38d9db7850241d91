/*
 * Runs a CameraInput beside a CameraBackground in an engine and checks both outcomes: the camera
 * error is raised once, or pictures reach the background's texture. A test installs the camera
 * source, adds the two components to one object and then advances the engine. The feed, reached as
 * an engine service, holds the source and closes it when its last user goes.
 */
#include "engine/camera/CameraChoice.h"
#include "engine/camera/CameraFeed.h"
#include "engine/camera/CameraInput.h"
#include "engine/camera/FileCamera.h"
#include "engine/camera/InstallCamera.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/render/CameraBackground.h"
#include "engine/render/Renderer.h"
#include "tests/engine/store/TempFolder.h"

#include <gtest/gtest.h>
#include <opencv2/imgcodecs.hpp>

namespace lumora {
namespace {

// A camera that opens (or not) and then never sends a picture.
class SilentCamera final : public CameraSource {
public:
    explicit SilentCamera(bool opens) : opens_(opens) {}
    const CameraInfo& info() const override { return info_; }
    bool open() override { return open_ = opens_; }
    void close() override { open_ = false; }
    bool isOpen() const override { return open_; }
    // A default frame stands for no picture, so only the passing of time can show that this camera
    // is silent.
    CameraFrame latestFrame(double /*now*/) override { return {}; }

private:
    CameraInfo info_{"silent", false};
    bool opens_;
    bool open_ = false;
};

struct Watched {
    CameraInput* input = nullptr;
    int errors = 0;
};

// Leaves adding the error listener to the caller, because the listener keeps a reference to the
// caller's own Watched and not to the local one here.
Watched watch(Engine& engine) {
    SceneObject& o = engine.activeScene().createObject("ARCamera");
    o.addComponent<CameraBackground>();
    Watched watched;
    watched.input = o.addComponent<CameraInput>();
    return watched;
}

TEST(CameraInputTest, RaisesTheCameraErrorOnceWhenTheCameraFailsOrIsSilentFor3Seconds) {
    struct Case {
        const char* what;
        std::function<std::unique_ptr<CameraSource>()> make;
        // Zero means that the first frame already raises the error, so there is no wait to check.
        double raisedAfter; // seconds of play
    };
    const Case cases[] = {
        {"never sends", [] { return std::make_unique<SilentCamera>(true); }, CameraFeed::kSilenceLimit},
        {"virtual, no camera",
         [] { return makeCamera(CameraChoice::parse("virtual:1:no-camera"), LUMORA_SOURCE_DIR "/content"); },
         CameraFeed::kSilenceLimit},
        {"cannot be opened", [] { return std::make_unique<SilentCamera>(false); }, 0},
        {"no camera", [] { return std::unique_ptr<CameraSource>(); }, 0},
    };
    for (const Case& c : cases) {
        Engine engine;
        installCamera(engine, c.make());
        Watched watched = watch(engine);
        watched.input->onCameraError.addListener([&watched] { ++watched.errors; });
        engine.runFrame();
        if (c.raisedAfter > 0) {
            // Checks about 0.1 s before the limit and again about 0.1 s after it, so an error that
            // comes too early fails as well as one that comes late.
            engine.advance(c.raisedAfter - 0.1);
            EXPECT_EQ(watched.errors, 0) << c.what;
            engine.advance(0.2);
        }
        EXPECT_EQ(watched.errors, 1) << c.what;
        engine.advance(5);
        EXPECT_EQ(watched.errors, 1) << c.what << ": once for the life of the component";
    }
}

TEST(CameraInputTest, ACameraThatSendsFeedsTheBackgroundAndRaisesNothing) {
    TempFolder folder;
    ASSERT_TRUE(cv::imwrite((folder / "still.png").string(), cv::Mat(6, 8, CV_8UC3, cv::Scalar(0, 0, 255))));
    Engine engine;
    engine.provide(std::shared_ptr<Renderer>(Renderer::createHeadless(32, 24)));
    installCamera(engine, std::make_unique<FileCamera>(folder.path(), FileCamera::Options{.fps = 30, .loop = true}));
    Watched watched = watch(engine);
    watched.input->onCameraError.addListener([&watched] { ++watched.errors; });
    engine.advance(5);
    EXPECT_EQ(watched.errors, 0);
    const auto& texture = watched.input->getComponent<CameraBackground>()->texture;
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->width(), 8);
    // Five seconds at 30 frames per second give about 150 frames, all from one looping picture, so
    // each repeat counts as a new frame.
    EXPECT_GT(engine.service<CameraFeed>().frame().number, 100U);

    // The last holder going closes the camera.
    watched.input->object().setActive(false);
    EXPECT_FALSE(engine.service<CameraFeed>().source()->isOpen());
}

} // namespace
} // namespace lumora
