#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace eng {

// Base of everything a reference can point at. Each live object owns a slot in
// a process-wide table; destroying the object bumps the slot's generation so
// every Ref to it reads as none from then on.
class Object {
  public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    std::uint32_t slot() const { return slot_; }
    std::uint32_t generation() const { return generation_; }

    // Every Ref reads through this: kept inline, it costs a load and a compare.
    static Object* lookup(std::uint32_t slot, std::uint32_t generation) {
        const std::vector<Slot>& table = table_.slots;
        if (slot >= table.size()) return nullptr;
        const Slot& s = table[slot];
        return s.generation == generation ? s.object : nullptr;
    }

  private:
    struct Slot {
        Object* object = nullptr;
        std::uint32_t generation = 1;
    };
    // Slot 0 is never handed out, so a default Ref always reads as none.
    // Ready before any code runs, so a lookup asks nothing first (and stays
    // small enough to be inlined); never destroyed, so objects that statics
    // of other files hold still find it as they go.
    union Table {
        constexpr Table() : slots() {}
        ~Table() {}
        std::vector<Slot> slots;
    };
    static Table table_;

    std::uint32_t slot_;
    std::uint32_t generation_;
};

constinit inline Object::Table Object::table_;

// A reference that dies with its target.
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) {
        if (target) {
            slot_ = target->slot();
            generation_ = target->generation();
        }
    }
    template <class U>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

    T* get() const { return static_cast<T*>(Object::lookup(slot_, generation_)); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    // Whether both were made from the same object, without looking either up:
    // the same answer while it lives, and none of them reads as any other.
    bool madeFromSame(const Ref& o) const {
        return slot_ == o.slot_ && generation_ == o.generation_;
    }
    void reset() { slot_ = generation_ = 0; }

  private:
    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;
};

}  // namespace eng
