/*
 * Checks that saving gives either the whole file or no change at all. The functions under test
 * take a callback that writes to the path it is handed and reports failure by returning false or
 * by throwing. The helpers then read back the contents and the full list of names, which would
 * show a stray partial file.
 */
#include "engine/core/FileWrite.h"
#include "engine/core/Log.h"
#include "tests/engine/store/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace lumora {
namespace {

bool writeText(const std::filesystem::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary);
    out << text;
    return static_cast<bool>(out);
}

// A missing file reads as empty text, so a check that a file exists needs namesIn.
std::string readText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> namesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    // directory_iterator gives no fixed order, so the names are sorted to be compared as a list.
    std::sort(names.begin(), names.end());
    return names;
}

TEST(FileWriteTest, ATakenNameGetsTheNextNumberAndNothingIsReplaced) {
    TempFolder folder;
    ASSERT_TRUE(writeText(folder / "Selfie.png", "first"));
    // Selfie.png is taken, so numbering starts at 2, and the call after this one finds 2 taken as
    // well.
    const auto second = writeNewFile(folder.path(), "Selfie", ".png", [](const auto& f) { return writeText(f, "second"); });
    const auto third = writeNewFile(folder.path(), "Selfie", ".png", [](const auto& f) { return writeText(f, "third"); });
    ASSERT_TRUE(second && third);
    EXPECT_EQ(second->filename(), "Selfie_2.png");
    EXPECT_EQ(third->filename(), "Selfie_3.png");
    EXPECT_EQ(readText(folder / "Selfie.png"), "first");
    EXPECT_EQ(readText(*third), "third");
    EXPECT_EQ(namesIn(folder.path()), (std::vector<std::string>{"Selfie.png", "Selfie_2.png", "Selfie_3.png"}));
}

TEST(FileWriteTest, AFailedOrInterruptedWriteLeavesNoPictureAndSaysSo) {
    // Each writer puts some bytes down before it fails, so there is something to clean up. The
    // first runs writeText in full before && false turns the result into a failure.
    const FileWriter failures[] = {
        [](const std::filesystem::path& f) { return writeText(f, "half a pic") && false; },
        [](const std::filesystem::path& f) -> bool {
            writeText(f, "half a pic");
            throw std::runtime_error("disk went away");
        },
    };
    for (const FileWriter& fail : failures) {
        TempFolder folder;
        ASSERT_TRUE(writeText(folder / "old.png", "old"));
        EXPECT_FALSE(writeNewFile(folder.path(), "new", ".png", fail));
        // This target exists already, and its old contents have to survive the failure.
        EXPECT_FALSE(writeFileAtomically(folder / "old.png", fail));
        EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"old.png"}) << "no partial file is left";
        EXPECT_EQ(readText(folder / "old.png"), "old");
    }
    EXPECT_FALSE(writeNewFile("/nonexistent/folder", "new", ".png", [](const auto& f) { return writeText(f, "x"); }));
    EXPECT_TRUE(Log::contains("not saved"));
}

TEST(FileWriteTest, AnAtomicWriteReplacesTheOldFileWhole) {
    TempFolder folder;
    ASSERT_TRUE(writeText(folder / "shot.png", "old"));
    EXPECT_TRUE(writeFileAtomically(folder / "shot.png", [](const auto& f) { return writeText(f, "new"); }));
    EXPECT_EQ(readText(folder / "shot.png"), "new");
    EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"shot.png"});
}

} // namespace
} // namespace lumora
