/*
 * Shares pictures through a desktop opener command, with `true` standing in as one that starts and
 * ignores its arguments; share() returns false for an opener that can't start, a missing file or a
 * folder.
 */
#include "engine/core/Log.h"
#include "engine/device/FileSharing.h"
#include "tests/engine/store/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace lumora {
namespace {

TEST(FileSharingTest, TheDesktopOpenerIsStartedOnAnExistingFileAndFailuresAreReported) {
    TempFolder folder;
    const auto picture = folder / "Selfie; rm -rf $HOME.png"; // a shell would run this
    std::ofstream(picture) << "png";
    EXPECT_TRUE(DesktopFileSharing("true").share(picture, "image/jpeg"));

    // Emptied first, so the message found below comes from this failed start.
    Log::clear();
    EXPECT_FALSE(DesktopFileSharing("lumora-no-such-opener").share(picture, ""));
    EXPECT_TRUE(Log::contains("cannot start lumora-no-such-opener"));
    EXPECT_FALSE(DesktopFileSharing("true").share(folder / "missing.png", ""));
    EXPECT_FALSE(DesktopFileSharing("true").share(folder.path(), ""));
}

} // namespace
} // namespace lumora
