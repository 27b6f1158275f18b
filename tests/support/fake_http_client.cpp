/*
 * Plays an HTTP server from in-memory tables, while downloads write to real files on disk. Sending
 * or downloading only records the request and queues it with its callbacks; nothing is answered
 * until poll runs. One poll answers the queued calls and moves each transfer on by one piece, so a
 * test can look or cancel between steps, and settle repeats this until nothing is left.
 */
#include "support/fake_http_client.h"

#include <algorithm>
#include <fstream>

#include "platform/net/secure_url.h"

namespace tarvenza::test {

namespace fs = std::filesystem;

namespace {

// A file that cannot be measured, such as one not yet there, counts as empty, so its download
// starts at offset 0.
std::int64_t size_or_zero(const fs::path& file) {
    std::error_code ec;
    const auto size = fs::file_size(file, ec);
    return ec ? 0 : static_cast<std::int64_t>(size);
}

// Restart with no bytes just empties the file; otherwise the bytes go after what is already there.
void write_into(const fs::path& file, std::string_view bytes, bool restart) {
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | (restart ? std::ios::trunc : std::ios::app));
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

RequestId FakeHttpClient::send(HttpRequest request, HttpDone done) {
    sent.push_back({request.url, request.secure, request.accept_gzip,
                    std::chrono::duration_cast<std::chrono::milliseconds>(request.timeout), 0});
    // Calls and transfers draw their ids from the same counter, so an id is found in one list at
    // most.
    calls_.push_back({next_id_, std::move(request), std::move(done)});
    return next_id_++;
}

RequestId FakeHttpClient::download(DownloadRequest request, HttpProgress progress, HttpDone done) {
    Transfer t;
    t.id = next_id_++;
    t.offset = size_or_zero(request.file);  // the real client resumes from the file's size
    downloads.push_back({request.url, request.secure, false,
                         std::chrono::duration_cast<std::chrono::milliseconds>(request.timeout),
                         t.offset});
    t.request = std::move(request);
    t.progress = std::move(progress);
    t.done = std::move(done);
    transfers_.push_back(std::move(t));
    return transfers_.back().id;
}

bool FakeHttpClient::cancel(RequestId id) {
    const auto gone = std::erase_if(calls_, [&](const Call& c) { return c.id == id; }) +
                      std::erase_if(transfers_, [&](const Transfer& t) { return t.id == id; });
    cancelled += static_cast<int>(gone);
    return gone > 0;
}

// Returns true when the transfer is over without a body: nothing is written and poll reports its
// status at once.
bool FakeHttpClient::start(Transfer& t) {
    t.started = true;
    const auto it = files.find(t.request.url);
    if (it == files.end() || (t.request.secure && !secure_url(t.request.url))) return true;
    const PackFile& file = it->second;
    t.cut_after = file.cut_after;
    t.piece = file.piece;
    if (file.status != 0) {
        t.status = file.status;
        return true;
    }
    const auto have = static_cast<std::size_t>(t.offset);
    // With 10 bytes offered and 4 on disk, the reply is 206 with the last 6; with all 10 on disk
    // it is 416.
    if (t.offset > 0 && file.ranges) {
        if (have >= file.bytes.size()) {
            t.status = 416;
            return true;
        }
        t.status = 206;
        t.reply = file.bytes.substr(have);
    } else {
        t.status = 200;
        t.reply = file.bytes;
        // The whole body comes again, and pieces are appended, so the old bytes must go first.
        write_into(t.request.file, "", true);
    }
    t.streaming = true;
    return false;
}

bool FakeHttpClient::advance(Transfer& t) {
    if (!t.started && start(t)) return true;
    // A piece of 0 sends everything at once. With 10 bytes, a piece of 4 and a cut after 6, the
    // first poll writes 4, the second writes 2 and ends with status 0; the 6 bytes stay on disk
    // for a later resume.
    std::size_t n = t.piece == 0 ? t.reply.size() : std::min(t.piece, t.reply.size());
    bool cut = false;
    if (t.cut_after) {
        n = std::min(n, *t.cut_after);
        *t.cut_after -= n;
        cut = *t.cut_after == 0;
    }
    write_into(t.request.file, std::string_view(t.reply).substr(0, n), false);
    t.reply.erase(0, n);
    if (cut) t.status = 0;
    return cut || t.reply.empty();
}

void FakeHttpClient::poll() {
    // The queue is emptied before the loop, so a request sent from a callback waits for the next
    // poll.
    for (Call& call : std::exchange(calls_, {})) {
        const auto it = replies.find(call.request.url);
        const bool answered =
            it != replies.end() && (!call.request.secure || secure_url(call.request.url));
        call.done(answered ? it->second.status : 0, answered ? it->second.body : "");
    }
    // Callbacks may cancel or start transfers: each is found again by its id.
    std::vector<RequestId> ids;
    for (const Transfer& t : transfers_) ids.push_back(t.id);
    for (const RequestId id : ids) {
        auto it = std::find_if(transfers_.begin(), transfers_.end(),
                               [&](const Transfer& t) { return t.id == id; });
        if (it == transfers_.end()) continue;
        const bool ended = advance(*it);
        const fs::path file = it->request.file;
        if (it->progress && it->streaming) it->progress(size_or_zero(file), 0);
        // The progress callback may have changed the list, which leaves the old iterator unusable.
        it = std::find_if(transfers_.begin(), transfers_.end(),
                          [&](const Transfer& t) { return t.id == id; });
        if (it == transfers_.end() || !ended) continue;
        // Taken out of the list before its callback runs, so the callback may start another
        // download.
        Transfer done = std::move(*it);
        transfers_.erase(it);
        done.done(done.status, "");
    }
}

void FakeHttpClient::settle() {
    // The limit on rounds ends a test whose callbacks keep sending.
    for (int i = 0; i < 10'000 && active() > 0; ++i) poll();
}

}  // namespace tarvenza::test
