/*
 * Runs CurlHttpClient against real httplib servers on the loopback interface, and checks
 * secure_url by itself. A request carries a callback from into() that fills a Reply, and the test
 * thread polls the client until the reply arrives or a time limit passes. The server runs on a
 * second thread, where its handlers note what the client sent in fixture members that the tests
 * read after the reply. Downloads in one test share the path file_, so a second one finds what the
 * first left there. The HTTPS fixture makes its own certificates with the openssl program and
 * skips its test when that fails.
 */
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

#include "platform/io/atomic_file.h"
#include "platform/net/curl_http_client.h"
#include "platform/net/secure_url.h"

namespace tarvenza {
namespace {

using namespace std::chrono_literals;

// A status still at -1 means the callback never ran, which keeps that case apart from 0, the
// status the tests expect when no acceptable answer came.
struct Reply {
    bool arrived = false;
    int status = -1;
    std::string body;
};

HttpDone into(Reply& reply) {
    // The callback keeps a reference, so the Reply must outlive the request or the request must be
    // cancelled first. Nothing locks the fields: the tests read them between polls, on the thread
    // that polls.
    return [&reply](int status, std::string body) {
        reply.arrived = true;
        reply.status = status;
        reply.body = std::move(body);
    };
}

// Bytes that differ from position to position, so a misplaced chunk shows.
std::string payload(size_t size) {
    std::string out(size, '\0');
    // The i / 7 term breaks the period of 256 that i * 131 alone would have: position 0 holds 0
    // and position 256 holds 36, so a chunk shifted by 256 bytes does not match.
    for (size_t i = 0; i < size; ++i) out[i] = static_cast<char>((i * 131 + i / 7) & 0xFF);
    return out;
}

// A port on which nothing listens: bound once, then released.
int closed_port() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // The zeroed address leaves the port at 0, which asks the kernel to pick a free one;
    // getsockname below then tells which it was.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    return ntohs(addr.sin_port);
}

// A local server on an ephemeral port of 127.0.0.1, run on its own thread for one test.
class HttpClientTest : public ::testing::Test {
protected:
    static constexpr size_t PACK_SIZE = 3 << 20;

