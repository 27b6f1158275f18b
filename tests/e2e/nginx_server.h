#pragma once
// Debian's nginx started for one test: its own prefix in a temporary folder, a generated
// configuration and a free port of 127.0.0.1, plain HTTP (which the game accepts from this
// machine only). It serves a folder as its document root, at "/" with the byte ranges nginx
// does itself, and the same folder at "/whole/" answering every ranged request with the whole
// file, as a server that ignores ranges would.
#include <sys/types.h>

#include <filesystem>
#include <string>

#include "support/temp_dir.h"

namespace tarvenza::test {

class NginxServer {
public:
    static constexpr const char* BINARY = "/usr/sbin/nginx";
    static bool installed();

    explicit NginxServer(const std::filesystem::path& root);
    NginxServer(const NginxServer&) = delete;
    NginxServer& operator=(const NginxServer&) = delete;
    ~NginxServer();

    bool running() const { return pid_ > 0; }
    int port() const { return port_; }
    std::string origin() const { return "http://127.0.0.1:" + std::to_string(port_); }
    // One line per request: the status, the Range header asked ("-" when none), the path.
    std::string access_log() const;
    std::string error_log() const;

private:
    bool start(const std::filesystem::path& root);
    void stop();

    TempDir prefix_;
    pid_t pid_ = -1;
    int port_ = -1;
};

}  // namespace tarvenza::test
