// The device settings of the toolkit's saved records: which of its log lines are written, when
// records are saved, the record file extension and the save encryption settings. Loaded once
// from the settings asset "Device" (Assets/Resources/Device.json) and read-only at run time.
// The cipher strings are secrets of the save format: never put them in a log line.
// Settings that cannot work (cipher strings of the wrong length while `encrypt` is set, an
// extension that is not a plain name part) make the asset damaged (intact() false): records that
// do not read with it are then left as they are and no record file is made (Vorl/File.h).
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "Vorl/ScriptableSingleton.h"

namespace Vorl {

// Flags of the toolkit's file and preference log lines; both may be set.
enum class LogType : int { None = 0, Info = 1, Error = 2 };
constexpr LogType operator|(LogType a, LogType b) {
    return static_cast<LogType>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr bool HasFlag(LogType set, LogType flag) { return (static_cast<int>(set) & static_cast<int>(flag)) != 0; }

// When records are written: at quit only, or also each time the application goes into pause.
enum class SaveEvent : int { OnQuit = 0, OnPause = 1 };

class Device : public ScriptableSingleton<Device> {
public:
    LogType logType = LogType::None;
    SaveEvent saveEvent = SaveEvent::OnQuit;
    std::string fileDirectory = "/Vorl/File/Files";    // kept with the settings; paths do not use it
    std::string fileType = ".ea";                      // extension of every record file
    std::string passwordHash = "11110000111100001111"; // key derivation password, 20 characters
    std::string saltKey = "000011110000111100";        // key derivation salt, 18 characters
    std::string viKey = "1111000011110000";            // initialisation vector, 16 characters
    bool encrypt = false;                              // records are written and read encrypted

    template <class V>
    void Fields(V& v) {
        v("logType", logType);
        v("saveEvent", saveEvent);
        v("fileDirectory", fileDirectory);
        v("fileType", fileType);
        v("passwordHash", passwordHash);
        v("saltKey", saltKey);
        v("viKey", viKey);
        v("encrypt", encrypt);
    }

    // The settings editor's checks of the three cipher strings (counted in characters); the
    // loading checks them too (KeepInRange).
    static bool PasswordHashVal(std::string_view ph);
    static bool SaltKeyVal(std::string_view sk);
    static bool VIKeyVal(std::string_view vi);

    // `fileName` inside the persistent data folder.
    static std::filesystem::path filePath(const std::string& fileName);

    bool Logs(LogType flag) const { return HasFlag(logType, flag); }

    // Called once the asset is read: notes every setting the saves cannot work with (never its
    // value), and puts an extension with a path in it back to the default.
    void KeepInRange(std::vector<std::string>& notes);
};

} // namespace Vorl
