// tarvenza-server --data-dir=DIR [--database=postgresql://...] [--port=N] [--host=ADDRESS]
//                 [--plain-http] [--app-dir=DIR] [--workers=N] [--limit=NAME=HITS/SECONDS ...]
#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <thread>

#include "platform/io/vfs.h"
#include "server/allowance_option.h"
#include "server/service.h"

namespace {

using tarvenza::server::ServiceOptions;

constexpr std::string_view USAGE =
    "usage: tarvenza-server --data-dir=DIR [--database=postgresql://...] [--port=N]\n"
    "                       [--host=ADDRESS] [--plain-http] [--app-dir=DIR]\n"
    "                       [--workers=N] [--limit=NAME=HITS/SECONDS ...]\n"
    "  --data-dir=DIR   the service's folder: database, certificates, service.json,\n"
    "                   releases/ and content/ (made when missing)\n"
    "  --database=URL   keep the store in this PostgreSQL database instead of the\n"
    "                   folder's SQLite file\n"
    "  --port=N         the port to listen on (default 8443; 0 picks a free one)\n"
    "  --host=ADDRESS   the address to listen on (default 127.0.0.1)\n"
    "  --plain-http     serve HTTP without TLS (loopback addresses only)\n"
    "  --app-dir=DIR    the game's folder (content/, assets/, audio/) whose race checks the\n"
    "                   pedal tapes posted with scores (default: the one beside this program)\n"
    "  --workers=N      threads serving connections, one per open connection (default 256)\n"
    "  --limit=NAME=HITS/SECONDS  how often one address may call NAME (signup, login,\n"
    "                   forgot, friend_requests, searches, daily_posts) before it is answered\n"
    "                   429; given once per name (defaults: signup=10/3600, login=30/600,\n"
    "                   forgot=5/3600, friend_requests=60/3600, searches=120/600,\n"
    "                   daily_posts=100/86400)\n";

// Matches exactly name=value: for "--port", "--port=80" gives "80" and "--port=" gives an empty
// value, while "--port" and "--ports=80" do not match. value is left alone when the result is
// false.
bool value_of(std::string_view arg, std::string_view name, std::string_view& value) {
    if (!arg.starts_with(name) || arg.size() <= name.size() || arg[name.size()] != '=')
        return false;
    value = arg.substr(name.size() + 1);
    return true;
}

// The options of the command line; false (with a message) when one is wrong.
bool parse(int argc, char** argv, ServiceOptions& options) {
    // Options are applied in order, so a repeated --host or --port takes its last value.
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        std::string_view value;
        if (value_of(arg, "--data-dir", value)) {
            options.data_dir = std::string(value);
        } else if (value_of(arg, "--database", value)) {
            options.database = std::string(value);
            if (!options.database.starts_with("postgresql://") &&
                !options.database.starts_with("postgres://")) {
                // The value is not printed, as a database address may hold a password.
                std::printf("SERVER --database takes a postgresql:// address\n");
                return false;
            }
        } else if (value_of(arg, "--host", value)) {
            options.host = std::string(value);
        } else if (value_of(arg, "--port", value)) {
            // from_chars stops at the first character that is no digit, so "80x" is caught by the
            // end check, "" by the error code and "70000" by the range.
            const auto [end, ec] =
                std::from_chars(value.data(), value.data() + value.size(), options.port);
            if (ec != std::errc() || end != value.data() + value.size() || options.port < 0 ||
                options.port > 65535) {
                std::printf("SERVER not a port: %.*s\n", static_cast<int>(value.size()),
                            value.data());
                return false;
            }
        } else if (value_of(arg, "--app-dir", value)) {
            options.app_dir = std::string(value);
        } else if (value_of(arg, "--workers", value)) {
            const auto [end, ec] =
                std::from_chars(value.data(), value.data() + value.size(), options.workers);
            // "0" is refused, since no thread would be left to serve a connection; there is no
            // upper bound here.
            if (ec != std::errc() || end != value.data() + value.size() || options.workers < 1) {
                std::printf("SERVER not a number of workers: %.*s\n",
                            static_cast<int>(value.size()), value.data());
                return false;
            }
        } else if (value_of(arg, "--limit", value)) {
            if (!tarvenza::server::set_allowance(options.limits, value)) {
                std::printf("SERVER not a limit: %.*s\n", static_cast<int>(value.size()),
                            value.data());
                return false;
            }
        } else if (arg == "--plain-http") {
            options.tls = false;
        } else {
            // A known name without its value, such as "--port", and "--plain-http=1" also end up
            // here.
            std::printf("SERVER unknown option %s\n%.*s", argv[i], static_cast<int>(USAGE.size()),
                        USAGE.data());
            return false;
        }
    }
    // An empty "--data-dir=" is treated like a missing one.
    if (options.data_dir.empty()) {
        std::printf("%.*s", static_cast<int>(USAGE.size()), USAGE.data());
        return false;
    }
    // The error_code overload keeps a failing path lookup from throwing. When no folder is found
    // app_dir stays empty, and the command line is still accepted.
    if (options.app_dir.empty()) {
        std::error_code ec;
        const auto found =
            tarvenza::Vfs::app_dir_of_program(std::filesystem::absolute(argv[0], ec));
        if (found) options.app_dir = *found;
    }
    return true;
}

}  // namespace

