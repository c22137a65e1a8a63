#pragma once
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/serial/hash_primes.h"

namespace eng {

// Key equality as the platform defines it: floating-point NaN equals NaN and
// 0 equals -0.
template <class K>
struct NetKeyEqual {
    bool operator()(const K& a, const K& b) const {
        if constexpr (std::is_floating_point_v<K>)
            return a == b || (std::isnan(a) && std::isnan(b));
        else
            return a == b;
    }
};
template <class K>
struct NetKeyHash {
    std::size_t operator()(const K& k) const {
        if constexpr (std::is_floating_point_v<K>) {
            if (k == 0) return 0;
            if (std::isnan(k)) return 1;
        }
        return std::hash<K>{}(k);
    }
};

// The platform's generic hash map as its serialiser sees it: entries in the
// order the map enumerates them (a removed entry's slot is reused by the next
// insertion), the bucket count (HashSize) and the modification count.
template <class K, class V>
class NetDictionary {
  public:
    using Entry = std::pair<K, V>;

    // A map as read from a stream: HashSize buckets, then its pairs inserted in order.
    static NetDictionary restore(std::int32_t hashSize, std::int32_t version,
                                 std::vector<Entry> entries) {
        if (hashSize < 0) throw std::invalid_argument("negative hash size");
        NetDictionary map;
        map.buckets_ = hashSize;
        for (Entry& e : entries) map.Add(std::move(e.first), std::move(e.second));
        map.version_ = version;
        return map;
    }

    // A key that exists already is an error, as on the platform.
    void Add(K key, V value) {
        if (index_.count(key)) throw std::invalid_argument("an entry with this key exists");
        std::size_t slot;
        if (!free_.empty()) {
            slot = free_.back();
            free_.pop_back();
            slots_[slot].emplace(std::move(key), std::move(value));
        } else {
            if (buckets_ == 0) buckets_ = hashPrimeAtLeast(0);
            if (slots_.size() == static_cast<std::size_t>(buckets_))
                buckets_ = expandedHashSize(static_cast<std::int32_t>(slots_.size()));
            slot = slots_.size();
            slots_.emplace_back(std::in_place, std::move(key), std::move(value));
        }
        index_.emplace(slots_[slot]->first, slot);
        ++version_;
    }
    bool Remove(const K& key) {
        auto it = index_.find(key);
        if (it == index_.end()) return false;
        slots_[it->second].reset();
        free_.push_back(it->second);
        index_.erase(it);
        ++version_;
        return true;
    }
    bool ContainsKey(const K& key) const { return index_.count(key) != 0; }
    const V* find(const K& key) const {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &slots_[it->second]->second;
    }
    V* find(const K& key) {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &slots_[it->second]->second;
    }

    std::size_t size() const { return index_.size(); }
    bool empty() const { return index_.empty(); }
    std::int32_t hashSize() const { return buckets_; }
    std::int32_t version() const { return version_; }

    // Visits the entries in the platform's enumeration order.
    template <class F>
    void forEach(F&& f) const {
        for (const auto& s : slots_)
            if (s) f(s->first, s->second);
    }
    std::vector<K> keys() const {
        std::vector<K> out;
        forEach([&](const K& k, const V&) { out.push_back(k); });
        return out;
    }

    bool operator==(const NetDictionary& o) const {
        return buckets_ == o.buckets_ && version_ == o.version_ && slots_ == o.slots_;
    }

  private:
    std::vector<std::optional<Entry>> slots_;
    std::vector<std::size_t> free_;  // most recently freed last
    std::unordered_map<K, std::size_t, NetKeyHash<K>, NetKeyEqual<K>> index_;
    std::int32_t buckets_ = 0;
    std::int32_t version_ = 0;
};

}  // namespace eng
