#pragma once
// Rows by id, kept in the order they were first registered. Registering an id again replaces
// its row in place, so a later pack overrides an earlier one without moving the entry: the
// lists the screens show keep the order of the pack that introduced each id.
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace tarvenza {

template <class T>
class OrderedTable {
public:
    using Row = std::pair<std::string, T>;

    void put(std::string id, T value) {
        if (const auto it = index_.find(id); it != index_.end()) {
            rows_[it->second].second = std::move(value);
            return;
        }
        index_.emplace(id, rows_.size());
        rows_.emplace_back(std::move(id), std::move(value));
    }

    const T* find(std::string_view id) const {
        const auto it = index_.find(std::string(id));
        return it == index_.end() ? nullptr : &rows_[it->second].second;
    }
    bool contains(std::string_view id) const { return find(id) != nullptr; }

    void clear() {
        rows_.clear();
        index_.clear();
    }

    bool empty() const { return rows_.empty(); }
    std::size_t size() const { return rows_.size(); }
    const Row& front() const { return rows_.front(); }
    auto begin() const { return rows_.begin(); }
    auto end() const { return rows_.end(); }

private:
    std::vector<Row> rows_;
    std::unordered_map<std::string, std::size_t> index_;
};

}  // namespace tarvenza
