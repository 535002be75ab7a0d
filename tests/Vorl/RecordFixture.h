// Fixture for saved records: a fresh world (EngineTest), an empty persistent data folder and a
// resources folder whose Device asset holds the constructed defaults, which a test changes
// through Vorl::Device::instance(). Tests that open their own record types unload them in
// their fixture, so every test opens its records afresh.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "Engine/Paths.h"
#include "Engine/Resources.h"
#include "EngineFixture.h"
#include "Flow/GameData.h"
#include "Vorl/Device.h"
#include "Vorl/Prefs.h"

class RecordTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        static int counter = 0;
        _folder = std::filesystem::temp_directory_path() /
                  ("slidepaint-records-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        std::filesystem::remove_all(_folder);
        dataFolder = _folder / "data";
        std::filesystem::create_directories(dataFolder);
        std::filesystem::create_directories(_folder / "resources");
        std::ofstream(_folder / "resources" / "Device.json") << "{}";
        _previousRoot = Engine::Resources::Root();
        Engine::Resources::SetRoot(_folder / "resources");
        Engine::Paths::SetPersistentDataPath(dataFolder);
        UnloadShared();
    }
    void TearDown() override {
        EngineTest::TearDown();
        UnloadShared();
        Engine::Resources::SetRoot(_previousRoot);
        std::filesystem::remove_all(_folder);
    }

    static Vorl::Device& device() { return *Vorl::Device::instance(); }
    void UseDevice(Vorl::LogType log, Vorl::SaveEvent save = Vorl::SaveEvent::OnQuit, bool encrypt = false) {
        device().logType = log;
        device().saveEvent = save;
        device().encrypt = encrypt;
    }

    std::filesystem::path PathOf(const std::string& fileName) const { return dataFolder / fileName; }
    std::string ReadData(const std::string& fileName) const {
        std::ifstream file(PathOf(fileName), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), {});
    }
    void WriteData(const std::string& fileName, const std::string& bytes) const {
        std::ofstream(PathOf(fileName), std::ios::binary) << bytes;
    }
    bool Exists(const std::string& fileName) const { return std::filesystem::exists(PathOf(fileName)); }
    // Files in the data folder other than the records themselves (left-over temporaries).
    int StrayFiles(const std::string& recordFileName) const {
        int count = 0;
        for (const auto& entry : std::filesystem::directory_iterator(dataFolder))
            count += entry.path().filename() != recordFileName;
        return count;
    }

    std::filesystem::path dataFolder;

private:
    static void UnloadShared() {
        GameData::Unload();
        Vorl::Prefs::Unload();
        Vorl::Device::Unload();
    }
    std::filesystem::path _folder, _previousRoot;
};
