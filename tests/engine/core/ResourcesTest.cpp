/*
 * Checks a resource cache that loads in two steps: a read step turns a file into data and names
 * further resources, and a finish step turns the data into the resource. prepare starts reads in
 * the background, finishPreparations waits for them, and finishPrepared or load runs the finish
 * step. Other tests follow a cached resource to its end, by clearing, by release in pieces or by
 * shedding its data. Counters and weak pointers show what was read again and what was freed.
 */
#include "engine/core/Resources.h"

#include "engine/core/Log.h"
#include "tests/engine/store/TempFolder.h"

#include <atomic>
#include <fstream>
#include <future>
#include <gtest/gtest.h>
#include <limits>
#include <map>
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
        // The first function is the read step and may run on several workers at once, so the count
        // it raises is atomic. The second is the finish step, which appends to a plain vector and
        // so relies on running one at a time.
        resources.registerLoader<Note>(
            {".txt"},
            [this](const std::filesystem::path& file) {
                ++reads;
                // Blocks until the test releases it. The promise can be set only once, so a second
                // read of held in the same test would throw here.
                if (file.stem() == "held") {
                    heldStarted.set_value();
                    release.wait();
                }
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
                // This resets the state flags left by the last getline and not the contents, so
                // str still gives the whole note.
                text.clear();
                return Resources::Prepared{std::make_shared<std::string>(text.str()), names};
            },
            [this](const std::filesystem::path&, const std::string& path, const std::shared_ptr<void>& data) {
                made.push_back(path);
                return std::make_shared<Note>(Note{*std::static_pointer_cast<std::string>(data)});
            });
    }

    void write(const std::string& name, const std::string& text) { std::ofstream(folder / (name + ".txt")) << text; }

    TempFolder folder;
    Resources resources{folder.path()};
    std::atomic<int> reads = 0;
    std::vector<std::string> made;
    // The note "held" is not read to its end before this is set.
    std::promise<void> heldStarted;
    std::promise<void> releaseHeld;
    std::shared_future<void> release = releaseHeld.get_future().share();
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

TEST_F(ResourcesTest, ManyPreparedAtOnceAreEachReadOnceAndMadeInNameOrder) {
    // Notes naming each other, so that workers race to claim the same files.
    std::vector<std::string> names{"held"};
    write("held", "n0");
    // n0 names n1 and so on up to n11, which names n0 again, and each also names held. Reading has
    // to stop at names already claimed, or the circle would never end.
    for (int i = 0; i < 12; ++i) {
        names.push_back("n" + std::to_string(i));
        write(names.back(), "n" + std::to_string((i + 1) % 12) + "\nheld");
    }
    releaseHeld.set_value();
    resources.prepare(names);
    resources.prepare({"n5", "held"});
    resources.finishPreparations();
    resources.finishPrepared(std::numeric_limits<double>::infinity());
    EXPECT_EQ(reads, 13);
    // The order is by text and not by number, so n10 and n11 come before n2.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(made, names) << "each made once, in name order";
    EXPECT_EQ(resources.load<Note>("n11")->text, "n0\nheld");
    EXPECT_EQ(reads, 13);
}

TEST_F(ResourcesTest, PreparedResourcesWaitForAnEarlierNameStillBeingRead) {
    write("held", "");
    write("later", "hello");
    resources.prepare({"held", "later"});
    // Makes sure that a worker is inside the read of held, so the checks below meet it unfinished.
    heldStarted.get_future().wait();
    // True means that something is still to come, although the limit passed in is infinite.
    EXPECT_TRUE(resources.finishPrepared(std::numeric_limits<double>::infinity()));
    EXPECT_TRUE(made.empty()) << "later comes after held, which is still being read";
    releaseHeld.set_value();
    resources.finishPreparations();
    EXPECT_FALSE(resources.finishPrepared(std::numeric_limits<double>::infinity()));
    EXPECT_EQ(made, (std::vector<std::string>{"later"})) << "held is an empty note: not made";
    EXPECT_EQ(resources.loadProblem<Note>("held"), "an empty note");
}

TEST_F(ResourcesTest, APreparationThatFailsLoadsAsMissingWithItsReason) {
    resources.prepare({"broken"});
    resources.finishPreparations();
    EXPECT_EQ(resources.load<Note>("broken"), nullptr);
    EXPECT_EQ(resources.loadProblem<Note>("broken"), "an empty note");
}

