// Base of the saved records. A record type derives from Serializable<T> (T itself), lists its
// fields with their defaults (what a fresh file holds) through Fields() for Engine::Json, and
// names itself for its file with `static constexpr const char* fullName` (see Vorl/File.h).
// instance() opens the record's file on first use and keeps that one record for the run; the
// toolkit writes it back at quit (and at pause with the OnPause save event), and SaveNow()
// writes it at once.
//
//     class GameData : public Vorl::Serializable<GameData> {
//     public:
//         static constexpr const char* fullName = "GameData";
//         int currentLevel = 0;
//         template <class V> void Fields(V& v) { v("currentLevel", currentLevel); }
//     };
//     GameData::instance()->currentLevel += 1;
#pragma once

#include <memory>
#include <string>

#include "Vorl/File.h"
#include "Vorl/ISerializable.h"

namespace Vorl {

template <class T = void>
class Serializable;

// The untyped base: a stored path, which is not part of the file content.
template <>
class Serializable<void> : public ISerializable {
public:
    const std::string& path() const override { return _path; }
    void path(std::string value) override { _path = std::move(value); }

private:
    std::string _path;
};

template <class T>
class Serializable : public Serializable<void> {
public:
    // The one shared record of this type, opened from its file on first use.
    static T* instance() {
        if (!_instance) _instance = File::Open<T>("");
        return _instance.get();
    }
    // Writes the shared record now, whatever became of its file. The game calls SaveNow.
    static bool Save() { return File::Save<T>(*instance()); }
    // Writes the shared record now when it is saved at the save points (File::SaveNow): the game
    // calls it the moment something the player would miss changes (a win, a switch).
    static bool SaveNow() { return File::SaveNow(*instance()); }

    // Forgets the shared record, so the next instance() opens the file again (tests only).
    static void Unload() { _instance.reset(); }

protected:
    static inline std::shared_ptr<T> _instance;
};

} // namespace Vorl
