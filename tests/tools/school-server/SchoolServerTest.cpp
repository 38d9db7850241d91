/*
 * Runs the server inside the test process and asks it over real TLS connections. The fixture fills
 * a fresh folder with three students, binds a free port and serves on a second thread, while the
 * tests send queries and read the label or error text out of the page. Log lines arrive from the
 * server's side through a callback and are kept under a mutex. Stopping has a fixed order, stop,
 * join, destroy, and a test may stop and start the server again on the same folder.
 */
#include "tools/school-server/SchoolServer.h"

#include "engine/net/Url.h"
#include "tests/engine/store/TempFolder.h"
#include "tests/tools/school-server/LabelReading.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <httplib.h>
#include <iterator>
#include <mutex>
#include <sqlite3.h>
#include <thread>

namespace lumora::school {
namespace {

using Query = std::vector<std::pair<std::string, std::string>>;

// The id goes in as text: bookSelect("77") ends in "ID_ALUNO = 77".
std::string bookSelect(const std::string& id) {
    return "SELECT * FROM gride_alunos_modulo WHERE ID_ALUNO = " + id;
}

// Asks for one column, the book id, so a student with books 76 and 73 gets "76*73".
Query bookQuery(const std::string& statement) {
    return {
        {"comando", "select_lista"}, {"select", statement}, {"qtdColumn", "1"}, {"nome_column1", "ID_LIVRO"}};
}

// Sends both parameters even when one is empty; a test that needs one missing writes its query
// out.
Query loginQuery(const std::string& user, const std::string& password) {
    return {{"comando", "login"}, {"usuario", user}, {"senha", password}};
}

class SchoolServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        StudentDirectory students(SchoolServer::studentsFile(folder_.path()));
        // The three differ on purpose: one has two books in falling order, one has a name and
        // password full of query characters, and one has no books.
        students.addStudent("ana", PasswordHash::make("segredo certo"), {76, 73}, 1234);
        students.addStudent("pai&mae=1", PasswordHash::make("a&senha=b c+d"), {65}, 77);
        students.addStudent("sem livros", PasswordHash::make("x"), {}, 5);
        start();
    }

    // A test that already stopped the server is fine here, as stop() then finds server_ null.
    // Without the join, destroying a running std::thread would end the whole test program.
    void TearDown() override { stop(); }

    void start() {
        server_ = std::make_unique<SchoolServer>(folder_.path(), [this](const std::string& line) {
            // The callback may run on another thread than the test that reads log_.
            const std::lock_guard lock(logMutex_);
            log_.push_back(line);
        });
        // Port 0 asks the system for a free port. Binding before the thread starts means port_ is
        // set before a test can use it.
        port_ = server_->bind("127.0.0.1", 0);
        serving_ = std::thread([this] { server_->serve(); });
    }

    void stop() {
        if (server_) {
            server_->stop();
            // The thread still uses *server_ until serve() returns, so the join must come before
            // the reset.
            serving_.join();
            server_.reset();
        }
    }

    // An empty `trusted` stands for this server's own authority. The host matters because the
    // client checks it against the names in the certificate.
    httplib::Result get(const Query& query, const std::string& host = "localhost",
                        const std::filesystem::path& trusted = {}) {
        httplib::SSLClient client(host, port_);
        client.set_ca_cert_path(
            (trusted.empty() ? ServerCertificates::filesIn(folder_.path()).caCertificate : trusted).c_str());
        client.enable_server_certificate_verification(true);
        // buildQuery escapes names and values, so "&" inside a password doesn't split the query.
        return client.Get(std::string(SchoolServer::path) + "?" + buildQuery(query));
    }

    // The label of a 200 answer; fails the test for anything else.
    std::string label(const Query& query) {
        const auto result = get(query);
        if (!result) {
            ADD_FAILURE() << "no answer: " << httplib::to_string(result.error());
            return {};
        }
        EXPECT_EQ(result->status, 200);
        const auto text = labelOf(result->body);
        EXPECT_TRUE(text) << result->body;
        // An empty string may be a real, empty label; a missing one has already failed the check
        // above.
        return text.value_or("");
    }

    // The log once the server has stopped: it notes a request after answering it, so a client
    // can have its answer before the line is written.
    std::vector<std::string> log() {
        // There is no server after this, so a test calls log() when its requests are done.
        stop();
        const std::lock_guard lock(logMutex_);
        return log_;
    }

    // Declared first and so destroyed last, after the server that keeps its files in it.
    TempFolder folder_;
    std::unique_ptr<SchoolServer> server_;
    std::thread serving_;
    int port_ = 0;
    std::mutex logMutex_;
    std::vector<std::string> log_;
};