    // Routes and logger are registered before the listening thread starts, so they are never
    // changed while requests are served. Binding also happens here, not on the thread, so port_ is
    // known before a test builds its first address.
    void SetUp() override {
        pack_ = payload(PACK_SIZE);
        server_.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            // The body is sent back as parsed JSON, so the test compares values and not spacing or
            // key order.
            const Json reply{{"body", parse_json(req.body)},
                             {"type", req.get_header_value("Content-Type")},
                             {"token", req.get_header_value("X-Token")}};
            res.set_content(reply.dump(), "application/json");
        });
        server_.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content(R"({"error":"no such thing"})", "application/json");
        });
        server_.Get("/words", [this](const httplib::Request& req, httplib::Response& res) {
            asked_gzip_ = req.get_header_value("Accept-Encoding").find("gzip") != std::string::npos;
            res.set_content(words(), "application/json");
        });
        server_.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            // Holds the reply back for up to 300 * 10 ms = 3 s, longer than the tests wait for it.
            // Checking stopping_ at each step lets TearDown join the server thread without sitting
            // out the rest.
            for (int i = 0; i < 300 && !stopping_; ++i) std::this_thread::sleep_for(10ms);
            res.set_content("late", "text/plain");
        });
        server_.Get("/pack", [this](const httplib::Request& req, httplib::Response& res) {
            last_range_ = req.get_header_value("Range");
            // The exchange clears the flag as it reads it, so one request is cut and the next one
            // is served whole.
            const bool drop = drop_next_.exchange(false);
            res.set_content_provider(
                pack_.size(), "application/octet-stream",
                [this, drop](size_t offset, size_t length, httplib::DataSink& sink) {
                    // At most 65536 bytes go out per call. Half the pack is 1572864 bytes, so a
                    // dropped transfer from the start ends after 24 pieces.
                    const size_t step = std::min<size_t>(length, 64 << 10);
                    // Dropping the connection half-way, as a lost network does.
                    if (drop && offset >= pack_.size() / 2) return false;
                    sink.write(pack_.data() + offset, step);
                    return true;
                });
        });
        // A server that ignores ranges: a chunked reply is always the whole file.
        server_.Get("/pack-no-ranges", [this](const httplib::Request& req, httplib::Response& res) {
            last_range_ = req.get_header_value("Range");
            // Set by hand because httplib picks 206 by itself when the request has a Range header,
            // as the /pack route relies on.
            res.status = 200;
            res.set_chunked_content_provider("application/octet-stream",
                                             [this](size_t offset, httplib::DataSink& sink) {
                                                 // The provider is called again with the offset moved
                                                 // on by what was written: the first call sends 1000
                                                 // bytes, the second sees offset 1000 and ends the
                                                 // reply.
                                                 if (offset == 0) sink.write(pack_.data(), 1000);
                                                 if (offset != 0) sink.done();
                                                 return true;
                                             });
        });
        // A server that answers a range with bytes from elsewhere in the file.
        server_.Get("/pack-wrong-range", [](const httplib::Request&, httplib::Response& res) {
            res.status = 206;
            // The same ten bytes are announced whatever range was asked for, so a resume that
            // starts past byte 0 gets a mismatch.
            res.set_header("Content-Range", "bytes 0-9/100");
            res.set_chunked_content_provider("application/octet-stream",
                                             [](size_t offset, httplib::DataSink& sink) {
                                                 if (offset == 0) sink.write("0123456789", 10);
                                                 if (offset != 0) sink.done();
                                                 return true;
                                             });
        });
        server_.Get("/hop", [this](const httplib::Request&, httplib::Response& res) {
            // The target is plain HTTP on this same server, which is what the secure redirect test
            // needs.
            res.set_redirect(url("/words"));
        });
        server_.set_logger([this](const httplib::Request& req, const httplib::Response& res) {
            // httplib settles the encoding after the handler has returned, so the /words handler
            // could not see this header itself. The path check keeps replies of other routes from
            // overwriting the value.
            if (req.path == "/words") words_encoding_ = res.get_header_value("Content-Encoding");
            ++requests_;
        });
        server_.set_keep_alive_max_count(1);  // so stop() never waits on an idle connection
        port_ = server_.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port_, 0);
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // The process id keeps test programs running side by side apart. Just the name is made
        // here; the directory is left to whatever first writes the file.
        file_ = std::filesystem::temp_directory_path() /
                ("tarvenza-net-" + std::to_string(::getpid()) + "/pack.pck.part");
    }

    void TearDown() override {
        // Must come before stop() and join(), since a /slow handler still sleeping would otherwise
        // hold up the end of the test.
        stopping_ = true;
        server_.stop();
        thread_.join();
        std::error_code ec;
        std::filesystem::remove_all(file_.parent_path(), ec);
    }

    // Fifty different strings repeated a hundred times, so the text is long and packs well. It is
    // computed the same way on each call, which lets the test rebuild the expected body.
    static std::string words() {
        Json list = Json::array();
        for (int i = 0; i < 5000; ++i) list.push_back("track " + std::to_string(i % 50));
        return list.dump();
    }

    std::string url(std::string_view path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
    }

    // Polls as the main loop would, until the reply came or the time ran out.
    bool wait_for(const Reply& reply, std::chrono::milliseconds limit = 5s) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (!reply.arrived && std::chrono::steady_clock::now() < end) {
            client_.poll();
            std::this_thread::sleep_for(1ms);
        }
        return reply.arrived;
    }

    // Writes to file_ on each call, so a second download in the same test resumes from the bytes
    // already there.
    Reply download(std::string_view path, HttpProgress progress = nullptr) {
        Reply reply;
        client_.download({url(path), file_, {}}, std::move(progress), into(reply));
        // A non-fatal check, because the fatal ASSERT macros can't be used in a function that
        // returns a value. On a time-out the caller gets a Reply whose status is still -1.
        EXPECT_TRUE(wait_for(reply, 10s));
        return reply;
    }

    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::atomic<bool> stopping_ = false;
    // Atomic, like its neighbours, because the test thread sets it while the server thread reads
    // it.
    std::atomic<bool> drop_next_ = false;
    std::atomic<int> requests_ = 0;
    std::string pack_;
    std::string last_range_;
    bool asked_gzip_ = false;
    std::string words_encoding_;
    std::filesystem::path file_;
    // Declared last and so destroyed first, before the server and the strings its handlers use.
    CurlHttpClient client_;
};

TEST_F(HttpClientTest, JsonPostRoundTrip) {
    Reply reply;
    client_.post_json(url("/echo"), Json{{"name", "Piloto 0042"}, {"coins", 500}}, into(reply),
                      {"X-Token: t0k3n"});
    ASSERT_TRUE(wait_for(reply));
    EXPECT_EQ(reply.status, 200);
    const Json body = parse_json(reply.body);
    EXPECT_EQ(body["body"], (Json{{"name", "Piloto 0042"}, {"coins", 500}}));
    // The test passes no content type of its own, so post_json has to add it.
    EXPECT_EQ(body["type"], "application/json");
    EXPECT_EQ(body["token"], "t0k3n");
    // A delivered request no longer counts as active.
    EXPECT_EQ(client_.active(), 0u);
}

