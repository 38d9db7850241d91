/*
 * Feeds word lists to the command-line parser and checks its three outcomes: filled options for
 * run and play, the help command, or a std::invalid_argument that says what is wrong. Every test
 * goes through one helper that builds the argc and argv of a program start.
 */
#include "app/main/AppOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lumora::app {
namespace {

CommandLine parse(std::vector<std::string> words) {
    // Slot 0 holds the program name, so a test's own words start at index 1 and an empty list
    // still gives an argc of 1.
    words.insert(words.begin(), "lumora-app");
    std::vector<char*> argv;
    // The pointers lead into the strings of words, so they are gathered after the insert, which
    // may move those strings. They stay valid until the call returns.
    for (auto& w : words) {
        argv.push_back(w.data());
    }
    return parseCommandLine(static_cast<int>(argv.size()), argv.data());
}

TEST(AppCommandLine, ReadsEveryOptionOfRunAndPlay) {
    const auto run = parse({"run", "--size", "1280x720", "--fullscreen", "--seed", "42", "--scene", "MenuPrincipal",
                            "--verbose", "--software"});
    EXPECT_EQ(run.command, AppCommand::Run);
    EXPECT_FALSE(run.options.headless);
    EXPECT_EQ(run.options.width, 1280);
    EXPECT_EQ(run.options.height, 720);
    EXPECT_TRUE(run.options.fullscreen);
    EXPECT_EQ(run.options.seed, 42U);
    EXPECT_EQ(run.options.startScene, "MenuPrincipal");
    EXPECT_TRUE(run.options.verbose);
    EXPECT_EQ(run.options.softwareRenderer, true);
    // Without --settings the file is taken from the content folder.
    EXPECT_EQ(run.options.settings, run.options.content / "settings.json");

    // No option asks for headless here; the play command turns it on by itself.
    const auto play = parse({"play", "tour.play", "--out", "out/x", "--data", "/tmp/d"});
    EXPECT_EQ(play.command, AppCommand::Play);
    EXPECT_TRUE(play.options.headless);
    EXPECT_EQ(play.script, "tour.play");
    EXPECT_EQ(play.outDir, "out/x");
    EXPECT_EQ(play.options.dataDir, "/tmp/d");
    EXPECT_EQ(play.options.width, 0) << "no size given: the app picks one";
}

TEST(AppCommandLine, HelpWinsAndDescribesEveryOption) {
    // The last two rows put help behind a command and its options, so it must win wherever it
    // stands.
    for (const auto& words : std::vector<std::vector<std::string>>{{"--help"}, {"-h"}, {"help"}, {"run", "--help"},
                                                                   {"play", "x.play", "--size", "1x1", "-h"}}) {
        EXPECT_EQ(parse(words).command, AppCommand::Help) << words.front();
    }
    const std::string help = helpText();
    // The list also holds keys such as F11 and Escape, which the help has to mention.
    for (const char* option : {"--size", "--fullscreen", "--software", "--gpu", "--scene", "--settings", "--data",
                               "--content", "--camera", "--seed", "--verbose", "--out", "--frames", "TARGET.png", "F11",
                               "Ctrl+Q", "Escape"}) {
        EXPECT_NE(help.find(option), std::string::npos) << option;
    }
}

TEST(AppCommandLine, BadValuesNameTheOptionAndWhatItExpects) {
    struct Case {
        std::vector<std::string> words;
        // A piece of the expected text, searched for anywhere in the exception's message, so a row
        // may give just the part that matters.
        std::string message;
    };
    // The quoted value is the part that was refused: "1280" has no x and is quoted whole, while
    // "0x720" splits at the x and only its zero width is quoted. The upper limit for the seed is
    // the largest unsigned 64-bit number.
    const std::vector<Case> cases{
        {{"run", "--seed", "abc"}, "--seed needs a whole number from 0 to 18446744073709551615, not \"abc\""},
        {{"run", "--seed", "-1"}, "--seed needs a whole number"},
        {{"run", "--size", "1280"}, "--size needs WIDTHxHEIGHT in pixels, e.g. 1280x720, not \"1280\""},
        {{"run", "--size", "0x720"}, "--size needs WIDTHxHEIGHT in pixels, e.g. 1280x720, not \"0\""},
        {{"run", "--size", "axb"}, "--size needs WIDTHxHEIGHT"},
        {{"run", "--size"}, "--size needs a value: WxH"},
        {{"run", "--colour"}, "unknown option --colour for run"},
        {{"play", "a.play", "--fullscreen"}, "--fullscreen is not an option of play"},
        {{"run", "--out", "x"}, "--out is not an option of run"},
        {{"run", "--camera", "phone"}, "phone"},
        {{"play"}, "play needs a SCRIPT"},
        {{"fly"}, "unknown command \"fly\""},
        {{}, "no command given"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        try {
            parse(c.words);
            // Reached only when parse threw nothing. It records the failure without stopping, so
            // the remaining rows still run.
            ADD_FAILURE() << "accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

} // namespace
} // namespace lumora::app
