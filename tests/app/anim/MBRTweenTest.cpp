#include "app/anim/MBRTween.h"

#include "AnimFixture.h"
#include "engine/audio/AudioPlayer.h"

#include <string>

namespace lumora::app::testing {
namespace {

using MBRTweenLoop = AnimFixture;

struct Checkpoint {
    double t;
    float value; // x of the position, or z of the rotation
    std::size_t legsLogged;
};

// A -> B with espera 1 and tempo 2, linear: wait 1 s, move 2 s, wait 1 s, move back 2 s, ...
// Each leg logs when its wait of tempo ends; the one log line per leg also shows that the
// first activation started the routine once.
TEST_F(MBRTweenLoop, GoesBackAndForthPausingAtEachEnd) {
    struct Case {
        bool rotation;
        const char* line;
    };
    const Checkpoint checkpoints[] = {
        {0, 0, 0},      {0.9, 0, 0},    {1.0, 0.5F, 0}, {2.9, 10, 0}, {3.0, 10, 1},   {3.9, 10, 1},
        {4.0, 9.5F, 1}, {5.0, 4.5F, 1}, {6.0, 0, 2},    {6.9, 0, 2},  {7.0, 0.5F, 2}, {9.0, 10, 3},
    };
    for (const Case c : {Case{false, "posicao Loop"}, Case{true, "rotacao Loop"}}) {
        SCOPED_TRACE(c.line);
        Log::clear();
        SceneObject& o = scene().createObject("Objeto3D");
        o.setLocalPosition({-5, 0, 0});
        auto& m = addInactive<MBRTween>(o);
        m.Loop = true;
        TransformSettings& r = c.rotation ? static_cast<TransformSettings&>(m.rotacao) : m.posicao;
        r.ativo = true;
        r.doEstadoAtual = false;
        r.inicio = {0, 0, 0};
        r.destino = c.rotation ? Vec3{0, 0, 10} : Vec3{10, 0, 0};
        r.espera = 1;
        r.tempo = 2;
        const double start = now();
        o.setActive(true);
        for (const Checkpoint& p : checkpoints) {
            runTo(start + p.t);
            const float value = c.rotation ? o.eulerAngles().z : o.localPosition().x;
            EXPECT_NEAR(value, p.value, 1e-3) << "at t = " << p.t;
            EXPECT_EQ(Log::count(c.line), p.legsLogged) << "at t = " << p.t;
        }
        EXPECT_EQ(r.destino, (Vec3{0, 0, 0})) << "three legs: the record holds its ends reversed";
        o.destroy();
        engine.runFrame();
    }
}

TEST_F(MBRTweenLoop, ALaterEnableStartsFromTheSwappedRecord) {
    SceneObject& o = scene().createObject("Objeto3D");
    auto& m = addInactive<MBRTween>(o);
    m.Loop = true;
    m.posicao = {};
    m.posicao.ativo = true;
    m.posicao.doEstadoAtual = false;
    m.posicao.destino = {4, 0, 0};
    m.posicao.tempo = 1;
    o.setActive(true);
    runTo(1.5); // one leg: the record now runs from 4 back to 0
    o.setActive(false);
    EXPECT_EQ(m.posicao.inicio, (Vec3{4, 0, 0}));
    o.setLocalPosition({-20, 0, 0});
    const double again = now();
    o.setActive(true);
    EXPECT_EQ(o.localPosition(), (Vec3{4, 0, 0}));
    runTo(again + 1.0);
    EXPECT_EQ(o.localPosition(), (Vec3{0, 0, 0}));
}

TEST_F(MBRTweenLoop, WithoutLoopOneLegAndNoLogLine) {
    SceneObject& o = uiObject("Painel");
    auto& m = addInactive<MBRTween>(o);
    m.posicao.ativo = true;
    m.posicao.eRect = true;
    m.posicao.destino = {30, 40, 99};
    m.posicao.tempo = 1;
    o.setActive(true);
    runTo(1.0); // the wait of 0 took a frame: the leg began at t = 0.1
    EXPECT_EQ(engine.routines().countOwner(&m), 1U) << "waits the leg's length";
    runTo(1.1);
    EXPECT_EQ(engine.routines().countOwner(&m), 0U);
    runTo(3);
    EXPECT_EQ(o.anchoredPosition(), (Vec2{30, 40}));
    EXPECT_EQ(o.localPosition().z, 0) << "an anchored position ignores z";
    EXPECT_EQ(Log::count("posicao Loop"), 0U);
}

// The sound plays on the component's own object when the scale tween starts; without a player
// there the scale routine ends at that step and the tween never starts.
TEST_F(MBRTweenLoop, PlaysItsSoundOnItsOwnObjectAsTheScaleTweenStarts) {
    for (const bool withPlayer : {true, false}) {
        SCOPED_TRACE(withPlayer ? "with a player" : "without a player");
        Log::clear();
        SceneObject& alvo = scene().createObject("Alvo");
        auto* alvoPlayer = alvo.addComponent<AudioPlayer>();
        alvoPlayer->clip = clip(1);
        SceneObject& o = scene().createObject("Objeto3D");
        AudioPlayer* own = withPlayer ? o.addComponent<AudioPlayer>() : nullptr;
        auto& m = addInactive<MBRTween>(o);
        m.go = alvo.handle();
        m.SomQuandoInicia = clip(1);
        m.escala.ativo = true;
        m.escala.destino = {2, 2, 2};
        m.escala.tempo = 0.5F;
        m.escala.espera = 0.5F;
        const double start = now();
        o.setActive(true);
        runTo(start + 0.4);
        if (own != nullptr) {
            EXPECT_FALSE(own->isPlaying());
        }
        runTo(start + 0.5);
        if (own != nullptr) {
            EXPECT_TRUE(own->isPlaying());
            EXPECT_EQ(own->clip, m.SomQuandoInicia);
        }
        EXPECT_FALSE(alvoPlayer->isPlaying()) << "not the target's player";
        runTo(start + 1.5);
        EXPECT_EQ(alvo.localScale(), withPlayer ? Vec3(2, 2, 2) : Vec3(1, 1, 1));
        EXPECT_EQ(Log::count("has no audio player"), withPlayer ? 0U : 1U);
        o.destroy();
        alvo.destroy();
        engine.runFrame();
    }
}

} // namespace
} // namespace lumora::app::testing
