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
template <class Work>
void RunOnWorker(Work&& work) {
    std::exception_ptr failure;
    std::thread worker([&] {
        try {
            work();
        } catch (...) { failure = std::current_exception(); }
    });
    worker.join();
    if (failure) std::rethrow_exception(failure);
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
enum class ReadOutcome { Read, Damaged, NotReadable };

std::string SystemError(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

// The whole content of the file at `path`, read with the system's calls so that every failure
// (no permission, a folder in its place, an I/O error) comes back as a reason, never a throw.
bool ReadBytes(const std::string& path, std::string& content, std::string& error) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = SystemError("the file could not be opened");
        return false;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        error = S_ISDIR(info.st_mode) ? "a folder is in its place" : "it is not a regular file";
        ::close(fd);
        return false;
    }
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            error = SystemError("the file could not be read");
            ::close(fd);
            return false;
        }
        if (got == 0) break;
        content.append(buffer, static_cast<size_t>(got));
    }
    ::close(fd);
    return true;
}

// Reads the record from an existing file, with the reason when it cannot.
ReadOutcome ReadRecord(const std::string& path, const File::Codec& codec, std::string& error) {
    std::string content;
    if (!ReadBytes(path, content, error)) return ReadOutcome::NotReadable;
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

// Moves a file that could not be read out of the record's way, to "<name>.unreadable" (or
// "<name>.unreadable-2" and so on when that is taken). The new name, or empty when it stays.
std::string KeepAside(const std::string& path) {
    for (int attempt = 1; attempt <= 100; ++attempt) {
        const std::string aside = path + ".unreadable" + (attempt == 1 ? "" : "-" + std::to_string(attempt));
        struct stat taken {};
        if (::lstat(aside.c_str(), &taken) == 0) continue;
        if (errno != ENOENT) return {};
        return std::rename(path.c_str(), aside.c_str()) == 0 ? aside : std::string();
    }
    return {};
}

// ------------------------------------------------------------------------------------------------
// [SECTION] Safe replace
// ------------------------------------------------------------------------------------------------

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
    for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error))
        if (entries->path().filename().string().starts_with(prefix)) {
            std::error_code ignored;
            std::filesystem::remove(entries->path(), ignored);
        }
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
        // False when the file on disk is to be kept as it is: this run's record is then not
        // written over it.
        bool saveOverFile = true;
        try {
            RemoveLeftoverTemporaries(path);
            struct stat info {};
            if (::lstat(path.c_str(), &info) != 0 && errno == ENOENT) {
                WriteRecord(path, codec);
            } else {
                std::string error;
                ReadOutcome outcome = ReadRecord(path, codec, error);
                // Without the device settings the format and the key are guesses, so content
                // that does not decode may well be whole: it is kept like an unreadable file.
                if (outcome == ReadOutcome::Damaged && !device.intact()) {
                    outcome = ReadOutcome::NotReadable;
                    error = "the device settings that hold its format are missing or damaged; " + error;
                }
                if (outcome == ReadOutcome::Damaged) {
                    if (device.Logs(LogType::Error))
                        Engine::Log::Error(
                            "Can't deserialize, file format not found.\nAttemping create another file. \n" + error);
                    Delete(path);
                    WriteRecord(path, codec); // the record is still the fresh one
                } else if (outcome == ReadOutcome::NotReadable) {
                    const std::string aside = device.intact() ? KeepAside(path) : std::string();
                    if (!aside.empty()) {
                        Engine::Log::Error("Could not read " + path + " (" + error + "); kept it as " + aside +
                                           " and started a fresh record.");
                        WriteRecord(path, codec);
                    } else {
                        Engine::Log::Error("Could not read " + path + " (" + error +
                                           "); left it in place. This run plays on a fresh record, which is not "
                                           "saved over it.");
                        saveOverFile = false;
                    }
                }
            }
        } catch (const std::exception& failure) {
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
