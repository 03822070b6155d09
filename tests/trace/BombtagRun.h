#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// One run of the built game as a player would start it, in a folder of its own: the exit code and what
// it wrote to its standard output and error.
struct BombtagRun {
    int exitCode = -1;
    std::string out;
    std::string err;

    // Runs BOMBTAG_EXE with `args` and waits for it; `folder` takes its output files.
    static BombtagRun Start(const std::vector<std::string>& args, const std::filesystem::path& folder,
                            const std::string& prefix = "") {
        std::string command = prefix + Quoted(BOMBTAG_EXE);
        for (const std::string& arg : args)
            command += " " + Quoted(arg);
        const std::filesystem::path out = folder / "stdout.txt";
        const std::filesystem::path err = folder / "stderr.txt";
        command += " >" + Quoted(out.string()) + " 2>" + Quoted(err.string());
        int status = std::system(command.c_str());
        BombtagRun run;
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.out = Slurp(out);
        run.err = Slurp(err);
        return run;
    }

    static std::string Slurp(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

private:
    // The shell takes a single-quoted word as it stands.
    static std::string Quoted(const std::string& word) {
        std::string quoted = "'";
        for (char c : word)
            quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
        return quoted + "'";
    }
};
