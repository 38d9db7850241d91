/*
 * Runs the two path walkers, MovimentacaoRA and MoverObjeto, over small hand-made paths and checks
 * where they stop, which way they face and what they report. The fixture builds a path as a parent
 * with one child object per waypoint, then hands it to a walker through a handle. Simulated time
 * moves through player(), and the tests watch CurrentWayPointID and the stop flag to know how far
 * a walker has come.
 */
#include "app/ar/EditorPoints.h"
#include "app/ar/MoverObjeto.h"
#include "app/ar/MovimentacaoRA.h"
#include "tests/app/shell/ShellFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace lumora::app {
namespace {

class Walkers : public testing::ShellFixture {
protected:
    // A path of waypoints at the given world positions.
    EditorPoints& caminho(const std::vector<Vec3>& pontos) {
        SceneObject& path = scene().createObject("Caminho");
        auto* points = path.addComponent<EditorPoints>();
        for (const Vec3& p : pontos) {
            SceneObject& w = scene().createObject("Ponto", &path);
            w.setPosition(p);
            // The order of this list is the order of the walk: CurrentWayPointID is an index into
            // it, so the points must be added in path order.
            points->Objetos.push_back(w.handle());
        }
        return *points;
    }
    MovimentacaoRA& andador(const std::string& nome, EditorPoints& path) {
        SceneObject& o = scene().createObject(nome);
        auto* walker = o.addComponent<MovimentacaoRA>();
        walker->ScriptPoints = path.handleAs<EditorPoints>();
        walker->Velocidade = 2;
        return *walker;
    }
    static bool finito(Quat q) { return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w); }
};

TEST_F(Walkers, WalkThePathOnceTurningTowardsEachWaypointThenGoHome) {
    // The first leg runs along +z and the second along +x, so the walker's rotated forward vector
    // tells the legs apart: z near 1 on the first, x near 1 on the second.
    EditorPoints& path = caminho({{0, 0, 4}, {4, 0, 4}, {4, 0, 0}});
    MovimentacaoRA& walker = andador("Vaca", path);
    walker.VoltaPosicao = true;
    int fins = 0;
    player().frames(1);
    walker.EventoLiberarClique.addListener([&] { ++fins; });
    player().advance(0.5);
    EXPECT_EQ(walker.CurrentWayPointID, 0);
    EXPECT_GT(walker.object().rotation().rotate({0, 0, 1}).z, 0.9F) << "facing the first waypoint";
    ASSERT_TRUE(player().advanceUntil([&] { return walker.CurrentWayPointID == 1; }, 5));
    player().advance(1);
    EXPECT_GT(walker.object().rotation().rotate({0, 0, 1}).x, 0.9F) << "turned towards the second";
    ASSERT_TRUE(player().advanceUntil([&] { return walker.Parar; }, 20));
    EXPECT_EQ(fins, 1);
    EXPECT_EQ(walker.CurrentWayPointID, 0);
    EXPECT_LT(walker.object().localPosition().length(), 1e-4F) << "back where it started";
    player().advance(1);
    EXPECT_EQ(fins, 1) << "stopped until the scene says otherwise";
}

TEST_F(Walkers, FixedPosesForTheBeeAndTheAntOthersWalkWithoutTurning) {
    const std::vector<Vec3> pontos{{0, 0, 1}, {0, 0, 2}, {0, 0, 3}, {0, 0, 4}, {0, 0, 5}};
    struct Caso {
        std::string nome;
        Vec3 fim;
    };
    // The three walkers are set up alike apart from the object's name, so the name alone decides
    // the final pose expected here.
    for (const Caso& caso : {Caso{"Abelha", {90, 0, 0}}, Caso{"Formiga", {-90, 0, 180}}, Caso{"Pato", {0, 0, 0}}}) {
        MovimentacaoRA& walker = andador(caso.nome, caminho(pontos));
        walker.PosesFixas = true;
        player().frames(1);
        ASSERT_TRUE(player().advanceUntil([&] { return walker.Parar; }, 20)) << caso.nome;
        const Quat esperado = Quat::fromEuler(caso.fim);
        const Quat pose = walker.object().localRotation();
        // A quaternion and its negative are the same rotation, so the poses are compared by the
        // absolute dot product, which is 1 for equal unit quaternions.
        EXPECT_NEAR(std::fabs(pose.x * esperado.x + pose.y * esperado.y + pose.z * esperado.z + pose.w * esperado.w), 1, 1e-4)
            << caso.nome;
    }
}

TEST_F(Walkers, StandingOnAWaypointKeepsAHeadingAndAnEmptyPathStopsWithALogLine) {
    // Both waypoints lie where the walker stands, so the direction to them has no length;
    // normalising it would divide by zero, and finito would see the NaN.
    EditorPoints& path = caminho({{0, 0, 0}, {0, 0, 0}});
    MovimentacaoRA& walker = andador("Vaca", path);
    walker.distanciaReach = 0;
    player().frames(1);
    player().advance(0.1);
    EXPECT_TRUE(finito(walker.object().rotation()));

    MovimentacaoRA& perdido = andador("Perdido", caminho({}));
    MoverObjeto& outro = *scene().createObject("Outro").addComponent<MoverObjeto>();
    outro.parar = false;
    Log::clear();
    player().advance(0.1);
    EXPECT_TRUE(perdido.Parar);
    EXPECT_TRUE(outro.parar);
    EXPECT_TRUE(Log::contains("has no waypoint 0"));
}

TEST_F(Walkers, MoverObjetoCountsAWaypointReachedWithinReachAndStopsAtTheEnd) {
    EditorPoints& path = caminho({{0, 0, 3}, {0, 0, 6}});
    SceneObject& o = scene().createObject("Caixa");
    auto& mover = *o.addComponent<MoverObjeto>();
    mover.scriptPoints = path.handleAs<EditorPoints>();
    mover.Velocidade = 1;
    mover.parar = false;
    player().frames(1);
    ASSERT_TRUE(player().advanceUntil([&] { return mover.CurrentWayPointID == 1; }, 5));
    // The waypoint is at z = 3 and counts as reached at about z = 2, one unit short; the tolerance
    // leaves room for the last frame's step.
    EXPECT_NEAR(o.position().z, 2.0F, 0.05F) << "passed once within reach, still short of it";
    ASSERT_TRUE(player().advanceUntil([&] { return mover.parar; }, 10));
    EXPECT_EQ(mover.CurrentWayPointID, 0);
    EXPECT_EQ(o.rotation(), Quat::identity());
}

} // namespace
} // namespace lumora::app
