#pragma once
#include <algorithm>
#include <bit>
#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <vector>

namespace eng {

// The platform's generic list as its serialiser sees it: the valid elements
// plus the capacity (the length of its backing array) and the modification
// count. Both grow as the platform's list grows them, so a list built here is
// written exactly as the platform would write the same list.
template <class T>
class NetList {
  public:
    using value_type = T;

    NetList() = default;
    NetList(std::initializer_list<T> values) {
        for (const T& v : values) Add(v);
    }
    // A list as read from a stream.
    static NetList restore(std::vector<T> items, std::int32_t capacity, std::int32_t version) {
        if (capacity < static_cast<std::int64_t>(items.size()))
            throw std::invalid_argument("list capacity below its size");
        NetList list;
        list.items_ = std::move(items);
        list.capacity_ = capacity;
        list.version_ = version;
        return list;
    }

    void Add(T value) {
        if (items_.size() == static_cast<std::size_t>(capacity_))
            capacity_ = capacity_ == 0 ? 4 : capacity_ * 2;
        items_.push_back(std::move(value));
        ++version_;
    }
    // The indexer's setter: replaces one element.
    void Set(std::size_t i, T value) {
        items_.at(i) = std::move(value);
        ++version_;
    }
    void Clear() {
        items_.clear();
        ++version_;
    }

    std::size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    const T& operator[](std::size_t i) const { return items_[i]; }
    const T& at(std::size_t i) const { return items_.at(i); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }
    const std::vector<T>& items() const { return items_; }
    std::int32_t capacity() const { return capacity_; }
    std::int32_t version() const { return version_; }

    bool operator==(const NetList&) const = default;

  private:
    std::vector<T> items_;
    std::int32_t capacity_ = 0;
    std::int32_t version_ = 0;
};

}  // namespace eng