TEST_F(ResourcesTest, ClearedResourcesAreFreedUnlessInUseAndPreparingKeepsWhatIsInUse) {
    auto held = resources.load<Note>("b");
    // A weak pointer leaves the cache as the only holder of a, while held keeps b in use.
    std::weak_ptr<Note> dropped = resources.load<Note>("a");
    resources.clearCache();
    EXPECT_TRUE(dropped.expired()) << "nothing held it";
    EXPECT_EQ(resources.load<Note>("b"), held) << "still in use: shared again";
    resources.clearCache();
    // A scene about to load names b, which only the leaving scene holds: it is kept, not read again.
    resources.prepare({"b"});
    resources.finishPreparations();
    const std::weak_ptr<Note> kept = held;
    // With the last outside owner gone, only the hold taken by prepare can keep b alive.
    held.reset();
    EXPECT_FALSE(kept.expired());
    EXPECT_EQ(resources.load<Note>("b"), kept.lock());
    EXPECT_EQ(reads, 2) << "a and b, once each";
}

TEST_F(ResourcesTest, ReleasingUnnamedKeepsWhatThePreparationsNamedAndKindsNeverPrepared) {
    struct Plain {};
    // Plain is loaded in one step, without a read function, so it can't be prepared. It shares the
    // name a with a Note, and the two are cached apart by type.
    resources.registerLoader<Plain>({".txt"}, [](const std::filesystem::path&, const std::string&) {
        return std::make_shared<Plain>();
    });
    const std::weak_ptr<Note> leaving = resources.load<Note>("a");
    const std::weak_ptr<Plain> plain = resources.load<Plain>("a");
    // The next scene names b.
    resources.prepare({"b"});
    resources.finishPreparations();
    resources.finishPrepared(std::numeric_limits<double>::infinity());
    const std::weak_ptr<Note> coming = resources.load<Note>("b");
    resources.releaseUnnamed();
    EXPECT_FALSE(leaving.expired()) << "freed a piece at a time";
    // Even with a limit of 0 a call frees one resource, and false says that none is left.
    EXPECT_FALSE(resources.freeReleased(0)) << "one at a time at least: that was all";
    EXPECT_TRUE(leaving.expired()) << "only the scene before used it";
    EXPECT_FALSE(coming.expired()) << "its start finds it cached";
    EXPECT_FALSE(plain.expired()) << "no preparation could have named it";
    EXPECT_EQ(resources.load<Note>("b"), coming.lock());
    resources.releaseUnnamed();
    resources.freeReleased(0);
    EXPECT_TRUE(coming.expired()) << "named by no preparation since";
}

TEST_F(ResourcesTest, AShedResourceIsPreparedAgainAndFinishingGivesItsDataBack) {
    // Pages keep their text until shed, like pictures nothing shows; one per file, as a
    // renderer keeps one texture per file.
    struct Page {
        std::string text;
    };
    // Weak pointers, so that the map doesn't keep pages alive. The functions below refer to this
    // map and to pageReads, so nothing may load or shed a Page once the test body has ended.
    std::map<std::string, std::weak_ptr<Page>> pages;
    int pageReads = 0;
    resources.registerLoader<Page>(
        {".txt"},
        [&pageReads](const std::filesystem::path& file) {
            ++pageReads;
            std::ifstream in(file);
            std::string text;
            std::getline(in, text);
            return Resources::Prepared{std::make_shared<std::string>(text), {}};
        },
        [&pages](const std::filesystem::path&, const std::string& path, const std::shared_ptr<void>& data) {
            // A page still in use is refilled in place, so those who hold it get its text back. A
            // new one is made only if none is alive.
            auto page = pages[path].lock();
            if (!page) {
                page = std::make_shared<Page>();
                pages[path] = page;
            }
            page->text = *std::static_pointer_cast<std::string>(data);
            return page;
        },
        Resources::Shedding{[&pages] {
                                // The first function drops the text of each living page. The
                                // second tells whether a page still has its text, which decides if
                                // prepare reads the file again.
                                for (auto& [path, page] : pages) {
                                    if (auto held = page.lock()) {
                                        held->text.clear();
                                    }
                                }
                            },
                            [](const std::shared_ptr<void>& page) {
                                return !std::static_pointer_cast<Page>(page)->text.empty();
                            }});
    const auto page = resources.load<Page>("b");
    ASSERT_EQ(page->text, "hello");
    resources.prepare({"b"});
    resources.finishPreparations();
    EXPECT_EQ(pageReads, 1) << "held: not read again";
    resources.shedUnseen();
    ASSERT_TRUE(page->text.empty());
    EXPECT_EQ(resources.load<Page>("b"), page) << "still the same resource, not read on the spot";
    EXPECT_EQ(pageReads, 1);
    resources.prepare({"b"});
    resources.finishPreparations();
    resources.finishPrepared(std::numeric_limits<double>::infinity());
    EXPECT_EQ(pageReads, 2);
    EXPECT_EQ(resources.load<Page>("b"), page);
    EXPECT_EQ(page->text, "hello");
}

} // namespace
} // namespace lumora