// An HTTP error is still an answer: the callback gets the real status and the server's text, while
// 0 is kept for requests without one.
TEST_F(HttpClientTest, ErrorStatusArrivesWithItsBody) {
    Reply reply;
    client_.get(url("/missing"), into(reply));
    ASSERT_TRUE(wait_for(reply));
    EXPECT_EQ(reply.status, 404);
    EXPECT_EQ(parse_json(reply.body)["error"], "no such thing");
}

TEST_F(HttpClientTest, GzipReplyIsUnpacked) {
    Reply reply;
    client_.get(url("/words"), into(reply));
    ASSERT_TRUE(wait_for(reply));
    EXPECT_EQ(reply.status, 200);
    EXPECT_TRUE(asked_gzip_);
    // Without this check the test would also pass on a reply that was never compressed.
    EXPECT_EQ(words_encoding_, "gzip");
    EXPECT_TRUE(reply.body == words());
}

TEST_F(HttpClientTest, NoAnswerGivesStatusZero) {
    HttpRequest slow;
    slow.url = url("/slow");
    slow.timeout = 200ms;
    // The port was free a moment ago and has no listener, so the connection is refused at once
    // instead of timing out.
    const std::string refused = "http://127.0.0.1:" + std::to_string(closed_port()) + "/";
    struct Case {
        const char* name;
        HttpRequest request;
    };
    // The .invalid domain is reserved and never resolves, so the last case fails at the name
    // lookup.
    const Case cases[] = {
        {"time-out", slow},
        {"connection refused", HttpRequest{HttpMethod::get, refused, {}, {}, true, 2s, 2s}},
        {"unknown host",
         HttpRequest{HttpMethod::get, "http://no-such-host.invalid/", {}, {}, true, 2s, 2s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reply reply;
        const auto start = std::chrono::steady_clock::now();
        client_.send(c.request, into(reply));
        ASSERT_TRUE(wait_for(reply));
        EXPECT_EQ(reply.status, 0);
        // The bound leaves half a second above the 2 s limits, yet stays under the 3 s that /slow
        // can take, so a request that ignored its 200 ms limit would fail here.
        EXPECT_LT(std::chrono::steady_clock::now() - start, 2500ms);
    }
}

TEST_F(HttpClientTest, OnlyWebUrlsAndSafeHeadersAreSent) {
    const std::string secret = (file_.parent_path() / "secret.txt").string();
    // The file really exists, so a client that followed file addresses would deliver its text and
    // fail the check for an empty body.
    write_file_atomic(secret, "local file");
    struct Case {
        std::string url;
        std::vector<std::string> headers;
    };
    // curl guesses HTTP for an address without a scheme, so the fourth case would reach /words if
    // it were passed on. In the last case the line break inside the value would start a second
    // header, and the whole request is refused instead of just that header.
    const Case cases[] = {
        {"file://" + secret, {}},
        {"ftp://127.0.0.1:" + std::to_string(port_) + "/", {}},
        {"gopher://127.0.0.1:" + std::to_string(port_) + "/", {}},
        {"127.0.0.1:" + std::to_string(port_) + "/words", {}},
        {"", {}},
        {url("/words"), {"X-Token: a\r\nX-Admin: yes"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        Reply reply;
        HttpRequest request;
        request.url = c.url;
        request.headers = c.headers;
        // Even a refused request gets a nonzero id, and its status 0 comes through a later poll,
        // so callers handle both outcomes in one way.
        EXPECT_NE(client_.send(request, into(reply)), 0u);
        EXPECT_FALSE(reply.arrived);  // never from inside send
        ASSERT_TRUE(wait_for(reply));
        EXPECT_EQ(reply.status, 0);
        EXPECT_EQ(reply.body, "");
    }
    // The logger counts what the server handled, so zero shows that none of the cases reached a
    // route.
    EXPECT_EQ(requests_, 0);
}

TEST(SecureUrl, HttpsAnywherePlainHttpOnlyToThisMachine) {
    const std::pair<std::string_view, bool> cases[] = {
        {"https://tarvenza.example/content/manifest.json", true},
        {"HTTPS://tarvenza.example/p.pck", true},
        {"http://127.0.0.1:8080/content/manifest.json", true},
        {"http://127.5.6.7/p.pck", true},
        {"http://localhost/p.pck", true},
        {"http://[::1]:9000/p.pck", true},
        {"http://tarvenza.example/p.pck", false},
        {"http://127.0.0.1.example.net/p.pck", false},
        {"http://128.0.0.1/p.pck", false},
        {"http://evil.example@127.0.0.1.evil.example/p.pck", false},
        {"ftp://127.0.0.1/p.pck", false},
        {"file:///etc/hostname", false},
        {"https://", false},
        {"", false},
    };
    for (const auto& [url, secure] : cases) EXPECT_EQ(secure_url(url), secure) << url;
}

TEST_F(HttpClientTest, SecureRequestsRedirectOnlyToHttps) {
    for (const bool secure : {false, true}) {
        SCOPED_TRACE(secure);
        Reply reply;
        HttpRequest request;
        request.url = url("/hop");
        request.secure = secure;
        client_.send(request, into(reply));
        ASSERT_TRUE(wait_for(reply));
        // The first address is plain HTTP to this machine, which secure_url accepts, but a
        // redirect gets no such exception: with secure set, the hop to /words gives 0, and without
        // it the words arrive.
        EXPECT_EQ(reply.status, secure ? 0 : 200);
    }
    Reply refused;
    HttpRequest request;
    request.url = "http://tarvenza.example/content/manifest.json";
    request.secure = true;
    client_.send(request, into(refused));
    ASSERT_TRUE(wait_for(refused));
    EXPECT_EQ(refused.status, 0);
}

TEST_F(HttpClientTest, CancelledRequestIsNeverDelivered) {
    Reply reply;
    const RequestId id = client_.get(url("/slow"), into(reply));
    // Twenty polls let the transfer get under way, so the cancel hits a request in progress and
    // not just a queued one.
    for (int i = 0; i < 20; ++i) client_.poll();
    EXPECT_TRUE(client_.cancel(id));
    EXPECT_FALSE(client_.cancel(id));
    EXPECT_EQ(client_.active(), 0u);
    // Cancelling must not report through the callback either, neither at once nor in later polls.
    EXPECT_FALSE(wait_for(reply, 300ms));

    Reply refused;
    // The refusal is still waiting to be delivered by a poll, so cancel has to find it and drop
    // it.
    const RequestId bad = client_.get("file:///etc/hostname", into(refused));
    EXPECT_TRUE(client_.cancel(bad));
    EXPECT_FALSE(wait_for(refused, 50ms));
}

TEST_F(HttpClientTest, DownloadResumesAfterTheConnectionDrops) {
    drop_next_ = true;
    const Reply cut = download("/pack");
    EXPECT_EQ(cut.status, 0);
    // The bytes received before the cut must stay on disk; they are what the next download builds
    // on.
    const auto kept = std::filesystem::file_size(file_);
    EXPECT_GT(kept, 0u);
    EXPECT_LT(kept, PACK_SIZE);

    // Progress counts the whole file, kept bytes included. If 1000000 bytes were kept, the server
    // sends 2145728 more, yet the last call must report 3145728 of 3145728. The total starts at -1
    // so that a callback that never runs fails the check.
    std::int64_t last_bytes = 0;
    std::int64_t last_total = -1;
    bool grew = true;
    const Reply rest = download("/pack", [&](std::int64_t bytes, std::int64_t total) {
        grew = grew && bytes >= last_bytes;
        last_bytes = bytes;
        last_total = total;
    });
    EXPECT_EQ(rest.status, 206);
    EXPECT_EQ(last_range_, "bytes=" + std::to_string(kept) + "-");
    EXPECT_TRUE(read_file(file_) == pack_);
    EXPECT_TRUE(grew);
    EXPECT_EQ(last_bytes, static_cast<std::int64_t>(PACK_SIZE));
    EXPECT_EQ(last_total, static_cast<std::int64_t>(PACK_SIZE));
}

TEST_F(HttpClientTest, FullReplyToAResumeRestartsTheFile) {
    ASSERT_TRUE(write_file_atomic(file_, "stale bytes of an older attempt"));
    const Reply reply = download("/pack-no-ranges");
    EXPECT_EQ(reply.status, 200);
    // Shows that the client did ask to resume and that the full reply was the server's choice.
    EXPECT_FALSE(last_range_.empty());
    // The 31 stale bytes have to go before the new ones are written; appending would leave 1031
    // bytes of mixed content.
    EXPECT_TRUE(read_file(file_) == pack_.substr(0, 1000));
}

TEST_F(HttpClientTest, ErrorStatusLeavesTheFileAlone) {
    ASSERT_TRUE(write_file_atomic(file_, "earlier bytes"));
    const Reply reply = download("/missing");
    EXPECT_EQ(reply.status, 404);
    EXPECT_FALSE(reply.body.empty());  // the server's message, not written into the file
    // The earlier bytes stay as they were, so a later attempt can still resume from them.
    EXPECT_EQ(read_file(file_), "earlier bytes");
}

TEST_F(HttpClientTest, RangeStartingElsewhereIsRefused) {
    ASSERT_TRUE(write_file_atomic(file_, "earlier bytes"));
    // The file holds 13 bytes, so the reply would have to start at byte 13, but it announces bytes
    // 0 to 9. Appending them would spoil the file, so the client reports 0 in place of the
    // server's 206.
    const Reply reply = download("/pack-wrong-range");
    EXPECT_EQ(reply.status, 0);
    EXPECT_EQ(read_file(file_), "earlier bytes");
}

// A service with a certificate authority of its own, as a deployment or a developer's local
// service has: HTTPS reaches it only once the client is told to trust that authority.
class HttpsAuthorityTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ =
            std::filesystem::temp_directory_path() / ("tarvenza-tls-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        const std::string d = dir_.string();
        const std::string key = " -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes";
        // Needed before the commands run, as the signing step reads it. The alternative name has
        // to match the address the client connects to, or the certificate would be refused even
        // with a known authority.
        write_file_atomic(dir_ / "ext.cnf",
                          "subjectAltName=IP:127.0.0.1\nbasicConstraints=CA:FALSE\n");
        // Three steps joined by &&: a self-signed authority, a key and request for the server, and
        // the server certificate signed by that authority. A failing step ends the chain with a
        // nonzero result. The keys are left unencrypted so that nothing asks for a passphrase.
        const std::string make =
            "cd '" + d + "' && openssl req -x509" + key +
            " -keyout ca.key -out ca.pem -days 1 -subj /CN=TestAuthority && openssl req" + key +
            " -keyout server.key -out server.csr -subj /CN=127.0.0.1 && openssl x509 -req -in "
            "server.csr -CA ca.pem -CAkey ca.key -CAcreateserial -out server.pem -days 1 "
            "-extfile ext.cnf";
        if (std::system((make + " >/dev/null 2>&1").c_str()) != 0)
            GTEST_SKIP() << "no openssl program to make the certificates";
        // Built here and not as a plain member, because the constructor needs the certificate
        // files made just above.
        server_ = std::make_unique<httplib::SSLServer>((dir_ / "server.pem").c_str(),
                                                       (dir_ / "server.key").c_str());
        server_->Get("/ping", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("pong", "text/plain");
        });
        server_->set_keep_alive_max_count(1);
        port_ = server_->bind_to_any_port("127.0.0.1");
        ASSERT_GT(port_, 0);
        thread_ = std::thread([this] { server_->listen_after_bind(); });
    }
    void TearDown() override {
        // TearDown also runs after a skipped or failed SetUp, when there may be no server, or a
        // server whose thread never started.
        if (server_) {
            server_->stop();
            if (thread_.joinable()) thread_.join();
        }
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    // Takes the client as a parameter because its authority setting is what the test varies
    // between calls.
    Reply ping(CurlHttpClient& client) {
        Reply reply;
        client.get("https://127.0.0.1:" + std::to_string(port_) + "/ping", into(reply));
        const auto end = std::chrono::steady_clock::now() + 5s;
        while (!reply.arrived && std::chrono::steady_clock::now() < end) {
            client.poll();
            std::this_thread::sleep_for(1ms);
        }
        EXPECT_TRUE(reply.arrived);
        return reply;
    }

    std::filesystem::path dir_;
    std::unique_ptr<httplib::SSLServer> server_;
    std::thread thread_;
    int port_ = 0;
};

TEST_F(HttpsAuthorityTest, TheServiceIsReachedOnlyThroughTheAuthorityItWasGiven) {
    CurlHttpClient client;
    EXPECT_EQ(ping(client).status, 0) << "an unknown authority is refused";
    client.set_ca_file((dir_ / "ca.pem").string());
    const Reply trusted = ping(client);
    EXPECT_EQ(trusted.status, 200);
    EXPECT_EQ(trusted.body, "pong");
    // Comes after a successful ping on purpose: the client must neither keep the earlier authority
    // nor fall back to another one.
    client.set_ca_file((dir_ / "missing.pem").string());
    EXPECT_EQ(ping(client).status, 0) << "an authority file that is not there trusts nothing";
}

}  // namespace
}  // namespace tarvenza
