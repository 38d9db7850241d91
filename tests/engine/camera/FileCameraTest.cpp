/*
 * Plays pictures from a folder, and a video made on the spot, through FileCamera and checks which
 * frame is given at which time. The caller passes the time to latestFrame, and the first call
 * after open sets the start. From there the elapsed time and the frame rate choose the frame, and
 * its grey level tells the test which one arrived.
 */
#include "engine/camera/FileCamera.h"
#include "engine/core/Log.h"
#include "tests/engine/store/TempFolder.h"

#include <gtest/gtest.h>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/videoio.hpp>

#include <fstream>

namespace lumora {
namespace {

// Frames told apart by their grey level; written out of name order, beside a file that is no picture.
class FileCameraTest : public ::testing::Test {
protected:
    FileCameraTest() {
        write("frame_2.png", 20);
        write("frame_0.png", 0);
        write("frame_1.jpg", 10);
        std::ofstream(folder / "notes.txt") << "not a frame";
    }
    void write(const std::string& name, int grey) {
        ASSERT_TRUE(cv::imwrite((folder / name).string(), cv::Mat(4, 6, CV_8UC1, cv::Scalar(grey))));
    }
    // Reads one channel of one pixel, which is enough because each picture is a single grey and
    // its three channels are equal. The frame must not be empty.
    static int greyOf(const CameraFrame& frame) { return frame.image.at<cv::Vec3b>(0, 0)[0]; }

    TempFolder folder;
};

TEST_F(FileCameraTest, PlaysTheFolderInNameOrderOnTheCallersClock) {
    FileCamera camera(folder.path(), {.fps = 10, .loop = false});
    ASSERT_TRUE(camera.open());
    ASSERT_EQ(camera.pictures().size(), 3U);
    // The clock starts at the first call, 100 s in.
    struct Step {
        double now;
        int grey;
        std::uint64_t number;
        double time;
    };
    // At 100.35 the clock is 3.5 pictures in, past the third and last, so that one is held with
    // its due time of 100.2. At 130.0 nothing has changed.
    for (const Step& step : {Step{100.0, 0, 1, 100.0}, Step{100.05, 0, 1, 100.0}, Step{100.1, 10, 2, 100.1},
                             Step{100.35, 20, 3, 100.2}, Step{130.0, 20, 3, 100.2}}) {
        const CameraFrame frame = camera.latestFrame(step.now);
        EXPECT_EQ(greyOf(frame), step.grey) << step.now;
        EXPECT_EQ(frame.number, step.number) << step.now;
        EXPECT_NEAR(frame.time, step.time, 1e-9) << step.now;
        EXPECT_EQ(frame.image.type(), CV_8UC3);
    }
    EXPECT_TRUE(camera.finished());
}

TEST_F(FileCameraTest, LoopingKeepsSendingNewFrames) {
    FileCamera camera(folder.path(), {.fps = 10, .loop = true});
    ASSERT_TRUE(camera.open());
    camera.latestFrame(0);
    // 0.31 s holds 3 whole steps of 0.1 s, and 3 modulo 3 pictures is the first again. Its number
    // is 2, since the skipped pictures aren't counted.
    const CameraFrame again = camera.latestFrame(0.31);
    EXPECT_EQ(greyOf(again), 0);
    EXPECT_EQ(again.number, 2U);
    EXPECT_FALSE(camera.finished());
}

TEST_F(FileCameraTest, ReopeningStartsAgainAndAnEmptyOrMissingPlaceDoesNotOpen) {
    FileCamera camera(folder.path(), {.fps = 10, .loop = false});
    ASSERT_TRUE(camera.open());
    camera.latestFrame(0);
    camera.latestFrame(5);
    camera.close();
    EXPECT_TRUE(camera.latestFrame(6).empty());
    ASSERT_TRUE(camera.open());
    // Grey 0 at time 7 shows that reopening sets a new start; counted from the old one, the last
    // picture would be due.
    EXPECT_EQ(greyOf(camera.latestFrame(7)), 0);

    TempFolder empty;
    EXPECT_FALSE(FileCamera(empty.path()).open());
    EXPECT_FALSE(FileCamera(empty / "missing.avi").open());
    EXPECT_TRUE(Log::contains("cannot open the video"));
}

TEST_F(FileCameraTest, PlaysAVideoAtItsOwnRateAndHoldsItsLastFrame) {
    const auto file = folder / "walk.avi";
    cv::VideoWriter writer(file.string(), cv::CAP_FFMPEG, cv::VideoWriter::fourcc('M', 'J', 'P', 'G'), 5, {64, 48});
    ASSERT_TRUE(writer.isOpened());
    for (int grey : {0, 120, 240}) {
        writer.write(cv::Mat(48, 64, CV_8UC3, cv::Scalar::all(grey)));
    }
    writer.release();

    FileCamera camera(file, {.fps = 30, .loop = false});
    ASSERT_TRUE(camera.open());
    // The video's own 5 frames per second win over the 30 asked for, so its frames are due at 0,
    // 0.2 and 0.4 s.
    EXPECT_DOUBLE_EQ(camera.fps(), 5);
    std::vector<int> greys;
    for (double now : {0.0, 0.2, 0.4, 0.6, 2.0}) {
        greys.push_back(greyOf(camera.latestFrame(now)));
    }
    // Motion JPEG is lossy, so the greys are compared within 8 levels.
    EXPECT_NEAR(greys[0], 0, 8);
    EXPECT_NEAR(greys[1], 120, 8);
    EXPECT_NEAR(greys[2], 240, 8);
    EXPECT_EQ(greys[3], greys[2]);
    EXPECT_EQ(camera.latestFrame(3).number, 3U);
    EXPECT_TRUE(camera.finished());
}

} // namespace
} // namespace lumora
