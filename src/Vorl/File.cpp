// Sections: [SECTION] Worker, [SECTION] Reading, [SECTION] Safe replace, [SECTION] Open and save.
#include "Vorl/File.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <exception>
#include <fstream>
#include <iterator>
#include <system_error>
#include <thread>

#include "Engine/Log.h"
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

// Reads the record from an existing file. False, with the reason, when any step fails.
bool ReadRecord(const std::string& path, const File::Codec& codec, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "the file could not be opened: " + std::string(std::strerror(errno));
        return false;
    }
    const std::string content((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad()) {
        error = "the file could not be read";
        return false;
    }
    std::string json;
    if (Device::instance()->encrypt) {
        std::string base64;
        if (!NrbfString::Read(content, base64, error)) return false;
        std::optional<std::string> plain = Cryptography::Decrypt(base64, &error);
        if (!plain) return false;
        json = WithoutByteOrderMark(*plain);
    } else {
        json = WithoutByteOrderMark(content);
    }
    if (json.empty()) {
        error = "the file holds no record";
        return false;
    }
    if (Engine::Json::Result result = codec.read(json); !result) {
        error = result.Error();
        return false;
    }
    return true;
}

// ------------------------------------------------------------------------------------------------
// [SECTION] Safe replace
// ------------------------------------------------------------------------------------------------

std::string SystemError(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

bool WriteAll(int fd, std::string_view bytes, std::string& error) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            error = SystemError("write failed");
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

// Puts `content` in place of the file at `path`: a temporary file beside it is written,
// flushed to disk and renamed over it, so readers see the old file or the new one, whole.
bool ReplaceFile(const std::string& path, std::string_view content, std::string& error) {
    std::string temporary = path + ".tmp-XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) {
        error = SystemError("the temporary file could not be created");
        return false;
    }
    const size_t half = content.size() / 2;
    bool ok = WriteAll(fd, content.substr(0, half), error);
    if (ok && detail::fileWriteHookForTests) detail::fileWriteHookForTests();
    ok = ok && WriteAll(fd, content.substr(half), error);
    if (ok && ::fsync(fd) != 0) {
        error = SystemError("flushing to disk failed");
        ok = false;
    }
    if (::close(fd) != 0 && ok) {
        error = SystemError("closing failed");
        ok = false;
    }
    if (ok && std::rename(temporary.c_str(), path.c_str()) != 0) {
        error = SystemError("replacing the file failed");
        ok = false;
    }
    if (!ok) {
        ::unlink(temporary.c_str());
        return false;
    }
    // Make the rename itself durable; a failure here leaves a correct file, so it is not reported.
    const std::string folder = std::filesystem::path(path).parent_path().string();
    if (const int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

// Removes the temporary files that saves of this record left when the process died mid-write.
// One game process owns the data folder, so no other save can be running.
void RemoveLeftoverTemporaries(const std::string& path) {
    const std::filesystem::path target(path);
    const std::string prefix = target.filename().string() + ".tmp-";
    std::error_code error;
    std::filesystem::directory_iterator entries(target.parent_path(), error);
    if (error) return;
    for (const auto& entry : entries)
        if (entry.path().filename().string().starts_with(prefix)) std::filesystem::remove(entry.path(), error);
}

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
    if (Encode(codec.write(), content, error) && ReplaceFile(path, content, error)) return true;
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
                      FileDelegate& relay) {
    const Device& device = *Device::instance();
    RunOnWorker([&] {
        RemoveLeftoverTemporaries(path);
        std::error_code ignored;
        if (std::filesystem::exists(path, ignored)) {
            std::string error;
            if (!ReadRecord(path, codec, error)) {
                if (device.Logs(LogType::Error))
                    Engine::Log::Error("Can't deserialize, file format not found.\nAttemping create another file. \n" +
                                       error);
                Delete(path);
                WriteRecord(path, codec); // the record is still the fresh one
            }
        } else {
            WriteRecord(path, codec);
        }
        // A record whose fresh file could not be written keeps its path and is still saved at
        // the save points, so the progress of this run gets another chance to reach the disk.
        record->path(path);
        if (relay.IsOpened(path)) return;
        relay.openedFiles.push_back({path, codec.write()});
        relay.onQuit.Subscribe([record, codec] { SaveAtEvent("quit", record, codec); });
        if (device.saveEvent == SaveEvent::OnPause)
            relay.onPause.Subscribe([record, codec](bool paused) {
                if (paused) SaveAtEvent("pause", record, codec);
            });
    });
    if (device.Logs(LogType::Info)) Engine::Log::Info("File Openned.\n" + path);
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
