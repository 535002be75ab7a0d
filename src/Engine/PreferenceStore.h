// The engine's key-value store (int, float, text), kept as "prefs.json" in the persistent data
// folder. Values given on the command line with --pref key=value lie over the stored ones for
// this run only and are never written back. Reading a key of another type gives the default,
// except that an int reads as a float. Only what the file can give back as it was set is
// stored: a key or a text that is not valid UTF-8, or a float that is NaN or infinite, is
// refused when it is set (logged, nothing changes).
#pragma once

#include <string>

namespace Engine {

class PreferenceStore {
public:
    static int GetInt(const std::string& key, int defaultValue = 0);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static bool HasKey(const std::string& key);

    static void SetInt(const std::string& key, int value);
    static void SetFloat(const std::string& key, float value);
    static void SetString(const std::string& key, const std::string& value);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();

    // "key=value": an integer text becomes an int, another number a float, the rest text.
    // False (and nothing set) when there is no "=" or the key is empty.
    static bool SetOverride(const std::string& assignment);
    static void ClearOverrides();

    // Reads prefs.json from the persistent data folder (missing: empty; not JSON or larger than
    // SafeFile::MaxFileSize: logged, kept aside as prefs.json.unreadable, empty). Numbers beyond
    // an int or a float (even beyond a double, 1e400) are held at the nearest end of the range,
    // other kinds of value are left out, each with a line naming the key (never the value),
    // and the other values are read. A file that
    // cannot be read at all (permission, a folder in its place, an I/O error) is moved aside to
    // prefs.json.unreadable, or, when it cannot be moved, left in place and never saved over.
    // Save replaces the file safely (a temporary file, flushed, renamed; removed on failure),
    // and is also done when the application quits.
    static void Load();
    static void Save();
};

} // namespace Engine
