/*
 * Runs the track command on six rendered camera frames and compares the JSON lines it writes with
 * the corners the virtual camera itself reports. The first two frames show a table without a page
 * and the other four show the second of two targets, so both the null and the found form of a line
 * occur. A further test covers the exceptions for a missing option and an unreadable target.
 */
#include "app/main/TrackCommand.h"
#include "engine/camera/VirtualCamera.h"
#include "tests/engine/store/TempFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <opencv2/imgcodecs.hpp>

#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace lumora::app {
namespace {

int run(std::vector<std::string> args) {
    args.insert(args.begin(), {"lumora-app", "track"});
    std::vector<char*> argv;
    for (auto& a : args) {
        argv.push_back(a.data());
    }
    // The 2 matches the two words put in front above, the program name and the command.
    return trackCommand(static_cast<int>(argv.size()), argv.data(), 2);
}

TEST(TrackCommandTest, WritesOneLinePerFrameInNameOrderWithTheTargetAndItsCorners) {
    TempFolder folder;
    std::filesystem::create_directories(folder / "frames");
    const std::string pages = std::string(LUMORA_SOURCE_DIR) + "/content/print/";
    const cv::Mat page = cv::imread(pages + "Pagina_3.png");
    VirtualCameraSettings settings;
    settings.pose = {0.4, 15, 90, 0, {0, 0}};
    const VirtualCamera table(cv::Mat(), settings);
    const VirtualCamera filmed(page, settings);
    std::vector<std::array<cv::Point2f, 4>> truth;
    for (int i = 0; i < 6; ++i) {
        const VirtualFrame f = i < 2 ? table.frame(i / 30.0) : filmed.frame(i / 30.0);
        // Names run from f10 to f15: with two digits each, the order by name is also the order in
        // time.
        ASSERT_TRUE(cv::imwrite((folder / "frames" / ("f" + std::to_string(10 + i) + ".png")).string(), f.image));
        // A frame without a page stores zeros, which keeps truth[n] in step with line n; those
        // zeros are never compared.
        truth.push_back(f.corners.value_or(std::array<cv::Point2f, 4>{}));
    }
    ASSERT_EQ(run({pages + "Pagina_1.png", pages + "Pagina_3.png", "--frames", (folder / "frames").string(), "--out",
                   (folder / "out.jsonl").string()}),
              0);
    std::ifstream in(folder / "out.jsonl");
    std::string text;
    int n = 0;
    while (std::getline(in, text)) {
        SCOPED_TRACE(text);
        // Four digits after a point are refused: 12.345 passes, 12.3456 does not.
        EXPECT_FALSE(std::regex_search(text, std::regex("\\.[0-9]{4}"))) << "pixels to 2 places, ms to 3";
        const auto line = nlohmann::json::parse(text);
        EXPECT_EQ(line["frame"], "f" + std::to_string(10 + n) + ".png");
        EXPECT_TRUE(line["ms"].is_number());
        if (n < 2) {
            EXPECT_TRUE(line["target"].is_null());
            EXPECT_TRUE(line["corners"].is_null());
        } else {
            // Targets count from zero in the order given, so Pagina_3, the second one, is 1.
            EXPECT_EQ(line["target"], 1);
            ASSERT_EQ(line["corners"].size(), 4U);
            for (std::size_t c = 0; c < 4; ++c) {
                const cv::Point2f p(line["corners"][c][0].get<float>(), line["corners"][c][1].get<float>());
                // Each corner may lie up to 3 pixels from the true one, and the order of the
                // corners has to match too.
                EXPECT_LT(cv::norm(p - truth[static_cast<std::size_t>(n)][c]), 3.0) << "corner " << c;
            }
        }
        ++n;
    }
    // Also catches a missing or empty output file, for which the loop never runs.
    EXPECT_EQ(n, 6);
}

TEST(TrackCommandTest, RefusesAMissingFramesOptionAndAnUnreadableTarget) {
    // The target does not matter here: the missing --frames must be reported as a usage error, a
    // different exception type from the unreadable picture below.
    EXPECT_THROW(run({"page.png"}), std::invalid_argument);
    TempFolder folder;
    EXPECT_THROW(run({(folder / "none.png").string(), "--frames", folder.path().string()}), std::runtime_error);
}

} // namespace
} // namespace lumora::app
