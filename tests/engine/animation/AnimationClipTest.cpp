/*
 * Checks that animation clips and state machines are read from JSON as written, and that broken
 * data is reported with its file and place. The clip tests parse text in memory, then sample
 * tracks or turn elapsed time into the time shown. The resource tests write files and load them
 * through the engine's cache, where a state machine and a direct load share one clip object. The
 * last test fills component fields by their registered names, as scene data does.
 */
#include "engine/animation/AnimationClip.h"

#include "engine/animation/AnimationStateMachine.h"
#include "engine/animation/Animator.h"
#include "engine/animation/SimpleAnimation.h"
#include "engine/core/Log.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/DataError.h"
#include "tests/engine/animation/AnimationFixture.h"
#include "tests/engine/data/ReadField.h"

#include <nlohmann/json.hpp>

namespace lumora::testing {
namespace {

AnimationClip clipFrom(const std::string& text) {
    // Nothing is read from disk here; the file name is passed along for the error messages, where
    // the rejection test looks for it.
    return AnimationClip::fromJson(nlohmann::json::parse(text), "Clip.anim.json", "Clip");
}

TEST(AnimationClip, SamplesLinearlyAndHoldsBeyondItsKeys) {
    // Two keys share the time 1.5, which makes the value jump there instead of gliding. No length
    // is given, so it comes from the last key.
    const AnimationClip clip = clipFrom(R"({"tracks": [{"property": "localScale", "keys": [
        {"time": 0.5, "value": [1, 1, 1]}, {"time": 1.5, "value": [3, 1, 0]}, {"time": 1.5, "value": [5, 5, 5]},
        {"time": 2, "value": [6, 5, 5]}]}]})");
    EXPECT_FLOAT_EQ(clip.length, 2) << "the last key's time";
    const AnimationTrack& track = clip.tracks.front();
    struct Case {
        float time;
        Vec3 expected;
    };
    // At 1 the sample is (1 - 0.5) / (1.5 - 0.5) = 0.5 of the way, so x goes from 1 to 2 and z
    // from 1 to 0.5. At 1.75 it is half way from the later key at 1.5 to the one at 2, so x is
    // 5.5.
    const Case cases[] = {
        {-1, {1, 1, 1}},                       // before the first key
        {0.5F, {1, 1, 1}},                     // on it
        {1, {2, 1, 0.5F}},                     // half way to the next
        {1.5F, {5, 5, 5}},                     // two keys at one time: the later one from then on
        {1.75F, {5.5F, 5, 5}}, {9, {6, 5, 5}}, // after the last
    };
    for (const Case& c : cases) {
        // The trace adds the sampled time to a failure reported inside the helper, which does not
        // know the case.
        SCOPED_TRACE(c.time);
        expectNear(track.sampleVector(c.time), c.expected);
    }
}

TEST(AnimationClip, ReadsColoursAsTheDataWritesThem) {
    const AnimationClip clip =
        clipFrom(R"({"length": 4, "tracks": [{"path": "Face", "property": "color", "keys": [
        {"time": 0, "value": "#FF000000"}, {"time": 2, "value": [1, 1, 1, 1]}]}]})");
    EXPECT_FLOAT_EQ(clip.length, 4) << "a given length wins over the keys";
    EXPECT_EQ(clip.tracks.front().path, "Face");
    // Time 1 is half way between the keys at 0 and 2. Red is 1 in both, while green and alpha rise
    // from 0 to 1 and give 0.5. This also pins the order of the text form: red comes first and
    // alpha last.
    const Color half = clip.tracks.front().sampleColor(1);
    EXPECT_FLOAT_EQ(half.r, 1);
    EXPECT_FLOAT_EQ(half.g, 0.5F);
    EXPECT_FLOAT_EQ(half.a, 0.5F);
}

TEST(AnimationClip, ShowsWrappedTimeWhenLoopingAndHoldsTheEndOtherwise) {
    // The shown time depends on the length and the loop flag, so a clip without tracks is enough.
    AnimationClip clip;
    clip.length = 2;
    struct Case {
        bool loop;
        double elapsed;
        float shown;
    };
    // A loop shows what is left after whole plays: 2.5 - 2 = 0.5. At 4 the remainder would be 0,
    // the first frame, yet the end of the clip is expected, so 2. Without a loop the time stops at
    // the length, and 7 shows 2.
    const Case cases[] = {
        {false, 0, 0},     {false, 1.5, 1.5F}, {false, 2, 2}, {false, 7, 2},
        {true, 1.5, 1.5F}, {true, 2.5, 0.5F},  {true, 4, 2}, // a whole number of plays: the last frame
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << (c.loop ? "loop " : "once ") << c.elapsed);
        clip.loop = c.loop;
        EXPECT_FLOAT_EQ(clip.timeAt(c.elapsed), c.shown);
    }
}

