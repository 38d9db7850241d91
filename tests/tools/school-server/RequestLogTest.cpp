#include "tools/school-server/RequestLog.h"

#include <gtest/gtest.h>

namespace lumora::school {
namespace {

TEST(RequestLog, MasksEveryPasswordAndKeepsTheRest) {
    struct Case {
        const char* target;
        const char* logged;
    };
    const Case cases[] = {
        {"/p?comando=login&usuario=ana&senha=segredo", "/p?comando=login&usuario=ana&senha=***"},
        {"/p?senha=a%26b&usuario=ana", "/p?senha=***&usuario=ana"},
        {"/p?%73enha=segredo", "/p?%73enha=***"},
        {"/p?senha=um&senha=dois", "/p?senha=***&senha=***"},
        {"/p?senha", "/p?senha=***"},
        {"/p?senhas=x&xsenha=y&usuario=senha", "/p?senhas=x&xsenha=y&usuario=senha"},
        {"/p?comando=select_lista&select=SELECT%20*%20FROM%20t",
         "/p?comando=select_lista&select=SELECT%20*%20FROM%20t"},
        {"/p", "/p"},
        {"/p?", "/p?"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RequestLog::masked(c.target), c.logged) << c.target;
    }
}

TEST(RequestLog, WritesAddressMethodMaskedTargetAndStatus) {
    const auto line = RequestLog::line("127.0.0.1", "GET", "/p?usuario=ana&senha=segredo", 200);
    EXPECT_NE(line.find(" 127.0.0.1 GET /p?usuario=ana&senha=*** 200"), std::string::npos) << line;
    EXPECT_EQ(line.find("segredo"), std::string::npos) << line;
}

} // namespace
} // namespace lumora::school
