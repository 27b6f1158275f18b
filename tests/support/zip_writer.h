#pragma once
// Writes small zip archives for pack fixtures: stored entries (no compression), which every
// zip reader understands.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace tarvenza::test {

using ZipEntries = std::vector<std::pair<std::string, std::string>>;  // name, contents

// Sizes the headers of the named entries declare instead of their real ones, as a crafted
// archive would.
using DeclaredSizes = std::map<std::string, std::uint32_t>;

bool write_zip(const std::filesystem::path& path, const ZipEntries& entries,
               const DeclaredSizes& declared = {});

}  // namespace tarvenza::test
