// Reads an automation script into the commands ScriptDriver runs (see ScriptDriver.h),
// without running anything: it needs no window and no game.
#pragma once

#include <string>
#include <vector>

#include "app/ScriptDriver.h"

class ScriptParser {
public:
    // False at the first line it cannot read, with "line N: why" in `error`; `commands` is
    // empty then.
    static bool parse(const std::string& script, std::vector<ScriptDriver::Command>& commands,
                      std::string& error);
};
