#pragma once

namespace eng {
class GameObject;
}

namespace Quillmoor {

// What a projectile sets off when it hits it: an explosive's body.
class IExplodable {
  public:
    virtual ~IExplodable() = default;
    virtual void Explode() = 0;
};

// The first explodable on the object or its ancestors, or none.
IExplodable* findExplodableInParents(eng::GameObject& object);

}  // namespace Quillmoor
