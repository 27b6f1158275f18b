/*
 * Keeps a small certificate authority and a server certificate signed by it as PEM files in one
 * folder, reusing pairs that load and generating those that do not. The authority comes first,
 * because its certificate and key, held in memory, sign the server's. Making a pair runs in one
 * line: generate a key, issue a certificate for it, turn both into PEM text, write both files.
 * Failures travel up as empty results, and the OpenSSL objects are owned by unique_ptrs, so early
 * returns release them.
 */
#include "server/local_certificates.h"

#include <openssl/bn.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "platform/io/atomic_file.h"

namespace tarvenza::server {

namespace {

namespace fs = std::filesystem;

// One deleter serves the four OpenSSL types: overload resolution on the pointer picks the matching
// free function.
struct Freer {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
    void operator()(X509* cert) const { X509_free(cert); }
    void operator()(BIO* bio) const { BIO_free(bio); }
    void operator()(X509_EXTENSION* ext) const { X509_EXTENSION_free(ext); }
};
using Key = std::unique_ptr<EVP_PKEY, Freer>;
using Cert = std::unique_ptr<X509, Freer>;
using Bio = std::unique_ptr<BIO, Freer>;
using Extension = std::unique_ptr<X509_EXTENSION, Freer>;

constexpr long DAY = 86400;
// Multiplied by DAY this gives 315360000 seconds, which still fits the long of X509_gmtime_adj
// where long has 32 bits.
constexpr long AUTHORITY_DAYS = 3650;
constexpr long SERVER_DAYS = 825;  // the longest a client platform accepts for a leaf

struct Pair {
    Cert cert;
    Key key;
};

// Runs a PEM writer against a memory BIO and returns what it wrote. An empty string means failure,
// which save refuses to write.
std::string pem_text(const std::function<int(BIO*)>& write) {
    Bio bio(BIO_new(BIO_s_mem()));
    if (!bio || write(bio.get()) != 1) return {};
    char* data = nullptr;
    // data points into the BIO's own buffer, so the text is copied before bio is freed on return.
    const long size = BIO_get_mem_data(bio.get(), &data);
    return size > 0 ? std::string(data, static_cast<size_t>(size)) : std::string();
}

// Refusing empty text keeps a failed encoding from replacing a file that still loads.
bool save(const fs::path& file, const std::string& text) {
    return !text.empty() && write_file_atomic(file, text, OWNER_ONLY);
}

// A pair counts only when both files can be read, both parse and the key belongs to the
// certificate. Anything else looks the same as a missing pair, and the caller makes a new one.
std::optional<Pair> load(const fs::path& cert_file, const fs::path& key_file) {
    const auto cert_text = read_file(cert_file);
    const auto key_text = read_file(key_file);
    if (!cert_text || !key_text) return std::nullopt;
    // These BIOs read straight from the strings without copying them, so cert_text and key_text
    // have to outlive them.
    Bio cert_bio(BIO_new_mem_buf(cert_text->data(), static_cast<int>(cert_text->size())));
    Bio key_bio(BIO_new_mem_buf(key_text->data(), static_cast<int>(key_text->size())));
    Pair pair{Cert(PEM_read_bio_X509(cert_bio.get(), nullptr, nullptr, nullptr)),
              Key(PEM_read_bio_PrivateKey(key_bio.get(), nullptr, nullptr, nullptr))};
    // The two files are written one after the other, so a stop in between can leave a new key
    // beside an old certificate. This check finds that mismatch.
    if (!pair.cert || !pair.key || X509_check_private_key(pair.cert.get(), pair.key.get()) != 1)
        return std::nullopt;
    return pair;
}

// The context gives "hash" and "keyid" the subject and issuer certificates they are computed from.
// X509_add_ext stores a copy, so ext is still freed here; -1 appends it.
bool add_extension(X509* cert, X509* issuer, int nid, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    Extension ext(X509V3_EXT_conf_nid(nullptr, &ctx, nid, value));
    return ext && X509_add_ext(cert, ext.get(), -1) == 1;
}

// A certificate for key, named common_name, signed by the issuer (itself when none).
Cert issue(EVP_PKEY* key, const char* common_name, long days, const Pair* issuer) {
    Cert cert(X509_new());
    unsigned char serial[16];
    if (!cert || RAND_bytes(serial, sizeof serial) != 1) return nullptr;
    serial[0] &= 0x7F;  // a positive serial
    // The bytes are read big-endian, so the mask above clears the highest bit: a first byte of
    // 0xFF becomes 0x7F.
    BIGNUM* bn = BN_bin2bn(serial, sizeof serial, nullptr);
    const bool serial_set = bn && BN_to_ASN1_INTEGER(bn, X509_get_serialNumber(cert.get()));
    BN_free(bn);
    // This is the certificate's own name object, so the entries added below change the certificate
    // in place.
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("Tarvenza local service"), -1,
                               -1, 0);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>(common_name), -1, -1, 0);
    // Without an issuer the certificate signs itself: its subject, filled in above, also becomes
    // its issuer name.
    X509* signer = issuer ? issuer->cert.get() : cert.get();
    EVP_PKEY* signer_key = issuer ? issuer->key.get() : key;
    // The order counts. The public key is set before the subject key identifier, which is a hash
    // of it; that identifier comes before the authority one, which a self-signed certificate
    // copies from itself; the signature comes last, since it covers everything else. Version 2 is
    // the encoding of X.509 v3, which extensions need. Starting one day in the past tolerates a
    // client whose clock is behind. pathlen:0 lets the authority sign server certificates but no
    // further authorities.
    const bool ok =
        serial_set && X509_set_version(cert.get(), 2) == 1 &&
        X509_set_issuer_name(cert.get(), X509_get_subject_name(signer)) == 1 &&
        X509_gmtime_adj(X509_getm_notBefore(cert.get()), -DAY) &&
        X509_gmtime_adj(X509_getm_notAfter(cert.get()), days * DAY) &&
        X509_set_pubkey(cert.get(), key) == 1 &&
        add_extension(cert.get(), signer, NID_subject_key_identifier, "hash") &&
        add_extension(cert.get(), signer, NID_authority_key_identifier, "keyid:always") &&
        (issuer ? add_extension(cert.get(), signer, NID_basic_constraints, "critical,CA:FALSE") &&
                      add_extension(cert.get(), signer, NID_key_usage,
                                    "critical,digitalSignature,keyEncipherment") &&
                      add_extension(cert.get(), signer, NID_ext_key_usage, "serverAuth") &&
                      add_extension(cert.get(), signer, NID_subject_alt_name,
                                    "IP:127.0.0.1,IP:::1,DNS:localhost")
                : add_extension(cert.get(), signer, NID_basic_constraints,
                                "critical,CA:TRUE,pathlen:0") &&
                      add_extension(cert.get(), signer, NID_key_usage,
                                    "critical,keyCertSign,cRLSign")) &&
        X509_sign(cert.get(), signer_key, EVP_sha256()) > 0;
    // The move is spelled out because a conditional expression would otherwise try to copy the
    // unique_ptr.
    return ok ? std::move(cert) : nullptr;
}

