// Saved records on disk: one file per record type in the persistent data folder, named
// "(" + the type's full name + ")" + fileName + the device's extension, e.g. "(GameData).ea".
// The file holds the record's compact JSON, or, with the device's `encrypt` set, an MS-NRBF
// stream whose root string is the Base64 text of the encrypted JSON.
//
// Every open and save does its file work on a new worker thread that the caller starts and
// joins at once, so file work never overlaps other file work or the main thread; call these
// from the main thread only. A save replaces the file safely: the new content goes to a
// temporary file in the same folder, is flushed to disk and then renamed over the old file, so
// an interrupted or failed save leaves the previous file whole. A failed write is logged (always)
// with the path and the reason, and the record in memory is left as it was. Records saved
// together (SaveNow with several) go through a journal, so that a run that ends between two of
// them is finished by the next open: records that are saved together never disagree.
#pragma once

#include <concepts>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Engine/Json.h"
#include "Vorl/Device.h"
#include "Vorl/FileDelegate.h"
#include "Vorl/ISerializable.h"

namespace Vorl {

// A type that can be opened with File::Open: default-constructible, listing its fields for
// Engine::Json, and naming itself for its file: `static constexpr const char* fullName` is the
// namespace-qualified name with "." between namespaces and "+" before a nested class
// ("GameData", "Vorl.Prefs", "Vorl.Audio+Data").
template <class T>
concept SavedRecord = std::derived_from<T, ISerializable> && std::default_initializable<T> && std::copyable<T> &&
    Engine::Json::Record<T> && requires {
    { T::fullName } -> std::convertible_to<std::string_view>;
};

// How File::Open found a record's file, for records whose loss the player must hear of: read,
// not there (a fresh one was written), damaged (replaced by a fresh one), not readable at all
// (kept aside or left in place), or written by a newer build of the game (left as it is).
enum class FileState { Read, Missing, Damaged, NotReadable, Newer };
struct FileOpening {
    FileState state = FileState::Read;
    std::string problem; // why an existing file could not be used; empty when read or missing
};

class File {
public:
    // The record of type T read from its file, or a fresh record when there is no file or the
    // file cannot be used. Damaged content (cut, not the format, not decryptable, not the
    // record's JSON, larger than SafeFile::MaxFileSize) is logged with the device's Error flag
    // and always with where and what kind of damage it is (never what was read), moved aside
    // to "<name>.unreadable" (at most SafeFile::KeptCopies copies) and replaced by a fresh
    // record. A file that could not be read at all (no permission, a folder or a FIFO in its
    // place, an I/O error) may be whole: it is moved aside the same way and a fresh file takes
    // its place, or, when it cannot be moved, left where it is and this run's record is not
    // saved over it. Either way the player is told once (TakeNotice), unless the caller asks
    // for `opening` and tells the player itself. When the device settings are missing or
    // damaged, the format and the key are guesses: a record file that does not read is left as
    // it is and not saved over, and no missing one is created this run. The record has its
    // path set and is saved at quit (and at each pause with the OnPause save event); a second
    // open of the same path reads the file again into a new record, which is not registered
    // again.
    // A record type that keeps a format version may say that what it read was written by a
    // newer build (`bool FromNewerBuild() const`): that file is left as it is and logged, and
    // this run plays on a fresh record that is never saved over it (state Newer). A record type
    // with `void KeepInRange()` has it called on what was read.
    // `opening`, when given, receives how the file was found.
    template <SavedRecord T>
    static std::shared_ptr<T> Open(const std::string& fileName = "", FileOpening* opening = nullptr);

    // Writes `file` to file.path() in the current format, replacing the file. False when the
    // write failed (logged); the old file is then untouched.
    template <SavedRecord T>
    static bool Save(const T& file);

    // Writes the records now, each that is saved at the save points (one whose file is kept as it
    // is stays untouched). Several are written together: a journal holding all of them is
    // written first, so that a run ending between two of them leaves the journal, and the next
    // open in that folder finishes the save before anything is read. False when a write failed
    // (logged).
    template <SavedRecord... T>
    static bool SaveNow(const T&... records);

    // The news for the player that a saved record could not be read ("Your saved progress
    // could not be read; a copy was kept."), once; empty when there is none.
    static std::string TakeNotice() { return FileDelegate::TakeNotice(); }
    // Whether TakeNotice has news to hand out (asked every frame, without taking it).
    static bool HasNotice() { return FileDelegate::HasNotice(); }

    // The journal's file name in the data folder.
    static constexpr const char* JournalName = "saves.journal";

    // Deletes the file at `path`; nothing happens when there is none.
    static void Delete(const std::filesystem::path& path);

    template <SavedRecord T>
    static std::string FileName(const std::string& fileName = "") {
        return "(" + std::string(T::fullName) + ")" + fileName + Device::instance()->fileType;
    }

    // How one record is written and read, without its type; File.cpp does the rest.
    struct Codec {
        std::function<std::string()> write;                              // the record's JSON
        std::function<Engine::Json::Result(std::string_view json)> read; // replaces it by one read from JSON
        // After a successful read: true when the content came from a newer build and the record
        // was left fresh (see Open).
        std::function<bool()> fromNewerBuild = [] { return false; };
    };

private:
    struct Pending {
        std::string path;
        std::function<std::string()> write; // the record's JSON
    };
    static bool SaveTogether(const std::vector<Pending>& records);
    static void OpenRecord(const std::shared_ptr<ISerializable>& record, const Codec& codec, const std::string& path,
                           FileDelegate& relay, FileOpening* opening);
    static bool SaveRecord(const std::string& path, const Codec& codec);
    // The save that a pause or the quit runs for one record, with the event's label.
    static void SaveAtEvent(const char* label, const std::shared_ptr<ISerializable>& record, const Codec& codec);
};

namespace detail {
// Tests only: called halfway through writing a file's new content (to interrupt a save).
inline void (*fileWriteHookForTests)() = nullptr;
} // namespace detail

template <SavedRecord T>
std::shared_ptr<T> File::Open(const std::string& fileName, FileOpening* opening) {
    const std::string path = Device::filePath(FileName<T>(fileName)).string();
    auto record = std::make_shared<T>();
    auto newer = std::make_shared<bool>(false);
    Scripton<FileDelegate>::Init();
    Codec codec{
        [record] { return Engine::Json::Write(*record); },
        [record, newer](std::string_view json) {
            T loaded;
            Engine::Json::Result result = Engine::Json::Read(json, loaded);
            if constexpr (requires(const T& t) {
                              { t.FromNewerBuild() } -> std::convertible_to<bool>;
                          }) {
                if (result && loaded.FromNewerBuild()) {
                    *newer = true;
                    return result;
                }
            }
            // A record may bring values no build writes (a hand-edited or damaged file) back to
            // the nearest sound ones, field by field, keeping the rest as read.
            if constexpr (requires(T & t) { t.KeepInRange(); }) {
                if (result) loaded.KeepInRange();
            }
            if (result) *record = std::move(loaded);
            return result;
        },
        [newer] { return *newer; },
    };
    OpenRecord(record, codec, path, *FileDelegate::instance(), opening);
    return record;
}

template <SavedRecord... T>
bool File::SaveNow(const T&... records) {
    std::vector<Pending> pending;
    (pending.push_back({records.path(), [&records] { return Engine::Json::Write(records); }}), ...);
    return SaveTogether(pending);
}

template <SavedRecord T>
bool File::Save(const T& file) {
    return SaveRecord(file.path(), Codec{[&file] { return Engine::Json::Write(file); }, {}});
}

} // namespace Vorl
