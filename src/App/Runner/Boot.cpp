#include "App/Runner/Boot.h"

#include "App/Runner/GameKeys.h"
#include "Engine/Ads/AdServices.h"
#include <csignal>

#include "Engine/Application.h"
#include "Engine/DataFolderLock.h"
#include "Engine/Log.h"
#include "Engine/Paths.h"
#include "Engine/PreferenceStore.h"
#include "Engine/Resources.h"
#include "Engine/Scene.h"
#include "Engine/Time.h"
#include "Engine/World.h"
#include "Flow/BoardSession.h"
#include "Scenes/SceneCatalog.h"

#ifndef SLIDEPAINT_SOURCE_DIR
#define SLIDEPAINT_SOURCE_DIR ""
#endif

namespace App {
namespace {
bool g_dataFolderInUse = false;
} // namespace

bool DataFolderInUse() { return g_dataFolderInUse; }

bool Boot(const LaunchOptions& options, bool virtualClock, std::string& error) {
    using namespace Engine;
    Application::InstallModules();
    if (virtualClock) Time::SetClock(std::make_shared<VirtualClock>());
    else
        Time::SetClock(std::make_shared<MonotonicClock>());

#ifdef SIGXFSZ
    // A file-size limit must not kill the game in the middle of its saves: a write past it then
    // fails like a full disk, and each save takes its failed-write path (logged, the old file
    // kept, the temporary file removed). Set before the first write (the lock file).
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    // A bad scene name is refused before the data folder is taken or read.
    Scenes::RegisterAll();
    const std::string first = options.scene.empty() ? SceneManager::SceneName(0) : options.scene;
    if (!SceneManager::IsRegistered(first)) {
        error = "unknown scene \"" + first + "\"";
        return false;
    }
    if (!options.dataDir.empty()) Paths::SetPersistentDataPath(options.dataDir);
    // One copy of the game per data folder, before anything in it is read or cleared.
    std::string lockMessage;
    switch (DataFolderLock::Acquire(Paths::PersistentDataPath(), lockMessage)) {
    case DataFolderLock::Outcome::Held: break;
    case DataFolderLock::Outcome::InUse:
        error = lockMessage;
        g_dataFolderInUse = true;
        return false;
    case DataFolderLock::Outcome::NotLocked: Log::Warning(lockMessage); break;
    }
    if (!options.resources.empty()) Resources::SetRoot(options.resources);
    else if (!Resources::FindRoot(options.executable, SLIDEPAINT_SOURCE_DIR))
        Log::Error("Assets/Resources was not found near the working directory or the executable; "
                   "give it with --resources DIR.");

    PreferenceStore::Load();
    for (const std::string& assignment : options.prefs) PreferenceStore::SetOverride(assignment);
    Application::AddQuitListener([] { PreferenceStore::Save(); });
    // Players see no stand-in ads in a window; a developer asks for them.
    Ads::SetSimulatedInWindow(options.simulatedAds || PreferenceStore::GetInt(SimulatedAdsPreference, 0) == 1);

    // A level link is opened (or refused, with its notice for the menu) before the first scene,
    // which then goes to its board; nothing saved is read or written for it.
    if (options.level) BoardSession::OpenLink(*options.level);

    SceneManager::LoadSceneNow(first);
    GameKeys::Install();
    return true;
}

void Shutdown() { Engine::World::Clear(); }

} // namespace App
