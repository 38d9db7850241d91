#include "engine/core/Resources.h"

#include "engine/core/Log.h"
#include "tests/engine/store/TempFolder.h"

#include <atomic>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <stdexcept>

namespace lumora {
namespace {

struct Note {
    std::string text;
};

// Notes are text files; each line of one names another resource. Reads are counted.
class ResourcesTest : public testing::Test {
protected:
    void SetUp() override {
        Log::clear();
        write("a", "b\nmissing");
        write("b", "hello");
        write("broken", "");
        resources.registerLoader<Note>(
            {".txt"},
            [this](const std::filesystem::path& file) {
                ++reads;
                std::ifstream in(file);
                std::stringstream text;
                text << in.rdbuf();
                if (text.str().empty()) {
                    throw std::runtime_error("an empty note");
                }
                std::vector<std::string> names;
                for (std::string line; std::getline(text, line);) {
                    names.push_back(line);
                }
                text.clear();
                return Resources::Prepared{std::make_shared<std::string>(text.str()), names};
            },
            [](const std::filesystem::path&, const std::string&, const std::shared_ptr<void>& data) {
                return std::make_shared<Note>(Note{*std::static_pointer_cast<std::string>(data)});
            });
    }

    void write(const std::string& name, const std::string& text) { std::ofstream(folder / (name + ".txt")) << text; }

    TempFolder folder;
    Resources resources{folder.path()};
    std::atomic<int> reads = 0;
};

TEST_F(ResourcesTest, PreparedResourcesAreReadOnceAheadAndFinishedByLoad) {
    resources.prepare({"a", "nothing"});
    resources.finishPreparations();
    EXPECT_EQ(reads, 2) << "a, and b which a names; names of no file are skipped";
    const auto a = resources.load<Note>("a");
    const auto b = resources.load<Note>("b");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->text, "b\nmissing");
    EXPECT_EQ(b->text, "hello");
    resources.prepare({"a"});
    resources.finishPreparations();
    EXPECT_EQ(reads, 2) << "nothing is read twice";
}

TEST_F(ResourcesTest, APreparationThatFailsLoadsAsMissingWithItsReason) {
    resources.prepare({"broken"});
    resources.finishPreparations();
    EXPECT_EQ(resources.load<Note>("broken"), nullptr);
    EXPECT_EQ(resources.loadProblem<Note>("broken"), "an empty note");
}

TEST_F(ResourcesTest, ClearedResourcesAreFreedUnlessInUseAndPreparingKeepsWhatIsInUse) {
    auto held = resources.load<Note>("b");
    std::weak_ptr<Note> dropped = resources.load<Note>("a");
    resources.clearCache();
    EXPECT_TRUE(dropped.expired()) << "nothing held it";
    EXPECT_EQ(resources.load<Note>("b"), held) << "still in use: shared again";
    resources.clearCache();
    // A scene about to load names b, which only the leaving scene holds: it is kept, not read again.
    resources.prepare({"b"});
    resources.finishPreparations();
    const std::weak_ptr<Note> kept = held;
    held.reset();
    EXPECT_FALSE(kept.expired());
    EXPECT_EQ(resources.load<Note>("b"), kept.lock());
    EXPECT_EQ(reads, 2) << "a and b, once each";
}

} // namespace
} // namespace lumora
