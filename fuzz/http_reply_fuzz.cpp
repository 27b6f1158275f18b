// A server's reply, raw bytes from the status line on (headers, Content-Range, body), read by
// the HTTP client both as a service call and as a resumed pack download.
//
// Every connection the client makes goes to a server of this harness on 127.0.0.1 that
// answers with the input: the proxy variables route every host a fuzzed redirect names there.
#include <netinet/in.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

#include "fuzz_bytes.h"
#include "platform/net/curl_http_client.h"
#include "support/temp_dir.h"

namespace {

using namespace std::chrono_literals;

class ReplyServer {
public:
    ReplyServer() {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&addr), len) != 0 ||
            ::listen(listener_, 16) != 0 ||
            ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
            abort();
        port_ = ntohs(addr.sin_port);
        std::thread([this] { serve(); }).detach();
    }

    int port() const { return port_; }
    void set_reply(std::string reply) {
        const std::lock_guard lock(mutex_);
        reply_ = std::move(reply);
    }

private:
    void serve() {
        for (;;) {
            const int fd = ::accept(listener_, nullptr, nullptr);
            if (fd < 0) continue;
            read_request(fd);
            std::string reply;
            {
                const std::lock_guard lock(mutex_);
                reply = reply_;
            }
            ::send(fd, reply.data(), reply.size(), MSG_NOSIGNAL);
            ::shutdown(fd, SHUT_RDWR);
            ::close(fd);
        }
    }

    // Up to the blank line that ends the request's headers.
    static void read_request(int fd) {
        const timeval wait{1, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
        std::string request;
        char buffer[4096];
        while (request.find("\r\n\r\n") == std::string::npos && request.size() < (1 << 16)) {
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0) return;
            request.append(buffer, static_cast<size_t>(n));
        }
    }

    int listener_ = -1;
    int port_ = 0;
    std::mutex mutex_;
    std::string reply_;
};

// What a download already holds, so it asks for a range.
constexpr std::string_view PARTIAL_PACK = "PK\3\4 sixteen by";

// Both live as long as the process: the server's thread never stops.
ReplyServer* server = nullptr;
tarvenza::CurlHttpClient* client = nullptr;
const tarvenza::test::TempDir dir;

void run(bool download) {
    bool done = false;
    auto finished = [&done](int, std::string) { done = true; };
    if (download) {
        tarvenza::DownloadRequest request;
        request.url = "http://packs.invalid/p/fuzz-1.pck";
        request.file = dir.put("fuzz-1.pck.part", PARTIAL_PACK);
        request.timeout = 2s;
        const auto progress = [](std::int64_t, std::int64_t) {};
        client->download(std::move(request), progress, finished);
    } else {
        tarvenza::HttpRequest request;
        request.url = "http://api.invalid/v1/maps";
        request.timeout = 2s;
        client->send(std::move(request), finished);
    }
    while (!done) {
        client->poll();
        std::this_thread::sleep_for(50us);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    server = new ReplyServer;
    const std::string proxy = "http://127.0.0.1:" + std::to_string(server->port());
    for (const char* name : {"http_proxy", "HTTPS_PROXY", "https_proxy", "ALL_PROXY", "all_proxy"})
        ::setenv(name, proxy.c_str(), 1);
    ::unsetenv("no_proxy");
    ::unsetenv("NO_PROXY");
    client = new tarvenza::CurlHttpClient;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    server->set_reply(std::string(tarvenza::fuzz::as_text(data + 1, size - 1)));
    run((data[0] & 1) != 0);
    return 0;
}
