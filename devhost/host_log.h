// HostLog: the server log. Every line goes to standard error and is appended to a log file
// (state/quillet.log), stamped with the local time.
//
// Thread rules: Write may be called from any thread; lines never interleave.
#pragma once

#include <cstdio>
#include <mutex>
#include <string>
#include <string_view>

namespace devhost {

class HostLog {
public:
    // Opens (appending) the log file; when it cannot be opened only standard error is used.
    explicit HostLog(const std::string& filePath);
    ~HostLog();
    HostLog(const HostLog&) = delete;
    HostLog& operator=(const HostLog&) = delete;

    // Writes one line; line ends inside the text are written as spaces.
    void Write(std::string_view kind, std::string_view text);

private:
    std::mutex mutex_;
    std::FILE* file_ = nullptr;
};

}  // namespace devhost
