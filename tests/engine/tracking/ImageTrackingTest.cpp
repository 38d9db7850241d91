/*
 * Drives the tracking component through a whole engine, with a virtual camera standing in for the
 * real one. Each engine step takes a frame from the camera, and the component shows or hides the
 * page's scene object and places it before the scene camera. The test projects that object back to
 * the screen and compares it with the corners the virtual camera drew. It then films the bare
 * table to see the object stay through a short gap and vanish after a longer one.
 */
#include "engine/camera/InstallCamera.h"
#include "engine/camera/PrintedPage.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/tracking/ImageTracking.h"
#include "engine/tracking/InstallTracking.h"
#include "tests/engine/store/TempFolder.h"

#include <gtest/gtest.h>

namespace lumora {
namespace {

// The virtual camera as the app's camera; `showPage` false films the bare table.
class FilmedPage final : public CameraSource {
public:
    FilmedPage(const cv::Mat& page, VirtualCameraSettings settings)
        : withPage_(page, settings), without_(cv::Mat(), settings) {}
    const CameraInfo& info() const override { return info_; }
    bool open() override { return open_ = true; }
    void close() override { open_ = false; }
    bool isOpen() const override { return open_; }
    CameraFrame latestFrame(double now) override {
        // Renders once for each new time; asking again for the same time returns the same picture
        // and number. A change of showPage therefore shows only when the time moves on.
        if (frame_.empty() || now != frame_.time) {
            truth_ = (showPage ? withPage_ : without_).frame(now);
            frame_ = {truth_.image, now, frame_.number + 1};
        }
        return frame_;
    }
    // Belongs to the last rendered frame and is overwritten by the next one.
    const VirtualFrame& truth() const { return truth_; }
    bool showPage = true;

private:
    CameraInfo info_{"virtual", false};
    VirtualCamera withPage_;
    VirtualCamera without_;
    bool open_ = false;
    CameraFrame frame_;
    VirtualFrame truth_;
};

cv::Point2f onScreen(const Camera& camera, Vec3 world) {
    const Vec3 s = camera.worldToScreen(world);
    // Screen y runs up from the bottom, so on a 480-pixel-high screen y = 100 becomes 380 in the
    // frame.
    return {s.x, static_cast<float>(Engine::current().screen().height) - s.y}; // frame pixels run down
}

TEST(ImageTrackingTest, ShowsThePageObjectOnThePageAndHidesItWhenThePageGoes) {
    TempFolder content;
    std::filesystem::create_directories(content / "Paginas");
    std::filesystem::copy_file(std::string(LUMORA_SOURCE_DIR) + "/content/print/Pagina_1.png",
                               content / "Paginas/Pagina_1.png");
    const PrintedPage printed = PrintedPage::load(LUMORA_SOURCE_DIR "/content/print", 1);
    VirtualCameraSettings look;
    look.pose = {0.45, 25, 70, 10, {0.02, -0.01}};
    look.pageWidth = printed.width;
    const cv::Mat& picture = printed.picture;
    auto source = std::make_unique<FilmedPage>(picture, look);
    // Taken before the pointer is moved into the engine; the move leaves the object where it is,
    // so the test can still switch the picture and read the truth.
    FilmedPage& camera = *source;

    EngineOptions options;
    options.contentRoot = content.path();
    Engine engine(std::move(options));
    // The projected corners are compared with frame pixels directly, so the screen has to match
    // the frame's size.
    engine.screen().width = 640;
    engine.screen().height = 480;
    installCamera(engine, std::move(source));
    installTracking(engine);
    SceneObject& eye = engine.activeScene().createObject("ARCamera");
    eye.setActive(false); // set up first, as a scene file would
    eye.setPosition({1, 2, -3}); // anywhere: the page is placed in front of it
    auto* lens = eye.addComponent<Camera>();
    SceneObject& page = engine.activeScene().createObject("Page");
    SceneObject& sticker = engine.activeScene().createObject("Sticker", &page);
    sticker.setLocalPosition({0.05F, 0.07F, 0});
    auto* tracking = eye.addComponent<ImageTracking>();
    const auto width = static_cast<float>(printed.width);
    // The name is the path below the content root without its .png ending, and the handle says
    // which object follows the page.
    tracking->targets.push_back({"Paginas/Pagina_1", width, page.handle()});
    tracking->verticalFieldOfView = static_cast<float>(look.verticalFov);
    eye.setActive(true);

    EXPECT_FALSE(page.activeSelf()) << "hidden until its page is found";
    engine.advance(0.2);
    ASSERT_EQ(tracking->foundTarget(), 0);
    ASSERT_TRUE(page.activeSelf());
    EXPECT_NEAR(lens->fieldOfView, look.verticalFov, 0.01);

    // The object's corners fall on the page's corners in the picture; its children go with it.
    const float hw = width / 2;
    // Only the width is given, so the height follows from the picture's proportions. The object's
    // origin is the middle of the page, with y upwards.
    const float hh = hw * static_cast<float>(picture.rows) / static_cast<float>(picture.cols);
    const Vec3 corners[4] = {{-hw, hh, 0}, {hw, hh, 0}, {hw, -hh, 0}, {-hw, -hh, 0}}; // TL, TR, BR, BL
    // Refers to the last frame's corners, so it is used before the engine advances again.
    const auto& truth = *camera.truth().corners;
    for (int i = 0; i < 4; ++i) {
        const cv::Point2f p = onScreen(*lens, page.transformPoint(corners[i]));
        EXPECT_LT(cv::norm(p - truth[static_cast<std::size_t>(i)]), 3.0) << "corner " << i;
    }
    EXPECT_GT(lens->worldToScreen(sticker.position()).z, 0) << "in front of the camera";

    // The page is missing for 0.2 s at the first check and 0.3 s at the second, so the object must
    // be held for a time between the two.
    camera.showPage = false;
    engine.advance(0.2);
    EXPECT_TRUE(page.activeSelf()) << "a short gap keeps the page";
    engine.advance(0.1);
    EXPECT_FALSE(page.activeSelf());
    EXPECT_EQ(tracking->foundTarget(), -1);
}

} // namespace
} // namespace lumora
