/*
 * Tests the stored completion strings, first as plain text operations, then through the
 * InfosControle calls that write them for a book, and last the clearing of the store with and
 * without a restart.
 */
#include "ShellFixture.h"

#include "app/shell/CompletionString.h"

namespace lumora::app::testing {
namespace {

TEST(CompletionString, MarksOneFlagAndKeepsTheRest) {
    struct Case {
        const char* stored;
        int flags;
        int index;
        const char* result;
    };
    // An index outside the flags changes nothing, as with 3 or -1 of three. A stored string that
    // is too short is filled up with N, so "S" with index 2 gives "S|N|S", and one that is too
    // long is cut to the number of flags.
    const Case cases[] = {
        {"N|N|N|N|N|N|N|N|N|N", 10, 9, "N|N|N|N|N|N|N|N|N|S"},
        {"N|N|N|N|N|N|N|N|N|N", 10, 0, "S|N|N|N|N|N|N|N|N|N"},
        {"S|N|N|N|N|N|N|N|N|N", 10, 0, "S|N|N|N|N|N|N|N|N|N"},
        {"S|N|N|N|N|N|N|N|N|N", 10, 9, "S|N|N|N|N|N|N|N|N|S"},
        {"N|N|N", 3, 2, "N|N|S"},
        {"N|N|S", 3, 2, "N|N|S"},
        {"N|S|N", 3, 3, "N|S|N"},
        {"N|S|N", 3, -1, "N|S|N"},
        {"", 3, 1, "N|S|N"},
        {"S", 3, 2, "S|N|S"},
        {"N|N|N|N", 3, 0, "S|N|N"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CompletionString::markDone(c.stored, c.flags, c.index), c.result)
            << c.stored << " " << c.index;
    }
    EXPECT_EQ(CompletionString::allNotDone(10), "N|N|N|N|N|N|N|N|N|N");
}

class ProgressStore : public ShellFixture {};

TEST_F(ProgressStore, LessonsAndArActivitiesOfTheChosenBook) {
    InfosControle::GravaLivroUsuario(false, "76");
    EXPECT_TRUE(Log::contains("GRAVANDO LIVRO: 76 >> N|N|N|N|N|N|N|N|N|N >> RA >> N|N|N"));
    InfosControle::GravaDidatico(0);
    InfosControle::GravaDidatico(9);
    // Index 10 is past the ten lessons and leaves the string as it was.
    InfosControle::GravaDidatico(10);
    InfosControle::GravaDidaticoRA(2);
    // Marking the same activity twice gives the same result as once.
    InfosControle::GravaDidaticoRA(2);
    EXPECT_EQ(store().getString("AtivComp_76"), "S|N|N|N|N|N|N|N|N|S");
    EXPECT_EQ(store().getString("AtivCompRA_76"), "N|N|S");
    // Recording the book again resets its flags, even for the same book.
    InfosControle::GravaLivroUsuario(false, "76");
    EXPECT_EQ(store().getString("AtivComp_76"), "N|N|N|N|N|N|N|N|N|N");
}

TEST_F(ProgressStore, ClearingStaysOrRestartsAtTheOpeningScene) {
    store().setString("Usuario", "ana");
    InfosControle::LimparPlayerPrefs(false);
    // A scene switch takes effect in a frame, so one is run before the active scene is read, here
    // to show that none was asked for.
    engine().runFrame();
    EXPECT_FALSE(store().hasKey("Usuario"));
    EXPECT_EQ(engine().scenes().activeName(), "Teste");
    store().setString("Usuario", "ana");
    InfosControle::LimparPlayerPrefs(true);
    engine().runFrame();
    EXPECT_FALSE(store().hasKey("Usuario"));
    EXPECT_EQ(engine().scenes().activeName(), "Abertura");
}

} // namespace
} // namespace lumora::app::testing
