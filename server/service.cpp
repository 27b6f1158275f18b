#include "server/service.h"

#include <sys/socket.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/io/folders.h"
#include "server/account_routes.h"
#include "server/board_routes.h"
#include "server/checkout_routes.h"
#include "server/daily_routes.h"
#include "server/file_routes.h"
#include "server/friend_routes.h"
#include "server/google_routes.h"
#include "server/postgres_store.h"
#include "server/replies.h"
#include "server/secrets.h"
#include "server/shop_routes.h"
#include "server/sqlite_store.h"

namespace tarvenza::server {

namespace {

// Requests the game sends are small JSON objects; anything larger is refused unread.
constexpr std::size_t BODY_MAX = 64 * 1024;
constexpr int IO_TIMEOUT_SECONDS = 10;

bool is_loopback(const std::string& host) {
    return host == "127.0.0.1" || host == "::1" || host == "localhost";
}

// The path as a log may show it: control characters (which would forge log lines) replaced.
std::string loggable(std::string_view path) {
    std::string out(path);
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    return out;
}

std::string_view error_word(int status) {
    switch (status) {
        case 400:
            return "bad_request";
        case 404:
            return "not_found";
        case 405:
            return "method";
        case 413:
            return "too_large";
        case 416:
            return "range";
        default:
            return "server";
    }
}

}  // namespace

Service::Service(ServiceOptions options)
    : options_(std::move(options)), hasher_(options_.password_cost) {}

Service::~Service() = default;

std::unique_ptr<Service> Service::create(ServiceOptions options) {
    if (!options.tls && !is_loopback(options.host)) {
        std::printf("SERVER plain HTTP is only served on the loopback, not on %s\n",
                    options.host.c_str());
        return nullptr;
    }
    if (!init_secrets()) {
        std::printf("SERVER no secure random source\n");
        return nullptr;
    }
    std::unique_ptr<Service> service(new Service(std::move(options)));
    if (!service->open()) return nullptr;
    return service;
}

bool Service::open() {
    if (!make_private_folders(options_.data_dir)) {
        std::printf("SERVER cannot make the data folder %s\n", options_.data_dir.c_str());
        return false;
    }
    if (options_.database.empty())
        store_ = SqliteStore::open(options_.data_dir / "tarvenza.sqlite");
    else
        store_ = PostgresStore::open(options_.database);
    if (!store_) return false;
    open_verifier();
    context_ = std::make_unique<ServiceContext>(*store_, hasher_, options_, verifier_.get());
    if (!store_->set_star_thresholds(context_->config().stars)) return false;
    if (options_.tls) {
        certificates_ = local_certificates(options_.data_dir / "tls");
        if (!certificates_) {
            std::printf("SERVER cannot make the local certificates\n");
            return false;
        }
        auto https = std::make_unique<httplib::SSLServer>(certificates_->certificate.c_str(),
                                                          certificates_->key.c_str());
        if (!https->is_valid()) return false;
        http_ = std::move(https);
    } else {
        http_ = std::make_unique<httplib::Server>();
    }
    add_routes();
    return true;
}

void Service::open_verifier() {
    if (options_.app_dir.empty()) return;
    replay_ = TapeReplay::open(options_.app_dir);
    if (!replay_) {
        std::printf("SERVER no game content in %s: score tapes are not checked\n",
                    options_.app_dir.c_str());
        return;
    }
    // Workers only log about claims, which come once the routes (and so the context) exist.
    auto log = [this](std::string_view line) { context_->log(line); };
    verifier_ = std::make_unique<TapeVerifier>(*replay_, *store_, options_.verifier, log);
}

void Service::add_routes() {
    httplib::Server& http = *http_;
    const auto workers = static_cast<std::size_t>(std::max(1, options_.workers));
    http.new_task_queue = [workers] { return new httplib::ThreadPool(workers); };
    http.set_payload_max_length(BODY_MAX);
    // A reply goes out as headers, then body: held back for the client's delayed
    // acknowledgement of the first, each would wait some 40 ms.
    http.set_tcp_nodelay(true);
    http.set_keep_alive_max_count(100);
    // The library listens with a backlog of 5: a burst of players connecting at once
    // overflows it, and those dropped try their handshake again only a second or more later.
    // The socket is noted as it is made, to be listened on with the system's backlog.
    http.set_socket_options([this](socket_t sock) {
        httplib::default_socket_options(sock);
        listening_socket_ = sock;
    });
    http.set_read_timeout(IO_TIMEOUT_SECONDS);
    http.set_write_timeout(IO_TIMEOUT_SECONDS);
    // The path only: queries carry tokens and nonces, and bodies passwords.
    http.set_logger([this](const httplib::Request& req, const httplib::Response& res) {
        context_->log("SERVER " + req.method + " " + loggable(req.path) + " " +
                      std::to_string(res.status));
    });
    http.set_error_handler([](const httplib::Request&, httplib::Response& res) {
        if (res.body.empty()) reply_error(res, res.status, error_word(res.status));
    });
    http.set_exception_handler([](const httplib::Request&, httplib::Response& res,
                                  std::exception_ptr) { reply_error(res, 500, "server"); });
    add_account_routes(http, *context_);
    add_board_routes(http, *context_);
    add_daily_routes(http, *context_);
    add_shop_routes(http, *context_);
    add_checkout_routes(http, *context_);
    add_google_routes(http, *context_);
    add_friend_routes(http, *context_);
    add_file_routes(http, *context_);
}

int Service::bind() {
    const int port = options_.port == 0 ? http_->bind_to_any_port(options_.host)
                     : http_->bind_to_port(options_.host, options_.port) ? options_.port
                                                                         : -1;
    if (port >= 0 && listening_socket_ >= 0) ::listen(listening_socket_, SOMAXCONN);
    return port;
}

bool Service::serve() { return http_->listen_after_bind(); }

bool Service::serving() const { return http_->is_running(); }

void Service::stop() { http_->stop(); }

std::filesystem::path Service::authority_file() const {
    return certificates_ ? certificates_->authority : std::filesystem::path();
}

}  // namespace tarvenza::server
