/*
 * Builds a throwaway certificate authority with OpenSSL and issues server certificates signed by
 * it. The TestCa constructor makes a key and a self-signed certificate and keeps both in Keys;
 * Issue makes a new key and certificate for each call and signs with the kept CA key. Extensions
 * have to be added before signing, since the signature covers them. Checked failures are thrown as
 * runtime errors through Check.
 */
#include "tests/support/TestCertificates.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <fstream>
#include <stdexcept>

namespace testsupport {
namespace {

void Check(bool ok, const char* what) {
    if (!ok) throw std::runtime_error(std::string("test certificate: ") + what);
}

EVP_PKEY* NewKey() {
    EVP_PKEY* key = EVP_EC_gen("P-256");
    Check(key != nullptr, "key generation");
    return key;
}

std::string PemOf(X509* certificate) {
    BIO* bio = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(bio, certificate);
    char* data = nullptr;
    long size = BIO_get_mem_data(bio, &data);
    // BIO_get_mem_data yields a pointer into the BIO's own buffer, so the text is copied before
    // the BIO is freed.
    std::string pem(data, static_cast<std::size_t>(size));
    BIO_free(bio);
    return pem;
}

std::string PemOf(EVP_PKEY* key) {
    BIO* bio = BIO_new(BIO_s_mem());
    // No cipher is passed, so the key is written unencrypted and loads without a passphrase.
    PEM_write_bio_PrivateKey(bio, key, nullptr, nullptr, 0, nullptr, nullptr);
    char* data = nullptr;
    long size = BIO_get_mem_data(bio, &data);
    std::string pem(data, static_cast<std::size_t>(size));
    BIO_free(bio);
    return pem;
}

void AddExtension(X509* certificate, X509* issuer, int nid, const std::string& value) {
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    // The context lets values such as "hash" and "keyid:always" be computed from the subject's and
    // issuer's certificates, so the public key must already be set.
    X509V3_set_ctx(&context, issuer, certificate, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value.c_str());
    Check(extension != nullptr, "extension");
    X509_add_ext(certificate, extension, -1);
    // X509_add_ext stores a copy, which leaves this one to be freed here.
    X509_EXTENSION_free(extension);
}

// A certificate for `key` named `commonName`; self-signed when `issuer` is null.
X509* NewCertificate(EVP_PKEY* key, const std::string& commonName, X509* issuer) {
    X509* certificate = X509_new();
    // The field counts from zero, so 2 means X.509 version 3, the version that allows extensions.
    X509_set_version(certificate, 2);
    unsigned char serial[16];
    RAND_bytes(serial, sizeof serial);
    // Clearing the top bit (0xff becomes 0x7f) keeps the encoded serial positive without an extra
    // leading zero byte.
    serial[0] &= 0x7f;
    BIGNUM* number = BN_bin2bn(serial, sizeof serial, nullptr);
    BN_to_ASN1_INTEGER(number, X509_get_serialNumber(certificate));
    BN_free(number);
    X509_gmtime_adj(X509_getm_notBefore(certificate), -3600);
    X509_gmtime_adj(X509_getm_notAfter(certificate), 24 * 3600);
    X509_set_pubkey(certificate, key);
    X509_NAME* name = X509_get_subject_name(certificate);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8, reinterpret_cast<const unsigned char*>(commonName.c_str()),
                               -1, -1, 0);
    X509_set_issuer_name(certificate, issuer != nullptr ? X509_get_subject_name(issuer) : name);
    return certificate;
}

}  // namespace

struct TestCa::Keys {
    EVP_PKEY* key = nullptr;
    X509* certificate = nullptr;
    // Both frees accept null, so a constructor that throws halfway still releases whatever was
    // made.
    ~Keys() {
        X509_free(certificate);
        EVP_PKEY_free(key);
    }
};

TestCa::TestCa(const std::string& commonName) : keys(std::make_unique<Keys>()) {
    keys->key = NewKey();
    keys->certificate = NewCertificate(keys->key, commonName, nullptr);
    AddExtension(keys->certificate, keys->certificate, NID_basic_constraints, "critical,CA:TRUE");
    AddExtension(keys->certificate, keys->certificate, NID_key_usage, "critical,keyCertSign,cRLSign");
    // Issue depends on this identifier: "keyid:always" copies it from the CA into each server
    // certificate.
    AddExtension(keys->certificate, keys->certificate, NID_subject_key_identifier, "hash");
    Check(X509_sign(keys->certificate, keys->key, EVP_sha256()) > 0, "signing the CA");
    certificatePem = PemOf(keys->certificate);
}

// Defined here because unique_ptr needs the complete Keys type to delete it.
TestCa::~TestCa() = default;

void TestCa::WriteCertificate(const std::filesystem::path& file) const {
    std::ofstream out(file, std::ios::binary);
    out << certificatePem;
    Check(static_cast<bool>(out), "writing the CA file");
}

TestCertificate TestCa::Issue(const std::vector<std::string>& dnsNames, const std::vector<std::string>& ipAddresses) const {
    EVP_PKEY* key = NewKey();
    // The common name is the first DNS name, else the first IP address, else "server".
    std::string commonName = !dnsNames.empty() ? dnsNames.front() : !ipAddresses.empty() ? ipAddresses.front() : "server";
    X509* certificate = NewCertificate(key, commonName, keys->certificate);
    std::string names;
    for (const auto& dns : dnsNames) names += (names.empty() ? "" : ",") + std::string("DNS:") + dns;
    for (const auto& ip : ipAddresses) names += (names.empty() ? "" : ",") + std::string("IP:") + ip;
    AddExtension(certificate, keys->certificate, NID_basic_constraints, "critical,CA:FALSE");
    AddExtension(certificate, keys->certificate, NID_key_usage, "critical,digitalSignature,keyEncipherment");
    AddExtension(certificate, keys->certificate, NID_ext_key_usage, "serverAuth");
    AddExtension(certificate, keys->certificate, NID_authority_key_identifier, "keyid:always");
    if (!names.empty()) AddExtension(certificate, keys->certificate, NID_subject_alt_name, names);
    Check(X509_sign(certificate, keys->key, EVP_sha256()) > 0, "signing the server certificate");
    TestCertificate issued{PemOf(certificate), PemOf(key)};
    X509_free(certificate);
    EVP_PKEY_free(key);
    return issued;
}

}  // namespace testsupport