TEST(AnimationClip, RejectsBrokenFilesNamingThePlace) {
    struct Case {
        const char* text;
        const char* problem;
    };
    // Places count from 0, so tracks[0].keys[1] is the second key of the first track. Times may
    // repeat, as the sampling test relies on, but may not fall, as from 1 to 0.5 here.
    const Case cases[] = {
        {R"([1, 2])", "expected an object"},
        {R"({"tracks": [], "speed": 2})", "unknown key \"speed\""},
        {R"({"tracks": [{"property": "rotation", "keys": [{"time": 0, "value": [0, 0]}]}]})",
         "unknown property"},
        {R"({"tracks": [{"property": "localScale", "keys": []}]})",
         "tracks[0]: a track needs at least one key"},
        {R"({"tracks": [{"property": "localScale", "keys": [{"time": 1, "value": [1, 1]},
            {"time": 0.5, "value": [1, 1]}]}]})",
         "tracks[0].keys[1]: key times go down"},
        {R"({"tracks": [{"property": "localScale", "keys": [{"time": 0, "value": [1]}]}]})", "field value"},
        {R"({"tracks": [{"property": "color", "keys": [{"time": 0, "value": "red"}]}]})", "bad colour"},
        {R"({"tracks": [{"property": "localScale", "keys": [{"value": [1, 1]}]}]})", "missing \"time\""},
        {R"({"length": -1})", "must not be negative"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            clipFrom(c.text);
            // Reached when nothing was thrown; the failure is recorded and the loop goes on to the
            // next case.
            ADD_FAILURE() << "accepted";
        } catch (const DataError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find("Clip.anim.json"), std::string::npos) << message;
            EXPECT_NE(message.find(c.problem), std::string::npos) << message;
        }
    }
}

TEST(AnimationStateMachine, RejectsBrokenFilesNamingThePlace) {
    // Valid pieces that the cases below are joined from, so that each text holds one fault and its
    // message can come only from that.
    const std::string parameters =
        R"("parameters": [{"name": "Action", "type": "bool"}, {"name": "Off", "type": "trigger"}])";
    const std::string states = R"("states": [{"name": "Idle"}, {"name": "Action"}])";
    struct Case {
        std::string text;
        const char* problem;
    };
    // A transition without conditions needs an exit time, as nothing else would tell when to take
    // it. A condition on a bool has to give the value it waits for, while one on a trigger must
    // not. The case with the unknown state "Jump" has an exit time, so the state name is its only
    // fault.
    const Case cases[] = {
        {"{" + parameters + "}", "at least one state"},
        {R"({"states": [{"name": "Idle"}, {"name": "Idle"}]})", "states[1]: a second state named \"Idle\""},
        {R"({"parameters": [{"name": "Go", "type": "float"}], "states": [{"name": "Idle"}]})",
         "unknown parameter type"},
        {R"({"parameters": [{"name": "Off", "type": "trigger", "default": true}], "states": [{"name": "Idle"}]})",
         "a trigger has no default"},
        {"{" + states + R"(, "defaultState": "Run"})", "no state named \"Run\""},
        {"{" + parameters + "," + states +
             R"(, "transitions": [{"from": "Idle", "to": "Jump", "exitTime": 1}]})",
         "transitions[0]: no state named \"Jump\""},
        {"{" + parameters + "," + states + R"(, "transitions": [{"from": "Idle", "to": "Action"}]})",
         "needs an exit time"},
        {"{" + parameters + "," + states +
             R"(, "transitions": [{"from": "*", "to": "Action", "conditions": [{"parameter": "Jump", "equals": true}]}]})",
         "transitions[0].conditions[0]: no parameter named \"Jump\""},
        {"{" + parameters + "," + states +
             R"(, "transitions": [{"from": "*", "to": "Action", "conditions": [{"parameter": "Action"}]}]})",
         "missing \"equals\""},
        {"{" + parameters + "," + states +
             R"(, "transitions": [{"from": "*", "to": "Action", "conditions": [{"parameter": "Off", "equals": true}]}]})",
         "takes no \"equals\""},
    };
    // No state in these cases names a clip, so a loader that returns null is enough and no files
    // are needed.
    const AnimationStateMachine::ClipLoader noClips = [](const std::string&) { return nullptr; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            AnimationStateMachine::fromJson(nlohmann::json::parse(c.text), "Frog.states.json", noClips);
            ADD_FAILURE() << "accepted";
        } catch (const DataError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find("Frog.states.json"), std::string::npos) << message;
            EXPECT_NE(message.find(c.problem), std::string::npos) << message;
        }
    }
}

