// The relay between the application's life and the saved records: it lives on its own
// persistent object ("----------FileDelegate----------", made on first access) and turns the
// engine's pause and quit callbacks into the events onPause and onQuit, to which every record
// opened in this run subscribes its save. openedFiles lists those records' files, one entry
// per distinct path, in opening order; entries and subscriptions are never removed. It also
// holds what this run's file work must remember: the news for the player that a saved record
// could not be read, and the folders whose unfinished saves were looked for.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Engine/Event.h"
#include "Vorl/Scripton.h"

namespace Vorl {

class FileDelegate : public Scripton<FileDelegate> {
public:
    // An event: handlers run in the order they subscribed (see Engine/Event.h).
    template <class... Args>
    using Event = Engine::Event<Args...>;

    struct Data {
        std::string path;
        std::string jsonData; // the record's JSON when it was opened; only path is consulted
        template <class V>
        void Fields(V& v) {
            v("path", path);
            v("jsonData", jsonData);
        }
    };

    Event<bool> onPause; // true when the application goes into pause, false when it resumes
    Event<> onQuit;
    std::vector<Data> openedFiles;

    std::string notice;                      // for the player, once; see File::TakeNotice
    std::vector<std::string> checkedFolders; // folders whose unfinished saves were finished
    bool savingOffLogged = false;            // the line that this run saves nothing is written

    bool IsOpened(const std::string& path) const {
        for (const Data& file : openedFiles)
            if (file.path == path) return true;
        return false;
    }

    // The notice, handed out once (empty when there is none or no relay was made).
    static std::string TakeNotice() {
        return _instance ? std::exchange(_instance->notice, std::string()) : std::string();
    }
    static bool HasNotice() { return _instance && !_instance->notice.empty(); }

    void OnApplicationPause(bool paused) override { onPause.Invoke(paused); }
    void OnApplicationQuit() override { onQuit.Invoke(); }
};

} // namespace Vorl
