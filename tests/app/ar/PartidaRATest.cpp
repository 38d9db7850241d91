#include "app/ar/UteisRecompensa.h"
#include "app/lessons/UteisDidaticos.h"
#include "app/progress/Progresso.h"
#include "app/shell/Loading.h"
#include "engine/core/Log.h"
#include "tests/app/lessons/LessonFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace lumora::app {
namespace {

// What both AR games do alike, for each of the book's activities: its scene, the lesson it
// belongs to (index) and its place in the AR completion string.
struct Atividade {
    const char* cena;
    int licao;
    int ra;
};
constexpr Atividade atividades[] = {{"RA_Fazenda", 2, 0}, {"RA_Jardim", 6, 1}, {"RA_Piquenique", 8, 2}};

class ArActivities : public testing::LessonFixture {
protected:
    ArActivities() : LessonFixture("") {}

    // A fresh start of the app on the scene, with the session state of a new process.
    void abre(const std::string& cena) {
        resetSession();
        store().deleteAll();
        startScene_ = cena;
        startApp();
        engine().runFrame();
    }
    static int iniciadas(const Atividade& a) {
        return Progresso::resumo()[static_cast<std::size_t>(InfosControle::NumAtividades + a.ra)].iniciadas;
    }
};

TEST_F(ArActivities, WithoutACameraEachHandsOverOnceToItsTwinAtItsLesson) {
    for (const Atividade& a : atividades) {
        SCOPED_TRACE(a.cena);
        Log::clear();
        Log::setEchoLevel(LogLevel::Error); // the warning this test expects
        abre(a.cena);
        const std::string gemea = std::string(a.cena) + "_SemRA";
        ASSERT_TRUE(runUntilScene(gemea, 10));
        player().frames(2);
        EXPECT_EQ(Log::count("no camera picture: " + gemea + " instead"), 1U);
        EXPECT_EQ(UteisDidaticos::NumJogoMenu, a.licao);
        ASSERT_TRUE(player().advanceUntil([&a] { return iniciadas(a) > 0; }, 5)) << "the twin's first prompt";
        player().advance(2);
        EXPECT_EQ(iniciadas(a), 1) << "one start for the grown-ups, not two";
    }
}

TEST_F(ArActivities, RewardGoesBackToTheLessonOrPlaysAgain) {
    for (const Atividade& a : atividades) {
        SCOPED_TRACE(a.cena);
        const std::string gemea = std::string(a.cena) + "_SemRA";
        abre(gemea);
        auto& recompensa = *object("CanvasRecompensa").getComponent<UteisRecompensa>();
        auto& loading = *object("CanvasLoad").getComponent<Loading>();
        recompensa.RefazerGame(false);
        EXPECT_EQ(loading.Cena, gemea);
        EXPECT_TRUE(active("CanvasLoad"));
        object("CanvasLoad").setActive(false);
        UteisDidaticos::NumJogoMenu = a.licao + 1;
        recompensa.RefazerGame(true);
        EXPECT_EQ(loading.Cena, "Didaticos");
        EXPECT_EQ(UteisDidaticos::NumJogoMenu, a.licao);
        ASSERT_TRUE(runUntilScene("Didaticos"));
        player().frames(2);
        EXPECT_EQ(UteisDidaticos::GuardaNumJogoAtual, a.licao);
    }
}

} // namespace
} // namespace lumora::app