class AnimationResources : public AnimationFixture {};

TEST_F(AnimationResources, LoadStateMachinesWithTheirClipsThroughOneCache) {
    // The clip is written first because loading the state machine loads its clips as well.
    writeMove("Anim/Frog/Jump", 2, 1);
    write("Anim/Frog/Frog.states.json", R"({
        "states": [{"name": "Idle"}, {"name": "Jump", "clip": "Anim/Frog/Jump", "speed": 2}],
        "defaultState": "Jump"})");
    // Paths are given without a suffix, and the type asked for decides it: .states.json here,
    // .anim.json for a clip.
    const auto stateMachine = engine.resources().load<AnimationStateMachine>("Anim/Frog/Frog");
    ASSERT_NE(stateMachine, nullptr);
    // The default state is kept as an index into the states: "Jump" is the second, so 1.
    EXPECT_EQ(stateMachine->defaultState, 1U);
    EXPECT_FLOAT_EQ(stateMachine->states[1].speed, 2);
    const auto clip = engine.resources().load<AnimationClip>("Anim/Frog/Jump");
    // This compares pointers, so an equal copy would fail; both loads have to return the same
    // object.
    EXPECT_EQ(stateMachine->states[1].clip, clip) << "the state machine's clip is the cached one";
    EXPECT_EQ(clip->name, "Jump");
    // A state may go without a clip, and its pointer is then null.
    EXPECT_EQ(stateMachine->states[0].clip, nullptr);

    write("Anim/Broken.anim.json", R"({"tracks": 3})");
    // Parsing directly throws a DataError, but a load through the resources logs the problem and
    // returns null, so callers have to check the result.
    EXPECT_EQ(engine.resources().load<AnimationClip>("Anim/Broken"), nullptr) << "a broken file reads as missing";
    EXPECT_TRUE(Log::contains("Anim/Broken.anim.json: field tracks: expected a list"));
}

// Scene files name the types and fields as registered; resource fields load through the cache.
TEST_F(AnimationResources, ComponentsTakeTheirClipsAndStateMachinesFromData) {
    writeMove("Anim/Flip", 1, 0.25F);
    write("Anim/Card.states.json", R"({"states": [{"name": "Flip", "clip": "Anim/Flip"}]})");
    ComponentRegistry registry;
    registerAnimationTypes(registry);
    // The context carries the engine's resources, through which a path in the data becomes a
    // loaded clip or state machine.
    ReadContext context{"Card.json", "Card", "", &engine.resources(), nullptr};
    const auto read = [&](const std::string& type, Component& component, const std::string& field,
                          const nlohmann::json& value) {
        readField(registry, type, component, field, value, context);
    };
    Animator animator;
    read("Animator", animator, "stateMachine", "Anim/Card");
    read("Animator", animator, "speed", 2);
    ASSERT_NE(animator.stateMachine, nullptr);
    // The clip reached through the animator's state machine is again the cached object, not a
    // second copy.
    EXPECT_EQ(animator.stateMachine->states.front().clip,
              engine.resources().load<AnimationClip>("Anim/Flip"));
    EXPECT_FLOAT_EQ(animator.speed, 2);

    SimpleAnimation simple;
    read("SimpleAnimation", simple, "clip", "Anim/Flip");
    read("SimpleAnimation", simple, "clips", nlohmann::json::array({"Anim/Flip"}));
    read("SimpleAnimation", simple, "playAutomatically", false);
    // The single field and the list name the same path, so both have to hold the same pointer.
    EXPECT_EQ(simple.clip, simple.clips.at(0));
    EXPECT_FALSE(simple.playAutomatically);
    // Operations are registered by name under their type, like the fields; these checks look them
    // up without running them.
    EXPECT_NE(registry.find("SimpleAnimation")->findOperation("play"), nullptr);
    EXPECT_NE(registry.find("Animator")->findOperation("setTrigger"), nullptr);
}

} // namespace
} // namespace lumora::testing
