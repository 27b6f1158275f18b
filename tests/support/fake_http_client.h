#pragma once
// An HttpClient that answers from scripts: replies by URL for calls, pack files by URL for
// downloads. Downloads leave their file the way the real client does: a 206 continues it, a 200
// restarts it, an error status leaves it alone, a dropped connection keeps what arrived. A reply
// may arrive in pieces, one per poll, each reported as progress.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/net/http_client.h"

namespace tarvenza::test {

class FakeHttpClient final : public HttpClient {
public:
    struct Reply {
        int status = 0;
        std::string body;
    };
    struct PackFile {
        std::string bytes;                     // the whole file the server holds
        bool ranges = true;                    // false: a server that answers 200 to any range
        int status = 0;                        // an error status answered instead, when not 0
        std::optional<std::size_t> cut_after;  // the connection drops after this many bytes
        std::size_t piece = 0;                 // bytes per poll; 0: all at once
    };
    // What a request asked for.
    struct Asked {
        std::string url;
        bool secure = false;
        bool gzip = false;
        std::chrono::milliseconds timeout{0};
        std::int64_t range_from = 0;  // downloads: 0 when no range was asked
    };

    std::map<std::string, Reply> replies;  // unknown URLs get no answer (status 0)
    std::map<std::string, PackFile> files;
    std::vector<Asked> sent;
    std::vector<Asked> downloads;
    int cancelled = 0;

    RequestId send(HttpRequest request, HttpDone done) override;
    RequestId download(DownloadRequest request, HttpProgress progress, HttpDone done) override;
    bool cancel(RequestId id) override;
    void poll() override;
    std::size_t active() const override { return calls_.size() + transfers_.size(); }

    // Polls until nothing is left running (bounded, a transfer of many pieces included).
    void settle();

private:
    struct Call {
        RequestId id = 0;
        HttpRequest request;
        HttpDone done;
    };
    struct Transfer {
        RequestId id = 0;
        DownloadRequest request;
        HttpProgress progress;
        HttpDone done;
        std::int64_t offset = 0;
        bool started = false;
        bool streaming = false;  // a 200 or 206 whose body is arriving
        int status = 0;
        std::string reply;  // what is still to arrive
        std::optional<std::size_t> cut_after;
        std::size_t piece = 0;
    };
    // One poll's worth of a transfer; true when it ended.
    bool advance(Transfer& transfer);
    bool start(Transfer& transfer);

    std::vector<Call> calls_;
    std::vector<Transfer> transfers_;
    RequestId next_id_ = 1;
};

}  // namespace tarvenza::test
