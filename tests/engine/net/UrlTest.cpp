/*
 * Checks percent-encoding by a table of texts and their encoded forms, then the building of whole
 * queries from name and value pairs.
 */
#include "engine/net/Url.h"

#include <gtest/gtest.h>

namespace lumora {
namespace {

TEST(Url, PercentEncodesAllButUnreservedCharacters) {
    struct Case {
        std::string_view text;
        std::string_view encoded;
    };
    // Encoding goes byte by byte with upper-case digits: `ç` is C3 A7 in UTF-8 and gives %C3%A7. A
    // space becomes %20, not `+`. The row with a NUL states its length, or the text would be
    // empty.
    const Case cases[] = {
        {"", ""},
        {"AZaz09-._~", "AZaz09-._~"},
        {"a b", "a%20b"},
        {"&", "%26"},
        {"=", "%3D"},
        {"+", "%2B"},
        {"%", "%25"},
        {":/?#[]@", "%3A%2F%3F%23%5B%5D%40"},
        {"!$'()*,;", "%21%24%27%28%29%2A%2C%3B"},
        {"\"<>\\^`{|}", "%22%3C%3E%5C%5E%60%7B%7C%7D"},
        {"ção", "%C3%A7%C3%A3o"},
        {std::string_view("\0\n\x7f\xff", 4), "%00%0A%7F%FF"},
        {"SELECT * FROM t WHERE ID_ALUNO = 12", "SELECT%20%2A%20FROM%20t%20WHERE%20ID_ALUNO%20%3D%2012"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(percentEncode(c.text), c.encoded) << "for \"" << c.text << '"';
    }
}

TEST(Url, BuildsQueriesInOrderWithEncodedParts) {
    EXPECT_EQ(buildQuery({}), "");
    EXPECT_EQ(buildQuery({{"comando", "login"}, {"usuario", "a&b=c"}, {"senha", "p w+"}}),
              "comando=login&usuario=a%26b%3Dc&senha=p%20w%2B");
    // Names are encoded like values, and an empty value keeps its `=`.
    EXPECT_EQ(buildQuery({{"nome column", ""}}), "nome%20column=");
}

} // namespace
} // namespace lumora
