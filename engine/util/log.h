#pragma once
#include <functional>
#include <string>

namespace eng {

enum class LogLevel { Info, Warning, Error };

void logInfo(const std::string& message);
void logWarning(const std::string& message);
void logError(const std::string& message);

// Replaces where log lines go (stderr by default); tests capture them here.
void setLogSink(std::function<void(LogLevel, const std::string&)> sink);
// Development-only diagnostics stay silent unless QM_DEBUG_LOG is set.
void logDebug(const std::string& message);

}  // namespace eng
