/*
 * Runs a private nginx over a folder of files for as long as the object lives. The constructor
 * tries start() until one attempt works: it picks a port, writes a configuration, forks nginx and
 * waits until the port accepts connections. pid_ is set only after that, and stop() uses it to end
 * and reap the process. The configuration, logs and temporary files sit under prefix_, where the
 * log readers find them.
 */
#include "nginx_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "loopback.h"
#include "platform/io/atomic_file.h"

namespace tarvenza::test {

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The port is free only at the moment it is picked, and another process may take it before nginx
// binds it. Each try picks a new one.
constexpr int START_TRIES = 3;
constexpr auto START_WAIT = 5s;

// A port nobody listens on now; nginx binds it a moment later.
int free_port() {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_in address = loopback(0);
    sockaddr_in bound{};
    socklen_t length = sizeof bound;
    int port = -1;
    if (fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &length) == 0)
        port = ntohs(bound.sin_port);
    if (fd >= 0) ::close(fd);
    return port;
}

// Connects and closes without sending a request; success means that something listens on the port.
bool accepts(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_in address = loopback(port);
    const bool ok =
        fd >= 0 && ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    if (fd >= 0) ::close(fd);
    return ok;
}

// The same files are served twice: under / with byte ranges, and under /whole/ with max_ranges 0,
// where a range request gets the full file. The access log shows which happened: a resumed request
// for /a.zip may log 206 "bytes=100-" /a.zip, while /whole/a.zip logs 200 with the same range.
std::string config(const fs::path& prefix, const fs::path& root, int port) {
    const std::string p = prefix.string();
    const std::string r = root.string();
    // One process in the foreground: the test owns it by its pid, and as root it keeps
    // root's rights to read the test's private folders.
    return "daemon off;\nmaster_process off;\nworker_processes 1;\npid " + p +
           "/nginx.pid;\nerror_log " + p + "/error.log info;\n" +
           "events { worker_connections 256; }\n"
           "http {\n"
           "  log_format ranges '$status \"$http_range\" $uri';\n"
           "  access_log " +
           p +
           "/access.log ranges;\n"
           "  client_body_temp_path " +
           p +
           "/body;\n"
           "  proxy_temp_path " +
           p +
           "/proxy;\n"
           "  fastcgi_temp_path " +
           p +
           "/fastcgi;\n"
           "  uwsgi_temp_path " +
           p +
           "/uwsgi;\n"
           "  scgi_temp_path " +
           p +
           "/scgi;\n"
           "  types { application/json json; }\n"
           "  default_type application/octet-stream;\n"
           "  server {\n"
           "    listen 127.0.0.1:" +
           std::to_string(port) +
           ";\n"
           "    root " +
           r +
           ";\n"
           "    location / { }\n"
           "    location /whole/ { alias " +
           r +
           "/; max_ranges 0; }\n"
           "  }\n"
           "}\n";
}

}  // namespace

bool NginxServer::installed() { return ::access(BINARY, X_OK) == 0; }

NginxServer::NginxServer(const fs::path& root) {
    for (int i = 0; i < START_TRIES && !running(); ++i) start(root);
}

NginxServer::~NginxServer() { stop(); }

bool NginxServer::start(const fs::path& root) {
    port_ = free_port();
    if (port_ <= 0) return false;
    const fs::path conf = prefix_ / "nginx.conf";
    if (!write_file_atomic(conf, config(prefix_.path(), root, port_))) return false;
    const std::string out = (prefix_ / "stdout.log").string();
    // The same file as error_log in the configuration, so errors from before nginx has read that
    // are found there too.
    const std::string stderr_log = (prefix_ / "error.log").string();
    const std::string prefix = prefix_.path().string() + "/";
    const pid_t pid = ::fork();
    if (pid < 0) return false;
    // The child uses strings built before the fork and makes only plain system calls, since other
    // threads of the test may have held locks at the fork. If exec fails, _exit(127) ends it
    // without running the parent's exit handlers, and the wait loop below sees it gone.
    if (pid == 0) {
        const int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        if (fd >= 0) {
            ::dup2(fd, STDOUT_FILENO);
            ::dup2(fd, STDERR_FILENO);
        }
        ::execl(BINARY, BINARY, "-p", prefix.c_str(), "-c", conf.c_str(), "-e", stderr_log.c_str(),
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    const auto deadline = std::chrono::steady_clock::now() + START_WAIT;
    while (std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        // Checked before connecting, so an nginx that has exited is reaped and reported as a
        // failed try.
        if (::waitpid(pid, &status, WNOHANG) == pid) return false;  // it gave up: port taken?
        if (accepts(port_)) {
            pid_ = pid;
            return true;
        }
        std::this_thread::sleep_for(10ms);
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    // A process that never accepted within the limit has been killed and reaped by now, so the
    // next try starts without it.
    return false;
}

void NginxServer::stop() {
    // The guard matters because kill() treats 0 and -1 as groups of processes, not as one.
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
    // A second stop() then does nothing, and cannot signal a process that has since been given the
    // same pid.
    pid_ = -1;
}

std::string NginxServer::access_log() const {
    // A log that cannot be read gives an empty string.
    return read_file(prefix_ / "access.log").value_or("");
}

std::string NginxServer::error_log() const { return read_file(prefix_ / "error.log").value_or(""); }

}  // namespace tarvenza::test
