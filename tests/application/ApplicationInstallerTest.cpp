/*
 * Drives an ApplicationInstaller with scripted states and checks how start-up moves from one state
 * to the next. The fixture's factory hands over six states that write their names into one shared
 * trace, and keeps its own pointers to them so that a test can raise a completion by hand. The
 * tests cover a chain that runs through by itself, one that waits, repeated completions, and a
 * sign-in step that stays silent or answers late.
 */
#include "application/launcher/ApplicationInstaller.h"
#include "tests/support/EngineFixture.h"

#include <string>
#include <vector>

namespace {

using Tessary::Application::ApplicationInstaller;
using Tessary::Application::ApplicationInstallerStates;
using Tessary::Application::InstallStates;

// A state that records its calls and completes at once or when told.
struct ScriptedState : Common::FSM::IState {
    ScriptedState(std::string name, std::vector<std::string>& trace, bool completesAtOnce)
        : name(std::move(name)), trace(trace), completesAtOnce(completesAtOnce) {}
    void OnEnterState() override {
        trace.push_back(name);
        // Raising can enter the next state before this call returns, so the name is traced first;
        // the other way round, a chain of instant states would be recorded backwards.
        if (completesAtOnce) StateComplete.Raise();
    }
    void OnExitState() override {}
    std::string name;
    std::vector<std::string>& trace;
    bool completesAtOnce;
};

class InstallerTest : public testsupport::EngineFixture {
protected:
    std::shared_ptr<ScriptedState> Make(const char* name, bool atOnce = true) {
        auto s = std::make_shared<ScriptedState>(name, trace, atOnce);
        made.push_back(s);
        return s;
    }
    ApplicationInstaller::StatesFactory Factory(bool connectWaits = false) {
        return [this, connectWaits] {
            // A braced list is evaluated left to right, so made follows the order of the chain:
            // made[0] is the first state and made[1] is ConnectToServer, which the tests rely on.
            return InstallStates{Make("ApplicationManagerInstall"), Make("ConnectToServer", !connectWaits),
                                 Make("AdsInstall"),            Make("UpdateDatabase"),
                                 Make("CreateInputStrategy"),   Make("LoadLocalization")};
        };
    }
    std::vector<std::string> trace;
    std::vector<std::shared_ptr<ScriptedState>> made;
};

TEST_F(InstallerTest, StatesThatCompleteAtOnceRunTheWholeChainInsideInstall) {
    int completed = 0;
    ApplicationInstaller installer(Factory(), [&](std::function<void()> signedIn) {
        trace.push_back("sign-in");
        signedIn();
    });
    installer.InstallComplete.Add([&] { ++completed; });
    installer.Install();
    EXPECT_EQ(trace, (std::vector<std::string>{"ApplicationManagerInstall", "sign-in", "ConnectToServer", "AdsInstall",
                                               "UpdateDatabase", "CreateInputStrategy", "LoadLocalization"}));
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(installer.CurrentState(), ApplicationInstallerStates::LoadLocalization);
    EXPECT_EQ(log.Errors(), 0);
}

TEST_F(InstallerTest, AWaitingStateHoldsTheChainUntilItCompletes) {
    int completed = 0;
    // With no sign-in step, the first state's completion leads straight on to ConnectToServer.
    ApplicationInstaller installer(Factory(true), nullptr);
    installer.InstallComplete.Add([&] { ++completed; });
    installer.Install();
    EXPECT_EQ(installer.CurrentState(), ApplicationInstallerStates::ConnectToServer);
    EXPECT_EQ(completed, 0);
    made[1]->StateComplete.Raise();
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(installer.CurrentState(), ApplicationInstallerStates::LoadLocalization);
}

TEST_F(InstallerTest, CompletionHandlersAreRemovedAsTheyRun) {
    ApplicationInstaller installer(Factory(true), nullptr);
    installer.Install();
    made[0]->StateComplete.Raise();  // a second completion of the first state fires nothing
    EXPECT_EQ(installer.CurrentState(), ApplicationInstallerStates::ConnectToServer);
    EXPECT_EQ(log.Errors(), 0);
    made[1]->StateComplete.Raise();
    // The first raise already ran the chain to its end; this one must find no handler, or
    // AdsInstall would be entered twice.
    made[1]->StateComplete.Raise();
    EXPECT_EQ(log.Errors(), 0);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "AdsInstall"), 1);
}

TEST_F(InstallerTest, SignInThatNeverSucceedsLeavesStartUpInTheFirstState) {
    // The first state completes at once here, yet the chain stays put, because moving on also
    // needs the sign-in callback to be called.
    ApplicationInstaller installer(Factory(), [](std::function<void()>) {});
    installer.Install();
    EXPECT_EQ(installer.CurrentState(), ApplicationInstallerStates::ApplicationManagerInstall);
    EXPECT_EQ(trace, (std::vector<std::string>{"ApplicationManagerInstall"}));
}

TEST_F(InstallerTest, LateSignInAfterTheInstallerIsGoneDoesNothing) {
    std::function<void()> later;
    {
        ApplicationInstaller installer(Factory(), [&](std::function<void()> signedIn) { later = signedIn; });
        installer.Install();
    }
    // The copied callback outlives its installer, so it must notice that and return; if it still
    // advanced the chain, the trace would gain ConnectToServer.
    later();
    EXPECT_EQ(trace, (std::vector<std::string>{"ApplicationManagerInstall"}));
}

}  // namespace
