// Property lists (XML and binary) as every asset dictionary is read.
#include <cstddef>
#include <cstdint>

#include "engine/platform/FileUtils.h"
#include "fuzz/FuzzSupport.h"

namespace {

// Walks every value, so that each one is read once.
size_t visit(const cw::Value& value) {
    if (value.isMap()) {
        size_t n = 0;
        for (const auto& [key, item] : value.asValueMap()) {
            n += key.size() + visit(item);
        }
        return n;
    }
    if (value.isVector()) {
        size_t n = 0;
        for (const auto& item : value.asValueVector()) {
            n += visit(item);
        }
        return n;
    }
    return value.asString().size();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietLog();
    const cw::ValueMap map =
        cw::FileUtils::getValueMapFromData(reinterpret_cast<const char*>(data), size);
    size_t n = 0;
    for (const auto& [key, item] : map) {
        n += key.size() + visit(item);
    }
    (void)n;
    return 0;
}
