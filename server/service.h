#pragma once
// One process of the reference service: its store, its certificates and its HTTP(S) server.
#include <httplib.h>

#include <filesystem>
#include <memory>
#include <optional>

#include "server/local_certificates.h"
#include "server/password_hasher.h"
#include "server/service_context.h"
#include "server/service_options.h"
#include "server/store.h"
#include "server/tape_replay.h"
#include "server/tape_verifier.h"

namespace tarvenza::server {

class Service {
public:
    // Readies the data folder (the database, the certificates); nothing when it cannot, or
    // when plain HTTP is asked for on an address other than the loopback.
    static std::unique_ptr<Service> create(ServiceOptions options);
    Service(const Service&) = delete;
    Service& operator=(const Service&) = delete;
    ~Service();

    // Binds the configured host and port (0: a free one); the port, or -1.
    int bind();
    // Serves until stop(); false when serving failed.
    bool serve();
    // Whether serve() has begun taking requests; stop() before that has nothing to stop.
    bool serving() const;
    void stop();

    // The authority the game trusts to reach this service; empty with plain HTTP.
    std::filesystem::path authority_file() const;

private:
    explicit Service(ServiceOptions options);
    bool open();
    void open_verifier();
    void add_routes();

    ServiceOptions options_;
    PasswordHasher hasher_;
    std::unique_ptr<Store> store_;
    std::unique_ptr<TapeReplay> replay_;
    std::optional<CertificateFiles> certificates_;
    std::unique_ptr<ServiceContext> context_;
    // Its workers use replay_, store_ and context_'s log, so it goes before them.
    std::unique_ptr<TapeVerifier> verifier_;
    std::unique_ptr<httplib::Server> http_;
    // The socket the server listens on once bound; -1 before.
    int listening_socket_ = -1;
};

}  // namespace tarvenza::server
