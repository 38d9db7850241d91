/*
 * Plays the sorting lesson, where pictures fall down a column and are dragged into the fruit or
 * the vegetable basket. The tests check the fall itself, the hold that keeps the pictures still
 * during a feedback, and the judging of drops. That hold, InfosDidaticos::BloqueiaDescida, is
 * shared state that outlives one game, so it has to be clear when a game goes and when the next
 * one starts. Simulated time must be advanced before pictures exist, which SetUp does for the full
 * set.
 */
#include "app/lessons/games/Marlin_Game9.h"

#include "app/lessons/games/ArrastarSoltar.h"
#include "app/lessons/games/Marlin_Game9_DescerObjeto.h"
#include "engine/core/Log.h"
#include "tests/app/lessons/games/GameFixture.h"

namespace lumora::app::testing {
namespace {

// Lesson 9: the fruits and vegetables falling between the two baskets.
class SortingGame : public GameFixture {
protected:
    SortingGame() : GameFixture(8, "CanvasPrincipal/Game9") {}

    // Twelve times 0.1 s is 1.2 s; the extra 0.1 s is slack, and from then on no new picture
    // disturbs a test's counts.
    void SetUp() override {
        GameFixture::SetUp();
        // All twelve pictures in, 0.1 s apart.
        player().advance(1.3);
    }

