#pragma once

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessRunner.h"
#include "engine/core/MainThread.h"
#include "engine/core/ProcessState.h"
#include "engine/runtime/UiSystems.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <memory>

namespace testsupport {

// A fresh process state, a headless engine on a manual clock (60 frames a second) with the
// interface systems (pointer events, layout; no drawing) and a log capture, for every test.
class EngineFixture : public ::testing::Test {
protected:
    EngineFixture() {
        engine::MainThread::Reset();
        engine::ProcessState::Reset();
        engineInstance = std::make_unique<engine::Engine>();
        engine::InstallUiSystems(*engineInstance);
        runner = std::make_unique<engine::HeadlessRunner>(*engineInstance);
    }
    ~EngineFixture() override {
        runner.reset();
        engineInstance.reset();
        engine::ProcessState::Reset();
        engine::MainThread::Reset();
    }

    engine::Engine& Engine() { return *engineInstance; }
    engine::HeadlessRunner& Runner() { return *runner; }
    engine::Scheduler& Scheduler() { return engineInstance->GetScheduler(); }
    engine::SceneManager& Scenes() { return engineInstance->Scenes(); }

    LogCapture log;

private:
    std::unique_ptr<engine::Engine> engineInstance;
    std::unique_ptr<engine::HeadlessRunner> runner;
};

}  // namespace testsupport
