/*
 * Decides whether a URL uses https, or plain http to this machine itself. secure_url splits the
 * URL with curl's parser and hands the host of an http URL to loopback_host; a URL that does not
 * parse or has no host is refused.
 */
#include "platform/net/secure_url.h"

#include <arpa/inet.h>
#include <curl/curl.h>

#include <memory>
#include <string>

namespace tarvenza {

namespace {

struct UrlDeleter {
    void operator()(CURLU* u) const { curl_url_cleanup(u); }
};
struct TextDeleter {
    void operator()(char* text) const { curl_free(text); }
};
using CurlText = std::unique_ptr<char, TextDeleter>;

CurlText part(CURLU* url, CURLUPart which) {
    char* text = nullptr;
    if (curl_url_get(url, which, &text, 0) != CURLUE_OK) return nullptr;
    return CurlText(text);
}

bool loopback_host(std::string_view host) {
    if (host == "localhost" || host == "[::1]") return true;
    in_addr v4{};
    const std::string name(host);
    return ::inet_pton(AF_INET, name.c_str(), &v4) == 1 && (ntohl(v4.s_addr) >> 24) == 127;
}

}  // namespace

bool secure_url(std::string_view url) {
    // curl's own parser, so that the host judged here is the host curl will connect to.
    const std::unique_ptr<CURLU, UrlDeleter> parsed(curl_url());
    const std::string text(url);
    if (!parsed || curl_url_set(parsed.get(), CURLUPART_URL, text.c_str(), 0) != CURLUE_OK)
        return false;
    const CurlText scheme = part(parsed.get(), CURLUPART_SCHEME);
    const CurlText host = part(parsed.get(), CURLUPART_HOST);
    if (!scheme || !host || *host.get() == '\0') return false;
    const std::string_view s = scheme.get();
    return s == "https" || (s == "http" && loopback_host(host.get()));
}

}  // namespace tarvenza