TEST_F(SchoolServerTest, LoginAcceptsOnlyTheRightPasswordOfAnExactUserName) {
    struct Case {
        Query query;
        const char* label;
    };
    // A wrong password, an unknown name, a name in other case and a missing parameter get the same
    // "0", so the answer doesn't tell which it was.
    const Case cases[] = {
        {loginQuery("ana", "segredo certo"), "1234*ana"},
        {loginQuery("ana", "segredo errado"), "0"},
        {loginQuery("ana", ""), "0"},
        {loginQuery("Ana", "segredo certo"), "0"},
        {loginQuery("ninguem", "segredo certo"), "0"},
        {loginQuery("", ""), "0"},
        {{{"comando", "login"}, {"usuario", "ana"}}, "0"},
        {{{"comando", "login"}, {"senha", "segredo certo"}}, "0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(label(c.query), c.label) << buildQuery(c.query);
    }
}

TEST_F(SchoolServerTest, UserNameAndPasswordWithAmpersandAndEqualsArriveWhole) {
    // The label is compared as it stands in the page, hence "&amp;" for the "&" of the name.
    EXPECT_EQ(label(loginQuery("pai&mae=1", "a&senha=b c+d")), "77*pai&amp;mae=1");
    // "pai" and "a" are what would be left if the decoded query were cut at its inner "&" and "=".
    EXPECT_EQ(label(loginQuery("pai", "a")), "0");
    EXPECT_EQ(label(loginQuery("pai&mae=1", "a")), "0");
}

TEST_F(SchoolServerTest, LogsEveryRequestWithoutItsPasswordHoweverItIsSpelled) {
    // Written by hand, since buildQuery would give one regular spelling. They vary the separator
    // (";"), the case, the escapes (%73 is "s") and the place of the password, which may even sit
    // inside the user name.
    const std::string queries[] = {
        "comando=login&usuario=ana&senha=segredo",
        "comando=login&usuario=ana&senh%u0061=segredo",
        "comando=login&usuario=ana;senha=segredo",
        "comando=login;usuario=ana;senha=segredo",
        "comando=login&usuario=ana&senha%00=segredo",
        "comando=login&usuario=ana&SENHA=segredo",
        "comando=login&usuario=ana&%73enha=segredo",
        "comando=login&usuario=ana%26senha%3Dsegredo",
        "comando=login&usuario=ana&senha=segredo&senha=segredo",
        "comando=login&usuario=ana&senha=seg%0Aredo",
    };
    httplib::SSLClient client("localhost", port_);
    client.set_ca_cert_path(ServerCertificates::filesIn(folder_.path()).caCertificate.c_str());
    client.enable_server_certificate_verification(true);
    for (const auto& query : queries) {
        ASSERT_TRUE(client.Get(std::string(SchoolServer::path) + "?" + query)) << query;
    }
    // This password contains "&senha=" itself; label() also checks that the login is answered with
    // 200.
    label(loginQuery("pai&mae=1", "a&senha=b c+d"));
    const auto lines = log();
    // At least ten spellings and one login; the log may also hold lines that are no requests, such
    // as notes on certificates.
    ASSERT_GE(lines.size(), std::size(queries) + 1);
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
                  return line.find(" GET /vestrel/ws/executa.aspx?comando=login&senha=***&usuario=ana 200") !=
                         std::string::npos;
              }),
              3)
        << "the spellings read plainly (as sent, an escaped letter, a repeat) show the user name";
    for (const auto& line : lines) {
        EXPECT_EQ(line.find("segredo"), std::string::npos) << line;
        // Catches the tail of "seg%0Aredo", which a search for the whole word would miss if the
        // line break stayed in.
        EXPECT_EQ(line.find("redo"), std::string::npos) << line;
        // The log writes a space as %20, so this is how a piece of "a&senha=b c+d" would look.
        EXPECT_EQ(line.find("b%20c"), std::string::npos) << line;
    }
}

TEST_F(SchoolServerTest, BookQueryListsTheStudentsBooksInOrder) {
    EXPECT_EQ(label(bookQuery(bookSelect("1234"))), "76*73");
    EXPECT_EQ(label(bookQuery(bookSelect("77"))), "65");
    EXPECT_EQ(label(bookQuery(bookSelect("5"))), "");
    // An unknown id gives the same empty label as student 5, who has no books.
    EXPECT_EQ(label(bookQuery(bookSelect("999"))), "");
    // Case, spacing and a leading zero don't matter: 01234 is read as the number 1234.
    EXPECT_EQ(label(bookQuery("  select *\tfrom GRIDE_ALUNOS_MODULO where id_aluno=01234 ")), "76*73");
}

