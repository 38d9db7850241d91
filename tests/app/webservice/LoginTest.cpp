/*
 * Drives the opening screen's login by taps and typing against a local server whose answer each
 * test chooses. The fixture starts the app with the connection probe aimed at that server, then
 * points the login address there too. A test sets the answer, sends the form, runs frames until a
 * message box or the loading panel appears, and checks the screen, the store and the requests
 * received. The failures include a full disk, a dead probe, a closed port and a service that stays
 * silent.
 */
#include "CraftedServer.h"
#include "tests/app/shell/ShellFixture.h"
#include "tests/engine/store/DiskFaults.h"

#include "engine/net/HttpClient.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextInput.h"

#include <netinet/in.h>
#include <sys/socket.h>

namespace lumora::app::testing {
namespace {

// Stored before a login to tell the outcomes apart: an accepted one resets these lessons, a
// refused one must leave them.
const std::string allDone = "S|S|S|S|S|S|S|S|S|S";

// The opening screen against a server whose answers each test sets.
class Login : public ShellFixture {
protected:
    Login() : ShellFixture("Abertura") {}

    void SetUp() override {
        // The endpoint built from this host and port is replaced right after the start; the probe
        // address is used as it stands.
        settingsText_ = R"({"webService": {"host": "127.0.0.1", "port": 1}, "probeUrl": ")" + server.base() + R"(/"})";
        ShellFixture::SetUp();
        pointAtServer();
    }
    // The endpoint is https in the settings; the crafted server speaks plain HTTP.
    void pointAtServer() { InfosControle::URL = server.base() + "/vestrel/ws/executa.aspx"; }

    // Starting the app takes the login address from the settings again, so it has to be pointed at
    // the server after each start.
    void restart() {
        store().deleteAll();
        startApp();
        pointAtServer();
    }

    void typeInto(const std::string& path, const std::string& text) {
        player().tap(path);
        player().type(text);
    }
    // Waits out the intro, fills in the form and presses the login button.
    void login(const std::string& usuario, const std::string& senha) {
        player().advance(2.1);
        // Tapping before the intro is over would miss the form. A failure here ends only this
        // helper, not the calling test.
        ASSERT_TRUE(object("CanvasPrincipal/CanvasLogin").activeInHierarchy());
        typeInto("CanvasPrincipal/CanvasLogin/Painel/CampoUsuario", usuario);
        typeInto("CanvasPrincipal/CanvasLogin/Painel/CampoSenha", senha);
        player().tap("CanvasPrincipal/CanvasLogin/Painel/BtnOK");
    }
    SceneObject* messageBox() { return scene().find("CanvasMsg"); }
    std::string messageText() {
        SceneObject* box = messageBox();
        return box != nullptr ? box->findChild("BoxMsg/CampoTxt")->getComponent<Text>()->text : "";
    }
    bool loadingShown() { return object("CanvasPrincipal/CanvasLoading").activeInHierarchy(); }
    bool blocked() { return object("CanvasPrincipal/CanvasLogin/ImgBloqueio").activeSelf(); }
    // Waits for the attempt to end with a message box or with the loading panel.
    bool attemptEnded() {
        return runUntil([&] { return messageBox() != nullptr || loadingShown(); });
    }

