/*
 * Builds the trust store and the identity check for TLS clients. MakeClientContext installs the
 * store made by NewStore, which joins the system's certificates with the extra CA file held in a
 * mutex-guarded, process-wide setting. ArmHostCheck then works on one connection's SSL object and
 * has to run before its handshake: a valid chain alone does not tie a certificate to the requested
 * host.
 */
#include "platform/net/TlsTrust.h"

#include "engine/core/ProcessState.h"

#include <boost/asio/ip/address.hpp>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

namespace platform {
namespace {

struct State {
    std::mutex mutex;
    std::string caFile;
    State() {
        // The hook captures this, which works because the instance is the static in GetState.
        engine::ProcessState::AddResetHook("platform::TlsTrust", [this] {
            std::lock_guard lock(mutex);
            caFile.clear();
        });
    }
};

State& GetState() {
    static State state;
    return state;
}

const char* SystemFolder() {
    const char* folder = std::getenv(X509_get_default_cert_dir_env());
    // An environment variable that is set but empty counts as unset.
    return folder && *folder ? folder : X509_get_default_cert_dir();
}

// Whether the system's certificate folder is hashed (files named by subject hash, "1a2b3c4d.0"):
// then a chain's issuer is read from it when needed and the bundle need not be parsed at all.
bool SystemFolderHashed() {
    static const bool hashed = [] {
        std::error_code ec;
        // With the error code, a folder that cannot be opened gives an empty loop instead of an
        // exception, and the bundle is parsed instead.
        for (const auto& entry : std::filesystem::directory_iterator(SystemFolder(), ec)) {
            std::string name = entry.path().filename().string();
            auto dot = name.find('.');
            // For "1a2b3c4d.0" the dot and the first non-hex character are both at 8 and name[9]
            // is a digit, so it matches; "1a2b3c4d.r0" fails on the 'r'. One match settles it.
            if (dot == 8 && name.size() > 9 &&
                name.find_first_not_of("0123456789abcdef") == 8 && std::isdigit(static_cast<unsigned char>(name[9])))
                return true;
        }
        return false;
    }();
    return hashed;
}

// The certificates of the system's CA file, parsed once and only where the folder is not hashed:
// parsing the bundle's hundred and more certificates took tens of milliseconds for every
// connection, on the way to the first screen.
const std::vector<X509*>& SystemCertificates() {
    // Holds one reference to each certificate for the life of the process.
    static const std::vector<X509*> certificates = [] {
        std::vector<X509*> list;
        if (SystemFolderHashed()) return list;
        const char* file = std::getenv(X509_get_default_cert_file_env());
        if (!file || !*file) file = X509_get_default_cert_file();
        BIO* in = BIO_new_file(file, "r");
        if (!in) return list;
        STACK_OF(X509_INFO)* infos = PEM_X509_INFO_read_bio(in, nullptr, nullptr, nullptr);
        BIO_free(in);
        for (int i = 0; infos && i < sk_X509_INFO_num(infos); ++i) {
            X509_INFO* info = sk_X509_INFO_value(infos, i);
            // Entries may hold a key or a revocation list instead of a certificate. The extra
            // reference keeps the certificate alive when the list is freed below.
            if (info->x509 && X509_up_ref(info->x509) == 1) list.push_back(info->x509);
        }
        sk_X509_INFO_pop_free(infos, X509_INFO_free);
        return list;
    }();
    return certificates;
}

bool IsIpLiteral(const std::string& host) {
    boost::system::error_code ec;
    // Only parses the text, with no name lookup; an error means it is a host name.
    boost::asio::ip::make_address(host, ec);
    return !ec;
}

}  // namespace

void TlsTrust::SetExtraCaFile(const std::string& path) {
    std::lock_guard lock(GetState().mutex);
    GetState().caFile = path;
}

std::string TlsTrust::ExtraCaFile() {
    std::lock_guard lock(GetState().mutex);
    return GetState().caFile;
}

X509_STORE* TlsTrust::NewStore(std::string& error) {
    X509_STORE* store = X509_STORE_new();
    if (!store) {
        error = "system trust store: out of memory";
        return nullptr;
    }
    // The store takes a reference of its own, so the cached list can serve many stores.
    for (X509* certificate : SystemCertificates()) X509_STORE_add_cert(store, certificate);
    // The system's hashed folder, searched when a chain needs it, as the default paths do.
    if (X509_LOOKUP* lookup = X509_STORE_add_lookup(store, X509_LOOKUP_hash_dir()))
        X509_LOOKUP_add_dir(lookup, SystemFolder(), X509_FILETYPE_PEM);
    std::string caFile = ExtraCaFile();
    if (!caFile.empty() && X509_STORE_load_file(store, caFile.c_str()) != 1) {
        error = "CA file " + caFile + ": cannot be loaded";
        // Empties OpenSSL's per-thread error queue, so a later TLS call does not report this
        // failure as its own.
        ERR_clear_error();
    }
    return store;
}

std::shared_ptr<boost::asio::ssl::context> TlsTrust::MakeClientContext(std::string& error) {
    namespace ssl = boost::asio::ssl;
    auto context = std::make_shared<ssl::context>(ssl::context::tls_client);
    context->set_options(ssl::context::default_workarounds | ssl::context::no_sslv2 |
                         ssl::context::no_sslv3 | ssl::context::no_tlsv1 | ssl::context::no_tlsv1_1);
    // The context takes over the reference, so the store is not freed here.
    if (X509_STORE* store = NewStore(error)) SSL_CTX_set_cert_store(context->native_handle(), store);
    context->set_verify_mode(ssl::verify_peer);
    return context;
}

bool TlsTrust::ArmHostCheck(void* nativeSsl, const std::string& host, std::string& error) {
    SSL* ssl = static_cast<SSL*>(nativeSsl);
    X509_VERIFY_PARAM* param = SSL_get0_param(ssl);
    // Refuses wildcards that cover part of a label, such as "a*"; a whole-label "*" still matches.
    X509_VERIFY_PARAM_set_hostflags(param, X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
    // A literal is compared with the certificate's IP entries and returns before the server name
    // is set, since that extension carries DNS names only.
    if (IsIpLiteral(host)) {
        if (X509_VERIFY_PARAM_set1_ip_asc(param, host.c_str()) != 1) {
            error = "cannot check the address " + host;
            return false;
        }
        return true;
    }
    if (X509_VERIFY_PARAM_set1_host(param, host.c_str(), host.size()) != 1) {
        error = "cannot check the host name " + host;
        return false;
    }
    // Sent in the handshake so that a server with several hosts can choose the matching
    // certificate.
    if (SSL_set_tlsext_host_name(ssl, host.c_str()) != 1) {
        error = "cannot set the server name " + host;
        return false;
    }
    return true;
}

}  // namespace platform
