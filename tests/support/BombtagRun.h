#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern char** environ;

// One run of the built game (BOMBTAG_EXE) as a player would start it, in a folder of its own: the exit
// code and what it wrote to its standard output and error. It is started without a shell, so arguments
// need no quoting.
struct BombtagRun {
    int exitCode = -1;  // -1 when the game did not exit on its own (a crash) or could not start
    std::string out;
    std::string err;

    // Runs the game with `args`, behind `wrapper` (such as xvfb-run and its options) when given, and waits
    // for it; `folder` takes its output files.
    static BombtagRun Start(const std::vector<std::string>& args, const std::filesystem::path& folder,
                            const std::vector<std::string>& wrapper = {}) {
        std::vector<std::string> words = wrapper;
        words.push_back(BOMBTAG_EXE);
        words.insert(words.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& word : words)
            argv.push_back(word.data());
        argv.push_back(nullptr);

        const std::string out = (folder / "stdout.txt").string();
        const std::string err = (folder / "stderr.txt").string();
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        pid_t pid = 0;
        int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        BombtagRun run;
        if (spawned != 0) {
            run.err = "cannot start " + words[0];
            return run;
        }
        int status = 0;
        waitpid(pid, &status, 0);
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.out = Slurp(out);
        run.err = Slurp(err);
        return run;
    }

    static std::string Slurp(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

// How many times `part` stands in `text` (a run's output, a trace, a data file), overlaps counted.
inline int Occurrences(const std::string& text, const std::string& part) {
    int n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}
