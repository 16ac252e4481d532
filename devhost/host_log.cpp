#include "host_log.h"

#include <ctime>

namespace devhost {

HostLog::HostLog(const std::string& filePath) : file_(std::fopen(filePath.c_str(), "a")) {}

HostLog::~HostLog() {
    if (file_ != nullptr) std::fclose(file_);
}

void HostLog::Write(std::string_view kind, std::string_view text) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
    std::string line = std::string(stamp) + " [" + std::string(kind) + "] ";
    for (char c : text) line += (c == '\r' || c == '\n') ? ' ' : c;
    line += '\n';
    std::lock_guard<std::mutex> lock(mutex_);
    std::fwrite(line.data(), 1, line.size(), stderr);
    if (file_ != nullptr) {
        std::fwrite(line.data(), 1, line.size(), file_);
        std::fflush(file_);
    }
}

}  // namespace devhost
