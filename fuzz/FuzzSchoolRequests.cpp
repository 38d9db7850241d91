// The demo school service's reading of a request: the book query's statement and column, and
// the log line written from the parsed parameters. The input is "statement\ncolumn\nraw query".
#include "tools/school-server/BookSelect.h"
#include "tools/school-server/RequestLog.h"

#include <httplib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace lumora::school;
    const std::string input(reinterpret_cast<const char*>(data), size);
    const auto firstBreak = input.find('\n');
    const auto secondBreak = firstBreak == std::string::npos ? std::string::npos : input.find('\n', firstBreak + 1);
    const std::string statement = input.substr(0, firstBreak);
    const std::string column = firstBreak == std::string::npos ? "" : input.substr(firstBreak + 1, secondBreak - firstBreak - 1);
    const std::string query = secondBreak == std::string::npos ? "" : input.substr(secondBreak + 1);
    static_cast<void>(BookSelect::studentId(statement));
    static_cast<void>(BookSelect::column(column));
    httplib::Params parameters;
    httplib::detail::parse_query_text(query, parameters);
    const std::string line = RequestLog::line("127.0.0.1", "GET", "/p?" + query, parameters, 200);
    // A value sent under the password's name never reaches the line.
    const auto password = parameters.find("senha");
    if (password != parameters.end() && password->second.size() >= 4 &&
        line.find(password->second) != std::string::npos && query.find(password->second) != std::string::npos &&
        line.find("senha=***") == std::string::npos) {
        std::abort();
    }
    return 0;
}
