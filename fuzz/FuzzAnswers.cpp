// The school web service's answers as the app reads them: the Label1 text of a page, the
// refusal, the "*"-separated fields of a login and the book lists.
#include "app/shell/TextSplit.h"
#include "app/webservice/WebServiceWire.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using lumora::app::TextSplit;
    using lumora::app::WebServiceWire;
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    const auto label = WebServiceWire::labelText(body);
    if (!label) {
        return 0;
    }
    if (WebServiceWire::isRefusal(*label)) {
        return 0;
    }
    const auto fields = TextSplit::split(*label, '*');
    static_cast<void>(WebServiceWire::isStudentId(fields.front()));
    for (const auto& piece : TextSplit::split(*label, '#')) {
        static_cast<void>(piece.substr(0, piece.find('|')));
    }
    return 0;
}
