/*
 * Checks the component that moves, scales, turns, fades and fills a target after a delay. Tests
 * fill one of its records, then start the routine either by activating the object or by calling an
 * operation, and step game time to compare values at chosen frames. The records and the target are
 * shared by the routines and read when a wait ends, which is why changing them midway matters in
 * several tests. Engine steps of 0.1 s set the expected numbers.
 */
#include "app/anim/Animacoes.h"

#include "AnimFixture.h"
#include "app/anim/AnimacoesPixel.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/Event.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"

#include <functional>
#include <memory>
#include <vector>

namespace lumora::app::testing {
namespace {

using Animation = AnimFixture;

// Selects which value and which record a table row exercises, so one test body can serve the three
// kinds of tween.
enum class Property { Scale, Position, Rotation };

Vec3 valueOf(const SceneObject& o, Property p) {
    switch (p) {
    case Property::Scale:
        return o.localScale();
    case Property::Position:
        // Position is the anchored one and has no depth, so the rows keep z at 0.
        return Vec3(o.anchoredPosition());
    case Property::Rotation:
        return o.eulerAngles();
    }
    return {};
}

void setValue(SceneObject& o, Property p, Vec3 v) {
    switch (p) {
    case Property::Scale:
        o.setLocalScale(v);
        break;
    case Property::Position:
        o.setAnchoredPosition(v.xy());
        break;
    case Property::Rotation:
        o.setEulerAngles(v);
        break;
    }
}

// Returns a reference into the component, so the test's edits reach the record the routine will
// read.
TransformSettings& recordOf(Animacoes& a, Property p) {
    switch (p) {
    case Property::Scale:
        return a.escala;
    case Property::Position:
        return a.posicao;
    case Property::Rotation:
        return a.rotacao;
    }
    return a.escala;
}

// The tolerance absorbs float rounding over many small steps and in the angles.
void expectNear(Vec3 actual, Vec3 expected, const char* when) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3) << when;
    EXPECT_NEAR(actual.y, expected.y, 1e-3) << when;
    EXPECT_NEAR(actual.z, expected.z, 1e-3) << when;
}

// The property stands at its start value until the delay has passed, then the tween (linear,
// 1 s) moves it from there by one frame's share in the frame the wait ends, and lands on destino.
TEST_F(Animation, StartsFromPresentValueOrJumpsToInicio) {
    struct Case {
        Property property;
        bool doEstadoAtual;
        float espera;
        Vec3 present;
        Vec3 inicio;
        Vec3 destino;
    };
    const Case cases[] = {
        {Property::Scale, true, 0.5F, {2, 2, 2}, {0, 0, 0}, {4, 4, 4}},
        {Property::Scale, false, 0.5F, {2, 2, 2}, {0, 0, 0}, {4, 4, 4}},
        {Property::Position, true, 0.5F, {100, 50, 0}, {0, 0, 0}, {200, -50, 0}},
        {Property::Position, false, 0.5F, {100, 50, 0}, {0, 0, 0}, {200, -50, 0}},
        {Property::Position, true, 0, {100, 50, 0}, {0, 0, 0}, {200, -50, 0}},
        {Property::Rotation, true, 0.5F, {0, 0, 30}, {0, 0, 0}, {0, 0, 90}},
        {Property::Rotation, false, 0, {0, 0, 30}, {0, 0, 10}, {0, 0, 90}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "case " << n++);
        // The counter has already been raised by the trace message, so case 0 uses the object
        // "Alvo1".
        SceneObject& o = uiObject("Alvo" + std::to_string(n));
        setValue(o, c.property, c.present);
        auto& a = addInactive<Animacoes>(o);
        TransformSettings& r = recordOf(a, c.property);
        // Clears the component's own defaults, so a row depends only on the fields set here.
        r = TransformSettings{};
        r.ativo = true;
        r.doEstadoAtual = c.doEstadoAtual;
        r.inicio = c.inicio;
        r.destino = c.destino;
        r.tempo = 1;
        r.espera = c.espera;
        // Game time runs on from row to row, so the row's times count from here.
        const double start = now();
        o.setActive(true);
        const Vec3 from = c.doEstadoAtual ? c.present : c.inicio;
        expectNear(valueOf(o, c.property), from, "at enable");
        if (c.espera > 0) {
            runTo(start + c.espera - step);
            expectNear(valueOf(o, c.property), from, "before the delay has passed");
        }
        // Scaling from 2 to 4 after 0.5 s, the value is still 2 at 0.4 s and 2 + 2 x 0.1 = 2.2 at
        // 0.5 s. With no wait the first share comes at 0.1 s instead.
        runTo(start + std::max<double>(c.espera, step)); // a wait of 0 resumes on the next frame
        expectNear(valueOf(o, c.property), from + (c.destino - from) * static_cast<float>(step),
                   "first tween frame");
        // One frame beyond the nominal end leaves room for rounding in the time steps.
        runTo(start + c.espera + 1.0 + step);
        expectNear(valueOf(o, c.property), c.destino, "at the end");
    }
}

