/*
 * Tests the shuffles of numbers, words and object positions and the index sequences built for the
 * games. The larger tests ask for a permutation of the input and, over many rounds, for a change
 * of order, since one shuffle may by chance leave everything in place.
 */
#include "app/lessons/Randomizar.h"

#include "app/lessons/games/InfosDidaticos.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <numeric>
#include <set>

namespace lumora::app {
namespace {

class RandomizarTest : public ::testing::Test {
protected:
    // A fixed seed keeps the outcome of the counting tests from varying between runs.
    RandomizarTest() { Random::seed(42); }

    std::vector<SceneObject*> objects(const std::vector<Vec3>& positions) {
        std::vector<SceneObject*> out;
        for (const Vec3& p : positions) {
            SceneObject& o = engine.activeScene().createObject("O" + std::to_string(out.size()));
            o.setPosition(p);
            out.push_back(&o);
        }
        return out;
    }

    Engine engine;
};

TEST_F(RandomizarTest, EveryOrderOfThreeOccursAndNoneElse) {
    std::set<std::vector<int>> seen;
    // Three items have 3 x 2 x 1 = 6 orders, so 600 rounds give each about 100 chances; the size
    // check catches an order that is never reached.
    for (int i = 0; i < 600; ++i) {
        std::vector<int> v{0, 1, 2};
        Randomizar::randomizaNumero(v);
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 6U);
    for (const auto& order : seen) {
        EXPECT_TRUE(std::is_permutation(order.begin(), order.end(), std::vector<int>{0, 1, 2}.begin()));
    }
}

TEST_F(RandomizarTest, EmptyAndSingleListsStayAsTheyAre) {
    std::vector<int> empty;
    Randomizar::randomizaNumero(empty);
    EXPECT_TRUE(empty.empty());
    std::vector<int> one{7};
    Randomizar::randomizaNumeroList(one);
    EXPECT_EQ(one, std::vector<int>{7});
    std::vector<std::string> word{"apple"};
    Randomizar::randomizaTexto(word);
    EXPECT_EQ(word, std::vector<std::string>{"apple"});
}

TEST_F(RandomizarTest, TextShuffleKeepsTheWordsInNewOrders) {
    const std::vector<std::string> original{"apple", "ball", "cat", "dog", "egg"};
    std::set<std::vector<std::string>> seen;
    for (int i = 0; i < 20; ++i) {
        std::vector<std::string> words = original;
        Randomizar::randomizaTexto(words);
        EXPECT_TRUE(std::is_permutation(words.begin(), words.end(), original.begin()));
        seen.insert(words);
    }
    // Five words have 120 orders, so 20 rounds should bring far more than 5 different ones.
    EXPECT_GT(seen.size(), 5U) << "a shuffle that leaves the order alone is no shuffle";
}

TEST_F(RandomizarTest, PositionShufflesHandOutTheRecordedPositions) {
    const std::vector<Vec3> places{{0, 0, 0}, {100, 10, 1}, {200, 20, 2}, {300, 30, 3}};
    int moved = 0;
    for (int round = 0; round < 20; ++round) {
        auto os = objects(places);
        Randomizar::randomizaList(os);
        std::vector<Vec3> after;
        for (auto* o : os) {
            after.push_back(o->position());
        }
        // Comparing the positions with places as a permutation shows that none was lost or handed
        // out twice.
        EXPECT_TRUE(std::is_permutation(after.begin(), after.end(), places.begin()));
        moved += after != places ? 1 : 0;
    }
    // Four objects have 24 orders and one of them is the old one, so about 19 of 20 rounds move
    // something; 10 leaves a wide margin.
    EXPECT_GT(moved, 10) << "the objects change places";
}

TEST_F(RandomizarTest, XOnlyShuffleKeepsEachObjectsYAndZ) {
    // Y and z differ from object to object, so a shuffle that swapped whole positions would fail
    // the checks against places[k].
    const std::vector<Vec3> places{{0, 5, 1}, {100, 6, 2}, {200, 7, 3}, {300, 8, 4}};
    bool moved = false;
    for (int round = 0; round < 20; ++round) {
        auto os = objects(places);
        Randomizar::randomizaListGoSoX(os);
        std::vector<float> xs;
        for (std::size_t k = 0; k < os.size(); ++k) {
            const Vec3 p = os[k]->position();
            EXPECT_EQ(p.y, places[k].y);
            EXPECT_EQ(p.z, places[k].z);
            xs.push_back(p.x);
            moved = moved || p.x != places[k].x;
        }
        EXPECT_TRUE(std::is_permutation(xs.begin(), xs.end(), std::vector<float>{0, 100, 200, 300}.begin()));
    }
    EXPECT_TRUE(moved);
}

TEST_F(RandomizarTest, GameSequencesAreShuffledIndices) {
    for (const int n : {0, 1, 5, 11}) {
        InfosDidaticos::RandomizarSortRodada(n);
        InfosDidaticos::RandomizarSortNum(n);
        std::vector<int> expected(static_cast<std::size_t>(n));
        std::iota(expected.begin(), expected.end(), 0);
        // Giving both ends of both ranges makes a wrong length fail as well; with n = 0 the
        // sequence must be empty.
        EXPECT_TRUE(std::is_permutation(InfosDidaticos::SortRodada.begin(), InfosDidaticos::SortRodada.end(),
                                        expected.begin(), expected.end()));
        EXPECT_TRUE(std::is_permutation(InfosDidaticos::SortNum.begin(), InfosDidaticos::SortNum.end(),
                                        expected.begin(), expected.end()));
    }
    EXPECT_THROW(InfosDidaticos::RandomizarSortRodada(-1), std::invalid_argument);
}

} // namespace
} // namespace lumora::app
