#pragma once
// The requests of a run by kind: how many, how long each took, and what answered.
#include <array>
#include <cstddef>
#include <map>
#include <string_view>
#include <vector>

namespace tarvenza::load {

enum class RequestKind { Signup, Friends, Score, Board, Overall, FriendsBoard, Readback, Count };

std::string_view kind_name(RequestKind kind);

class RequestStats {
public:
    // status 0: no answer came.
    void record(RequestKind kind, int status, double milliseconds);
    void merge(const RequestStats& other);

    std::size_t count(RequestKind kind) const;
    // Requests of the kind answered with anything but 200.
    std::size_t errors(RequestKind kind) const;
    // Latency in milliseconds under which fraction (0..1) of the kind's requests came back.
    double percentile(RequestKind kind, double fraction) const;
    // The same over every kind of the load loop (signing up and checking left out).
    double loop_percentile(double fraction) const;
    std::size_t loop_count() const;
    // Statuses other than 200 of the whole run, with their counts.
    std::map<int, std::size_t> error_statuses() const;

private:
    static constexpr std::size_t KINDS = static_cast<std::size_t>(RequestKind::Count);
    struct Book {
        std::vector<float> milliseconds;
        std::map<int, std::size_t> statuses;
    };
    static double percentile_of(std::vector<float> samples, double fraction);

    std::array<Book, KINDS> books_;
};

// Whether requests of the kind are part of the load loop (counted in its rate).
bool in_loop(RequestKind kind);

}  // namespace tarvenza::load
