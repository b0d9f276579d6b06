/*
 * Builds short-lived X.509 credentials in memory: a P-256 CA that signs itself, and a server
 * certificate signed by that CA. Each certificate passes through the same order: MakeCert fills in
 * the fields, AddExtension attaches extensions, and Sign comes last because the signature covers
 * all that was set before it. The CA's private key is freed when the function that made it
 * returns, so nothing more can be issued from that CA. Check turns failures into exceptions, and
 * the smart pointers then free what was built so far.
 */
#include "tools/testserver/src/Certificates.h"

#include <openssl/bn.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <arpa/inet.h>

#include <fstream>
#include <memory>
#include <stdexcept>

namespace testserver {
namespace {

struct Free {
    void operator()(EVP_PKEY* p) const { EVP_PKEY_free(p); }
    void operator()(X509* p) const { X509_free(p); }
    void operator()(X509_EXTENSION* p) const { X509_EXTENSION_free(p); }
    void operator()(BIO* p) const { BIO_free(p); }
};
using Key = std::unique_ptr<EVP_PKEY, Free>;
using Cert = std::unique_ptr<X509, Free>;

void Check(bool ok, const char* what) {
    if (!ok) throw std::runtime_error(std::string("certificate: ") + what);
}

Key MakeKey() {
    Key key(EVP_EC_gen("P-256"));
    Check(key != nullptr, "key generation failed");
    return key;
}

// Parses `value` in OpenSSL's configuration syntax. The context carries both certificates because
// "hash" is computed from the subject's public key and "keyid" is copied from the issuer, so those
// must be set before this is called.
void AddExtension(X509* cert, X509* issuer, int nid, const std::string& value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    std::unique_ptr<X509_EXTENSION, Free> ext(X509V3_EXT_conf_nid(nullptr, &ctx, nid, value.c_str()));
    Check(ext != nullptr, "extension");
    // X509_add_ext stores its own copy, so `ext` still frees the one made here; -1 appends.
    Check(X509_add_ext(cert, ext.get(), -1) == 1, "add extension");
}

Cert MakeCert(EVP_PKEY* key, const std::string& commonName, X509* issuer) {
    Cert cert(X509_new());
    Check(cert != nullptr, "new certificate");
    // The field counts from zero: 2 means version 3, the one that allows extensions.
    Check(X509_set_version(cert.get(), 2) == 1, "version");
    unsigned char serial[16];
    Check(RAND_bytes(serial, sizeof serial) == 1, "serial");
    // Keeps the number below 2^127, so its DER form needs no extra leading zero byte: a first byte
    // of 0xC3 becomes 0x43.
    serial[0] &= 0x7f;
    BIGNUM* bn = BN_bin2bn(serial, sizeof serial, nullptr);
    Check(bn != nullptr, "serial");
    BN_to_ASN1_INTEGER(bn, X509_get_serialNumber(cert.get()));
    BN_free(bn);
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 2 * 24 * 3600);
    Check(X509_set_pubkey(cert.get(), key) == 1, "public key");
    // This points into the certificate, so the entries change it directly and there is nothing to
    // free.
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("dominoes test server"),
                               -1, -1, 0);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName.c_str()),
                               -1, -1, 0);
    // Without an issuer the certificate names itself, which is why the subject is filled in first.
    X509* signer = issuer ? issuer : cert.get();
    Check(X509_set_issuer_name(cert.get(), X509_get_subject_name(signer)) == 1, "issuer");
    return cert;
}

void Sign(X509* cert, EVP_PKEY* key) { Check(X509_sign(cert, key, EVP_sha256()) > 0, "sign"); }

std::string CertPem(X509* cert) {
    std::unique_ptr<BIO, Free> bio(BIO_new(BIO_s_mem()));
    Check(PEM_write_bio_X509(bio.get(), cert) == 1, "write certificate");
    char* data = nullptr;
    // The data belongs to the BIO and has no terminating zero, so it is copied by length before
    // the BIO is freed.
    long size = BIO_get_mem_data(bio.get(), &data);
    return std::string(data, static_cast<std::size_t>(size));
}

std::string KeyPem(EVP_PKEY* key) {
    std::unique_ptr<BIO, Free> bio(BIO_new(BIO_s_mem()));
    Check(PEM_write_bio_PrivateKey(bio.get(), key, nullptr, nullptr, 0, nullptr, nullptr) == 1, "write key");
    char* data = nullptr;
    long size = BIO_get_mem_data(bio.get(), &data);
    return std::string(data, static_cast<std::size_t>(size));
}

bool IsIp(const std::string& host) {
    unsigned char buffer[16];
    return inet_pton(AF_INET, host.c_str(), buffer) == 1 || inet_pton(AF_INET6, host.c_str(), buffer) == 1;
}

Cert MakeCa(EVP_PKEY* key) {
    Cert ca = MakeCert(key, "dominoes test CA", nullptr);
    // pathlen:0 lets this CA sign end certificates but no further CA.
    AddExtension(ca.get(), ca.get(), NID_basic_constraints, "critical,CA:TRUE,pathlen:0");
    AddExtension(ca.get(), ca.get(), NID_key_usage, "critical,keyCertSign,cRLSign");
    AddExtension(ca.get(), ca.get(), NID_subject_key_identifier, "hash");
    Sign(ca.get(), key);
    return ca;
}

}  // namespace

Certificates MakeCertificates(const std::vector<std::string>& hosts) {
    Check(!hosts.empty(), "no host names");
    Key caKey = MakeKey();
    Cert ca = MakeCa(caKey.get());

    Key serverKey = MakeKey();
    Cert server = MakeCert(serverKey.get(), hosts.front(), ca.get());
    std::string names;
    for (const auto& host : hosts) {
        if (!names.empty()) names += ",";
        names += (IsIp(host) ? "IP:" : "DNS:") + host;
    }
    AddExtension(server.get(), ca.get(), NID_basic_constraints, "critical,CA:FALSE");
    AddExtension(server.get(), ca.get(), NID_key_usage, "critical,digitalSignature,keyEncipherment");
    AddExtension(server.get(), ca.get(), NID_ext_key_usage, "serverAuth");
    AddExtension(server.get(), ca.get(), NID_subject_alt_name, names);
    AddExtension(server.get(), ca.get(), NID_subject_key_identifier, "hash");
    // "always" makes this fail unless the CA has a subject key identifier, which MakeCa adds.
    AddExtension(server.get(), ca.get(), NID_authority_key_identifier, "keyid:always");
    Sign(server.get(), caKey.get());

    return Certificates{CertPem(ca.get()), CertPem(server.get()), KeyPem(serverKey.get())};
}

// The subject name equals that of the CA from MakeCertificates; only the key differs, so telling
// them apart takes a signature or key check.
std::string MakeUnrelatedCaPem() {
    Key key = MakeKey();
    Cert ca = MakeCa(key.get());
    return CertPem(ca.get());
}

void WritePemFile(const std::string& path, const std::string& pem) {
    // The text goes to a sibling file that is then renamed over `path`, so a failed write leaves
    // the old file in place. The inner scope closes the stream before the rename.
    std::string temp = path + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) throw std::runtime_error("cannot write " + temp);
        out << pem;
        if (!out.flush()) throw std::runtime_error("cannot write " + temp);
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) throw std::runtime_error("cannot replace " + path);
}

}  // namespace testserver