TEST_F(Animation, ReadsItsRecordAndTargetWhenTheDelayEnds) {
    SceneObject& first = uiObject("Primeiro");
    SceneObject& second = uiObject("Segundo");
    SceneObject& holder = scene().createObject("Controle");
    auto& a = addInactive<Animacoes>(holder);
    a.go = first.handle();
    a.posicao.ativo = true;
    a.posicao.destino = {100, 0, 0};
    a.posicao.tempo = 0.5F;
    a.posicao.espera = 1;
    holder.setActive(true);
    // The wait lasts until 1 s, so both changes land while the routine is still waiting. Values
    // captured at activation would have sent the first object to x = 100.
    runTo(0.5);
    a.go = second.handle();
    a.posicao.destino = {0, 300, 0};
    runTo(2);
    EXPECT_EQ(first.anchoredPosition(), (Vec2{0, 0}));
    EXPECT_EQ(second.anchoredPosition(), (Vec2{0, 300}));
}

// Ticks are tempo / 100 s apart, so one per frame: the frames the routine lives after its delay.
TEST_F(Animation, FillTicksOncePerWholeNumberBelowOneOverTempo) {
    struct Case {
        float tempo;
        int ticks;
        std::vector<float> fills; // after each tick
    };
    // The tick count is the number of whole numbers from 0 that lie below 1 / tempo. For 0.3 that
    // limit is 3.33, so 0, 1, 2 and 3 give four ticks; for 0.25 it is exactly 4, which is itself
    // excluded, and again gives four.
    const Case cases[] = {
        {0.1F, 10, {0.1F, 0.2F, 0.3F, 0.4F, 0.5F, 0.6F, 0.7F, 0.8F, 0.9F, 1.0F}},
        {0.3F, 4, {0.3F, 0.6F, 0.9F, 1.0F}}, // 1.2 in all, held at the widget's limit
        {0.25F, 4, {0.25F, 0.5F, 0.75F, 1.0F}},
        {0, 0, {}},     // would add nothing forever: not run
        {-0.2F, 0, {}}, // 1 / tempo is below 0: no tick
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "tempo " << c.tempo);
        SceneObject& o = uiObject("Barra");
        auto* image = o.addComponent<Image>();
        auto* a = o.addComponent<Animacoes>();
        a->preencherFill.doEstadoAtual = false;
        a->preencherFill.inicio = 0;
        a->preencherFill.tempo = c.tempo;
        a->preencherFill.espera = 0.3F;
        const double start = now();
        a->fun_fill();
        // The start value is applied by the call itself, before the delay.
        EXPECT_EQ(image->fillAmount, 0);
        // The wait ends in this frame but the first tick comes in the next, so the loop below sees
        // them all. For a refused tempo no routine is left by now.
        runTo(start + 0.3);
        std::vector<float> fills;
        // The limit of 50 keeps a routine that never finishes from hanging the test.
        while (engine.routines().countOwner(a) > 0 && fills.size() < 50) {
            engine.runFrame(); // a tick; the routine ends in the frame of its last one
            fills.push_back(image->fillAmount);
        }
        // Stops on a wrong count, because the loop below indexes the expected values by tick.
        ASSERT_EQ(static_cast<int>(fills.size()), c.ticks);
        for (std::size_t i = 0; i < fills.size(); ++i) {
            EXPECT_NEAR(fills[i], c.fills[i], 1e-5) << "tick " << i + 1;
        }
        EXPECT_EQ(engine.routines().countOwner(a), 0U);
        o.destroy();
        engine.runFrame();
    }
    // The rows with 0 and -0.2 are both reported.
    EXPECT_EQ(Log::count("must be above 0"), 2U);
}

