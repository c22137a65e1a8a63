#pragma once
// Included by physics sources only.
#include <box2d/box2d.h>

#include <cstdint>
#include <vector>

namespace eng::detail {

// The tree each broad-phase proxy's fixture names in its filter, by proxy id,
// learnt as rays meet them: a probe turns its character's own parts away
// without reading their fixtures, each in memory of its own. An id passes to
// another fixture only when a proxy is made, so making any forgets them all.
class ProxyTrees {
  public:
    void proxiesMade() { ++made_; }
    std::uint64_t timesMade() const { return made_; }
    template <class ReadTree>
    std::uint32_t treeOf(int32 proxyId, ReadTree&& read) {
        if (learntAt_ != made_) {
            trees_.clear();
            learntAt_ = made_;
        }
        auto id = static_cast<std::size_t>(proxyId);
        if (id >= trees_.size()) trees_.resize(id + 1, kUnknown);
        std::uint32_t& tree = trees_[id];
        if (tree == kUnknown) tree = read();
        return tree;
    }

  private:
    static constexpr std::uint32_t kUnknown = ~0u;  // a tree by that slot is read each time
    std::vector<std::uint32_t> trees_;
    std::uint64_t made_ = 0, learntAt_ = 0;
};

}  // namespace eng::detail
