#pragma once
// Writes small zip archives for pack fixtures: stored entries (no compression), which every
// zip reader understands.
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace tarvenza::test {

using ZipEntries = std::vector<std::pair<std::string, std::string>>;  // name, contents

bool write_zip(const std::filesystem::path& path, const ZipEntries& entries);

}  // namespace tarvenza::test