// inicio 0.2 -> destino 1 after 0.5 s, fading for 1 s: the fade has run at t = 1.5.
TEST_F(Animation, AlphaFadesFromInicioAndHidesWhenTheFadeHasRun) {
    for (const bool hide : {false, true}) {
        SCOPED_TRACE(hide ? "hiding" : "not hiding");
        // The component sits on a separate object, so hiding the picture does not deactivate the
        // object that runs the routine.
        SceneObject& holder = scene().createObject("Controle");
        SceneObject& o = uiObject("Figura");
        auto* image = o.addComponent<Image>();
        auto& a = addInactive<Animacoes>(holder);
        a.go = o.handle();
        // With ativo off, activation starts no fade and the explicit call below is the only one.
        a.varAlpha = {.ativo = false,
                      .doEstadoAtual = false,
                      .inicio = 0.2F,
                      .destino = 1,
                      .tempo = 1,
                      .espera = 0.5F,
                      .imagemRaw = false};
        holder.setActive(true);
        const double start = now();
        a.fun_alpha(hide);
        EXPECT_FLOAT_EQ(image->fadeAlpha(), 0.2F);
        runTo(start + 1.0);
        // Half of the fade has passed: 0.2 + 0.8 x 0.5 = 0.6. Unlike the tweens, the fade gains
        // nothing in the frame its wait ends, or this would read 0.68.
        EXPECT_NEAR(image->fadeAlpha(), 0.6F, 1e-4);
        runTo(start + 1.4);
        EXPECT_TRUE(o.activeSelf());
        runTo(start + 1.5);
        EXPECT_FLOAT_EQ(image->fadeAlpha(), 1.0F);
        EXPECT_EQ(o.activeSelf(), !hide);
        holder.destroy();
        o.destroy();
        // Runs a frame after the destruction, so the next pass begins with its own pair of
        // objects.
        engine.runFrame();
    }
}

TEST_F(Animation, HidingItsOwnObjectStopsItsOtherWaitingRoutines) {
    SceneObject& o = uiObject("Figura");
    o.addComponent<RawImage>();
    auto& a = addInactive<Animacoes>(o);
    a.varAlpha = {.ativo = false,
                  .doEstadoAtual = true,
                  .inicio = 0,
                  .destino = 0,
                  .tempo = 0.5F,
                  .espera = 0,
                  .imagemRaw = true};
    a.escala.ativo = true;
    a.escala.destino = {3, 3, 3};
    // The fade is over after about half a second and deactivates the object long before this wait
    // ends, so the scale must still be 1 at the end.
    a.escala.espera = 2;
    o.setActive(true);
    a.fun_alpha(true);
    runTo(4);
    EXPECT_FALSE(o.activeSelf());
    EXPECT_EQ(o.localScale(), (Vec3{1, 1, 1}));
}

TEST_F(Animation, MissingWidgetOrRectangleEndsOnlyThatRoutine) {
    SceneObject& o = scene().createObject("Plano"); // no UI rectangle, no widget
    auto& a = addInactive<Animacoes>(o);
    a.escala = {};
    a.escala.ativo = true;
    a.escala.destino = {2, 2, 2};
    a.escala.tempo = 0.5F;
    a.posicao.ativo = true;
    a.posicao.destino = {50, 50, 0};
    // This fade starts by activation and the fill by the call below, which accounts for the two
    // messages about an image. Scaling needs neither widget nor rectangle and still reaches its
    // target.
    a.varAlpha.ativo = true;
    a.preencherFill.tempo = 0.5F;
    o.setActive(true);
    a.fun_fill();
    runTo(1);
    EXPECT_EQ(o.localScale(), (Vec3{2, 2, 2}));
    EXPECT_EQ(o.localPosition(), (Vec3{0, 0, 0}));
    EXPECT_EQ(Log::count("has no UI rectangle"), 1U);
    EXPECT_EQ(Log::count("has no image"), 2U); // alpha and fill
}

