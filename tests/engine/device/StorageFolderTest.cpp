/*
 * Runs the folder store against real files: listing by pattern, reading, deleting and turning a
 * name into a path. The fixture fills a new temporary folder for each test, so a deletion in one
 * doesn't reach another. A last test builds the store where its folder can't exist.
 */
#include "engine/device/StorageFolder.h"
#include "tests/engine/store/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>

namespace lumora {
namespace {

// Two pictures, a note, and things that are no regular file of the folder: a folder, a link to a
// file outside, a pipe, all with picture names; and a secret beside the folder.
class StorageFolderTest : public ::testing::Test {
protected:
    // The store's constructor makes `pictures`; an ofstream creates no folders, so without it the
    // writes below would fail silently.
    StorageFolderTest() : storage(place / "pictures") {
        std::ofstream(place / "pictures" / "Selfie_1.png") << "selfie";
        std::ofstream(place / "pictures" / "Pintura_2.png") << "painting";
        std::ofstream(place / "pictures" / "notes.txt") << "notes";
        std::ofstream(place / "secret.png") << "secret";
        std::filesystem::create_directory(place / "pictures" / "album.png");
        std::filesystem::create_symlink(place / "secret.png", place / "pictures" / "link.png");
        // Opening a pipe for reading blocks until a writer comes, so a read() that didn't tell it
        // apart from a file would hang here.
        mkfifo((place / "pictures" / "pipe.png").c_str(), 0600);
    }

    // Declared before `storage`, whose initialiser uses it, and so destroyed after it.
    TempFolder place;
    StorageFolder storage;
};

TEST_F(StorageFolderTest, ListsReadsAndDeletesRegularFilesOnly) {
    // The order is by name: Pintura_2.png comes first although Selfie_1.png was written before it.
    EXPECT_EQ(storage.list("*.png"), (std::vector<std::string>{"Pintura_2.png", "Selfie_1.png"}));
    EXPECT_EQ(storage.list("Selfie_*"), std::vector<std::string>{"Selfie_1.png"});
    EXPECT_EQ(storage.read("Selfie_1.png"), (std::vector<std::uint8_t>{'s', 'e', 'l', 'f', 'i', 'e'}));

    for (const char* notRegular : {"album.png", "link.png", "pipe.png", "missing.png"}) {
        EXPECT_FALSE(storage.read(notRegular)) << notRegular;
        EXPECT_FALSE(storage.remove(notRegular)) << notRegular;
    }
    EXPECT_TRUE(std::filesystem::exists(place / "pictures" / "album.png"));
    EXPECT_TRUE(std::filesystem::is_symlink(place / "pictures" / "link.png"));

    EXPECT_TRUE(storage.remove("Selfie_1.png"));
    EXPECT_FALSE(storage.remove("Selfie_1.png"));
    EXPECT_EQ(storage.list("*.png"), std::vector<std::string>{"Pintura_2.png"});
}

TEST_F(StorageFolderTest, NamesThatLeaveTheFolderAreRefused) {
    // The last name is built with its length, 3, to keep the NUL inside; as a C string it would
    // end after `a`.
    for (const std::string& escape : std::vector<std::string>{"../secret.png", "..", ".", "", "/tmp/x.png", "sub/../../secret.png",
                                     std::string("a\0b", 3)}) {
        EXPECT_FALSE(storage.read(escape)) << escape;
        EXPECT_FALSE(storage.remove(escape)) << escape;
        EXPECT_FALSE(storage.pathOf(escape)) << escape;
    }
    EXPECT_TRUE(std::filesystem::exists(place / "secret.png"));
    // pathOf() doesn't need the file to exist: Selfie_9.png was never written.
    EXPECT_EQ(storage.pathOf("Selfie_9.png"), place / "pictures" / "Selfie_9.png");
}

TEST(StorageFolderMissingTest, AFolderThatCannotBeMadeListsNothing) {
    TempFolder place;
    std::ofstream(place / "file") << "in the way";
    // A regular file stands where the parent folder would be. The constructor doesn't throw; the
    // failure shows as an empty list and an empty read.
    const StorageFolder storage(place / "file" / "pictures");
    EXPECT_TRUE(storage.list("*").empty());
    EXPECT_FALSE(storage.read("a.png"));
}

} // namespace
} // namespace lumora
