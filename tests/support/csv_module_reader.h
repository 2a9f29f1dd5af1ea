#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace varden::testing {

// The rows of a comma-separated file as a spreadsheet reads them: Python's csv module in its
// default dialect. Texts come back as the module decodes the file (Latin-1, byte for byte
// re-encoded as UTF-8), so only ASCII texts compare as written.
std::vector<std::vector<std::string>> ReadWithCsvModule(const std::filesystem::path& file);

}  // namespace varden::testing