// Two calls within TempoEspera: both routines read the second call's target and position.
TEST_F(Animation, MudaJogoRetargetsRoutinesThatAreStillWaiting) {
    SceneObject& painelA = uiObject("PainelA");
    SceneObject& painelB = uiObject("PainelB");
    painelB.setAnchoredPosition({10, 10});
    SceneObject& controle = scene().createObject("Controle");
    auto* a = controle.addComponent<Animacoes>();
    // The operation sets only x and y of destino, so this 7 must still be there at the end.
    a->posicao.destino.z = 7;
    a->posicao.doEstadoAtual = false;
    // A far-off start value makes a jump obvious if the operation failed to switch doEstadoAtual
    // on.
    a->posicao.inicio = {-999, -999, 0};
    // The wait is 1 s and the move 0.5 s. This routine wakes at 1.0 s and the second call's at 1.5
    // s; by then the record names panel B, so A never moves.
    a->MudaJogo(&painelA, 1, 0.5F, 500, 0, 27);
    runTo(0.5);
    a->MudaJogo(&painelB, 1, 0.5F, -300, 200, 0);
    EXPECT_EQ(Log::count(" >>> >>> >>> "), 2U);
    EXPECT_EQ(painelB.anchoredPosition(), (Vec2{10, 10})) << "doEstadoAtual is set: no jump";
    runTo(1.0);
    EXPECT_NE(painelB.anchoredPosition(), (Vec2{10, 10})) << "the first call's routine moves B";
    runTo(3);
    EXPECT_EQ(painelA.anchoredPosition(), (Vec2{0, 0}));
    EXPECT_EQ(painelB.anchoredPosition(), (Vec2{-300, 200}));
    EXPECT_EQ(a->go.get(), &painelB);
    EXPECT_EQ(a->posicao.destino, (Vec3{-300, 200, 7}));
    EXPECT_TRUE(a->posicao.doEstadoAtual);
    EXPECT_EQ(a->posicao.tipo, 0);
}

TEST_F(Animation, Anima3DMovesTheLocalPositionEasingInQuart) {
    SceneObject& cubo = scene().createObject("Cubo");
    cubo.setLocalPosition({0, 0, 0});
    SceneObject& controle = scene().createObject("Controle");
    auto* a = controle.addComponent<Animacoes>();
    a->Anima3D(&cubo, 0.5F, 1.0F, {16, 0, -16});
    EXPECT_EQ(a->posicao.tipo, Animacoes::easeInQuart);
    // The frame at 0.5 s already takes a share, so 0.9 s is the fifth of ten. 0.5 to the fourth
    // power is 1/16, and 16 / 16 gives 1.
    runTo(0.5 + 0.4); // tween at half way: ease-in-quart gives 1/16
    EXPECT_NEAR(cubo.localPosition().x, 1.0F, 1e-3);
    EXPECT_NEAR(cubo.localPosition().z, -1.0F, 1e-3);
    runTo(2);
    EXPECT_EQ(cubo.localPosition(), (Vec3{16, 0, -16}));
}

// Scene-bound events pass one argument: the object; the rest comes from the position record.
TEST_F(Animation, EventsCallTheRetargetingOperationsOnBothTypes) {
    auto& registry = ComponentRegistry::global();
    registry.add<Animacoes>("Animacoes");
    registry.add<AnimacoesPixel>("AnimacoesPixel");
    for (const std::string type : {"Animacoes", "AnimacoesPixel"}) {
        SCOPED_TRACE(type);
        SceneObject& painel = uiObject("Painel");
        SceneObject& controle = scene().createObject("Controle");
        // The cast relies on AnimacoesPixel being an Animacoes, since the registry hands back a
        // component chosen by name.
        auto* a = static_cast<Animacoes*>(controle.addComponent(registry.find(type)->create()));
        a->posicao.tempo = 0.5F;
        a->posicao.destino = {40, 80, 0};
        Event e;
        e.calls.push_back({controle.handle(), type, "MudaJogo", painel.handle()});
        e.invoke();
        runTo(now() + 1);
        EXPECT_EQ(painel.anchoredPosition(), (Vec2{40, 80}));
        // The same bound call is reused under another operation name, with target and argument
        // unchanged.
        e.calls[0].operation = "Anima3D";
        a->posicao.destino = {1, 2, 3};
        e.invoke();
        runTo(now() + 1);
        // Here z is carried over as well, and x and y still show up as the anchored position.
        EXPECT_EQ(painel.localPosition().z, 3);
        EXPECT_EQ(painel.anchoredPosition(), (Vec2{1, 2}));
        controle.destroy();
        painel.destroy();
        engine.runFrame();
    }
}

} // namespace
} // namespace lumora::app::testing
