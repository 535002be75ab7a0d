// slidepaint-levels: the level tools' command line.
//
//   slidepaint-levels generate [--seed N] [--count N] [--out DIR]
//       writes DIR/<id>.txt for ids 0 to count - 1 (default: 200 levels of seed 1 into
//       Assets/Resources/Levels), printing each level's plan and solution
//   slidepaint-levels check [--resources DIR] [--from ID] [--to ID] [--no-replay]
//       the levels check (Checker.h); exit status 1 when a level fails
//   slidepaint-levels sheet [--resources DIR] [--out FILE] [--from ID] [--to ID]
//       the contact sheet of every level (or of those ids) as one PNG (default docs/levels.png)
//   slidepaint-levels soak [--resources DIR] [--minutes M | --levels N] [--from ID] [--to ID]
//                          [--allow-kb KB]
//       plays the levels in turn in one game and fails when its memory keeps growing (Soak.h)
//   slidepaint-levels link N [--resources DIR]
//       prints the link text of level N (Levels/LevelLink.h); exit status 1 with the reason when
//       the level cannot be a link
//   slidepaint-levels unlink TEXT [--out FILE]
//       prints the board of a link text as a level file (or writes it to FILE); exit status 1
//       with what is wrong when the text is not a sound link
//
// Paths default to the source tree this program was built from.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "Board/LevelFile.h"
#include "Engine/Resources.h"
#include "Levels/Checker.h"
#include "Levels/ContactSheet.h"
#include "Levels/Generator.h"
#include "Levels/LevelLink.h"
#include "Levels/Soak.h"

#ifndef SLIDEPAINT_SOURCE_DIR
#define SLIDEPAINT_SOURCE_DIR "."
#endif