    CraftedServer server;
};

TEST_F(Login, OutcomesFollowTheLabelText) {
    struct Case {
        const char* name;
        int status;
        std::string body;
        std::string message; // empty: accepted
        // Read for accepted cases only, so the others can leave it null.
        const char* studentId;
    };
    // A label that is 0 apart from blanks is a refusal, and a page without the label is a server
    // error. Any other label is accepted, and the id is the text before the *: "1234*X" gives
    // 1234. By the same rule an empty label logs in with an empty id.
    const Case cases[] = {
        {"refused", 200, CraftedServer::page("0"), InfosControle::MsgUsuarioIncorreto, nullptr},
        {"refused with a line end", 200, CraftedServer::page("0\r\n"), InfosControle::MsgUsuarioIncorreto, nullptr},
        {"refused with a blank", 200, CraftedServer::page(" 0"), InfosControle::MsgUsuarioIncorreto, nullptr},
        {"accepted", 200, CraftedServer::page("1234*X"), "", "1234"},
        {"accepted without fields", 200, CraftedServer::page("987"), "", "987"},
        {"marker then <", 200, CraftedServer::page(""), "", ""},
        {"no marker", 200, "<html><span id=\"Label2\">1234</span></html>", InfosControle::MsgErroServidor, nullptr},
        {"empty body", 200, "", InfosControle::MsgErroServidor, nullptr},
        {"error status is still read", 500, CraftedServer::page("0"), InfosControle::MsgUsuarioIncorreto, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        // Must follow restart, which empties the store.
        store().setString("AtivComp_76", allDone);
        server.answer(c.status, c.body);
        login("ana", "segredo");
        // The press blocks the form at once; the answer cannot come before the next frames pump it.
        ASSERT_TRUE(blocked()) << "the form is blocked while the login runs";
        ASSERT_TRUE(attemptEnded());
        if (c.message.empty()) {
            EXPECT_EQ(messageBox(), nullptr);
            EXPECT_TRUE(loadingShown());
            EXPECT_EQ(store().getString("Usuario"), "ana");
            EXPECT_EQ(store().getString("IDUsuario"), c.studentId);
            EXPECT_EQ(store().getString("LivrosCadastrados"), "76");
            EXPECT_EQ(store().getString("AtivComp_76"), "N|N|N|N|N|N|N|N|N|N");
            EXPECT_EQ(store().getString("AtivCompRA_76"), "N|N|N");
            EXPECT_EQ(store().getString("TocarSom"), "S");
        } else {
            EXPECT_EQ(messageText(), c.message);
            EXPECT_FALSE(blocked());
            EXPECT_FALSE(loadingShown());
            EXPECT_FALSE(store().hasKey("Usuario"));
            EXPECT_FALSE(store().hasKey("IDUsuario"));
            EXPECT_EQ(store().getString("AtivComp_76"), allDone);
        }
    }
}

TEST_F(Login, SendsTheTypedUserAndPasswordAsOneValueEach) {
    server.answer(200, CraftedServer::page("0"));
    // Unencoded, the & and = would break these values into extra parameters, and the # would cut
    // off the rest of the query.
    login("a&b=c d", "p&w=?#");
    ASSERT_TRUE(attemptEnded());
    const auto requests = server.requests();
    // The probe does not count here, since the server records only requests for the web service
    // path.
    ASSERT_EQ(requests.size(), 1U);
    EXPECT_EQ(requests[0], (std::map<std::string, std::string>{
                               {"comando", "login"}, {"usuario", "a&b=c d"}, {"senha", "p&w=?#"}}));
    EXPECT_FALSE(Log::contains("p&w=?#"));
    EXPECT_FALSE(Log::contains("senha="));
}

TEST_F(Login, ALoginTheDeviceCannotSaveSaysSoAndFreesTheForm) {
    server.answer(200, CraftedServer::page("1234"));
    std::error_code missing;
    const auto walSize = std::filesystem::file_size(root_ / "data" / "progress.db-wal", missing);
    // The write-ahead log cannot grow past its present size, so the server accepts the login but
    // its values cannot reach the disk.
    FileSizeLimit full(missing ? 0 : walSize);
    login("ana", "segredo");
    ASSERT_TRUE(attemptEnded());
    EXPECT_EQ(messageText(), InfosControle::MsgErroGravacao);
    EXPECT_FALSE(blocked());
    EXPECT_FALSE(loadingShown());
    EXPECT_GT(store().failedWrites(), 0U);
}

TEST_F(Login, NoConnectionShowsItsMessageAndKeepsTheForm) {
    // With nothing listening on port 1 the probe's connection is refused, while the login address
    // still works. That is how the empty request list shows that the probe comes first.
    InfosControle::URLVerificaInternet = "http://127.0.0.1:1/";
    server.answer(200, CraftedServer::page("1234"));
    login("ana", "segredo");
    ASSERT_TRUE(attemptEnded());
    EXPECT_EQ(messageText(), InfosControle::MsgSemNet);
    EXPECT_FALSE(blocked());
    EXPECT_TRUE(server.requests().empty()) << "no login without a connection";
    // The typed text has to survive the failure, because the second attempt below presses the
    // button without typing again.
    EXPECT_EQ(object("CanvasPrincipal/CanvasLogin/Painel/CampoUsuario").getComponent<TextInput>()->text(), "ana");
    EXPECT_EQ(object("CanvasPrincipal/CanvasLogin/Painel/CampoSenha").getComponent<TextInput>()->text(), "segredo");
    // The form takes input again: a second attempt goes out once the box is closed.
    player().tap("CanvasMsg/BoxMsg/BtnOK2");
    InfosControle::URLVerificaInternet = server.base() + "/";
    player().tap("CanvasPrincipal/CanvasLogin/Painel/BtnOK");
    ASSERT_TRUE(runUntil([&] { return loadingShown(); }));
}

TEST_F(Login, ServiceDownOrSilentEndsAsAServerError) {
    // The probe still reaches the local server, so this failure comes from the login request alone
    // and gives a different message.
    InfosControle::URL = "http://127.0.0.1:1/vestrel/ws/executa.aspx";
    login("ana", "segredo");
    ASSERT_TRUE(attemptEnded());
    EXPECT_EQ(messageText(), InfosControle::MsgErroServidor);
    EXPECT_FALSE(blocked());

    // A service that takes the connection and never answers: the time limit ends the request.
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    // The port stays 0, so the system picks a free one, which getsockname reads back below.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), length), 0);
    // No accept is needed: the system completes connections into the backlog by itself, so the
    // client connects and then waits for an answer.
    ASSERT_EQ(::listen(listener, 4), 0);
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    // The restart comes before the short-limit client and the new address, because it starts the
    // app anew and sets the address again.
    restart();
    // Half a second keeps the wait for the silent service short.
    engine().provide(std::make_shared<HttpClient>(HttpSettings{.caBundlePath = "", .timeoutSeconds = 0.5, .userAgent = ""}));
    InfosControle::URL = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/vestrel/ws/executa.aspx";
    login("ana", "segredo");
    ASSERT_TRUE(attemptEnded());
    EXPECT_EQ(messageText(), InfosControle::MsgErroServidor);
    EXPECT_FALSE(blocked());
    EXPECT_FALSE(store().hasKey("Usuario"));
    ::close(listener);
}

} // namespace
} // namespace lumora::app::testing
