/*
 * Runs the app's login and book query against a real service process over HTTPS on loopback.
 * Building the service object registers two students, starts the server and reads back its port
 * and CA path, which the fixture turns into settings before the app starts. The tests then log in
 * through the screen or run a client routine to its end, and read the outcome from the store and
 * the message box. The book list parser is tested at the end without the service.
 */
#include "tests/app/shell/ShellFixture.h"

#include "engine/ui/Text.h"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <sys/wait.h>
#include <unistd.h>

namespace lumora::app::testing {
namespace {

// Runs the demo school service as a child process on a free loopback port.
class DemoService {
public:
    explicit DemoService(std::filesystem::path data) : data_(std::move(data)) {
        std::filesystem::create_directories(data_);
        // The & and = would split the query if they were sent as they are, so logging in with this
        // name and password also tests the encoding.
        run({"add-student", "--data", data_.string(), "--user", "a&b=c", "--password", "s=1&2", "--books", "76,73",
             "--id", "4321"});
        run({"add-student", "--data", data_.string(), "--user", "semlivro", "--password", "x", "--books", "99"});
        pid_ = ::fork();
        // In the child, execl returns only if it fails; _exit then ends the process without
        // running the exit handlers copied from the test program.
        if (pid_ == 0) {
            std::freopen("/dev/null", "w", stdout);
            ::execl(LUMORA_SCHOOL_SERVER, LUMORA_SCHOOL_SERVER, "serve", "--data", data_.c_str(), "--port", "0",
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        // Port 0 lets the server pick a free port, which it reports in this file. 200 checks 20 ms
        // apart wait about 4 seconds for it.
        for (int i = 0; i < 200 && !std::filesystem::exists(data_ / "port"); ++i) {
            ::usleep(20000);
        }
        // If the file never came, port_ keeps its 0, and SetUp stops the test on that.
        std::ifstream(data_ / "port") >> port_;
        // The service names its CA certificate itself.
        const std::string command = std::string(LUMORA_SCHOOL_SERVER) + " ca-path --data '" + data_.string() + "'";
        if (FILE* out = ::popen(command.c_str(), "r")) {
            char line[4096] = {};
            if (std::fgets(line, sizeof line, out) != nullptr) {
                ca_ = std::string(line, std::strcspn(line, "\n"));
            }
            ::pclose(out);
        }
    }
    ~DemoService() { stop(); }
    DemoService(const DemoService&) = delete;
    DemoService& operator=(const DemoService&) = delete;

    void stop() {
        // The guard matters after a failed fork or an earlier stop: kill with -1 would signal
        // every process it is allowed to reach. Waiting for the child keeps it from staying behind
        // as a zombie.
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
            pid_ = -1;
        }
    }
    int port() const { return port_; }
    std::string settings() const {
        // The service and the probe share one port, so stopping the service takes the probe down
        // too.
        return R"({"webService": {"host": "127.0.0.1", "port": )" + std::to_string(port_) +
               R"(}, "probeUrl": "https://127.0.0.1:)" + std::to_string(port_) + R"(/", "caBundle": ")" +
               ca_.string() + R"("})";
    }

private:
    // The single quotes keep the shell from acting on characters such as &, so an argument must
    // not hold a single quote itself. A failed ASSERT leaves this helper only; the constructor
    // carries on.
    static void run(const std::vector<std::string>& args) {
        std::string command = LUMORA_SCHOOL_SERVER;
        for (const auto& a : args) {
            command += " '" + a + "'";
        }
        ASSERT_EQ(std::system((command + " >/dev/null").c_str()), 0) << command;
    }

    std::filesystem::path data_;
    std::filesystem::path ca_;
    pid_t pid_ = -1;
    int port_ = 0;
};

class AgainstDemoService : public ShellFixture {
protected:
    // The base class is built first, so root_ is already set when it names the service's folder
    // beside it.
    AgainstDemoService() : ShellFixture("Abertura"), service(root_.string() + "-school") {}
    ~AgainstDemoService() override { std::filesystem::remove_all(root_.string() + "-school"); }

    void SetUp() override {
        // A fatal failure here returns before the app starts, and GoogleTest then skips the test
        // body.
        ASSERT_GT(service.port(), 0) << "the demo service did not start";
        settingsText_ = service.settings();
        ShellFixture::SetUp();
    }
    void login(const std::string& usuario, const std::string& senha) {
        player().advance(2.1);
        player().tap("CanvasPrincipal/CanvasLogin/Painel/CampoUsuario");
        player().type(usuario);
        player().tap("CanvasPrincipal/CanvasLogin/Painel/CampoSenha");
        player().type(senha);
        player().tap("CanvasPrincipal/CanvasLogin/Painel/BtnOK");
    }
    bool loadingShown() { return object("CanvasPrincipal/CanvasLoading").activeInHierarchy(); }
    std::string messageText() {
        SceneObject* box = scene().find("CanvasMsg");
        return box != nullptr ? box->findChild("BoxMsg/CampoTxt")->getComponent<Text>()->text : "";
    }
    // An accepted login ends with the loading panel, the other outcomes with a message box.
    bool attemptEnded() {
        return runUntil([&] { return !messageText().empty() || loadingShown(); });
    }
    // Runs a routine of the web service client on a component of the scene until it ends.
    void runToEnd(Routine routine) {
        // The routine gets an object of its own to run on, and counts as ended once the engine no
        // longer lists its id as running.
        auto& runner = *scene().createObject("Runner").addComponent<Component>();
        const RoutineId id = runner.startRoutine(std::move(routine));
        ASSERT_TRUE(runUntil([&] { return !engine().routines().isRunning(id); }));
    }

