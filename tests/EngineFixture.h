// Test fixture for anything that runs the frame loop: a fresh world on the virtual clock,
// and log lines captured so tests can look for them.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/Application.h"
#include "Engine/Log.h"

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Application::ResetForTests();
        Engine::Log::SetEcho(false);
        _sink = Engine::Log::AddSink([this](Engine::LogLevel level, const std::string& line) {
            logLines.push_back(line);
            logLevels.push_back(level);
        });
    }
    void TearDown() override {
        Engine::Application::ResetForTests();
        Engine::Log::RemoveSink(_sink);
        Engine::Log::SetEcho(true);
    }

    void RunFrames(int count) {
        for (int i = 0; i < count; ++i) Engine::Application::Frame();
    }
    int CountLog(const std::string& line) const {
        int count = 0;
        for (const std::string& logged : logLines) count += logged == line;
        return count;
    }
    bool LogContains(const std::string& fragment) const {
        for (const std::string& logged : logLines)
            if (logged.find(fragment) != std::string::npos) return true;
        return false;
    }

    std::vector<std::string> logLines;
    std::vector<Engine::LogLevel> logLevels;

private:
    int _sink = 0;
};