TEST_F(SchoolServerTest, RefusesEveryOtherStatementWithAnErrorPage) {
    // Near relatives of the accepted statement: another table, something added after the number, a
    // second statement, or an id that is quoted, signed, mixed with letters or absent. The last
    // one is empty altogether.
    const std::string statements[] = {
        "SELECT * FROM students WHERE ID_ALUNO = 1234",
        "SELECT * FROM sqlite_master WHERE ID_ALUNO = 1234",
        "SELECT * FROM gride_alunos_modulo WHERE ID_ALUNO = 1234 OR 1=1",
        "SELECT * FROM gride_alunos_modulo WHERE ID_ALUNO = 1234 LIMIT 1",
        "SELECT * FROM gride_alunos_modulo WHERE ID_ALUNO = 1234; DROP TABLE students",
        "SELECT * FROM gride_alunos_modulo WHERE ID_ALUNO = 1234; SELECT * FROM students",
        "SELECT * FROM gride_alunos_modulo WHERE ID_ALUNO = '1234'",
        "SELECT * FROM gride_alunos_modulo WHERE ID_ALUNO = 1234' OR '1'='1",
        "SELECT * FROM gride_alunos_modulo WHERE ID_ALUNO = abc",
        "SELECT * FROM gride_alunos_modulo WHERE ID_ALUNO = 12a",
        "SELECT * FROM gride_alunos_modulo WHERE ID_ALUNO = -1234",
        "SELECT * FROM gride_alunos_modulo WHERE ID_ALUNO = ",
        "",
    };
    for (const auto& statement : statements) {
        const auto result = get(bookQuery(statement));
        ASSERT_TRUE(result) << statement;
        EXPECT_EQ(result->status, 400) << statement;
        EXPECT_FALSE(labelOf(result->body)) << "an error page reads as a server error, never as a result";
        EXPECT_NE(result->body.find("ERRO: consulta não permitida."), std::string::npos) << statement;
    }
    // Leaving the parameter out is refused with the same message as an empty statement.
    const auto missing = get({{"comando", "select_lista"}, {"qtdColumn", "1"}, {"nome_column1", "ID_LIVRO"}});
    ASSERT_TRUE(missing);
    EXPECT_FALSE(labelOf(missing->body));
    EXPECT_NE(missing->body.find("ERRO: consulta não permitida."), std::string::npos);
    // Login and book list still work, so the refused DROP TABLE had no effect.
    EXPECT_EQ(label(loginQuery("ana", "segredo certo")), "1234*ana");
    EXPECT_EQ(label(bookQuery(bookSelect("1234"))), "76*73");
}

TEST_F(SchoolServerTest, AnswersOtherColumnsAndCommandsWithAnErrorThatIsNoResult) {
    struct Case {
        Query query;
        const char* label;
    };
    const auto statement = bookSelect("1234");
    // The column count must be 1 and the column a permitted one, and leaving either out is treated
    // like a wrong value. The statement itself is valid, so the column check is what refuses these
    // rows. The last two have an unknown command and none.
    const Case cases[] = {
        {{{"comando", "select_lista"},
          {"select", statement},
          {"qtdColumn", "2"},
          {"nome_column1", "ID_LIVRO"}},
         "ERRO: colunas não permitidas."},
        {{{"comando", "select_lista"}, {"select", statement}, {"qtdColumn", "1"}, {"nome_column1", "digest"}},
         "ERRO: colunas não permitidas."},
        {{{"comando", "select_lista"}, {"select", statement}, {"nome_column1", "ID_LIVRO"}},
         "ERRO: colunas não permitidas."},
        {{{"comando", "select_lista"}, {"select", statement}, {"qtdColumn", "1"}},
         "ERRO: colunas não permitidas."},
        {{{"comando", "apagar"}, {"usuario", "ana"}}, "ERRO: comando desconhecido."},
        {{{"usuario", "ana"}, {"senha", "segredo certo"}}, "ERRO: comando desconhecido."},
    };
    for (const auto& c : cases) {
        const auto result = get(c.query);
        ASSERT_TRUE(result) << buildQuery(c.query);
        EXPECT_EQ(result->status, 400) << buildQuery(c.query);
        EXPECT_FALSE(labelOf(result->body)) << buildQuery(c.query);
        EXPECT_NE(result->body.find(c.label), std::string::npos) << buildQuery(c.query);
    }
    const Query bookIds = {
        {"comando", "select_lista"}, {"select", statement}, {"qtdColumn", "1"}, {"nome_column1", "id_aluno"}};
    // One row for each book, with the id as the column asked for: two books give 1234 twice. The
    // column name is accepted in lower case.
    EXPECT_EQ(label(bookIds), "1234*1234");
}

