#pragma once
#include <functional>
#include <string>
#include <type_traits>

#include "engine/animation/animation_clip.h"

namespace eng {

class Component;
class GameObject;

// Which operations clip events may call, by name, on which component types.
// A game component registers its operations once:
//   static const bool registered =
//       AnimationEventReceivers::add<Pusher>("PushX", &Pusher::PushX);
// An event then reaches every component of the animated object that has an
// operation of its name; the argument is the event's number, whole number or
// text, as the operation takes it.
class AnimationEventReceivers {
  public:
    // Calls the operation on the component when it is of the registered type.
    using Handler = std::function<bool(Component&, const AnimationEvent&)>;

    template <class C, class Arg>
    static bool add(const std::string& function, void (C::*op)(Arg)) {
        return addHandler(function, [op](Component& c, const AnimationEvent& e) {
            auto* target = dynamic_cast<C*>(&c);
            if (!target) return false;
            using A = std::remove_cvref_t<Arg>;
            if constexpr (std::is_same_v<A, std::string>)
                (target->*op)(e.stringParameter);
            else if constexpr (std::is_integral_v<A>)
                (target->*op)(static_cast<A>(e.intParameter));
            else
                (target->*op)(static_cast<A>(e.floatParameter));
            return true;
        });
    }
    template <class C>
    static bool add(const std::string& function, void (C::*op)()) {
        return addHandler(function, [op](Component& c, const AnimationEvent&) {
            auto* target = dynamic_cast<C*>(&c);
            if (target) (target->*op)();
            return target != nullptr;
        });
    }

    // Delivers the event to the object's components; false when none took it.
    static bool send(GameObject& receiver, const AnimationEvent& event);

  private:
    static bool addHandler(const std::string& function, Handler handler);
};

}  // namespace eng
