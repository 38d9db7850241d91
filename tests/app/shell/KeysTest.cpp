/*
 * Sends Escape, Enter and Tab through the simulated player and checks who reacts: a message box
 * before the screen beneath it, a loading panel before the menu, and the login fields in turn. The
 * stored user doubles as a witness, since confirming certain messages clears the store. Most
 * checks follow an extra frame, because closing a box or switching scenes is not finished when the
 * key call returns.
 */
#include "ShellFixture.h"

#include "engine/ui/Text.h"
#include "engine/ui/TextInput.h"

namespace lumora::app::testing {
namespace {

// Escape (a tablet's back key) and Enter as a person at a keyboard uses them.
class Keys : public ShellFixture {
protected:
    Keys() : ShellFixture("MenuPrincipal") {}
    void SetUp() override {
        ShellFixture::SetUp();
        store().setString("Usuario", "ana");
    }
    bool boxOpen() { return scene().find("CanvasMsg") != nullptr; }
    bool optionsOpen() { return object("CanvasPrincipal/BoxMenu").activeSelf(); }
    void key(KeyInput::Kind kind) {
        player().key(kind);
        engine().runFrame(); // destruction and scene switches land
    }
};

TEST_F(Keys, EscapeAndEnterAnswerTheMessageBox) {
    struct Case {
        std::string text;
        KeyInput::Kind key;
        bool clearsStore;
    };
    // In these cases Enter clears the store for the log-off and no-book messages, while Escape on
    // the log-off message and either key on the no-network message just close the box.
    const Case cases[] = {
        {InfosControle::MsgLogoff, KeyInput::Kind::Back, false}, // cancel
        {InfosControle::MsgLogoff, KeyInput::Kind::Enter, true}, // OK
        {InfosControle::MsgSemNet, KeyInput::Kind::Back, false}, // its one button closes it
        {InfosControle::MsgSemNet, KeyInput::Kind::Enter, false},
        {InfosControle::MsgUsuarioSemLivro, KeyInput::Kind::Enter, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + (c.key == KeyInput::Kind::Back ? " / Escape" : " / Enter"));
        // An earlier case may have cleared the user and left for Abertura, so both user and app
        // are set up afresh.
        store().setString("Usuario", "ana");
        startApp();
        InfosControle::InstanciaMsg(c.text);
        engine().runFrame();
        key(c.key);
        EXPECT_FALSE(boxOpen());
        EXPECT_EQ(store().hasKey("Usuario"), !c.clearsStore);
        ASSERT_EQ(engine().scenes().activeName(), c.clearsStore ? "Abertura" : "MenuPrincipal");
        // The options box belongs to the main menu, so it can be looked up only when the scene has
        // not changed.
        if (!c.clearsStore) {
            EXPECT_FALSE(optionsOpen()) << "the screen under the box took no key";
        }
    }
}

TEST_F(Keys, EscapeClosesOnlyTheTopBoxThenTheOptionsBox) {
    key(KeyInput::Kind::Back);
    EXPECT_TRUE(optionsOpen()) << "Escape on the main menu opens its options box (quit is there)";
    // The later box lies on top. The first Escape removes MsgErroServidor, the second MsgSemNet,
    // and the third reaches the options box that was open all along.
    InfosControle::InstanciaMsg(InfosControle::MsgSemNet);
    InfosControle::InstanciaMsg(InfosControle::MsgErroServidor);
    engine().runFrame();
    key(KeyInput::Kind::Back);
    ASSERT_TRUE(boxOpen());
    EXPECT_EQ(object("CanvasMsg/BoxMsg/CampoTxt").getComponent<Text>()->text, InfosControle::MsgSemNet);
    key(KeyInput::Kind::Back);
    EXPECT_FALSE(boxOpen());
    EXPECT_TRUE(optionsOpen());
    key(KeyInput::Kind::Back);
    EXPECT_FALSE(optionsOpen());
}

TEST_F(Keys, ALoadingPanelTakesTheKeys) {
    player().tap("CanvasPrincipal/BtnLicoes");
    // The tap has already started the change to the lesson menu, so Escape must neither open the
    // options box nor stop the change.
    key(KeyInput::Kind::Back);
    EXPECT_FALSE(optionsOpen());
    ASSERT_TRUE(runUntilScene("MenuDidaticos"));
    player().advance(0.5);
    key(KeyInput::Kind::Back);
    EXPECT_TRUE(runUntilScene("MenuPrincipal")) << "the lesson menu's back button answers Escape";
}

class LoginKeys : public ShellFixture {
protected:
    LoginKeys() : ShellFixture("Abertura") {}
    TextInput& field(const std::string& name) {
        return *object("CanvasPrincipal/CanvasLogin/Painel/" + name).getComponent<TextInput>();
    }
};

TEST_F(LoginKeys, TabAndEnterMoveFromTheUserFieldToThePassword) {
    // Gives the opening scene time to run before the login fields are tapped.
    player().advance(2.1);
    for (const KeyInput::Kind next : {KeyInput::Kind::Tab, KeyInput::Kind::Enter}) {
        // Emptied each round, so that text typed in the Tab round cannot pass for text of the
        // Enter round.
        field("CampoUsuario").setText("");
        field("CampoSenha").setText("");
        player().tap("CanvasPrincipal/CanvasLogin/Painel/CampoUsuario");
        player().type("ana");
        player().key(next);
        // Typing goes to the focused field, so "segredo" below lands in the password without
        // another tap.
        EXPECT_TRUE(field("CampoSenha").isFocused());
        player().type("segredo");
        EXPECT_EQ(field("CampoUsuario").text(), "ana");
        EXPECT_EQ(field("CampoSenha").text(), "segredo");
        EXPECT_FALSE(object("CanvasPrincipal/CanvasLogin/ImgBloqueio").activeSelf()) << "no login attempt yet";
    }
    // The loop ends with the focus in the password field, where Enter submits instead of moving
    // on.
    player().key(KeyInput::Kind::Enter);
    EXPECT_TRUE(object("CanvasPrincipal/CanvasLogin/ImgBloqueio").activeSelf()) << "Enter in the password logs in";
}

} // namespace
} // namespace lumora::app::testing
