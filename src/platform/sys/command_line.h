#pragma once
// The process's options: "--name=value" and bare "--flag"; anything else is a positional word.
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tarvenza {

class CommandLine {
public:
    CommandLine() = default;
    CommandLine(int argc, const char* const* argv);
    explicit CommandLine(const std::vector<std::string>& args);

    bool has(std::string_view name) const;
    // The value of --name=value; nullopt for a bare flag or an absent option.
    std::optional<std::string> value(std::string_view name) const;
    std::string get(std::string_view name, std::string_view fallback = "") const;
    // Whole numbers and reals; the fallback when absent or not a number.
    long long get_int(std::string_view name, long long fallback) const;
    double get_real(std::string_view name, double fallback) const;

    const std::vector<std::string>& positional() const { return positional_; }
    // Option names in the order given, for reporting unknown ones.
    const std::vector<std::string>& names() const { return order_; }

private:
    void add(std::string_view arg);
    std::unordered_map<std::string, std::optional<std::string>> options_;
    std::vector<std::string> order_;
    std::vector<std::string> positional_;
};

}  // namespace tarvenza
