#pragma once
// One request in flight inside CurlHttpClient: its curl handle and everything the handle
// points into (headers, body, the download file). Private to this folder; game code sees
// only http_client.h.
#include <curl/curl.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/net/http_client.h"

namespace tarvenza {

class CurlTransfer {
public:
    CurlTransfer(RequestId id, HttpDone done);
    CurlTransfer(const CurlTransfer&) = delete;
    CurlTransfer& operator=(const CurlTransfer&) = delete;
    ~CurlTransfer();

    // Set the transfer up; false when the request is refused (bad URL or header, no file).
    bool prepare(const HttpRequest& request);
    bool prepare(const DownloadRequest& request, HttpProgress progress);

    // Trusts that authority file beside the system's; "" changes nothing.
    bool trust(const std::string& ca_file);

    RequestId id() const { return id_; }
    CURL* handle() const { return easy_.get(); }

    // The status once curl finished with result: 0 unless a whole reply arrived.
    int finish(CURLcode result);
    std::string take_body() { return std::move(body_); }
    HttpDone take_done() { return std::move(done_); }

    struct Progress {
        std::int64_t bytes = 0;
        std::int64_t total = 0;
    };
    // New progress since the last call, if any; the callback to tell it to.
    std::optional<Progress> take_progress();
    const HttpProgress& progress_callback() const { return progress_; }

private:
    // Where the reply's body goes, decided when its first byte arrives.
    enum class Sink { undecided, memory, file, discard };

    bool prepare_common(const std::string& url, const std::vector<std::string>& headers,
                        std::chrono::milliseconds connect_timeout,
                        std::chrono::milliseconds timeout, bool secure);
    bool open_file(const std::filesystem::path& path);
    void choose_sink();
    bool restart_file();
    std::size_t on_body(std::string_view bytes);
    void on_header(std::string_view line);
    long response_code() const;

    static std::size_t write_cb(char* data, std::size_t size, std::size_t count, void* self);
    static std::size_t header_cb(char* data, std::size_t size, std::size_t count, void* self);

    struct EasyDeleter {
        void operator()(CURL* h) const { curl_easy_cleanup(h); }
    };
    struct ListDeleter {
        void operator()(curl_slist* l) const { curl_slist_free_all(l); }
    };

    RequestId id_;
    HttpDone done_;
    HttpProgress progress_;
    std::unique_ptr<CURL, EasyDeleter> easy_;
    std::unique_ptr<curl_slist, ListDeleter> headers_;
    std::string request_body_;
    std::string body_;
    Sink sink_ = Sink::memory;

    // Downloads only.
    bool download_ = false;
    int fd_ = -1;
    std::int64_t offset_ = 0;        // file size when the request started
    std::int64_t file_bytes_ = 0;    // file size now
    std::int64_t total_ = 0;         // expected whole size, 0 while unknown
    std::int64_t range_start_ = -1;  // start of the reply's Content-Range, -1 when absent
    std::int64_t range_total_ = 0;   // its size after "/", 0 when "*" or absent
    bool bad_range_ = false;
    bool progress_dirty_ = false;
};

}  // namespace tarvenza
