#pragma once
#include <functional>
#include <utility>
#include <vector>

namespace eng::ui {

// A notification carrying the widget's new value; the same owner-keyed
// listener lists as eng::Event, so a component removes all it added at once.
template <class T>
class ValueEvent {
  public:
    void add(const void* owner, std::function<void(T)> fn) {
        listeners_.push_back({owner, std::move(fn)});
    }
    void remove(const void* owner) {
        std::erase_if(listeners_, [owner](const Listener& l) { return l.owner == owner; });
    }
    // Listeners added or removed while raising take effect from the next raise.
    void raise(const T& value) const {
        auto copy = listeners_;
        for (auto& l : copy) l.fn(value);
    }
    std::size_t size() const { return listeners_.size(); }
    void clear() { listeners_.clear(); }

  private:
    struct Listener {
        const void* owner;
        std::function<void(T)> fn;
    };
    std::vector<Listener> listeners_;
};

}  // namespace eng::ui
