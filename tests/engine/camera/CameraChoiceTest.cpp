/*
 * Checks how camera choice texts are parsed and what the camera made from one delivers. Parsing
 * needs no files, while making a virtual camera depends on the content folder it is given and
 * throws if that is missing. Time is passed in by the test, so frame numbers and times can be
 * checked exactly.
 */
#include "engine/camera/CameraChoice.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace lumora {
namespace {

TEST(CameraChoiceTest, ReadsTheChoicesAndRefusesOthersByName) {
    EXPECT_EQ(CameraChoice::parse("auto").kind, CameraChoice::Kind::Auto);
    EXPECT_EQ(CameraChoice::parse("none").kind, CameraChoice::Kind::None);
    const CameraChoice file = CameraChoice::parse("file:rec/frames");
    EXPECT_EQ(file.kind, CameraChoice::Kind::File);
    EXPECT_EQ(file.path, "rec/frames");
    const CameraChoice orbit = CameraChoice::parse("virtual:2:orbit");
    EXPECT_EQ(orbit.page, 2);
    EXPECT_EQ(orbit.motion, "orbit");
    EXPECT_EQ(CameraChoice::parse("virtual:3").motion, "still");
    // Page 12 starts with a valid digit, so it also checks that the rest of the number isn't
    // ignored.
    for (const char* bad : {"webcam", "", "file:", "virtual:", "virtual:4", "virtual:1:spin", "virtual:12"}) {
        EXPECT_THROW(CameraChoice::parse(bad), std::invalid_argument) << bad;
    }
}

TEST(CameraChoiceTest, TheVirtualCameraFilmsAPrintedPageOnTheCallersClock) {
    auto camera = makeCamera(CameraChoice::parse("virtual:1:still"), LUMORA_SOURCE_DIR "/content");
    ASSERT_NE(camera, nullptr);
    EXPECT_FALSE(camera->frontFacing());
    ASSERT_TRUE(camera->open());
    const CameraFrame first = camera->latestFrame(10.0);
    ASSERT_EQ(first.number, 1U);
    EXPECT_EQ(first.image.type(), CV_8UC3);
    EXPECT_EQ(camera->latestFrame(10.01).number, 1U) << "the next frame is due 1/30 s later";
    const CameraFrame second = camera->latestFrame(10.04);
    EXPECT_EQ(second.number, 2U);
    // The frame carries the time it was due, about 10.0333, and not the 10.04 of the call that
    // fetched it.
    EXPECT_NEAR(second.time, 10.0 + 1.0 / 30, 1e-9);
    ASSERT_TRUE(camera->lens());
    EXPECT_EQ(camera->lens()->size, first.image.size());

    EXPECT_THROW(makeCamera(CameraChoice::parse("virtual:1"), "/nonexistent"), std::runtime_error);
}

} // namespace
} // namespace lumora