    DemoService service;
};

TEST_F(AgainstDemoService, AcceptedLoginStoresTheStudentOverHttps) {
    login("a&b=c", "s=1&2");
    ASSERT_TRUE(attemptEnded());
    EXPECT_EQ(messageText(), "");
    EXPECT_EQ(store().getString("Usuario"), "a&b=c");
    EXPECT_EQ(store().getString("IDUsuario"), "4321");
    // Login alone stores 76, though this student also owns 73; the book query further down brings
    // both.
    EXPECT_EQ(store().getString("LivrosCadastrados"), "76");
    EXPECT_EQ(store().getString("AtivComp_76"), "N|N|N|N|N|N|N|N|N|N");
    EXPECT_EQ(store().getString("AtivCompRA_76"), "N|N|N");
    EXPECT_EQ(store().getString("TocarSom"), "S");
    EXPECT_FALSE(Log::contains("s=1&2"));
    // The book query for the stored student: its books in the service's order, each reset.
    store().setString("AtivComp_73", "S|S|S|S|S|S|S|S|S|S");
    runToEnd(InfosControle::VerificaLivroIDAluno());
    const std::string livros = store().getString("LivrosCadastrados");
    EXPECT_TRUE(livros == "76|73|" || livros == "73|76|") << livros;
    EXPECT_EQ(store().getString("AtivComp_73"), "N|N|N|N|N|N|N|N|N|N");
}

TEST_F(AgainstDemoService, RefusedLoginStoresNothing) {
    for (const auto& [usuario, senha] : {std::pair{"a&b=c", "wrong"}, std::pair{"nobody", "s=1&2"}}) {
        // An empty store and a fresh start bring each attempt back to the opening screen with no
        // student left from the one before.
        store().deleteAll();
        startApp();
        login(usuario, senha);
        ASSERT_TRUE(attemptEnded()) << usuario;
        EXPECT_EQ(messageText(), InfosControle::MsgUsuarioIncorreto) << usuario;
        EXPECT_FALSE(object("CanvasPrincipal/CanvasLogin/ImgBloqueio").activeSelf());
        EXPECT_FALSE(store().hasKey("Usuario"));
    }
}

TEST_F(AgainstDemoService, BookQueryLeavesTheStoreAloneForABadId) {
    // An id that is not all digits leaves the old list standing, unlike a well-formed id without
    // books, which empties it.
    for (const char* id : {"12a", ""}) {
        store().setString("IDUsuario", id);
        store().setString("LivrosCadastrados", "76");
        runToEnd(InfosControle::VerificaLivroIDAluno());
        EXPECT_EQ(store().getString("LivrosCadastrados"), "76") << id;
    }
    // A student who owns none of the known books gets an empty list.
    store().setString("IDUsuario", "999999");
    runToEnd(InfosControle::VerificaLivroIDAluno());
    EXPECT_EQ(store().getString("LivrosCadastrados"), "");
}

TEST_F(AgainstDemoService, ServiceDownIsNoConnection) {
    service.stop();
    login("a&b=c", "s=1&2");
    ASSERT_TRUE(attemptEnded());
    // The probe asks the same service here, so its failure comes first.
    EXPECT_EQ(messageText(), InfosControle::MsgSemNet);
    EXPECT_FALSE(store().hasKey("Usuario"));
}

// Built on the plain shell fixture, so no service process is started for the parser.
class BookList : public ShellFixture {};

TEST_F(BookList, ParserKeepsKnownBooksOrAsksToLogOff) {
    store().setString("AtivComp_73", "S|S|S|S|S|S|S|S|S|S");
    // Rows are split at # and the book id ends at the first bar: "73|x" gives 73, whose lessons
    // are reset, while the unknown 99 is dropped.
    InfosControle::VerificaLivros("73|x#99|y");
    EXPECT_EQ(store().getString("LivrosCadastrados"), "73|");
    EXPECT_EQ(store().getString("AtivComp_73"), "N|N|N|N|N|N|N|N|N|N");
    EXPECT_TRUE(Log::contains("Livro Cadastrado"));
    // A repeated book is kept twice, and a last row without a bar still counts.
    InfosControle::VerificaLivros("76|a#76|b#65");
    EXPECT_EQ(store().getString("LivrosCadastrados"), "76|76|65|");
    // With no known book in the answer the former list stays as it was, and the player gets a
    // message instead.
    InfosControle::VerificaLivros("99|y");
    EXPECT_EQ(store().getString("LivrosCadastrados"), "76|76|65|");
    SceneObject* box = scene().find("CanvasMsg");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->findChild("BoxMsg/CampoTxt")->getComponent<Text>()->text, InfosControle::MsgUsuarioSemLivro);
}

} // namespace
} // namespace lumora::app::testing
