/*
 * Plays the spelling game through drags and checks that a word is filled in order, one letter at a
 * time. The board has tiles in Letras and blanks in Lousa; input is held back while the first
 * letter is said, then drops are judged. A blank is named by letter and place, such as S_0, and a
 * tile by its letter alone, so tiles can share a name. Tests that need special words change Lista
 * before the first board is built.
 */
#include "app/lessons/games/Marlin_Game10.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/ui/Text.h"
#include "tests/app/lessons/games/GameFixture.h"

#include <algorithm>

namespace lumora::app::testing {
namespace {

// Lesson 10 on the lesson scene: a voice says a letter, the child drags a tile onto the board.
class BoardGame : public GameFixture {
protected:
    BoardGame() : GameFixture(9, "CanvasPrincipal/Game10") {}

    Marlin_Game10& game() { return *object(jogo).getComponent<Marlin_Game10>(); }
    // Two lookups: Rodada is the place in the play order, and SortRodada turns that place into an
    // index of Lista.
    const InfosMarlinGame10& word() {
        return game().Lista[static_cast<std::size_t>(
            InfosDidaticos::SortRodada[static_cast<std::size_t>(InfosDidaticos::Rodada)])];
    }
    // Can hold several tiles, since a filler may repeat a letter of the word. Callers that take
    // front() rely on the letter being on the board.
    std::vector<SceneObject*> tilesOf(const std::string& letter) {
        auto tiles = row("Letras");
        std::erase_if(tiles, [&](SceneObject* t) { return t->name() != letter; });
        return tiles;
    }
    bool settled() { return active("EventSystem") && !overlay(); }
    // Every word of the list, before the first one is built.
    void everyWord(const std::vector<std::string>& letters) {
        for (auto& entry : game().Lista) {
            entry.ListaLetras = letters;
        }
    }
    void built() {
        ASSERT_TRUE(player().advanceUntil([this] { return !row("Letras").empty(); }, 1));
    }
    // Waits for the game's own release as well as for input. It returns void because ASSERT_TRUE
    // can only be used in such functions.
    void ready() {
        ASSERT_TRUE(
            player().advanceUntil([this] { return settled() && game().exercicioLiberadoAgora(); }, 3));
    }
    void dropOnBlank(const SceneObject& tile, const std::string& blank) {
        drop(tile, object(at("Lousa/" + blank)));
    }
};

// With this seed an S is among the fillers of SUN (the board test checks it).
constexpr std::uint64_t seedSComFiller = 5;

TEST_F(BoardGame, TheFirstDropCountsOnlyOnceTheFirstLetterHasBeenSaid) {
    built();
    const std::string first = word().ListaLetras.front();
    EXPECT_FALSE(active("EventSystem"));
    EXPECT_EQ(sound().clip, word().AudioSoletrado.front());
    EXPECT_EQ(host().AudioDidatico, word().AudioSoletrado.front());
    // Input is off, so the drop is recorded by hand, target first and tile second, and judged at
    // once. The game must ignore it: nothing placed, all 12 tiles still there.
    UteisDidaticos::Colidiu(&object(jogo + "/Lousa/" + first + "_0"), tilesOf(first).front());
    game().TestarAcerto();
    player().frames(2);
    EXPECT_EQ(game().letrasColocadas(), 0);
    EXPECT_EQ(row("Letras").size(), 12U);

    ready();
    dropOnBlank(*tilesOf(first).front(), first + "_0");
    EXPECT_EQ(game().letrasColocadas(), 1);
    EXPECT_EQ(object(jogo + "/Lousa/" + first + "_0").getComponent<Text>()->text, first);
    EXPECT_EQ(clipName(), "SomEncaixe");
    // Then the next letter is said, and the audio button would say it again.
    ASSERT_TRUE(player().advanceUntil([this] { return sound().clip == word().AudioSoletrado[1]; }, 3));
    EXPECT_EQ(host().AudioDidatico, word().AudioSoletrado[1]);
}

TEST_F(BoardGame, OnlyTheNextBlankTakesTheNextLetterFromAnyTileThatShowsIt) {
    // One pass drops the first S in the row and the other the second, so both the word's own tile
    // and the filler are tried, each on a newly opened lesson.
    for (const std::size_t copy : {0U, 1U}) {
        openLesson(9);
        everyWord({"S", "U", "N"});
        // Set before any frame runs, because the fillers are drawn while the board is built.
        Random::seed(seedSComFiller);
        ready();
        ASSERT_EQ(tilesOf("S").size(), 2U) << "the seed no longer puts an S among the fillers";
        // The right letter for a later blank is wrong.
        const std::size_t us = tilesOf("U").size();
        dropOnBlank(*tilesOf("U").front(), "U_1");
        EXPECT_EQ(clipName(), "SomErroRA");
        ASSERT_TRUE(player().advanceUntil([this] { return settled(); }, 3));
        EXPECT_EQ(game().letrasColocadas(), 0);
        // Compared with the earlier count and not with 1, as the fillers may add further U tiles.
        EXPECT_EQ(tilesOf("U").size(), us);
        dropOnBlank(*tilesOf("S")[copy], "S_0");
        EXPECT_EQ(game().letrasColocadas(), 1) << copy;
        // The tile that was used goes and its twin stays.
        EXPECT_EQ(tilesOf("S").size(), 1U) << copy;
    }
}

TEST_F(BoardGame, ATwelveLetterWordGetsNoFillersAndAMissingLetterClipStillReleasesTheBoard) {
    const std::vector<std::string> twelve{"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L"};
    everyWord(twelve);
    for (auto& entry : game().Lista) {
        // Cleared for all entries, since the play order decides which word comes first.
        entry.AudioSoletrado.clear();
    }
    built();
    std::vector<std::string> names;
    for (SceneObject* tile : row("Letras")) {
        names.push_back(tile->name());
    }
    // Tiles may stand in any order, while `twelve` is already sorted; equality then also rules out
    // a filler.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, twelve);
    EXPECT_EQ(row("Lousa").size(), 12U);
    ready();
    EXPECT_TRUE(Log::contains("no spelled clip for letter 0"));
    dropOnBlank(*tilesOf("A").front(), "A_0");
    EXPECT_EQ(game().letrasColocadas(), 1);
}

TEST_F(BoardGame, AWordTooLongForTheBoardIsSkippedAndTheOthersWinTheGame) {
    store().setString("AtivComp_76", "N|N|N|N|N|N|N|N|N|N");
    auto& lista = game().Lista;
    for (std::size_t i = 1; i < lista.size(); ++i) {
        // One letter more than the 12 that fit, so only the first entry can be played.
        lista[i].ListaLetras.assign(13, "X");
    }
    const std::vector<std::string> sun = lista.front().ListaLetras;
    ready();
    EXPECT_EQ(&word(), &lista.front());
    for (std::size_t p = 0; p < sun.size(); ++p) {
        // Each letter needs its own wait, as a drop counts only on a released board.
        ready();
        dropOnBlank(*tilesOf(sun[p]).front(), sun[p] + "_" + std::to_string(p));
    }
    ASSERT_TRUE(player().advanceUntil([this] { return active("CanvasRecompensa"); }, 5));
    // Lesson index 9 is the tenth field, and no other field changes.
    EXPECT_EQ(store().getString("AtivComp_76"), "N|N|N|N|N|N|N|N|N|S");
    const auto lines = Log::lines();
    const auto skipped = std::count_if(lines.begin(), lines.end(), [](const auto& line) {
        return line.text.find("it is skipped") != std::string::npos;
    });
    // One log line for each entry that was made too long.
    EXPECT_EQ(skipped, static_cast<std::ptrdiff_t>(lista.size() - 1));
}

TEST(BoardGameNames, ABlankIsSplitAtItsLastUnderscoreAndAMalformedOneIsNoPlace) {
    struct Case {
        std::string nome;
        bool valido;
        std::string letra;
        int posicao;
    };
    for (const Case& c : {Case{"C_0", true, "C", 0}, Case{"A_11", true, "A", 11}, Case{"__1", true, "_", 1},
                          Case{"C0", false, "", 0}, Case{"C_", false, "", 0}, Case{"C_x", false, "", 0},
                          Case{"C_1a", false, "", 0}, Case{"C_99999999999", false, "", 0}}) {
        // "__1" splits at its second underscore, which leaves "_" as the letter. "C_1a" has text
        // after the number and "C_99999999999" does not fit in an int, so both give no place.
        const auto lugar = Marlin_Game10::lugarNaLousa(c.nome);
        ASSERT_EQ(lugar.has_value(), c.valido) << c.nome;
        if (lugar) {
            EXPECT_EQ(lugar->letra, c.letra) << c.nome;
            EXPECT_EQ(lugar->posicao, c.posicao) << c.nome;
        }
    }
}

} // namespace
} // namespace lumora::app::testing
