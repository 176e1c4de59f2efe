// Shared set-up of the fuzz targets.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

// The log goes to the sink only (nothing on stderr), once per process.
void quietLog();

// A folder of this process under $TMPDIR, created once; ends with '/'.
const std::string& scratchDir();

// Writes the bytes to a file in the scratch folder and returns its path.
std::string writeScratch(const std::string& name, const uint8_t* data, size_t size);

// Stops the run as a finding (libFuzzer saves the input).
[[noreturn]] void finding(const char* what);

}  // namespace fuzz
