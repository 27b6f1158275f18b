#pragma once
// The HTTP client over libcurl's multi interface. Only http and https are spoken (redirects
// included), TLS peers are always verified, and headers are never logged: they carry the
// session token.
#include <memory>
#include <string>

#include "platform/net/http_client.h"

namespace tarvenza {

class CurlHttpClient final : public HttpClient {
public:
    CurlHttpClient();
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;
    ~CurlHttpClient() override;

    // A certificate authority trusted for every later request, beside the system's (a
    // service's own, say); "" trusts the system's alone.
    void set_ca_file(std::string path);

    RequestId send(HttpRequest request, HttpDone done) override;
    RequestId download(DownloadRequest request, HttpProgress progress, HttpDone done) override;
    bool cancel(RequestId id) override;
    void poll() override;
    std::size_t active() const override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace tarvenza
