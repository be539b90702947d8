#pragma once

// Running the trace tool, or any command, as a user does, and reading what it printed.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "trace_path.h"

struct Result {
    int exitCode;
    std::string out;
    std::string err;
};

inline std::string Slurp(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// A file name of its own for this process and call: CTest runs tests side by side.
inline std::string ScratchStem(const std::string& what)
{
    static int calls = 0;
    return ::testing::TempDir() + what + "-" + std::to_string(getpid()) + "-" + std::to_string(++calls);
}

// A path as one shell word, whatever characters it holds.
inline std::string Quoted(const std::string& path)
{
    std::string q = "'";
    for (const char c : path)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

inline Result RunCommand(const std::string& command)
{
    const std::string stem = ScratchStem("command");
    const std::string out = stem + ".out", err = stem + ".err";
    const int status = std::system((command + " >" + Quoted(out) + " 2>" + Quoted(err)).c_str());
    Result r{WIFEXITED(status) ? WEXITSTATUS(status) : -1, Slurp(out), Slurp(err)};
    std::remove(out.c_str());
    std::remove(err.c_str());
    return r;
}

// A folder of its own for this process and call, named with a space and a quote so that
// whatever runs in it shows it takes such paths; removed with what it holds when it goes.
class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& what) : path_(ScratchStem(what + " dir 'x'"))
    {
        EXPECT_EQ(mkdir(path_.c_str(), 0700), 0) << path_;
    }
    ~ScratchFolder()
    {
        for (const std::string& name : names_)
            std::remove(File(name).c_str());
        rmdir(path_.c_str());
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::string& path() const { return path_; }
    // The path of a file in the folder, which goes with the folder.
    std::string File(const std::string& name)
    {
        if (std::find(names_.begin(), names_.end(), name) == names_.end())
            names_.push_back(name);
        return path_ + "/" + name;
    }

private:
    std::string path_;
    std::vector<std::string> names_;
};

// Runs a program (found on PATH) with these arguments in the folder, with no shell between,
// so that no argument or path needs quoting; its output and error land in files there.
inline Result RunProgram(const std::vector<std::string>& args, ScratchFolder& folder)
{
    const std::string out = folder.File("program.out"), err = folder.File("program.err");
    const pid_t child = fork();
    if (child == 0) {
        std::vector<char*> argv;
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        const int outFd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int errFd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (chdir(folder.path().c_str()) != 0 || outFd < 0 || errFd < 0 || dup2(outFd, 1) < 0 || dup2(errFd, 2) < 0)
            _exit(126);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child)
        return {-1, "", "cannot start " + args.at(0)};
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, Slurp(out), Slurp(err)};
}

inline Result Trace(const std::string& args)
{
    return RunCommand(Quoted(TracePath) + " " + args);
}

inline std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::stringstream ss(text);
    for (std::string line; std::getline(ss, line);)
        lines.push_back(line);
    return lines;
}

// A CSV line's fields as written.
inline std::vector<std::string> CommaFields(const std::string& line)
{
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (std::size_t comma; (comma = line.find(',', start)) != std::string::npos; start = comma + 1)
        fields.push_back(line.substr(start, comma - start));
    fields.push_back(line.substr(start));
    return fields;
}

inline std::vector<double> Fields(const std::string& line)
{
    std::vector<double> values;
    const char* p = line.data();
    const char* end = p + line.size();
    while (p < end) {
        double v = 0;
        const auto r = std::from_chars(p, end, v);
        EXPECT_EQ(r.ec, std::errc()) << line;
        values.push_back(v);
        p = r.ptr + 1;
    }
    return values;
}
