// The automation script parser.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/ScriptParser.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietLog();
    const std::string script(reinterpret_cast<const char*>(data), size);
    std::vector<ScriptDriver::Command> commands;
    std::string error;
    const bool ok = ScriptParser::parse(script, commands, error);
    // Success must leave the error empty and failure must fill it; both mixed cases are findings.
    if (ok != error.empty()) {
        fuzz::finding("the parser's result and its error disagree");
    }
    for (const auto& c : commands) {
        // The range is tested as a negated "inside" so that a NaN, which fails both comparisons,
        // is caught too. The commands are checked even when the parse failed.
        if ((c.op == ScriptDriver::Op::Wait || c.op == ScriptDriver::Op::WaitForText ||
             c.op == ScriptDriver::Op::WaitForScene) &&
            !(c.seconds >= 0.0 && c.seconds <= ScriptDriver::MAX_WAIT_SECONDS)) {
            fuzz::finding("a wait outside 0 to the longest wait");
        }
    }
    return 0;
}
