#pragma once
// Decoded assets by key for the whole process. Each key is loaded at most once: a load that
// gives nothing is remembered as nothing too, so a missing picture is neither retried nor
// reported again, even after a pack that provides it is installed.
#include <memory>
#include <string>
#include <unordered_map>

namespace tarvenza {

template <class T>
class AssetCache {
public:
    using Handle = std::shared_ptr<const T>;

    template <class Load>
    Handle get(const std::string& key, Load&& load) {
        if (const auto it = entries_.find(key); it != entries_.end()) return it->second;
        Handle loaded = load();
        entries_.emplace(key, loaded);
        return loaded;
    }

    std::size_t size() const { return entries_.size(); }

private:
    std::unordered_map<std::string, Handle> entries_;
};

}  // namespace tarvenza
