/*
 * Reads the kernel's text files afresh on each call, so every result is a snapshot of that moment.
 */
#include "bench/live/ProcessThreads.h"

#include <filesystem>
#include <fstream>
#include <string>

std::vector<pid_t> ProcessThreads() {
    std::vector<pid_t> threads;
    std::error_code error;
    // With the error code passed, a directory that cannot be opened gives an empty list, not an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task", error)) {
        threads.push_back(static_cast<pid_t>(std::stol(entry.path().filename().string())));
    }
    return threads;
}

double ThreadProcessorMs(pid_t thread) {
    // The first field of schedstat is the time the thread has run, nanoseconds.
    std::ifstream file("/proc/self/task/" + std::to_string(thread) + "/schedstat");
    long long ns = 0;
    if (!(file >> ns)) {
        return 0;
    }
    return static_cast<double>(ns) / 1e6;
}

double ResidentMegabytes() {
    std::ifstream file("/proc/self/status");
    std::string line;
    while (std::getline(file, line)) {
        if (line.starts_with("VmRSS:")) {
            // Skips the six characters of the label; 204800 kB gives 200.
            return static_cast<double>(std::stoll(line.substr(6))) / 1024.0; // kB
        }
    }
    return 0;
}
