/*
 * Plays the lessons that speak a prompt and wait for the child to answer it, by touch or by drag,
 * along with boards where a release can fall between two targets. A test opens a lesson, waits for
 * input to be free, reads the expected prompt from the game's Lista and compares it with the clip
 * in host().AudioDidatico. Progress is read from InfosDidaticos::Rodada and SortRodada, which the
 * games share, so these values belong to the lesson opened last. Further tests shorten a list to
 * see the start refused, and drop between targets to see the board stay usable.
 */
#include "app/lessons/games/Marlin_Game2.h"
#include "app/lessons/games/Marlin_Game3.h"
#include "app/lessons/games/Marlin_Game7.h"

#include "engine/audio/AudioPlayer.h"
#include "engine/ui/RawImage.h"
#include "tests/app/lessons/LessonFixture.h"

#include <algorithm>
#include <functional>
#include <set>

namespace lumora::app::testing {
namespace {

// A lesson game of the lesson scene played as the child plays it.
class PromptGame : public LessonFixture {
protected:
    void open(int lesson) {
        game_ = "CanvasPrincipal/Game" + std::to_string(lesson);
        // openLesson counts from zero while the scene names count from one: lesson 2 gives Game2
        // and openLesson(1).
        openLesson(lesson - 1);
    }
    SceneObject& game() { return object(game_); }
    template <typename T>
    T& component() {
        return *game().getComponent<T>();
    }
    std::string clip() {
        const auto& c = game().getComponent<AudioPlayer>()->clip;
        return c != nullptr ? c->name() : "";
    }
    bool overlay() {
        const auto kids = game().children();
        // An overlay queued for destruction still sits among the children until it is removed, so
        // it is left out of the search.
        return std::any_of(kids.begin(), kids.end(),
                           [](SceneObject* o) { return o->name() == "ImgBloqueio" && !o->isDestroyQueued(); });
    }
    bool settled() { return active("EventSystem") && !overlay(); }
    // Waits for the prompt to have been spoken and the board to take input again.
    void waitForInput() { ASSERT_TRUE(player().advanceUntil([this] { return settled(); }, 15)) << game_; }
    bool gone(const std::string& path) {
        SceneObject* o = scene().findIncludingInactive(path);
        return o == nullptr || o->isDestroyQueued();
    }
    void dragOnto(const std::string& from, const std::string& to) {
        player().drag(from, to);
        player().frames(3);
    }
    void waitForFirstPrompt() {
        // settled() alone is not enough, because the board can take input before any prompt has
        // been given; AudioDidatico being set shows that one has.
        ASSERT_TRUE(player().advanceUntil([this] { return host().AudioDidatico != nullptr && settled(); }, 15));
    }
    void waitForReward() { ASSERT_TRUE(player().advanceUntil([this] { return active("CanvasRecompensa"); }, 15)); }

