#pragma once

#include <boost/asio/ssl/context.hpp>

#include <memory>
#include <optional>
#include <string>

struct x509_store_st;

namespace platform {

// What a TLS client of this program trusts: the system's certificate store plus, when set, one
// extra CA file (tests and local play point it at the test server's CA). Peer verification and
// host-name checks are always on; there is deliberately no way to turn them off.
class TlsTrust {
public:
    // Sets the extra CA file (PEM); an empty path clears it. Read at each new connection.
    static void SetExtraCaFile(const std::string& path);
    static std::string ExtraCaFile();

    // A client context that verifies peers against the trust above. On a CA file that cannot be
    // loaded, `error` is set and the context trusts the system store only.
    static std::shared_ptr<boost::asio::ssl::context> MakeClientContext(std::string& error);

    // A certificate store with the same trust, for a TLS library's context to take (the caller
    // owns the reference). The system's certificates are looked up in its hashed folder when a
    // chain needs them (without such a folder, read from its file once per process); the extra
    // CA file is read at every call. On a CA file that cannot be loaded, `error` is set and the
    // store trusts the system alone.
    static x509_store_st* NewStore(std::string& error);

    // Arms SNI (host names only, never IP literals) and the host-name or IP check on `ssl` for
    // `host`. False with `error` set when OpenSSL refused the settings.
    static bool ArmHostCheck(void* nativeSsl, const std::string& host, std::string& error);
};

}  // namespace platform
