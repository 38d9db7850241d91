/*
 * Opens message boxes through InfosControle and checks that the text alone decides which buttons
 * show and what they do. Each test starts with a stored user, so an action that empties the store
 * can be told from one that merely closes the box. Closing is observed through handles, which turn
 * false once the object is gone, and calls to other screens through a counter shared by the file.
 */
#include "ShellFixture.h"

#include "engine/data/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace lumora::app::testing {
namespace {

// Stands in for the components of other screens that the box's OK2 reaches.
int hookCalls = 0;
class HookTarget : public Component {
public:
    void Chamado() { ++hookCalls; }
    static void describe(TypeTable<HookTarget>& t) {
        // Both call names lead to the same method, so the counter rises whichever of them the box
        // uses.
        t.call("ChamaCenaRA", &HookTarget::Chamado).call("MsgErroCamera", &HookTarget::Chamado);
    }
};

class MessageBox : public ShellFixture {
protected:
    // The base class must run first, since the store belongs to the app it starts. The counter is
    // global and would otherwise carry over from the test before.
    void SetUp() override {
        ShellFixture::SetUp();
        hookCalls = 0;
        store().setString("Usuario", "ana");
    }

    static SceneObject& part(SceneObject& box, const std::string& name) {
        SceneObject* found = box.findChild("BoxMsg/" + name);
        EXPECT_NE(found, nullptr) << name;
        return *found;
    }
    void tapPart(SceneObject& box, const std::string& name) {
        engine().runFrame(); // lays the new box out on the screen
        player().tap(player().screenPointOf(part(box, name)));
        // Lets the tap's effects settle, so callers can check right away whether the box is gone.
        engine().runFrame();
    }
};

TEST_F(MessageBox, ButtonsAndActionsFollowTheText) {
    struct Case {
        std::string text;
        bool ok, ok2, cancel, cancelClickable;
        const char* press;
        bool clearsStore;
    };
    // The flags after the text are BtnOK shown, BtnOK2 shown, BtnCancelar shown and BtnCancelar
    // clickable. Shown and clickable are separate: MsgDeletarFoto shows a Cancel that cannot be
    // pressed. A text the box does not know gets BtnOK2 alone.
    const Case cases[] = {
        {InfosControle::MsgLogoff, true, false, true, true, "BtnOK", true},
        {InfosControle::MsgLogoff, true, false, true, true, "BtnCancelar", false},
        {InfosControle::MsgDeletarFoto, true, false, true, false, "BtnOK", false},
        {InfosControle::MsgUsuarioSemLivro, false, true, false, true, "BtnOK2", true},
        {InfosControle::MsgErroServidor, false, true, false, false, "BtnOK2", false},
        {InfosControle::MsgUsuarioIncorreto, false, true, false, false, "BtnOK2", false},
        {InfosControle::MsgSemNet, false, true, false, false, "BtnOK2", false},
        {InfosControle::MsgRealidadeAumentada, false, true, false, false, "BtnOK2", false},
        {InfosControle::MsgErroRA, false, true, false, false, "BtnOK2", false},
        {"qualquer outro texto", false, true, false, false, "BtnOK2", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + " / " + c.press);
        // A case that clears the store also leaves for Abertura, so the user and the empty scene
        // are both put back for each case.
        store().setString("Usuario", "ana");
        showEmptyScene();
        SceneObject* box = InfosControle::InstanciaMsg(c.text);
        ASSERT_NE(box, nullptr);
        engine().runFrame();
        EXPECT_EQ(part(*box, "CampoTxt").getComponent<Text>()->text, c.text);
        EXPECT_EQ(part(*box, "BtnOK").activeSelf(), c.ok);
        EXPECT_EQ(part(*box, "BtnOK2").activeSelf(), c.ok2);
        EXPECT_EQ(part(*box, "BtnCancelar").activeSelf(), c.cancel);
        EXPECT_EQ(part(*box, "BtnCancelar").getComponent<Button>()->interactable(), c.cancelClickable);
        // Taken before the tap, because the plain pointer must not be used once the box has
        // closed.
        const Handle<SceneObject> handle = box->handle();
        tapPart(*box, c.press);
        EXPECT_FALSE(handle) << "the box closes";
        EXPECT_EQ(store().hasKey("Usuario"), !c.clearsStore);
        // The change of scene needs one more frame before the active name shows it.
        engine().runFrame();
        EXPECT_EQ(engine().scenes().activeName() == "Abertura", c.clearsStore);
    }
    EXPECT_TRUE(Log::contains("NOME: CampoTxt"));
    EXPECT_TRUE(Log::contains("limpar tudo"));
}

TEST_F(MessageBox, ConfirmationsReachTheLessonHostAndTheArGame) {
    ComponentRegistry::global().add<HookTarget>("UteisDidaticos");
    scene().createObject("Host").addComponent<HookTarget>();
    tapPart(*InfosControle::InstanciaMsg(InfosControle::MsgRealidadeAumentada), "BtnOK2");
    EXPECT_EQ(hookCalls, 1);
    ComponentRegistry::global().add<HookTarget>("GameRAClick");
    tapPart(*InfosControle::InstanciaMsg(InfosControle::MsgErroRA), "BtnOK2");
    EXPECT_EQ(hookCalls, 2);
    // This OK2 must reach neither hook, so the count stays at the 2 left by the taps before it.
    tapPart(*InfosControle::InstanciaMsg(InfosControle::MsgErroServidor), "BtnOK2");
    EXPECT_EQ(hookCalls, 2);
}

TEST_F(MessageBox, TwoBoxesStayIndependent) {
    SceneObject* first = InfosControle::InstanciaMsg(InfosControle::MsgErroServidor);
    SceneObject* second = InfosControle::InstanciaMsg(InfosControle::MsgLogoff);
    const Handle<SceneObject> firstHandle = first->handle();
    const Handle<SceneObject> secondHandle = second->handle();
    engine().runFrame();
    // The second box lies on top: a tap on its Cancel closes it alone.
    tapPart(*second, "BtnCancelar");
    EXPECT_FALSE(secondHandle);
    ASSERT_TRUE(firstHandle);
    EXPECT_EQ(part(*first, "CampoTxt").getComponent<Text>()->text, InfosControle::MsgErroServidor);
    EXPECT_TRUE(store().hasKey("Usuario"));
    tapPart(*first, "BtnOK2");
    EXPECT_FALSE(firstHandle);
    EXPECT_TRUE(store().hasKey("Usuario"));
}

TEST_F(MessageBox, ADoubleTapRunsTheActionOnce) {
    SceneObject* box = InfosControle::InstanciaMsg(InfosControle::MsgLogoff);
    auto* ok = part(*box, "BtnOK").getComponent<Button>();
    ok->onClick.invoke();
    // A new user stored between the two clicks works as a marker: a second run of the log-off
    // would wipe "bia". The clicks are invoked directly, with no frame between them in which the
    // box could go away.
    store().setString("Usuario", "bia");
    ok->onClick.invoke();
    EXPECT_EQ(store().getString("Usuario"), "bia");
}

} // namespace
} // namespace lumora::app::testing
