#include "platform/net/TlsTrust.h"

#include "engine/core/ProcessState.h"

#include <boost/asio/ip/address.hpp>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <mutex>

namespace platform {
namespace {

struct State {
    std::mutex mutex;
    std::string caFile;
    State() {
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

bool IsIpLiteral(const std::string& host) {
    boost::system::error_code ec;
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

std::shared_ptr<boost::asio::ssl::context> TlsTrust::MakeClientContext(std::string& error) {
    namespace ssl = boost::asio::ssl;
    auto context = std::make_shared<ssl::context>(ssl::context::tls_client);
    context->set_options(ssl::context::default_workarounds | ssl::context::no_sslv2 |
                         ssl::context::no_sslv3 | ssl::context::no_tlsv1 | ssl::context::no_tlsv1_1);
    boost::system::error_code ec;
    context->set_default_verify_paths(ec);
    if (ec) error = "system trust store: " + ec.message();
    std::string caFile = ExtraCaFile();
    if (!caFile.empty()) {
        context->load_verify_file(caFile, ec);
        if (ec) error = "CA file " + caFile + ": " + ec.message();
    }
    context->set_verify_mode(ssl::verify_peer);
    return context;
}

bool TlsTrust::ArmHostCheck(void* nativeSsl, const std::string& host, std::string& error) {
    SSL* ssl = static_cast<SSL*>(nativeSsl);
    X509_VERIFY_PARAM* param = SSL_get0_param(ssl);
    X509_VERIFY_PARAM_set_hostflags(param, X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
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
    if (SSL_set_tlsext_host_name(ssl, host.c_str()) != 1) {
        error = "cannot set the server name " + host;
        return false;
    }
    return true;
}

}  // namespace platform
