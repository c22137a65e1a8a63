#pragma once
#include <functional>
#include <utility>
#include <vector>

namespace eng {

// A notification without arguments. Listeners are keyed by an owner so that a
// component can unsubscribe everything it added with one call.
class Event {
  public:
    void add(const void* owner, std::function<void()> fn) {
        listeners_.push_back({owner, std::move(fn)});
    }
    void remove(const void* owner) {
        std::erase_if(listeners_, [owner](const Listener& l) { return l.owner == owner; });
    }
    // Listeners added or removed while raising take effect from the next raise.
    void raise() const {
        auto copy = listeners_;
        for (auto& l : copy) l.fn();
    }
    std::size_t size() const { return listeners_.size(); }
    void clear() { listeners_.clear(); }

  private:
    struct Listener {
        const void* owner;
        std::function<void()> fn;
    };
    std::vector<Listener> listeners_;
};

}  // namespace eng
