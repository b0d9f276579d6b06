#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace testsupport {

// A certificate and its private key, both PEM.
struct TestCertificate {
    std::string certificatePem;
    std::string keyPem;
};

// A throwaway certificate authority made in memory for one test (P-256, valid from an hour ago
// for a day), and the server certificates it signs.
class TestCa {
public:
    explicit TestCa(const std::string& commonName = "Dominoes Test CA");
    ~TestCa();
    TestCa(const TestCa&) = delete;
    TestCa& operator=(const TestCa&) = delete;

    // The CA's own certificate, PEM.
    const std::string& CertificatePem() const { return certificatePem; }
    // Writes the CA certificate to `file` (for a client's CA-file setting).
    void WriteCertificate(const std::filesystem::path& file) const;

    // A server certificate for these DNS names and IP addresses (subject alternative names).
    TestCertificate Issue(const std::vector<std::string>& dnsNames, const std::vector<std::string>& ipAddresses) const;

private:
    struct Keys;
    std::unique_ptr<Keys> keys;
    std::string certificatePem;
};

}  // namespace testsupport
