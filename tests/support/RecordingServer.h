#pragma once

#include "server/link/RequestCode.h"
#include "server/link/ServerBase.h"

#include <string>
#include <utility>
#include <vector>

namespace testsupport {

// A game-server facade that keeps what it is asked to send and delivers what a test hands it,
// for tests of the views and states that talk to the server (the transports have their own
// loopback tests against the real test server).
class RecordingServer : public Tessary::Server::ServerBase {
public:
    struct Sent {
        Tessary::Server::RequestCode code;
        std::string data;
    };

    void Connect() override { ++connects; }
    void LeaveRoom() override { Send(Tessary::Server::RequestCode::leaveRoom, ""); }
    void Send(Tessary::Server::RequestCode code, const std::string& data,
              std::shared_ptr<const std::vector<std::uint8_t>> = nullptr) override {
        if (HoldIfWaiting(code, data)) return;
        sent.push_back({code, data});
    }
    bool IsConnected() const override { return connected; }
    void DisconnectAsync() override {
        ++asyncDisconnects;
        connected = false;
    }
    void Disconnect() override {
        ++disconnects;
        ServerBase::Disconnect();
    }

    // Raises MessageGot as the frame pump would.
    void Deliver(const std::string& action, const std::string& data = "") { MessageGot.Raise(action, data); }
    // Reports a connection result as the transport would (a success also sends what was held).
    void ReportConnection(bool success, const std::optional<std::string>& error = std::nullopt) {
        connected = success;
        if (success) OnConnected();
        else ConnectionResult.Raise(false, error);
    }

    // How many envelopes with this code were sent.
    int Count(Tessary::Server::RequestCode code) const {
        int n = 0;
        for (const auto& s : sent) n += s.code == code;
        return n;
    }

    std::vector<Sent> sent;
    int connects = 0;
    int disconnects = 0;
    int asyncDisconnects = 0;
    // What IsConnected answers.
    bool connected = true;

protected:
    void DoUpdate() override {}
};

}  // namespace testsupport
