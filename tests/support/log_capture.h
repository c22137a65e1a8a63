#pragma once
#include <string>
#include <vector>

#include "engine/util/log.h"

namespace test {

// Collects the warning lines logged while it lives.
struct WarningCapture {
    WarningCapture() {
        eng::setLogSink([this](eng::LogLevel level, const std::string& line) {
            if (level == eng::LogLevel::Warning) lines.push_back(line);
        });
    }
    ~WarningCapture() { eng::setLogSink(nullptr); }
    WarningCapture(const WarningCapture&) = delete;
    WarningCapture& operator=(const WarningCapture&) = delete;

    // How many lines mention `text`.
    int mentioning(const std::string& text) const {
        int n = 0;
        for (const std::string& l : lines) n += l.find(text) != std::string::npos;
        return n;
    }
    std::string all() const {
        std::string out;
        for (const std::string& l : lines) out += l + "\n";
        return out;
    }
    std::vector<std::string> lines;
};

}  // namespace test
