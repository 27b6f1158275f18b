#pragma once
// What the game asks of HTTP: JSON calls to the service and pack downloads into files.
// Nothing blocks: requests run in the background and every outcome is handed back on the
// main thread from poll(), which the main loop calls once per frame.
//
// A reply is (status, body). Status 0 means no answer came: connection refused, DNS failure,
// time-out, TLS failure, a reply cut short, or a URL that is not http or https (those fail
// without touching the network, delivered by the next poll()). Replies of any HTTP status
// arrive with their body.
//
// cancel() drops a request together with its callbacks: nothing is called for it afterwards,
// so an owner may cancel its requests in its destructor.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/io/json_util.h"
#include "platform/net/secure_url.h"

namespace tarvenza {

enum class HttpMethod { get, post };

// 0 never names a request.
using RequestId = std::uint64_t;
using HttpDone = std::function<void(int status, std::string body)>;
// Bytes in the file so far and the whole file's size (0 while unknown).
using HttpProgress = std::function<void(std::int64_t bytes, std::int64_t total)>;

struct HttpRequest {
    HttpMethod method = HttpMethod::get;
    std::string url;
    std::string body;                  // sent by post
    std::vector<std::string> headers;  // "Name: value"; one holding a line break is refused
    bool accept_gzip = true;
    std::chrono::milliseconds connect_timeout{10'000};
    std::chrono::milliseconds timeout{10'000};  // the whole request
    // For addresses that outside data names: the URL must pass secure_url and redirects may
    // lead to https only.
    bool secure = false;
};

// A download that appends to file, resuming from the file's current size with a range
// request. A 206 reply continues the file; a 200 (a server ignoring the range) restarts it
// from empty; any other status leaves the file as it was. A transfer cut short keeps the
// bytes that arrived, ready for the next resume. The done body is empty unless the status
// was an error, when it is the server's message.
struct DownloadRequest {
    std::string url;
    std::filesystem::path file;
    std::vector<std::string> headers;
    std::chrono::milliseconds connect_timeout{10'000};
    std::chrono::milliseconds timeout{180'000};
    bool secure = false;  // as for HttpRequest
};

class HttpClient {
public:
    virtual ~HttpClient() = default;

    virtual RequestId send(HttpRequest request, HttpDone done) = 0;
    virtual RequestId download(DownloadRequest request, HttpProgress progress, HttpDone done) = 0;
    // True when the request was still running (its callbacks will not be called).
    virtual bool cancel(RequestId id) = 0;
    // Moves every request along and delivers what finished; never waits.
    virtual void poll() = 0;
    // Requests not yet delivered.
    virtual std::size_t active() const = 0;

    RequestId get(std::string url, HttpDone done) {
        HttpRequest request;
        request.url = std::move(url);
        return send(std::move(request), std::move(done));
    }
    RequestId post_json(std::string url, const Json& body, HttpDone done,
                        std::vector<std::string> headers = {}) {
        HttpRequest request;
        request.method = HttpMethod::post;
        request.url = std::move(url);
        request.body = body.dump();
        request.headers = std::move(headers);
        request.headers.emplace_back("Content-Type: application/json");
        return send(std::move(request), std::move(done));
    }
};

}  // namespace tarvenza
