/*
 * Checks the text that the web service client sends and reads, without a server or the app.
 * Outgoing queries have a fixed parameter order and percent-encoded values; from an answer the
 * label text is cut out and tested for a refusal.
 */
#include "app/webservice/WebServiceWire.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace lumora::app {
namespace {

TEST(WebServiceWire, ReadsTheLabelTextOfTheAnswer) {
    struct Case {
        const char* body;
        // No value means that the label was not found, which is not the same as a label with empty
        // text.
        std::optional<std::string> label;
    };
    // The text starts after the exact marker, quotes included, and runs to the next < or to the
    // end of the body. The first marker wins.
    const Case cases[] = {
        {R"(<span id="Label1">0</span>)", "0"},
        {R"(<html><body><span id="Label1">1234*X</span></body></html>)", "1234*X"},
        {R"(<span id="Label1"><b>x</b></span>)", ""},
        {R"(<span id="Label1">76*73)", "76*73"},
        {R"(<span id="Label1">)", ""},
        {R"(<span id="Label2">5</span>)", std::nullopt},
        {R"(<span id=Label1>5</span>)", std::nullopt},
        {"", std::nullopt},
        // A "^" in the page is text like any other, not a separator.
        {R"(a^b<span id="Label1">7^8</span>)", "7^8"},
        {"no marker^but a caret", std::nullopt},
        {R"(<span id="Label1">1*A</span><span id="Label1">2*B</span>)", "1*A"},
        {"<span id=\"Label1\">Jo\xC3\xA3o*9</span>", "Jo\xC3\xA3o*9"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WebServiceWire::labelText(c.body), c.label) << c.body;
    }
}

TEST(WebServiceWire, RefusalIsZeroWithAnyBlanksAroundIt) {
    // Blanks are dropped at both ends but not inside, so "0 0" is no refusal, and neither are
    // blanks alone.
    const struct {
        const char* label;
        bool refuses;
    } cases[] = {{"0", true},     {" 0", true},   {"0\r\n", true}, {"\t 0 \n", true}, {"00", false},
                 {"0 0", false},  {"0*1", false}, {"", false},     {" \r\n", false},  {"1234", false}};
    for (const auto& c : cases) {
        EXPECT_EQ(WebServiceWire::isRefusal(c.label), c.refuses) << '"' << c.label << '"';
    }
}

TEST(WebServiceWire, SendsLoginParametersInOrderAndEncoded) {
    EXPECT_EQ(WebServiceWire::loginQuery("ana", "s3nha"), "?comando=login&usuario=ana&senha=s3nha");
    // A blank must become %20, not the + of form encoding.
    EXPECT_EQ(WebServiceWire::loginQuery("a&b=c", "p w?#%"),
              "?comando=login&usuario=a%26b%3Dc&senha=p%20w%3F%23%25");
    // Text outside ASCII is encoded byte by byte from its UTF-8 form, and an empty password still
    // sends its key.
    EXPECT_EQ(WebServiceWire::loginQuery("Jo\xC3\xA3o", ""), "?comando=login&usuario=Jo%C3%A3o&senha=");
}

TEST(WebServiceWire, BookQueryAsksForTheStudentsRows) {
    const std::string query = WebServiceWire::bookQuery("1234");
    EXPECT_TRUE(query.starts_with("?comando=select_lista&select=")) << query;
    EXPECT_TRUE(query.ends_with("&qtdColumn=1&nome_column1=ID_LIVRO")) << query;
    // The & at the end of the searched text proves that the id closes the SELECT and nothing
    // follows it.
    EXPECT_NE(query.find("SELECT%20%2A%20FROM%20gride_alunos_modulo%20WHERE%20ID_ALUNO%20%3D%201234&"),
              std::string::npos)
        << query;
}

TEST(WebServiceWire, StudentIdIsDigitsOnly) {
    struct Case {
        const char* id;
        bool valid;
    };
    // The id stands unquoted in the SELECT text, so it must be ASCII digits and at least one of
    // them; even a leading blank or minus sign is refused.
    const Case cases[] = {{"1234", true}, {"0", true},     {"", false},   {"12a", false},
                          {"-1", false},  {" 12", false},  {"1 OR 1=1", false},
                          {"\xD9\xA1", false}, {"12;", false}};
    for (const Case& c : cases) {
        EXPECT_EQ(WebServiceWire::isStudentId(c.id), c.valid) << c.id;
    }
}

} // namespace
} // namespace lumora::app
