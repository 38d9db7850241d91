/*
 * Loads printed pages, each a picture and a JSON file of the same name, and checks that a bad one
 * is refused. The good page comes from the source tree, while the bad ones are built in temporary
 * folders. A refusal has to be a runtime_error whose message contains the name of the file at
 * fault.
 */
#include "engine/camera/PrintedPage.h"

#include "tests/engine/store/TempFolder.h"

#include <gtest/gtest.h>
#include <opencv2/imgcodecs.hpp>

#include <fstream>
#include <stdexcept>
#include <string>

namespace lumora {
namespace {

TEST(PrintedPageTest, ReadsThePictureAndItsPrintedWidthFromThePagesData) {
    const PrintedPage page = PrintedPage::load(LUMORA_SOURCE_DIR "/content/print", 2);
    EXPECT_EQ(page.name, "Pagina_2");
    EXPECT_EQ(page.picture.type(), CV_8UC3);
    EXPECT_DOUBLE_EQ(page.width, 0.2);
}

TEST(PrintedPageTest, AMissingOrBrokenFileIsNamed) {
    struct Case {
        const char* name;
        const char* data; // null: no data file
        bool picture;
        const char* named;
    };
    const Case cases[] = {
        {"no picture", R"({"width": 200})", false, "Pagina_1.png"},
        {"no data", nullptr, true, "Pagina_1.json"},
        {"not JSON", "{width: 200", true, "Pagina_1.json"},
        {"no width", R"({"height": 287})", true, "Pagina_1.json"},
        {"width as text", R"({"width": "200"})", true, "Pagina_1.json"},
        {"width zero", R"({"width": 0})", true, "Pagina_1.json"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has a new folder, so that a file from one can't complete the next.
        TempFolder print;
        if (c.picture) {
            cv::imwrite((print / "Pagina_1.png").string(),
                        cv::Mat(40, 30, CV_8UC3, cv::Scalar(90, 120, 150)));
        }
        if (c.data != nullptr) {
            std::ofstream(print / "Pagina_1.json") << c.data;
        }
        try {
            PrintedPage::load(print.path(), 1);
            // Reached only if load accepts the bad page. An exception of another type isn't caught
            // here and fails the test too.
            ADD_FAILURE() << "loaded";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.named), std::string::npos) << e.what();
        }
    }
}

} // namespace
} // namespace lumora
