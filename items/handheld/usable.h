#pragma once
#include <optional>
#include <string>

namespace eng {
class GameObject;
}

namespace Quillmoor {

// An object that can be used from outside: by an activator's wire, the move
// and possess tools' use commands, or an arm. No wire code (none) means the
// item is not wired.
class IUsable {
  public:
    virtual ~IUsable() = default;
    virtual const std::optional<std::string>& WireCode() const = 0;
    virtual void SetWireCode(std::optional<std::string> code) = 0;
    virtual void Use() = 0;
};

// An object that must be told when the user mirrors it.
class IFlippable {
  public:
    virtual ~IFlippable() = default;
    virtual void Flip() = 0;
};

// The first component of the object that is usable or flippable, or none.
IUsable* findUsable(eng::GameObject& object);
IFlippable* findFlippable(eng::GameObject& object);

}  // namespace Quillmoor
