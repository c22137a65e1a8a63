#include "engine/util/log.h"

#include <cstdio>
#include <cstdlib>

namespace eng {
namespace {
std::function<void(LogLevel, const std::string&)>& sink() {
    static std::function<void(LogLevel, const std::string&)> s;
    return s;
}
void write(LogLevel level, const std::string& message) {
    if (sink()) {
        sink()(level, message);
        return;
    }
    const char* prefix = level == LogLevel::Error     ? "error: "
                         : level == LogLevel::Warning ? "warning: "
                                                      : "";
    std::fprintf(stderr, "%s%s\n", prefix, message.c_str());
}
}  // namespace

void logInfo(const std::string& m) {
    write(LogLevel::Info, m);
}
void logWarning(const std::string& m) {
    write(LogLevel::Warning, m);
}
void logError(const std::string& m) {
    write(LogLevel::Error, m);
}
void logDebug(const std::string& m) {
    static const bool on = std::getenv("QM_DEBUG_LOG") != nullptr;
    if (on) write(LogLevel::Info, m);
}
void setLogSink(std::function<void(LogLevel, const std::string&)> s) {
    sink() = std::move(s);
}

}  // namespace eng
