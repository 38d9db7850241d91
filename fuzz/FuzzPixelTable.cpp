// The pixel figure table's file through its reader.
#include "app/painting/PixelData.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        static_cast<void>(lumora::app::PixelData::parseTable(std::string(reinterpret_cast<const char*>(data), size), "fuzz.json"));
    } catch (const std::runtime_error&) {
        // Refused with the file, figure, row and cell: what the reader must do.
    }
    return 0;
}
