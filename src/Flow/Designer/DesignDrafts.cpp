// See DesignDrafts.h.
#include "Flow/Designer/DesignDrafts.h"

#include <algorithm>

#include "Engine/Log.h"

namespace {

// Text shared by Get, LoadProblem and Write's neighbours below: Get fills it, LoadProblem hands
// out a reference to it. The static lives inside the function, so it is built on first use and
// stays for the whole run.
std::string& Problem() {
    static std::string problem;
    return problem;
}

// Set when the file on disk could not be read but may be whole: it is never written over.
bool& LeftInPlace() {
    static bool left = false;
    return left;
}

} // namespace

DesignDrafts& DesignDrafts::Get() {
    if (_instance) return *_instance;
    Vorl::FileOpening opening;
    _instance = Vorl::File::Open<DesignDrafts>("", &opening);
    // Both statics outlive a single load, so they are set anew here. Text left from an earlier
    // load would also keep the count of dropped boards from being reported further down.
    Problem().clear();
    LeftInPlace() = opening.state == Vorl::FileState::NotReadable;
    if (!opening.problem.empty()) Problem() = "Your saved boards could not be read: " + opening.problem + ".";
    // Boards that are not sound are left out, each named in the log; the rest stay.
    DesignDrafts& drafts = *_instance;
    int dropped = 0;
    // There is no step in the loop header: erasing moves the next board into place i, so i goes up
    // only when the board there is kept.
    for (size_t i = 0; i < drafts.boards.size();) {
        std::string error;
        if (DesignBoard::FromPicture(drafts.boards[i].board, error)) {
            ++i;
            continue;
        }
        Engine::Log::Error("The saved board \"" + drafts.boards[i].name + "\" is left out: " + error);
        drafts.boards.erase(drafts.boards.begin() + static_cast<std::ptrdiff_t>(i));
        // The open mark has to follow its board. With open = 3, dropping board 1 gives open = 2,
        // while dropping board 3 itself gives -1.
        if (drafts.open == static_cast<int>(i)) drafts.open = -1;
        else if (drafts.open > static_cast<int>(i))
            --drafts.open;
        ++dropped;
    }
    // The cut comes after the unsound boards are gone, so they take none of the places. It removes
    // from the back, and a mark pointing past the new end is then cleared.
    if (drafts.boards.size() > MaxBoards) drafts.boards.resize(MaxBoards);
    if (drafts.open >= static_cast<int>(drafts.boards.size())) drafts.open = -1;
    if (dropped > 0 && Problem().empty())
        Problem() = std::to_string(dropped) + (dropped == 1 ? " saved board was" : " saved boards were") +
                    " damaged and left out.";
    if (!Problem().empty()) Engine::Log::Error(Problem());
    return drafts;
}

const std::string& DesignDrafts::LoadProblem() { return Problem(); }

void DesignDrafts::UnloadForTests() {
    Unload();
    Problem().clear();
    LeftInPlace() = false;
}

// The text stops at the minute, so two boards begun within the same minute get the same name.
// Boards are told apart by index, not by name.
std::string DesignDrafts::DateName(std::time_t when) {
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &when);
#else
    localtime_r(&when, &local);
#endif
    char text[32];
    std::strftime(text, sizeof text, "%d %b %H:%M", &local);
    return text;
}

// Can change the list: when the open mark names no board, or one that cannot be read, StartNew
// adds a board. The empty board returned then has the same default size as the one just stored.
DesignBoard DesignDrafts::OpenBoard() {
    std::string error;
    if (std::optional<DesignBoard> board = BoardAt(open, error)) return *board;
    StartNew();
    return DesignBoard::Empty(BoardDesign::DefaultWidth, BoardDesign::DefaultHeight);
}

// Changes the record in memory only; Write puts it on the device. Without a valid open mark a new
// entry is started first, which sets open to 0 and makes the index below valid.
void DesignDrafts::Keep(const DesignBoard& board) {
    if (open < 0 || open >= static_cast<int>(boards.size())) StartNew();
    boards[static_cast<size_t>(open)].board = board.Picture('/');
}

int DesignDrafts::StartNew() {
    if (boards.size() >= MaxBoards) boards.erase(boards.begin()); // the oldest makes room
    const std::time_t now = std::time(nullptr);
    DraftBoard fresh;
    fresh.name = DateName(now);
    fresh.begun = static_cast<int64_t>(now);
    fresh.board = DesignBoard::Empty(BoardDesign::DefaultWidth, BoardDesign::DefaultHeight).Picture('/');
    boards.insert(boards.begin(), fresh); // newest first
    // The fresh board went in at the front, so 0 names it whatever was open before.
    open = 0;
    return open;
}

std::optional<DesignBoard> DesignDrafts::BoardAt(int index, std::string& error) const {
    if (index < 0 || index >= static_cast<int>(boards.size())) {
        // The player counts from 1: asking for index 4 in a list of three reports saved board 5.
        error = "there is no saved board " + std::to_string(index + 1);
        return std::nullopt;
    }
    return DesignBoard::FromPicture(boards[static_cast<size_t>(index)].board, error);
}

// Moves the mark without reading the board, so a caller that needs a sound one asks BoardAt first.
bool DesignDrafts::Open(int index) {
    if (index < 0 || index >= static_cast<int>(boards.size())) return false;
    open = index;
    return true;
}

bool DesignDrafts::Remove(int index) {
    if (index < 0 || index >= static_cast<int>(boards.size())) return false;
    boards.erase(boards.begin() + index);
    // Later boards moved down by one, so the mark moves with them: with open = 3, removing 1
    // leaves 2. Removing the open board leaves -1, and the caller then picks another or lets
    // OpenBoard start one.
    if (open == index) open = -1;
    else if (open > index)
        --open;
    return true;
}

bool DesignDrafts::Rename(int index, const std::string& name) {
    if (index < 0 || index >= static_cast<int>(boards.size())) return false;
    // The interface's font draws the printable ASCII characters: others are left out.
    std::string cut;
    for (char c : name)
        if (c >= ' ' && c <= '~' && cut.size() < MaxNameLength) cut += c;
    // The length limit was applied before this trim, so leading spaces count towards it. For "
    // Cat " first is 3 and the last letter is at 5, which keeps three characters, "Cat".
    const size_t first = cut.find_first_not_of(' ');
    if (first == std::string::npos) return false;
    cut = cut.substr(first, cut.find_last_not_of(' ') - first + 1);
    boards[static_cast<size_t>(index)].name = cut;
    return true;
}

std::string DesignDrafts::Write() {
    // This test comes before any saving, so the unread file stays untouched for the whole run. A
    // record without a path is not saved either, but that is not reported as a failure.
    if (LeftInPlace()) return "Your boards are not saved: the saved file could not be read and is kept as it is.";
    if (path().empty() || Vorl::File::Save(*this)) return {};
    return "Your board could not be saved: the device's storage is full or refused it.";
}
