#pragma once

#include <string>
#include <vector>

namespace testserver {

// A certificate authority made at start-up and one server certificate it signed, all PEM.
struct Certificates {
    std::string caPem;
    std::string certPem;  // the server's certificate
    std::string keyPem;   // the server's private key (never written to disk)
};

// Makes a fresh CA and a server certificate for `hosts` (IP literals become IP names, the rest
// DNS names), valid from an hour ago for two days. Throws std::runtime_error on an OpenSSL
// failure.
Certificates MakeCertificates(const std::vector<std::string>& hosts);

// Writes `pem` to `path` (replacing it). Throws std::runtime_error when it cannot.
void WritePemFile(const std::string& path, const std::string& pem);

// A CA that signed nothing this server presents: for tests that a client refuses a peer it does
// not trust.
std::string MakeUnrelatedCaPem();

}  // namespace testserver
