/*
 * Runs the app while its data folder cannot take writes: once under a file size limit, once with
 * the folder's write permission removed. Both tests check that values can still be read back
 * through the store, that one message box at a time tells the player, and that closing it ends the
 * message. The sound setting, switched through the menu, serves as the change that cannot be
 * saved.
 */
#include "ShellFixture.h"

#include "engine/ui/Text.h"
#include "tests/engine/store/DiskFaults.h"

namespace lumora::app::testing {
namespace {

// The app on a data folder whose disk refuses writes, or that cannot be written at all.
class StoreFaults : public ShellFixture {
protected:
    explicit StoreFaults(std::string startScene = "MenuPrincipal") : ShellFixture(std::move(startScene)) {}

    std::uintmax_t walSize() {
        std::error_code missing;
        // With an error_code the call does not throw for an absent log, which then counts as 0
        // bytes.
        const auto size = std::filesystem::file_size(root_ / "data" / "progress.db-wal", missing);
        return missing ? 0 : size;
    }
    std::vector<SceneObject*> messageBoxes() {
        std::vector<SceneObject*> boxes;
        for (SceneObject* root : scene().roots()) {
            // A closed box can still be among the roots until its destruction is carried out, so
            // queued ones do not count.
            if (root->name() == "CanvasMsg" && !root->isDestroyQueued()) {
                boxes.push_back(root);
            }
        }
        return boxes;
    }
    std::string messageText() {
        const auto boxes = messageBoxes();
        // Two boxes read as empty just like none, so a match with a message also proves there is
        // exactly one box.
        return boxes.size() == 1 ? boxes[0]->findChild("BoxMsg/CampoTxt")->getComponent<Text>()->text : "";
    }
    void switchSound() {
        if (!object("CanvasPrincipal/BoxMenu").activeSelf()) {
            player().tap("CanvasPrincipal/BtnMenu");
        }
        // Any stored value but "N", even none, counts as sound on, and then the button that turns
        // it off is tapped.
        player().tap(store().getString("TocarSom") == "N" ? "CanvasPrincipal/BoxMenu/BtnSomDesligado"
                                                          : "CanvasPrincipal/BoxMenu/BtnSomLigado");
    }
};

TEST_F(StoreFaults, AFullDiskKeepsWhatATapChangedAndTellsOnce) {
    store().setString("Usuario", "ana");
    {
        // With the limit at the log's present size, nothing more can be appended until this block
        // ends.
        FileSizeLimit full(walSize());
        switchSound();
        engine().runFrame();
        EXPECT_EQ(store().getString("TocarSom"), "N");
        EXPECT_EQ(messageText(), InfosControle::MsgErroGravacao);
        EXPECT_TRUE(Log::contains("kept in memory"));
        InfosControle::GravaDidatico(3); // what a lesson's routine writes when it is won
        engine().runFrame();
        // Lesson 3 counts from 0, so it is the fourth flag; seven characters cover four flags and
        // their bars.
        EXPECT_EQ(store().getString("AtivComp_76").substr(0, 7), "N|N|N|S");
        EXPECT_EQ(messageBoxes().size(), 1U) << "one box, however many writes fail";
        player().tap("CanvasMsg/BoxMsg/BtnOK2");
        engine().runFrame();
        ASSERT_TRUE(messageBoxes().empty());
        switchSound();
        engine().runFrame();
        EXPECT_TRUE(messageBoxes().empty()) << "told once";
        EXPECT_EQ(store().getString("TocarSom"), "S");
    }
    // The two sound switches and the lesson make three.
    EXPECT_EQ(store().failedWrites(), 3U);
    store().setString("IDUsuario", "1234"); // room again: the kept values go with this write
    startApp();
    EXPECT_EQ(store().getString("TocarSom"), "S");
    EXPECT_EQ(store().getString("Usuario"), "ana");
    EXPECT_EQ(store().getString("AtivComp_76").substr(0, 7), "N|N|N|S");
    EXPECT_TRUE(messageBoxes().empty());
}

class ReadOnlyData : public StoreFaults {
protected:
    ReadOnlyData() : StoreFaults("Abertura") {}
};

TEST_F(ReadOnlyData, StartsInMemoryWithTheStoredValuesAndSaysSoOnEveryScreenUntilClosed) {
    store().setString("Usuario", "ana");
    app_.reset();
    std::filesystem::permissions(root_ / "data", std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::remove);
    {
        // Root ignores permission bits, so the start has to run without that privilege to meet the
        // refusal.
        ObeyFilePermissions asAnyUser;
        startApp();
    }
    EXPECT_FALSE(store().onDisk());
    EXPECT_EQ(store().getString("Usuario"), "ana");
    EXPECT_EQ(messageText(), InfosControle::MsgErroGravacao);
    // The stored student goes on to the main menu; the box the scene change took comes back there.
    ASSERT_TRUE(runUntilScene("MenuPrincipal"));
    engine().runFrame();
    EXPECT_EQ(messageText(), InfosControle::MsgErroGravacao);
    player().tap("CanvasMsg/BoxMsg/BtnOK2");
    switchSound();
    engine().runFrame();
    EXPECT_EQ(store().getString("TocarSom"), "N");
    EXPECT_TRUE(messageBoxes().empty());
    // Entries can be deleted from a folder only while it is writable, so the permission comes back
    // for the cleanup.
    std::filesystem::permissions(root_ / "data", std::filesystem::perms::owner_all);
}

} // namespace
} // namespace lumora::app::testing
