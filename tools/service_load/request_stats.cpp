/*
 * Gathers load requests into one book per kind, holding raw latencies and a tally per status, and
 * works out totals and percentiles from them on demand. Data enters through record or, from
 * another object's books, through merge; the other methods leave the books unchanged. Nothing here
 * locks, so threads sharing one object must take turns.
 */
#include "request_stats.h"

#include <algorithm>
#include <cmath>

namespace tarvenza::load {

std::string_view kind_name(RequestKind kind) {
    switch (kind) {
        case RequestKind::Signup:
            return "signup";
        case RequestKind::Friends:
            return "befriend";
        case RequestKind::Score:
            return "score";
        case RequestKind::Board:
            return "board";
        case RequestKind::Overall:
            return "overall";
        case RequestKind::FriendsBoard:
            return "friends";
        case RequestKind::Readback:
            return "readback";
        // Count only sizes the books. Without a default label, compilers can warn when a new kind
        // is missing here.
        case RequestKind::Count:
            break;
    }
    return "?";
}

bool in_loop(RequestKind kind) {
    return kind == RequestKind::Score || kind == RequestKind::Board ||
           kind == RequestKind::Overall || kind == RequestKind::FriendsBoard;
}

void RequestStats::record(RequestKind kind, int status, double milliseconds) {
    // kind must be a real one: Count would index past the end of the array.
    Book& book = books_[static_cast<std::size_t>(kind)];
    book.milliseconds.push_back(static_cast<float>(milliseconds));
    ++book.statuses[status];
}

void RequestStats::merge(const RequestStats& other) {
    for (std::size_t k = 0; k < KINDS; ++k) {
        const Book& from = other.books_[k];
        Book& to = books_[k];
        // other must be a different object, since a vector cannot insert its own range into
        // itself.
        to.milliseconds.insert(to.milliseconds.end(), from.milliseconds.begin(),
                               from.milliseconds.end());
        for (const auto& [status, n] : from.statuses) to.statuses[status] += n;
    }
}

std::size_t RequestStats::count(RequestKind kind) const {
    return books_[static_cast<std::size_t>(kind)].milliseconds.size();
}

std::size_t RequestStats::errors(RequestKind kind) const {
    std::size_t n = 0;
    // Status 0, no answer, counts as an error too.
    for (const auto& [status, count] : books_[static_cast<std::size_t>(kind)].statuses)
        if (status != 200) n += count;
    return n;
}

double RequestStats::percentile_of(std::vector<float> samples, double fraction) {
    if (samples.empty()) return 0.0;
    // The nearest rank: the smallest sample with at least fraction of them at or below it.
    const auto rank =
        static_cast<std::size_t>(std::ceil(fraction * static_cast<double>(samples.size())));
    // With 10 samples, 0.95 gives rank 10 and index 9. Fraction 0 gives rank 0, which the clamp
    // lifts to 1 so the unsigned subtraction cannot wrap.
    const std::size_t index = std::clamp<std::size_t>(rank, 1, samples.size()) - 1;
    // Puts just the wanted sample in its sorted place, cheaper than a full sort. It reorders
    // samples, hence the by-value parameter.
    std::nth_element(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(index),
                     samples.end());
    return samples[index];
}

double RequestStats::percentile(RequestKind kind, double fraction) const {
    return percentile_of(books_[static_cast<std::size_t>(kind)].milliseconds, fraction);
}

double RequestStats::loop_percentile(double fraction) const {
    // The samples are pooled first because percentiles of separate kinds cannot be combined into
    // one for the whole.
    std::vector<float> all;
    for (std::size_t k = 0; k < KINDS; ++k)
        if (in_loop(static_cast<RequestKind>(k)))
            all.insert(all.end(), books_[k].milliseconds.begin(), books_[k].milliseconds.end());
    return percentile_of(std::move(all), fraction);
}

std::size_t RequestStats::loop_count() const {
    std::size_t n = 0;
    for (std::size_t k = 0; k < KINDS; ++k)
        if (in_loop(static_cast<RequestKind>(k))) n += books_[k].milliseconds.size();
    return n;
}

std::map<int, std::size_t> RequestStats::error_statuses() const {
    std::map<int, std::size_t> out;
    for (const Book& book : books_)
        for (const auto& [status, n] : book.statuses)
            if (status != 200) out[status] += n;
    return out;
}

}  // namespace tarvenza::load
