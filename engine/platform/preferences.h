#pragma once
#include <filesystem>
#include <map>
#include <string>
#include <variant>

namespace eng {

// The key-value preferences store (float, int, text) in the per-user data
// folder. Changes live in memory until save(), which replaces the file
// atomically. An unreadable file gives the defaults and a warning.
class Preferences {
  public:
    static Preferences& instance();
    // Points the store at another file and reads it (tests, --data-dir).
    void open(std::filesystem::path file);

    bool hasKey(const std::string& key) const;
    void deleteKey(const std::string& key);
    float getFloat(const std::string& key, float fallback = 0) const;
    int getInt(const std::string& key, int fallback = 0) const;
    std::string getString(const std::string& key, const std::string& fallback = "") const;
    void setFloat(const std::string& key, float value);
    void setInt(const std::string& key, int value);
    void setString(const std::string& key, const std::string& value);
    void save();

  private:
    void ensureOpen() const;
    using Value = std::variant<float, int, std::string>;
    mutable bool opened_ = false;
    mutable std::filesystem::path file_;
    mutable std::map<std::string, Value> values_;
};

}  // namespace eng
