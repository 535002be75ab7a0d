// The player's own boards, kept on the device: a saved record of its own, "(DesignDrafts)" plus
// the device extension (encrypted as the shipped settings say), apart from the saved progress
// so that nothing of the campaign depends on it. It holds every board the player has made,
// each named by the date it was begun or by the player, and which one is being designed.
//
// Unlike the other records it is written whenever the design changes (Write), not only at the
// save points, so a board is there after a reload even when the page never saw its end. A
// damaged record, or a board in it that is not sound, is reported once (LoadProblem) and left
// out; nothing else is touched. Main thread only.
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "Flow/Designer/BoardDesign.h"
#include "Vorl/Serializable.h"

struct DraftBoard {
    std::string name;  // what the list shows: the date it was begun, or the player's own name
    int64_t begun = 0; // seconds since 1970 (UTC)
    std::string board; // DesignBoard::Picture('/')

    template <class V>
    void Fields(V& v) {
        v("name", name);
        v("begun", begun);
        v("board", board);
    }
};

class DesignDrafts : public Vorl::Serializable<DesignDrafts> {
public:
    static constexpr const char* fullName = "DesignDrafts";
    static constexpr size_t MaxBoards = 200;    // the list keeps at most this many
    static constexpr size_t MaxNameLength = 24; // characters of a board's name

    static constexpr int32_t Version = 1; // of the record's layout

    int32_t version = Version;
    int32_t open = -1; // the board being designed (an index into boards), -1 before the first
    std::vector<DraftBoard> boards;

    template <class V>
    void Fields(V& v) {
        v("version", version);
        v("open", open);
        v("boards", boards);
    }

    // The record, opened on first use (use this, not instance(), so that a damaged file is
    // heard of).
    static DesignDrafts& Get();
    // What went wrong with the saved boards when they were read, in the player's words; empty
    // when nothing did.
    static const std::string& LoadProblem();
    // Forgets the record (tests, a second run in one process).
    static void UnloadForTests();

    // The name a board begun at `when` gets: "25 Dec 14:05", local time.
    static std::string DateName(std::time_t when);

    // The board being designed, from the list (a fresh empty one, added to the list, when there
    // is none).
    DesignBoard OpenBoard();
    // Keeps `board` as the board being designed.
    void Keep(const DesignBoard& board);
    // Adds an empty board and opens it; its index.
    int StartNew();
    // The saved board at `index`, or nothing with the reason.
    std::optional<DesignBoard> BoardAt(int index, std::string& error) const;
    bool Open(int index);
    bool Remove(int index);
    // A new name: its printable ASCII characters, at most MaxNameLength of them, without the
    // spaces around; false (the name unchanged) when nothing is left.
    bool Rename(int index, const std::string& name);

    // Writes the record now; empty when it was written, else the line the player sees.
    std::string Write();
};
