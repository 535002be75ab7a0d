// Sections: [SECTION] Worker, [SECTION] Reading, [SECTION] Writing, [SECTION] Open and save.
#include "Vorl/File.h"

#include <exception>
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
        error = result.Error();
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
        try {
            Engine::SafeFile::RemoveLeftovers(path);
            std::string error;
            ReadOutcome outcome = ReadRecord(path, codec, error);
            // Without the device settings the format and the key are guesses, so content that
            // does not decode may well be whole: it is kept like a file that cannot be read.
            if (outcome == ReadOutcome::Damaged && !device.intact()) {
                outcome = ReadOutcome::NotReadable;
                error = "the device settings that hold its format are missing or damaged; " + error;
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
                WriteRecord(path, codec);
                break;
            case ReadOutcome::Damaged:
                found = {FileState::Damaged, "it was damaged (" + error + ") and was replaced by a fresh one"};
                if (device.Logs(LogType::Error))
                    Engine::Log::Error("Can't deserialize, file format not found.\nAttemping create another file. \n" +
                                       error);
                Delete(path);
                WriteRecord(path, codec); // the record is still the fresh one
                break;
            case ReadOutcome::NotReadable:
                found = {FileState::NotReadable, "it could not be read (" + error + ")"};
                if (const std::string aside = device.intact() ? Engine::SafeFile::KeepAside(path) : std::string();
                    !aside.empty()) {
                    Engine::Log::Error("Could not read " + path + " (" + error + "); kept it as " + aside +
                                       " and started a fresh record.");
                    WriteRecord(path, codec);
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
