/*
 * Checks the shipped vocabulary of Livro_76.json against what the activities need, and the parser
 * against malformed rows. The BookVocabulary tests work on a freshly loaded book each; most pick
 * their rows by lesson, AR number and role through rowsOf(), then test counts or links between
 * fields. The final test gives Vocabulary::parse rows written inline and expects
 * std::runtime_error. A row belongs to a lesson (1 to 10) or to an AR activity (1 to 3), and the
 * other number is 0.
 */
#include "tests/tools/media/ResourceCheck.h"
#include "tools/media/Vocabulary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

namespace lumora::testing {
namespace {

using media::Vocabulary;
using media::VocabularyEntry;

// Returns copies in file order. Pass 0 for the number that does not apply: rowsOf(book, 0, 2,
// "prompt") gives the prompts of AR 2, and a row with a lesson set never matches it.
std::vector<VocabularyEntry> rowsOf(const Vocabulary& v, int lesson, int ar, const std::string& role) {
    std::vector<VocabularyEntry> out;
    std::copy_if(v.entries().begin(), v.entries().end(), std::back_inserter(out), [&](const VocabularyEntry& e) {
        return e.lesson == lesson && e.ar == ar && e.role == role;
    });
    return out;
}

class BookVocabulary : public ::testing::Test {
protected:
    Vocabulary book = Vocabulary::load(contentFolder() / "vocabulary" / "Livro_76.json");
};

TEST_F(BookVocabulary, GivesEveryGameWhatItNeeds) {
    const struct {
        int lesson;
        int ar;
        const char* role;
        std::size_t atLeast;
    } needs[] = {
        {1, 0, "match", 10}, {2, 0, "prompt", 4}, {3, 0, "prompt", 4}, {4, 0, "object", 6}, {5, 0, "card", 6},
        {6, 0, "word", 4},   {7, 0, "prompt", 6}, {8, 0, "figure", 6}, {9, 0, "fruit", 6},  {9, 0, "vegetable", 6},
        {10, 0, "word", 5},  {0, 1, "prompt", 3}, {0, 2, "prompt", 5}, {0, 3, "prompt", 5},
    };
    for (const auto& n : needs)
        EXPECT_GE(rowsOf(book, n.lesson, n.ar, n.role).size(), n.atLeast)
            << "lesson " << n.lesson << " AR " << n.ar << " role " << n.role;
    // Exactly one paint row for each activity, unlike the minimums above: a second one fails as
    // surely as none.
    for (int lesson = 1; lesson <= 10; ++lesson) EXPECT_EQ(rowsOf(book, lesson, 0, "paint").size(), 1u) << lesson;
    for (int ar = 1; ar <= 3; ++ar) EXPECT_EQ(rowsOf(book, 0, ar, "paint").size(), 1u) << ar;
}

TEST_F(BookVocabulary, TwoSceneGamesAskTheirPromptsPerScene) {
    // Maps a lesson to its prompts per scene. With exactly two scenes, lesson 2 has 2 * 2 = 4
    // prompts and lesson 7 has 2 * 3 = 6, the same as the minimums in GivesEveryGameWhatItNeeds.
    for (const auto& [lesson, perScene] : std::map<int, std::size_t>{{2, 2}, {7, 3}}) {
        std::map<std::string, std::size_t> prompts;
        for (const auto& e : rowsOf(book, lesson, 0, "prompt")) ++prompts[e.scene];
        ASSERT_EQ(prompts.size(), 2u) << "lesson " << lesson;
        for (const auto& [scene, count] : prompts) EXPECT_EQ(count, perScene) << "lesson " << lesson << " " << scene;
    }
}

// A prompt that names an object the screen does not show cannot be answered.
TEST_F(BookVocabulary, PromptsNameObjectsOfTheirOwnActivity) {
    for (const auto& p : book.entries()) {
        if (p.role != "prompt") continue;
        ASSERT_FALSE(p.target.empty()) << p.text;
        // The target is matched to the object's text by exact spelling, and the scene must agree
        // too: an object in the other scene of the same lesson does not count.
        const bool shown = std::any_of(book.entries().begin(), book.entries().end(), [&](const VocabularyEntry& o) {
            return o.lesson == p.lesson && o.ar == p.ar && o.role == "object" && o.text == p.target &&
                   o.scene == p.scene;
        });
        EXPECT_TRUE(shown) << p.activityName() << ": '" << p.text << "' names no object on its screen";
        // The target must also occur in the prompt's wording, and the one clip must say exactly
        // that wording, so text, sound and answer cannot drift apart.
        EXPECT_NE(p.text.find(p.target), std::string::npos) << p.text;
        ASSERT_EQ(p.sounds.size(), 1u) << p.text;
        EXPECT_EQ(p.sounds[0].says, p.text);
    }
}

TEST_F(BookVocabulary, SpelledWordsHaveOneLetterClipPerLetter) {
    for (const auto& w : rowsOf(book, 10, 0, "word")) {
        // Clip 0 comes before the letters, hence the + 1: "cat" needs four clips, with "c" at
        // index 1 and its path ending in "Letras/c". The letter keeps the case it has in the word.
        ASSERT_EQ(w.sounds.size(), w.text.size() + 1) << w.text;
        for (std::size_t i = 0; i < w.text.size(); ++i) {
            EXPECT_EQ(w.sounds[i + 1].says, std::string(1, w.text[i])) << w.text;
            EXPECT_EQ(w.sounds[i + 1].path, "Audios/Letras/" + std::string(1, w.text[i])) << w.text;
        }
    }
}

TEST_F(BookVocabulary, PictureChoicesOfferTheRightPictureFirstAndNoTwice) {
    for (const auto& w : rowsOf(book, 6, 0, "word")) {
        ASSERT_EQ(w.choices.size(), 3u) << w.text;
        // The right picture has a fixed place, index 0, so reordering the choices in the JSON
        // breaks this rule even if the same three remain.
        EXPECT_EQ(w.choices[0], w.picture) << w.text;
        EXPECT_EQ(std::set<std::string>(w.choices.begin(), w.choices.end()).size(), 3u) << w.text;
    }
}

TEST_F(BookVocabulary, LetterMatchesUseDistinctLettersThatStartTheirWord) {
    std::set<std::string> letters;
    for (const auto& m : rowsOf(book, 1, 0, "match")) {
        EXPECT_TRUE(letters.insert(m.letter).second) << m.letter;
        ASSERT_FALSE(m.text.empty());
        // Shifts a lower-case ASCII letter to upper case: "apple" gives "A". A word that starts
        // with a capital fails, since 'A' - 'a' + 'A' is '!'. The empty check must come first
        // because m.text[0] is read here.
        EXPECT_EQ(std::string(1, static_cast<char>(m.text[0] - 'a' + 'A')), m.letter) << m.text;
    }
}

TEST(Vocabulary, RejectsMalformedRows) {
    auto table = [](const std::string& row) { return std::string("{\"book\":76,\"entries\":[") + row + "]}"; };
    // The control row: it shows that the wrapper itself is accepted, so the cases built with
    // table() fail because of their row.
    EXPECT_NO_THROW(Vocabulary::parse(table(R"({"lesson":1,"role":"match","text":"apple","picture":"Imagens/Palavras/apple"})"), "ok.json"));
    // Lesson 11 and AR 4 are the first numbers past their ranges. The last case holds two rows in
    // one string, and its fault shows only when they are compared: the same clip path is said to
    // speak "cat" in one and "dog" in the other.
    const struct {
        const char* what;
        std::string json;
    } cases[] = {
        {"not JSON", "{\"book\":"},
        {"no entries", R"({"book":76,"entries":[]})"},
        {"both lesson and ar", table(R"({"lesson":1,"ar":1,"role":"x","text":"y"})")},
        {"neither lesson nor ar", table(R"({"role":"x","text":"y"})")},
        {"lesson 11", table(R"({"lesson":11,"role":"x","text":"y"})")},
        {"AR 4", table(R"({"ar":4,"role":"x","text":"y"})")},
        {"no text", table(R"({"lesson":1,"role":"x"})")},
        {"unknown field", table(R"({"lesson":1,"role":"x","text":"y","colour":"red"})")},
        {"path leaving the resources", table(R"({"lesson":1,"role":"x","text":"y","picture":"../secret"})")},
        {"absolute path", table(R"({"lesson":1,"role":"x","text":"y","picture":"/etc/passwd"})")},
        {"path with extension", table(R"({"lesson":1,"role":"x","text":"y","picture":"Imagens/a.png"})")},
        {"clip without words", table(R"({"lesson":1,"role":"x","text":"y","sounds":[{"path":"Audios/a"}]})")},
        {"bad position", table(R"({"lesson":1,"role":"x","text":"y","at":[1]})")},
        {"one clip, two texts",
         table(R"({"lesson":1,"role":"x","text":"y","sounds":[{"path":"Audios/a","says":"cat"}]},)"
               R"({"lesson":2,"role":"x","text":"y","sounds":[{"path":"Audios/a","says":"dog"}]})")},
    };
    for (const auto& c : cases) EXPECT_THROW(Vocabulary::parse(c.json, "bad.json"), std::runtime_error) << c.what;
}

} // namespace
} // namespace lumora::testing
