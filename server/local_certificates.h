#pragma once
// The certificates of a service run on one machine: a small authority of its own and a server
// certificate it signs for 127.0.0.1, ::1 and localhost. Made on the first start and kept in
// the data folder, readable by the owner only; the game trusts the authority's file.
#include <filesystem>
#include <optional>

namespace tarvenza::server {

struct CertificateFiles {
    std::filesystem::path authority;  // the CA certificate, to be trusted by clients
    std::filesystem::path certificate;
    std::filesystem::path key;
};

// The files under folder, made first when missing (a missing server pair is issued again by
// the kept authority). Nothing when they cannot be made.
std::optional<CertificateFiles> local_certificates(const std::filesystem::path& folder);

}  // namespace tarvenza::server
