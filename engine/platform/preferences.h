#pragma once
#include <filesystem>
#include <map>
#include <string>
#include <variant>

namespace eng {

// The key-value preferences store (float, int, text) in the per-user data
// folder. Changes live in memory until save(), which replaces the file
// atomically. An entry that cannot be used is left out with a warning, the
// rest still load. A file that cannot be read or parsed at all is moved aside
// to "<name>.bad" (replacing an older one) before anything is saved over it.
// Values that are not finite are never kept, so never written.
class Preferences {
  public:
    using Value = std::variant<float, int, std::string>;

    static Preferences& instance();
    // Points the store at another file and reads it (tests, --data-dir).
    void open(std::filesystem::path file);
    // Where a file that could not be read goes.
    static std::filesystem::path asideFile(const std::filesystem::path& file);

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
    void read();
    void readEntries(const std::string& text);
    bool setAside();
    mutable bool opened_ = false;
    mutable std::filesystem::path file_;
    mutable std::map<std::string, Value> values_;
    // The file on disk was refused and is still in place: not to be saved over.
    bool refusedFileInPlace_ = false;
};

}  // namespace eng