    std::string game_;
};

TEST_F(PromptGame, TouchGameJudgesTouchesAgainstTheNamedObjectOfTheRoomShown) {
    store().setString("AtivComp_76", "N|N|N|N|N|N|N|N|N|N");
    open(2);
    auto& jogo = component<Marlin_Game2>();
    const int first = jogo.salaAtual();
    const std::string room = game_ + (first == 0 ? "/Quarto" : "/Parque");
    // Before the first prompt nothing is named: a touch is wrong.
    tap(room + "/" + object(room).children().front()->name());
    EXPECT_EQ(clip(), "SomErroRA");
    waitForFirstPrompt();
    EXPECT_FALSE(active(game_ + (first == 0 ? "/Parque" : "/Quarto")));

    // Looks the room up on each call, because salaAtual() changes during the game and a stored
    // reference would keep pointing at the first room.
    const auto named = [&]() -> const InfosMarlinGame2& { return jogo.Lista[static_cast<std::size_t>(jogo.salaAtual())]; };
    for (int right = 0; right < 4; ++right) {
        SCOPED_TRACE(right);
        const auto& prompt = named().ListaRodada[static_cast<std::size_t>(InfosDidaticos::Rodada)];
        EXPECT_EQ(host().AudioDidatico, prompt.Audio);
        if (right == 1) {
            // A wrong touch keeps the prompt, and the audio button replays it.
            const auto others = prompt.ObjCerto->parent()->children();
            const auto wrong = std::find_if(others.begin(), others.end(),
                                            [&](SceneObject* o) { return o != prompt.ObjCerto.get(); });
            tap((*wrong)->path());
            EXPECT_EQ(clip(), "SomErroRA");
            waitForInput();
            EXPECT_EQ(host().AudioDidatico, prompt.Audio);
            tap("CanvasBotoes/BtnAudio");
            EXPECT_FALSE(active("EventSystem"));
            waitForInput();
        }
        tap(prompt.ObjCerto->path());
        EXPECT_EQ(clip(), "SomAcertoRA");
        if (right < 3) {
            waitForInput();
        }
    }
    EXPECT_TRUE(jogo.naSegundaRodada());
    EXPECT_NE(jogo.salaAtual(), first);
    // The fourth right touch ends the game right after the success sound, without a prompt.
    waitForReward();
    EXPECT_EQ(clip(), "SomAcertoRA");
    EXPECT_EQ(store().getString("AtivComp_76"), "N|S|N|N|N|N|N|N|N|N");
}

TEST_F(PromptGame, GiveGameTakesOnlyTheNamedObjectOnTheNamedPersonAndAsksEachOnce) {
    store().setString("AtivComp_76", "N|N|N|N|N|N|N|N|N|N");
    open(3);
    auto& jogo = component<Marlin_Game3>();
    waitForFirstPrompt();
    std::set<int> asked;
    for (std::size_t i = 0; i < jogo.Lista.size(); ++i) {
        // SortRodada[i] is the list index asked in round i, so Lista is followed in the drawn
        // order and not in its own.
        const auto& prompt = jogo.Lista[static_cast<std::size_t>(InfosDidaticos::SortRodada[i])];
        asked.insert(prompt.ID);
        EXPECT_EQ(host().AudioDidatico, prompt.Audio);
        // Wrong drops are tried once, while Rodada is still 0, each with one half of the pair
        // right: the object first, then the person.
        if (i == 0) {
            // The right object on another person, then another object on the named person.
            const auto people = prompt.ImgPessoa->parent()->children();
            SceneObject* otherPerson = *std::find_if(people.begin(), people.end(),
                                                     [&](SceneObject* o) { return o != prompt.ImgPessoa.get(); });
            dragOnto(prompt.ObjCerto->path(), otherPerson->path());
            EXPECT_EQ(clip(), "SomErroRA");
            waitForInput();
            const auto objects = prompt.ObjCerto->parent()->children();
            SceneObject* otherObject = *std::find_if(objects.begin(), objects.end(),
                                                     [&](SceneObject* o) { return o != prompt.ObjCerto.get(); });
            dragOnto(otherObject->path(), prompt.ImgPessoa->path());
            EXPECT_EQ(clip(), "SomErroRA");
            waitForInput();
            EXPECT_EQ(InfosDidaticos::Rodada, 0);
        }
        // The path is copied first, since a right drop removes the object and gone() needs its
        // path afterwards.
        const std::string dragged = prompt.ObjCerto->path();
        dragOnto(dragged, prompt.ImgPessoa->path());
        EXPECT_TRUE(gone(dragged));
        EXPECT_EQ(clip(), "SomEncaixe");
        if (i + 1 < jogo.Lista.size()) {
            waitForInput();
        }
    }
    // A set drops repeats, so equal sizes mean that no ID was asked twice.
    EXPECT_EQ(asked.size(), jogo.Lista.size());
    // The last one: the fit, the success sound, then the reward.
    ASSERT_TRUE(player().advanceUntil([this] { return clip() == "SomAcertoRA"; }, 5));
    waitForReward();
    EXPECT_EQ(store().getString("AtivComp_76"), "N|N|S|N|N|N|N|N|N|N");
}

TEST_F(PromptGame, PlaceGameWantsTheAskedObjectOnItsOwnPlaceSixTimes) {
    store().setString("AtivComp_76", "N|N|N|N|N|N|N|N|N|N");
    open(7);
    auto& jogo = component<Marlin_Game7>();
    // The order matters: salaAtual() indexes this array, with 0 for Cozinha and 1 for Banheiro,
    // and 1 - first gives the other room.
    const std::array<std::string, 2> rooms{game_ + "/Cozinha", game_ + "/Banheiro"};
    const int first = jogo.salaAtual();
    EXPECT_FALSE(active(rooms[static_cast<std::size_t>(1 - first)]));
    waitForFirstPrompt();
    for (int right = 0; right < 6; ++right) {
        SCOPED_TRACE(right);
        const std::string room = rooms[static_cast<std::size_t>(jogo.salaAtual())];
        const auto& sala = jogo.Lista[static_cast<std::size_t>(jogo.salaAtual())];
        // The position comes from the hits in the current room, not from the loop counter right,
        // and SortRodada turns it into a list index.
        const auto& prompt = sala.ListaRodada[static_cast<std::size_t>(
            InfosDidaticos::SortRodada[static_cast<std::size_t>(jogo.acertosNaSala())])];
        const std::string name = prompt.ObjCerto->name();
        EXPECT_EQ(host().AudioDidatico, prompt.Audio);
        if (right == 0) {
            // The asked object on another place, and another object on its own place.
            std::string other;
            for (const auto& p : sala.ListaRodada) {
                if (p.ObjCerto->name() != name) {
                    other = p.ObjCerto->name();
                }
            }
            dragOnto(room + "/Objetos/" + name, room + "/" + other);
            EXPECT_EQ(clip(), "SomErroRA");
            waitForInput();
            // This object matches the place, so the refusal shows that the prompt counts and not
            // just the matching names.
            dragOnto(room + "/Objetos/" + other, room + "/" + other);
            EXPECT_EQ(clip(), "SomErroRA");
            waitForInput();
            EXPECT_EQ(jogo.acertosNaSala(), 0);
        }
        dragOnto(room + "/Objetos/" + name, room + "/" + name);
        EXPECT_EQ(clip(), "SomEncaixe");
        EXPECT_TRUE(gone(room + "/Objetos/" + name));
        EXPECT_EQ(object(room + "/" + name).getComponent<RawImage>()->color, (Color{1, 1, 1, 1}));
        if (right < 5) {
            waitForInput();
        }
    }
    EXPECT_NE(jogo.salaAtual(), first);
    waitForReward();
    EXPECT_EQ(store().getString("AtivComp_76"), "N|N|N|N|N|N|S|N|N|N");
}

// A list shorter than the game needs is logged with the game's path and the game never starts.
TEST_F(PromptGame, ShortListsAreLoggedAndTheGameDoesNotStart) {
    struct Case {
        int lesson;
        // Run after open(), because the component whose list it cuts exists only once the lesson
        // is open.
        std::function<void()> shorten;
    };
    const std::vector<Case> cases{
        {2, [this] { component<Marlin_Game2>().Lista[0].ListaRodada.resize(1); }},
        {3, [this] { component<Marlin_Game3>().Lista.clear(); }},
        {7, [this] { component<Marlin_Game7>().Lista[1].ListaRodada.resize(2); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lesson);
        open(c.lesson);
        // Turned off, cut and turned on again, so that the start check runs once more and meets
        // the shortened list.
        game().setActive(false);
        c.shorten();
        // Cleared so that a prompt given before the cut cannot be mistaken for one from this
        // start.
        host().AudioDidatico.reset();
        Log::clear();
        game().setActive(true);
        player().advance(3);
        EXPECT_TRUE(Log::contains(game().path() + ": the game cannot start"));
        EXPECT_EQ(host().AudioDidatico, nullptr);
    }
}

// A release halfway between two targets on each drag game's board: at most one judgement, no
// overlay left behind, and the next right drop is taken.
TEST_F(PromptGame, ReleaseBetweenTwoTargetsNeverFreezesTheBoard) {
    struct Move {
        // straddler is released midway between targetA and targetB; right is then dropped on
        // rightTarget to show that the board still works.
        std::string straddler, targetA, targetB, right, rightTarget;
    };
    struct Board {
        int lesson;
        // Called after the lesson is open, since the drawn room and order decide which objects it
        // names.
        std::function<Move()> pick;
    };
    const auto names = [](SceneObject& row) {
        // The results are full paths in spite of the lambda's name; a bare name needs
        // object(path).name().
        std::vector<std::string> out;
        for (SceneObject* o : row.children()) {
            out.push_back(o->path());
        }
        return out;
    };
    const std::vector<Board> boards{
        {1,
         [&] {
             const auto cards = names(object(game_ + "/Cartas"));
             // Letters carry the name of their card. The straddler belongs to cards[0], so neither
             // cards[1] nor cards[2] takes it and the letter for cards[2] remains for the right
             // drop.
             const std::string word = object(cards[2]).name();
             return Move{game_ + "/Letras/" + object(cards[0]).name(), cards[1], cards[2],
                         game_ + "/Letras/" + word, cards[2]};
         }},
        {3,
         [&] {
             auto& jogo = component<Marlin_Game3>();
             const auto& prompt = jogo.Lista[static_cast<std::size_t>(InfosDidaticos::SortRodada[0])];
             const auto objects = names(*prompt.ObjCerto->parent());
             const auto people = names(*prompt.ImgPessoa->parent());
             // An object that was not asked is wrong on either person, even if one of them is the
             // named one, so the right object stays free for the later drop.
             const std::string other = objects[0] != prompt.ObjCerto->path() ? objects[0] : objects[1];
             return Move{other, people[1], people[2], prompt.ObjCerto->path(), prompt.ImgPessoa->path()};
         }},
        {7,
         [&] {
             auto& jogo = component<Marlin_Game7>();
             const auto& sala = jogo.Lista[static_cast<std::size_t>(jogo.salaAtual())];
             const auto& asked = sala.ListaRodada[static_cast<std::size_t>(InfosDidaticos::SortRodada[0])];
             const std::string room = sala.BoxRodada->path();
             std::vector<std::string> others;
             // Unasked objects only, so the straddler is wrong even on its own place.
             for (const auto& p : sala.ListaRodada) {
                 if (p.ObjCerto != asked.ObjCerto) {
                     others.push_back(p.ObjCerto->name());
                 }
             }
             return Move{room + "/Objetos/" + others[0], room + "/" + others[0], room + "/" + others[1],
                         asked.ObjCerto->path(), room + "/" + asked.ObjCerto->name()};
         }},
    };
    for (const auto& board : boards) {
        SCOPED_TRACE("lesson " + std::to_string(board.lesson));
        open(board.lesson);
        player().advance(1.1);
        waitForInput();
        const Move move = board.pick();
        const Vec2 a = player().screenPointOf(object(move.targetA));
        const Vec2 b = player().screenPointOf(object(move.targetB));
        // The midpoint of the two screen points: (100, 40) and (300, 40) give (200, 40).
        player().drag(player().screenPointOf(object(move.straddler)), (a + b) * 0.5F);
        player().frames(3);
        // This wait is the test for a freeze: an overlay left behind or input kept off makes it
        // time out after 15 s.
        waitForInput();
        dragOnto(move.right, move.rightTarget);
        EXPECT_TRUE(gone(move.right));
        EXPECT_EQ(clip(), "SomEncaixe");
    }
}

} // namespace
} // namespace lumora::app::testing
