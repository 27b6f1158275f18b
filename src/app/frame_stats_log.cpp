/*
 * Turns the samples of a run into one JSON line that gives the median and the worst of each
 * figure, with the first frames left out.
 */
#include "app/frame_stats_log.h"

#include <algorithm>
#include <functional>
#include <span>

#include "platform/io/json_util.h"

namespace tarvenza {

namespace {

Json median_and_worst(std::span<const FrameSample> frames,
                      const std::function<double(const FrameSample&)>& figure) {
    // The median and back() below need at least one value, so no frames give zeros.
    if (frames.empty()) return {{"median", 0}, {"worst", 0}};
    std::vector<double> values;
    values.reserve(frames.size());
    for (const FrameSample& f : frames) values.push_back(figure(f));
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    // An even count takes the mean of the middle two: 2, 4, 6, 10 gives (4 + 6) * 0.5 = 5.
    const double median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) * 0.5;
    return {{"median", median}, {"worst", values.back()}};
}

}  // namespace

std::string FrameStatsLog::json_line() const {
    // Short runs keep their second half, so even a handful of frames reports steady ones.
    const std::size_t skip = std::min(WARM_UP, samples_.size() / 2);
    const std::span<const FrameSample> steady(samples_.data() + skip, samples_.size() - skip);
    Json stats = {{"frames", steady.size()}};
    stats["draw_calls"] = median_and_worst(steady, [](auto& f) { return f.draw.draw_calls; });
    stats["vertices"] = median_and_worst(steady, [](auto& f) { return f.draw.vertices; });
    stats["texture_binds"] = median_and_worst(steady, [](auto& f) { return f.draw.texture_binds; });
    stats["allocations"] =
        median_and_worst(steady, [](auto& f) { return static_cast<double>(f.allocations); });
    stats["cpu_ms"] = median_and_worst(steady, [](auto& f) { return f.cpu_ms; });
    return Json{{"frame_stats", stats}}.dump();
}

}  // namespace tarvenza