namespace {

const char* Usage = "usage: slidepaint-levels generate [--seed N] [--count N] [--out DIR]\n"
                    "       slidepaint-levels check [--resources DIR] [--from ID] [--to ID] [--no-replay]\n"
                    "       slidepaint-levels sheet [--resources DIR] [--out FILE] [--from ID] [--to ID]\n"
                    "       slidepaint-levels soak [--resources DIR] [--minutes M | --levels N] [--from ID] [--to ID]\n"
                    "                              [--allow-kb KB]\n"
                    "       slidepaint-levels link N [--resources DIR]\n"
                    "       slidepaint-levels unlink TEXT [--out FILE]\n";

struct Arguments {
    std::vector<std::string> words;
    size_t at = 0;
    bool Next(std::string& word) {
        if (at >= words.size()) return false;
        word = words[at++];
        return true;
    }
    // The value after an option, or exits with the usage.
    std::string Value(const std::string& option) {
        std::string value;
        if (!Next(value)) {
            std::cerr << "slidepaint-levels: " << option << " needs a value\n" << Usage;
            std::exit(2);
        }
        return value;
    }
    long Number(const std::string& option) {
        const std::string text = Value(option);
        char* end = nullptr;
        const long value = std::strtol(text.c_str(), &end, 10);
        if (text.empty() || *end != '\0') {
            std::cerr << "slidepaint-levels: " << option << " needs a whole number, not \"" << text << "\"\n";
            std::exit(2);
        }
        return value;
    }
};

[[noreturn]] void Unknown(const std::string& word) {
    std::cerr << "slidepaint-levels: unknown argument \"" << word << "\"\n" << Usage;
    std::exit(2);
}

const std::filesystem::path Source = SLIDEPAINT_SOURCE_DIR;

int Generate(Arguments& args) {
    uint64_t seed = 1;
    int count = 200;
    std::filesystem::path out = Source / "Assets/Resources/Levels";
    for (std::string word; args.Next(word);) {
        if (word == "--seed") seed = static_cast<uint64_t>(args.Number(word));
        else if (word == "--count")
            count = static_cast<int>(args.Number(word));
        else if (word == "--out")
            out = args.Value(word);
        else
            Unknown(word);
    }
    std::filesystem::create_directories(out);
    int failed = 0;
    Levels::GenerateSet(count, seed, [&](const Levels::GeneratedLevel& made) {
        const Levels::LevelPlan& plan = made.plan;
        if (!made.solution.found) {
            std::printf("level %3d  %2dx%-2d  %-9s  NO WINNABLE LAYOUT in %d attempts\n", plan.id, plan.width,
                        plan.height, Levels::LayoutName(plan.layout), made.attempts);
            ++failed;
            return;
        }
        std::ofstream(out / (std::to_string(plan.id) + ".txt")) << LevelFile::Write(made.level);
        std::printf("level %3d  %2dx%-2d  %-9s  walls %2zu  enemies %d  swipes %2zu (plan %d-%d%s)  attempts %3d  %s\n",
                    plan.id, plan.width, plan.height, Levels::LayoutName(plan.layout), made.level.WallModels.size(),
                    static_cast<int>(made.level.EnemyModels.size()), made.solution.swipes.size(), plan.minSwipes,
                    plan.maxSwipes, made.withinPlan ? "" : ", closest found", made.attempts,
                    made.solution.Letters().c_str());
        std::fflush(stdout);
    });
    return failed > 0 ? 1 : 0;
}

int Check(Arguments& args) {
    Levels::CheckOptions options;
    options.resources = Source / "Assets/Resources";
    options.progress = ::isatty(STDERR_FILENO) != 0;
    for (std::string word; args.Next(word);) {
        if (word == "--resources") options.resources = args.Value(word);
        else if (word == "--from")
            options.from = static_cast<int>(args.Number(word));
        else if (word == "--to")
            options.to = static_cast<int>(args.Number(word));
        else if (word == "--no-replay")
            options.replay = false;
        else
            Unknown(word);
    }
    return Levels::RunCheck(options, std::cout, std::cerr);
}

int Sheet(Arguments& args) {
    std::filesystem::path resources = Source / "Assets/Resources", out = Source / "docs/levels.png";
    int from = 0, to = -1;
    for (std::string word; args.Next(word);) {
        if (word == "--resources") resources = args.Value(word);
        else if (word == "--from")
            from = static_cast<int>(args.Number(word));
        else if (word == "--to")
            to = static_cast<int>(args.Number(word));
        else if (word == "--out")
            out = args.Value(word);
        else
            Unknown(word);
    }
    std::string error;
    const int drawn = Levels::WriteContactSheet(resources, out, error, from, to);
    if (drawn < 0) {
        std::cerr << "slidepaint-levels: " << error << "\n";
        return 1;
    }
    std::cout << "wrote " << out.string() << " with " << drawn << " levels\n";
    if (!error.empty()) std::cerr << error;
    return 0;
}

int Soak(Arguments& args) {
    Levels::SoakOptions options;
    options.resources = Source / "Assets/Resources";
    for (std::string word; args.Next(word);) {
        if (word == "--resources") options.resources = args.Value(word);
        else if (word == "--minutes")
            options.minutes = static_cast<double>(args.Number(word));
        else if (word == "--levels")
            options.levels = static_cast<int>(args.Number(word));
        else if (word == "--from")
            options.from = static_cast<int>(args.Number(word));
        else if (word == "--to")
            options.to = static_cast<int>(args.Number(word));
        else if (word == "--allow-kb")
            options.allowedGrowth = static_cast<size_t>(args.Number(word)) * 1024;
        else
            Unknown(word);
    }
    return Levels::RunSoak(options, std::cout);
}

int Link(Arguments& args) {
    std::filesystem::path resources = Source / "Assets/Resources";
    std::string id;
    for (std::string word; args.Next(word);) {
        if (word == "--resources") resources = args.Value(word);
        else if (id.empty() && !word.empty() && word.find_first_not_of("0123456789") == std::string::npos)
            id = word;
        else
            Unknown(word);
    }
    if (id.empty()) {
        std::cerr << "slidepaint-levels: link needs a level id\n" << Usage;
        return 2;
    }
    const std::filesystem::path previous = Engine::Resources::Root();
    Engine::Resources::SetRoot(resources);
    const LevelFile::ReadResult read = LevelFile::Read(id);
    Engine::Resources::SetRoot(previous);
    if (!read.level) {
        std::cerr << "slidepaint-levels: level " << id << ": " << read.error << "\n";
        return 1;
    }
    std::string error;
    const std::optional<std::string> text = Levels::LevelLink::Encode(*read.level, &error);
    if (!text) {
        std::cerr << "slidepaint-levels: level " << id << ": " << error << "\n";
        return 1;
    }
    std::cout << *text << "\n";
    return 0;
}

int Unlink(Arguments& args) {
    std::optional<std::string> text;
    std::filesystem::path out;
    for (std::string word; args.Next(word);) {
        if (word == "--out") out = args.Value(word);
        else if (!text && (word.empty() || word[0] != '-' || word.size() == 1 || word[1] != '-'))
            text = word; // a link may start with '-'; options start with "--"
        else
            Unknown(word);
    }
    if (!text) {
        std::cerr << "slidepaint-levels: unlink needs the text of a link\n" << Usage;
        return 2;
    }
    const Levels::LevelLink::Decoded decoded = Levels::LevelLink::Decode(*text);
    if (!decoded.level) {
        std::cerr << "slidepaint-levels: " << decoded.error << "\n";
        return 1;
    }
    const std::string file = LevelFile::Write(*decoded.level);
    if (out.empty()) {
        std::cout << file << "\n";
        return 0;
    }
    std::ofstream stream(out);
    stream << file;
    if (!stream.flush()) {
        std::cerr << "slidepaint-levels: cannot write " << out.string() << "\n";
        return 1;
    }
    std::cout << "wrote " << out.string() << "\n";
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    Arguments args{std::vector<std::string>(argv + 1, argv + argc)};
    std::string command;
    if (!args.Next(command)) {
        std::cerr << Usage;
        return 2;
    }
    if (command == "generate") return Generate(args);
    if (command == "check") return Check(args);
    if (command == "sheet") return Sheet(args);
    if (command == "soak") return Soak(args);
    if (command == "link") return Link(args);
    if (command == "unlink") return Unlink(args);
    if (command == "--help" || command == "help") {
        std::cout << Usage;
        return 0;
    }
    Unknown(command);
}