    Marlin_Game9& game() { return *object(jogo).getComponent<Marlin_Game9>(); }
    std::vector<SceneObject*> figuras() {
        std::vector<SceneObject*> vivas;
        for (SceneObject* o : object(jogo).children()) {
            // The game has other children too, such as the overlay; the falling component marks a
            // picture, and one already queued for destruction no longer counts.
            if (o->getComponent<Marlin_Game9_DescerObjeto>() != nullptr && !o->isDestroyQueued()) {
                vivas.push_back(o);
            }
        }
        return vivas;
    }
    bool fruta(const std::string& nome) {
        for (const auto& e : game().Lista) {
            if (e.nome() == nome) {
                return e.Fruta;
            }
        }
        // Throws so that an unknown name fails the test instead of passing for a vegetable.
        throw std::runtime_error("no picture " + nome);
    }
    // A picture brought into view under the column's others, ready to be picked up.
    SceneObject& aMao(const std::string& nome) {
        SceneObject& figura = object(at(nome));
        figura.setAnchoredPosition({0, -150});
        // Last among its siblings, it lies on top, so the drag picks up this picture and not one
        // overlapping it.
        figura.setAsLastSibling();
        engine().runFrame();
        return figura;
    }
    void sort(const std::string& nome, bool certo) {
        aMao(nome);
        // The comparison picks the basket for both intents: a vegetable with certo false gives
        // false == false, so BoxFrutas, the wrong one for it.
        drop(nome, fruta(nome) == certo ? "BoxFrutas" : "BoxVerduras");
    }
    bool settled() { return !overlay() && !InfosDidaticos::BloqueiaDescida; }
};

TEST_F(SortingGame, PicturesEnterStackedAndOneReachingTheBottomStartsAgainAtTheTop) {
    const auto todas = figuras();
    ASSERT_EQ(todas.size(), 12U);
    EXPECT_EQ(todas.front()->rectSize(), (Vec2{256, 256}));
    // Off centre and far down: the bottom trigger sends it to the top of the column.
    SceneObject& figura = *todas.back();
    figura.setAnchoredPosition({150, -700});
    ASSERT_TRUE(player().advanceUntil([&] { return figura.anchoredPosition().y > 0; }, 2));
    EXPECT_EQ(figura.anchoredPosition().x, 0);
    EXPECT_NEAR(figura.anchoredPosition().y, 682, 4);
    const float topo = figura.anchoredPosition().y;
    player().advance(0.5);
    EXPECT_LT(figura.anchoredPosition().y, topo);
}

TEST_F(SortingGame, AWrongBasketHoldsEveryPictureThroughTheFeedbackThenThePictureFallsOnFromWhereItWasPicked) {
    const std::string nome = figuras().front()->name();
    sort(nome, false);
    SceneObject& figura = object(at(nome));
    const Vec3 pega = figura.getComponent<ArrastarSoltar>()->posIni();
    EXPECT_EQ(clipName(), "SomErroRA");
    EXPECT_TRUE(InfosDidaticos::BloqueiaDescida);
    // Heights only: the wrong picture shakes sideways where it stands.
    std::vector<float> antes;
    // Both loops visit the pictures in the same order, so the vectors can be compared entry by
    // entry; exact equality means not one of them moved up or down.
    for (SceneObject* f : figuras()) {
        antes.push_back(f->anchoredPosition().y);
    }
    player().advance(0.4);
    std::vector<float> durante;
    for (SceneObject* f : figuras()) {
        durante.push_back(f->anchoredPosition().y);
    }
    EXPECT_EQ(durante, antes);
    // Back where the drag began (give or take the one step between the release and its drop).
    EXPECT_NEAR(figura.position().y, pega.y, 1.01);
    const Vec3 solta = figura.position();
    ASSERT_TRUE(player().advanceUntil([this] { return settled(); }, 3));
    player().advance(0.3);
    EXPECT_LT(figura.position().y, solta.y);
    EXPECT_EQ(figura.position().x, pega.x);
    EXPECT_EQ(InfosDidaticos::Rodada, 0);
}

TEST_F(SortingGame, APictureFallingThroughABasketIsNeverSorted) {
    SceneObject& figura = *figuras().front();
    const std::string nome = figura.name();
    const std::string cesta = fruta(nome) ? "BoxFrutas" : "BoxVerduras";
    // The basket is the right one on purpose: were contact enough without a release, the picture
    // would be gone and Rodada would rise.
    figura.setPosition(object(at(cesta)).position());
    player().frames(5);
    figura.setAnchoredPosition({0, -150});
    player().frames(5);
    EXPECT_FALSE(gone(nome));
    EXPECT_FALSE(overlay());
    EXPECT_EQ(clipName(), "");
    EXPECT_EQ(InfosDidaticos::Rodada, 0);
}

TEST_F(SortingGame, EachRightBasketColoursItsSlotAndTheLastOneEndsTheGameWithTheSuccessSound) {
    store().setString("AtivComp_76", "N|N|N|N|N|N|N|N|N|N");
    const auto todas = figuras();
    // The last picture stays out of the loop because sorting it ends the game and brings the
    // success sound.
    for (std::size_t i = 0; i + 1 < todas.size(); ++i) {
        const std::string nome = todas[i]->name();
        sort(nome, true);
        EXPECT_TRUE(gone(nome));
        const std::string vaga = (fruta(nome) ? "VagasFrutas/" : "VagasVerduras/") + nome;
        EXPECT_EQ(object(at(vaga)).getComponent<RawImage>()->color, Color::fromBytes(255, 255, 255, 255));
        ASSERT_TRUE(player().advanceUntil([this] { return settled(); }, 3)) << nome;
    }
    EXPECT_EQ(InfosDidaticos::Rodada, 11);
    sort(todas.back()->name(), true);
    ASSERT_TRUE(player().advanceUntil([this] { return clipName() == "SomAcertoRA"; }, 3));
    EXPECT_TRUE(sound().isPlaying());
    EXPECT_TRUE(active("CanvasRecompensa"));
    EXPECT_EQ(store().getString("AtivComp_76"), "N|N|N|N|N|N|N|N|S|N");
}

TEST_F(SortingGame, PicturesMadeDuringAFeedbackStayUnderItsOverlay) {
    // The lesson is opened afresh because SetUp has already let every picture in; after 0.25 s
    // only two exist and more are due during the feedback.
    openLesson(8);
    player().advance(0.25);
    ASSERT_EQ(figuras().size(), 2U);
    sort(figuras().front()->name(), false);
    ASSERT_TRUE(overlay());
    player().advance(0.3);
    EXPECT_GT(figuras().size(), 2U);
    EXPECT_EQ(object(jogo).children().back()->name(), "ImgBloqueio");
}

TEST_F(SortingGame, HoldsLeftByAnEarlierGameOrADraggedPictureAndAnEmptyListDoNotStopTheFall) {
    // A game that goes during its feedback leaves no hold behind.
    sort(figuras().front()->name(), false);
    ASSERT_TRUE(InfosDidaticos::BloqueiaDescida);
    object(jogo).destroy();
    player().frames(2);
    EXPECT_FALSE(InfosDidaticos::BloqueiaDescida);
    // Nor does a hold left by anything else keep the next game's pictures still.
    InfosDidaticos::BloqueiaDescida = true;
    openLesson(8);
    player().advance(1.3);
    EXPECT_FALSE(InfosDidaticos::BloqueiaDescida);
    SceneObject& figura = *figuras().front();
    const float y = figura.anchoredPosition().y;
    player().advance(0.2);
    EXPECT_LT(figura.anchoredPosition().y, y);

    // A picture in the child's hand is not taken away by the bottom trigger.
    auto& arrastar = *figura.getComponent<ArrastarSoltar>();
    arrastar.onDragBegin({});
    arrastar.onDragStep({});
    // Lower than the -700 that sends a free picture back to the top, so only the drag can be what
    // keeps it here.
    figura.setAnchoredPosition({0, -740});
    player().frames(3);
    EXPECT_NEAR(figura.anchoredPosition().y, -740, 0.01);

    Log::clear();
    SceneObject& vazio = scene().createObject("Vazio", &object("CanvasPrincipal"));
    vazio.addComponent<Marlin_Game9>();
    EXPECT_TRUE(Log::contains("Lista has no pictures"));
    // Pictures come 0.1 s apart, so half a second is long enough for a wrongly started one to
    // show.
    player().advance(0.5);
    EXPECT_EQ(vazio.childCount(), 0U);
}

} // namespace
} // namespace lumora::app::testing
