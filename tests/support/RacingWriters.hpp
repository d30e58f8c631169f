#pragma once
// Two processes writing one file at once while this one reads it: each child
// runs its own write `rounds` times as fast as it can (and exits 0 only when
// every write succeeded); meanwhile the parent reads the file over and over
// and counts the reads that were not whole. Children, so that the writers
// share nothing but the file system, as two game instances would.
#include <gtest/gtest.h>

#include <functional>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/base/Log.hpp"

namespace vxtest {

struct RaceOutcome {
    int reads = 0;
    int tornReads = 0;     // reads that found neither whole content
    int failedWriters = 0; // children with a write that failed
};

inline RaceOutcome raceTwoWriters(const std::function<bool()>& writeA, const std::function<bool()>& writeB,
                                  const std::function<bool()>& readIsWhole, int rounds)
{
    RaceOutcome outcome;
    pid_t children[2] = {-1, -1};
    const std::function<bool()>* writes[2] = {&writeA, &writeB};
    for (int i = 0; i < 2; ++i) {
        children[i] = ::fork();
        if (children[i] < 0) {
            ADD_FAILURE() << "cannot fork";
            return outcome;
        }
        if (children[i] == 0) {
            vx::setLogSink([](vx::LogLevel, const std::string&) {});
            bool ok = true;
            for (int round = 0; round < rounds; ++round)
                ok = (*writes[i])() && ok;
            ::_exit(ok ? 0 : 1);
        }
    }
    int running = 2;
    while (running > 0) {
        ++outcome.reads;
        outcome.tornReads += readIsWhole() ? 0 : 1;
        for (pid_t& child : children) {
            int status = 0;
            if (child <= 0 || ::waitpid(child, &status, WNOHANG) != child)
                continue;
            outcome.failedWriters += WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : 1;
            child = -1;
            --running;
        }
    }
    return outcome;
}

} // namespace vxtest