// Exits with 0 after --help or a stop by signal, 2 for a wrong command line, and 1 when the
// service cannot be created, cannot listen or fails while serving.
int main(int argc, char** argv) {
    // Looked for before parsing, so --help works beside options that parse would refuse.
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]) == "--help") {
            std::printf("%.*s", static_cast<int>(USAGE.size()), USAGE.data());
            return 0;
        }
    }
    ServiceOptions options;
    if (!parse(argc, argv, options)) return 2;

    // The signals that end the service are taken by this thread alone, which then stops the
    // server cleanly; the serving threads never see them.
    sigset_t ending;
    sigemptyset(&ending);
    sigaddset(&ending, SIGINT);
    sigaddset(&ending, SIGTERM);
    // Threads inherit the mask of the thread that starts them, so this has to come before create
    // and before the serving thread. sigwait also needs the signals blocked: unblocked, they would
    // end the process by their default action.
    pthread_sigmask(SIG_BLOCK, &ending, nullptr);

    auto service = tarvenza::server::Service::create(options);
    if (!service) return 1;
    // The port printed below is the one bind returns, because with --port=0 the options do not
    // hold the real number.
    const int port = service->bind();
    if (port < 0) {
        std::printf("SERVER cannot listen on %s:%d\n", options.host.c_str(), options.port);
        return 1;
    }
    std::printf("SERVER listening on %s://%s:%d\n", options.tls ? "https" : "http",
                options.host.c_str(), port);
    if (options.tls) std::printf("SERVER clients trust %s\n", service->authority_file().c_str());
    // Standard output is usually buffered in full when it goes to a pipe or a file; without the
    // flush a program waiting for these lines would not see them.
    std::fflush(stdout);

    std::atomic<bool> served = true;
    std::atomic<bool> ended = false;
    // Taken here because pthread_self inside the lambda would name the serving thread.
    const pthread_t main_thread = pthread_self();
    std::thread serving([&] {
        served = service->serve();
        // Ends the wait loop below when serve returns before that loop has seen serving() true.
        ended = true;
        // A server that fails on its own wakes the waiting thread as a signal would.
        if (!served) pthread_kill(main_thread, SIGTERM);
    });
    // A signal taken before the server runs would find nothing to stop.
    while (!ended && !service->serving()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    int signal = 0;
    // A blocked signal stays pending, so one that arrived during the start, or was sent by the
    // failing serving thread, makes this return at once.
    sigwait(&ending, &signal);
    std::printf("SERVER stopping\n");
    // stop comes before join, since join waits for serve to return. The thread must be joined
    // before main returns: destroying a joinable std::thread terminates the program.
    service->stop();
    serving.join();
    return served ? 0 : 1;
}