// Returns the pair only once both files are written. A null issuer makes a self-signed authority.
std::optional<Pair> make_pair(const char* common_name, long days, const Pair* issuer,
                              const fs::path& cert_file, const fs::path& key_file) {
    Key key(EVP_EC_gen("P-256"));
    if (!key) return std::nullopt;
    Cert cert = issue(key.get(), common_name, days, issuer);
    if (!cert) return std::nullopt;
    // No cipher is given, so the key is stored unencrypted and load needs no passphrase; the
    // OWNER_ONLY mode in save is what restricts it.
    const std::string key_pem = pem_text([&](BIO* bio) {
        return PEM_write_bio_PrivateKey(bio, key.get(), nullptr, nullptr, 0, nullptr, nullptr);
    });
    const std::string cert_pem =
        pem_text([&](BIO* bio) { return PEM_write_bio_X509(bio, cert.get()); });
    // The key first: a certificate on disk always has its key beside it.
    if (!save(key_file, key_pem) || !save(cert_file, cert_pem)) return std::nullopt;
    return Pair{std::move(cert), std::move(key)};
}

}  // namespace

// With both pairs loading, nothing is written. A lost server pair is replaced alone, while a lost
// authority replaces both.
std::optional<CertificateFiles> local_certificates(const fs::path& folder) {
    const CertificateFiles files{folder / "ca.pem", folder / "server.pem",
                                 folder / "server-key.pem"};
    const fs::path authority_key = folder / "ca-key.pem";
    auto authority = load(files.authority, authority_key);
    const bool fresh_authority = !authority;
    if (fresh_authority) {
        std::printf("SERVER making a local certificate authority in %s\n", folder.c_str());
        authority = make_pair("Tarvenza local authority", AUTHORITY_DAYS, nullptr, files.authority,
                              authority_key);
        if (!authority) return std::nullopt;
    }
    // load does not look at who signed a certificate, so a server pair from a replaced authority
    // would still load. fresh_authority forces a new one that clients trusting the new authority
    // can accept.
    if (fresh_authority || !load(files.certificate, files.key)) {
        if (!make_pair("localhost", SERVER_DAYS, &*authority, files.certificate, files.key))
            return std::nullopt;
    }
    return files;
}

}  // namespace tarvenza::server
