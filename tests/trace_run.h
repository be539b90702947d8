#pragma once

// Running the trace tool, or any command, as a user does, and reading what it printed.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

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