TEST_F(SchoolServerTest, AnswersOnlyItsOwnPath) {
    httplib::SSLClient client("localhost", port_);
    client.set_ca_cert_path(ServerCertificates::filesIn(folder_.path()).caCertificate.c_str());
    client.enable_server_certificate_verification(true);
    // On the right path this login would get 200 and the label "0", so the 404 comes from the path
    // alone.
    const auto result = client.Get("/outro/executa.aspx?comando=login&usuario=ana&senha=x");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 404);
    EXPECT_FALSE(labelOf(result->body));
}

TEST_F(SchoolServerTest, AFailingStoreAnswersWithoutALabel) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(SchoolServer::studentsFile(folder_.path()).c_str(), &db), SQLITE_OK);
    // The running server uses the same file; waiting up to 5 seconds avoids failing at once on a
    // lock it holds.
    sqlite3_busy_timeout(db, 5000);
    EXPECT_EQ(
        sqlite3_exec(db, "DROP TABLE gride_alunos_modulo; DROP TABLE students", nullptr, nullptr, nullptr),
        SQLITE_OK);
    sqlite3_close(db);
    for (const auto& query : {bookQuery(bookSelect("1234")), loginQuery("ana", "segredo certo")}) {
        const auto result = get(query);
        ASSERT_TRUE(result);
        // A broken store is told apart from a refused request, which gets 400. Without a label it
        // can't be taken for a failed login or an empty book list.
        EXPECT_EQ(result->status, 500);
        EXPECT_FALSE(labelOf(result->body)) << result->body;
    }
}

TEST_F(SchoolServerTest, IsReachedAsLocalhostAndLoopbackOnlyByClientsTrustingItsAuthority) {
    // The password is wrong, but any answer at all proves that the connection was accepted.
    EXPECT_TRUE(get(loginQuery("ana", "x"), "127.0.0.1"));
    TempFolder other;
    // A complete authority from another folder: well formed, but not the one that signed this
    // server's certificate.
    const auto foreign = ServerCertificates::ensure(other.path(), [](const std::string&) {});
    const auto refused = get(loginQuery("ana", "x"), "localhost", foreign.caCertificate);
    EXPECT_FALSE(refused);
    // The exact error matters, as an unreachable server would also give no result.
    EXPECT_EQ(refused.error(), httplib::Error::SSLServerVerification);
}

TEST_F(SchoolServerTest, WritesItsPortWhileServingAndRemovesItAfter) {
    // Read without waiting, so the file has to be written by the time start() returns.
    std::ifstream in(SchoolServer::portFile(folder_.path()));
    int written = 0;
    in >> written;
    EXPECT_EQ(written, port_);
    stop();
    EXPECT_FALSE(std::filesystem::exists(SchoolServer::portFile(folder_.path())));
}

TEST_F(SchoolServerTest, ReusesItsCertificatesOnTheNextStart) {
    const auto files = ServerCertificates::filesIn(folder_.path());
    TempFolder other;
    const auto trusted = other.path() / "trusted.pem";
    // Copied before the restart, so the client below trusts the authority as it was, not as the
    // second start may have left it.
    std::filesystem::copy_file(files.caCertificate, trusted);
    const auto contents = [](const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    const auto serverCertificate = contents(files.serverCertificate);
    stop();
    // Drops the notes of the first start, which would fail the "made the" check below. No lock is
    // needed, as the serving thread has been joined.
    log_.clear();
    start();
    EXPECT_EQ(contents(files.caCertificate), contents(trusted));
    EXPECT_EQ(contents(files.serverCertificate), serverCertificate);
    // start() may have bound another port; get() uses the new port_.
    const auto result = get(loginQuery("ana", "segredo certo"), "localhost", trusted);
    ASSERT_TRUE(result) << httplib::to_string(result.error());
    EXPECT_EQ(labelOf(result->body), "1234*ana");
    for (const auto& line : log()) {
        EXPECT_EQ(line.find("made the"), std::string::npos) << line;
    }
}

TEST(SchoolServer, StopBeforeServeEndsServeAtOnce) {
    TempFolder folder;
    SchoolServer server(folder.path(), [](const std::string&) {});
    server.bind("127.0.0.1", 0);
    server.stop();
    // Runs on the test's own thread: if the earlier stop() were forgotten, this call would not
    // return and the test would hang.
    server.serve();
    EXPECT_FALSE(std::filesystem::exists(SchoolServer::portFile(folder.path())));
}

} // namespace
} // namespace lumora::school
