// Sections: [SECTION] Worker, [SECTION] Reading, [SECTION] Writing, [SECTION] Journal,
// [SECTION] Open and save.
#include "Vorl/File.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <utility>
#include <vector>
#include <system_error>
#include <thread>

#include "Engine/Log.h"
#include "Engine/SafeFile.h"
#include "Vorl/Cryptography.h"
#include "Vorl/NrbfString.h"
#include "Vorl/String.h"

namespace Vorl {
namespace {

// ------------------------------------------------------------------------------------------------
// [SECTION] Worker
// ------------------------------------------------------------------------------------------------

// Runs `work` on a new thread and waits for it: the caller is blocked for the whole file work,
// so nothing else touches the records, the relay or the device settings meanwhile. An
// exception of the work is passed back to the caller.
// The browser build has no threads: there the work runs directly, which blocks the caller
// just the same.
template <class Work>
void RunOnWorker(Work&& work) {
#ifdef __EMSCRIPTEN__
    work();
#else
    std::exception_ptr failure;
    std::thread worker([&] {
        try {
            work();
        } catch (...) { failure = std::current_exception(); }
    });
    worker.join();
    if (failure) std::rethrow_exception(failure);
#endif
}

// ------------------------------------------------------------------------------------------------
// [SECTION] Reading
// ------------------------------------------------------------------------------------------------

std::string_view WithoutByteOrderMark(std::string_view text) {
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    return text;
}

// What reading an existing file came to. Damaged content is the design's unreadable file (it
// is replaced); a file that could not be read at all may still be whole, so it is never deleted.
enum class ReadOutcome { Read, Missing, Damaged, NotReadable };

// Reads the record from an existing file, with the reason when it cannot.
ReadOutcome ReadRecord(const std::string& path, const File::Codec& codec, std::string& error) {
    std::string content;
    switch (Engine::SafeFile::Read(path, content, error)) {
    case Engine::SafeFile::ReadStatus::Read: break;
    case Engine::SafeFile::ReadStatus::Missing: return ReadOutcome::Missing;
    case Engine::SafeFile::ReadStatus::NotReadable: return ReadOutcome::NotReadable;
    case Engine::SafeFile::ReadStatus::TooLarge: return ReadOutcome::Damaged;
    }
    std::string json;
    if (Device::instance()->encrypt) {
        std::string base64;
        if (!NrbfString::Read(content, base64, error)) return ReadOutcome::Damaged;
        std::optional<std::string> plain = Cryptography::Decrypt(base64, &error);
        if (!plain) return ReadOutcome::Damaged;
        json = WithoutByteOrderMark(*plain);
    } else {
        json = WithoutByteOrderMark(content);
    }
    if (json.empty()) {
        error = "the file holds no record";
        return ReadOutcome::Damaged;
    }
    if (Engine::Json::Result result = codec.read(json); !result) {
        error = result.Damage(); // where and what kind, never what was read
        return ReadOutcome::Damaged;
    }
    return ReadOutcome::Read;
}

// ------------------------------------------------------------------------------------------------
// [SECTION] Writing
// ------------------------------------------------------------------------------------------------

// The file content of a record's JSON in the current format.
bool Encode(const std::string& json, std::string& content, std::string& error) {
    if (!Device::instance()->encrypt) {
        content = json;
        return true;
    }
    std::optional<std::string> base64 = Cryptography::Encrypt(json, &error);
    if (!base64) return false;
    content = NrbfString::Write(*base64);
    return true;
}

// Writes the record to `path` on the calling thread; a failure is logged.
bool WriteRecord(const std::string& path, const File::Codec& codec) {
    std::string content, error;
    if (Encode(codec.write(), content, error) &&
        Engine::SafeFile::Replace(path, content, error, detail::fileWriteHookForTests))
        return true;
    Engine::Log::Error("Could not save " + path + ": " + error);
    return false;
}

// ------------------------------------------------------------------------------------------------
// [SECTION] Journal
// ------------------------------------------------------------------------------------------------
// Records saved together are first written, whole, into one journal file beside them; then each
// record file is replaced; then the journal goes. A run that ends in between leaves the journal,
// and the next open in that folder writes its records again before reading any. The journal
// holds file names inside its own folder only, with their bytes in Base64.

struct JournalEntry {
    std::string name;    // the record's file name, in the journal's folder
    std::string content; // the file's bytes, Base64
    template <class V>
    void Fields(V& v) {
        v("name", name);
        v("content", content);
    }
};
struct Journal {
    std::vector<JournalEntry> files;
    template <class V>
    void Fields(V& v) {
        v("files", files);
    }
};

std::filesystem::path JournalPath(const std::string& recordPath) {
    return std::filesystem::path(recordPath).parent_path() / File::JournalName;
}

// A file name that stays in its folder.
bool IsPlainName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

// Finishes the save a journal in `folder` stands for, if there is one; on the calling thread.
void FinishJournal(const std::filesystem::path& folder) {
    const std::string path = (folder / File::JournalName).string();
    Engine::SafeFile::RemoveLeftovers(path);
    std::string text, error;
    switch (Engine::SafeFile::Read(path, text, error)) {
    case Engine::SafeFile::ReadStatus::Missing: return;
    case Engine::SafeFile::ReadStatus::Read: break;
    case Engine::SafeFile::ReadStatus::NotReadable:
    case Engine::SafeFile::ReadStatus::TooLarge: {
        const std::string aside = Engine::SafeFile::KeepAside(path);
        Engine::Log::Error("The journal of an unfinished save, " + path + ", could not be read (" + error + "); " +
                           (aside.empty() ? "left it in place." : "kept it as " + aside + "."));
        return;
    }
    }
    Journal journal;
    Engine::Json::Result result = Engine::Json::Read(text, journal);
    std::vector<std::pair<std::string, std::string>> files; // path, bytes
    for (const JournalEntry& entry : journal.files) {
        std::optional<std::string> bytes = Cryptography::FromBase64(entry.content);
        if (!bytes || !IsPlainName(entry.name)) {
            if (result) result = Engine::Json::Result::Failure("an entry is not a file of this folder");
            break;
        }
        files.emplace_back((folder / entry.name).string(), std::move(*bytes));
    }
    if (!result) {
        const std::string aside = Engine::SafeFile::KeepAside(path);
        Engine::Log::Error("The journal of an unfinished save, " + path + ", is damaged (" + result.Damage() + "); " +
                           (aside.empty() ? "left it in place" : "kept it as " + aside) +
                           ", and no record was changed.");
        return;
    }
    std::string names;
    bool written = true;
    for (const auto& [file, bytes] : files) {
        std::string failure;
        if (!Engine::SafeFile::Replace(file, bytes, failure)) {
            Engine::Log::Error("Could not finish the save of " + file + ": " + failure);
            written = false;
        }
        names += (names.empty() ? "" : ", ") + std::filesystem::path(file).filename().string();
    }
    // Kept when a record could not be written, so that the next start tries again.
    if (written) File::Delete(path);
    Engine::Log::Warning("The last run ended in the middle of saving " + names + "; " +
                         (written ? "finished that save." : "the save is not finished yet."));
}

} // namespace

// ------------------------------------------------------------------------------------------------
// [SECTION] Open and save
// ------------------------------------------------------------------------------------------------

void File::Delete(const std::filesystem::path& path) {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
}

void File::OpenRecord(const std::shared_ptr<ISerializable>& record, const Codec& codec, const std::string& path,
                      FileDelegate& relay, FileOpening* opening) {
    const Device& device = *Device::instance();
    FileOpening found;
    RunOnWorker([&] {
        // False when the file on disk is to be kept as it is: this run's record is then not
        // written over it.
        bool saveOverFile = true;
        // What the player is told, once, when this record's old bytes were put aside.
        const auto tellPlayer = [&] {
            if (!opening) relay.notice = "Your saved progress could not be read; a copy was kept.";
        };
        try {
            if (const std::string folder = std::filesystem::path(path).parent_path().string();
                std::find(relay.checkedFolders.begin(), relay.checkedFolders.end(), folder) ==
                relay.checkedFolders.end()) {
                relay.checkedFolders.push_back(folder);
                FinishJournal(folder);
            }
            Engine::SafeFile::RemoveLeftovers(path);
            std::string error;
            ReadOutcome outcome = ReadRecord(path, codec, error);
            // Without sound device settings the format and the key are guesses: content that
            // does not decode may well be whole, and a file written now might not read once the
            // settings are mended. Only a record that read well (so the settings fit it) is saved.
            if (!device.intact()) {
                if (outcome == ReadOutcome::Damaged) {
                    outcome = ReadOutcome::NotReadable;
                    error = "the device settings that hold its format are missing or damaged; " + error;
                }
                if (!std::exchange(relay.savingOffLogged, true))
                    Engine::Log::Error("The device settings are missing or damaged (see above): saved records that do "
                                       "not read with them are left as they are, and no record file is made this run.");
                if (outcome == ReadOutcome::Missing) found.state = FileState::Missing;
                if (outcome != ReadOutcome::Read) saveOverFile = false;
            }
            switch (outcome) {
            case ReadOutcome::Read:
                if (codec.fromNewerBuild()) {
                    found = {FileState::Newer, "it was written by a newer version of the game"};
                    Engine::Log::Error(path +
                                       " was written by a newer version of the game; left it as it is. This run plays "
                                       "on a fresh record, which is not saved over it.");
                    saveOverFile = false;
                }
                break;
            case ReadOutcome::Missing:
                found.state = FileState::Missing;
                if (saveOverFile) WriteRecord(path, codec);
                break;
            case ReadOutcome::Damaged: {
                if (device.Logs(LogType::Error))
                    Engine::Log::Error("Can't deserialize, file format not found.\nAttemping create another file. \n" +
                                       error);
                // The old bytes are kept aside, never deleted: a changed setting or a cut file may
                // still be worth something to the player.
                const std::string aside = Engine::SafeFile::KeepAside(path);
                if (aside.empty()) {
                    found = {FileState::NotReadable, "it was damaged (" + error + ") and could not be moved aside"};
                    Engine::Log::Error("Could not read " + path + ": it is damaged (" + error +
                                       ") and could not be moved aside; left it in place. This run plays on a fresh "
                                       "record, which is not saved over it.");
                    saveOverFile = false;
                    break;
                }
                found = {FileState::Damaged, "it was damaged (" + error + "); a copy was kept as " +
                                                 std::filesystem::path(aside).filename().string() +
                                                 " and a fresh one started"};
                Engine::Log::Error("Could not read " + path + ": it is damaged (" + error + "); kept it as " + aside +
                                   " and started a fresh record.");
                WriteRecord(path, codec); // the record is still the fresh one
                tellPlayer();
                break;
            }
            case ReadOutcome::NotReadable:
                found = {FileState::NotReadable, "it could not be read (" + error + ")"};
                if (const std::string aside = saveOverFile ? Engine::SafeFile::KeepAside(path) : std::string();
                    !aside.empty()) {
                    Engine::Log::Error("Could not read " + path + " (" + error + "); kept it as " + aside +
                                       " and started a fresh record.");
                    WriteRecord(path, codec);
                    tellPlayer();
                } else {
                    Engine::Log::Error("Could not read " + path + " (" + error +
                                       "); left it in place. This run plays on a fresh record, which is not saved "
                                       "over it.");
                    saveOverFile = false;
                }
                break;
            }
        } catch (const std::exception& failure) {
            found = {FileState::NotReadable, std::string("it could not be opened (") + failure.what() + ")"};
            Engine::Log::Error("Could not open " + path + " (" + failure.what() +
                               "); this run plays on a fresh record, which is not saved.");
            saveOverFile = false;
        }
        // A record whose fresh file could not be written keeps its path and is still saved at
        // the save points, so the progress of this run gets another chance to reach the disk.
        record->path(path);
        if (!saveOverFile || relay.IsOpened(path)) return;
        relay.openedFiles.push_back({path, codec.write()});
        relay.onQuit.Subscribe([record, codec] { SaveAtEvent("quit", record, codec); });
        if (device.saveEvent == SaveEvent::OnPause)
            relay.onPause.Subscribe([record, codec](bool paused) {
                if (paused) SaveAtEvent("pause", record, codec);
            });
    });
    if (device.Logs(LogType::Info)) Engine::Log::Info("File Openned.\n" + path);
    if (opening) *opening = std::move(found);
}

bool File::SaveTogether(const std::vector<Pending>& records) {
    bool written = true;
    RunOnWorker([&] {
        const FileDelegate* relay = FileDelegate::instance();
        std::vector<std::pair<std::string, std::string>> files; // path, content
        for (const Pending& record : records) {
            if (record.path.empty() || !relay->IsOpened(record.path)) continue; // kept as it is
            std::string content, error;
            if (!Encode(record.write(), content, error)) {
                Engine::Log::Error("Could not save " + record.path + ": " + error);
                written = false;
                continue;
            }
            if (Device::instance()->Logs(LogType::Info))
                Engine::Log::Info(String::format("File saved, event {0}\n{1}", "change", record.path));
            files.emplace_back(record.path, std::move(content));
        }
        if (files.empty()) return;
        std::string journalPath, error;
        if (files.size() > 1) {
            Journal journal;
            for (const auto& [path, content] : files)
                journal.files.push_back(
                    {std::filesystem::path(path).filename().string(), Cryptography::ToBase64(content)});
            journalPath = JournalPath(files.front().first).string();
            if (!Engine::SafeFile::Replace(journalPath, Engine::Json::Write(journal), error)) {
                // Without the journal the records are not written one by one: they could disagree.
                Engine::Log::Error("Could not save " + journalPath + ": " + error);
                written = false;
                return;
            }
        }
        for (const auto& [path, content] : files) {
            if (Engine::SafeFile::Replace(path, content, error, detail::fileWriteHookForTests)) continue;
            Engine::Log::Error("Could not save " + path + ": " + error);
            written = false;
        }
        // Gone also after a failed write: each file is whole (old or new), and the next save
        // point writes them again; a journal left behind would later undo that newer save.
        if (!journalPath.empty()) Delete(journalPath);
    });
    return written;
}

void File::SaveAtEvent(const char* label, const std::shared_ptr<ISerializable>& record, const Codec& codec) {
    RunOnWorker([&] {
        // The line comes before the write.
        if (Device::instance()->Logs(LogType::Info))
            Engine::Log::Info(String::format("File saved, event {0}\n{1}", label, record->path()));
        SaveRecord(record->path(), codec);
    });
}

bool File::SaveRecord(const std::string& path, const Codec& codec) {
    bool written = false;
    RunOnWorker([&] { written = WriteRecord(path, codec); });
    return written;
}

} // namespace Vorl
