#include "engine/snapshot/object_numbering.h"

#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"

namespace eng {

std::uint32_t ObjectNumbering::number(const GameObject& root, std::uint32_t rootIndex) {
    std::uint32_t next = 0;
    numberObject(root, rootIndex, next);
    return next;
}

void ObjectNumbering::numberObject(const GameObject& obj, std::uint32_t rootIndex,
                                   std::uint32_t& next) {
    std::uint32_t n = next++;
    put(obj, {rootIndex, n, -1});
    std::int32_t k = 0;
    for (const auto& c : obj.components())
        if (captured(*c)) put(*c, {rootIndex, n, k++});
    for (const Transform* child : obj.transform().children())
        if (!child->gameObject().destroyRequested())
            numberObject(child->gameObject(), rootIndex, next);
}

void ObjectNumbering::put(const Object& o, Identity id) {
    if (o.slot() >= bySlot_.size()) bySlot_.resize(o.slot() + o.slot() / 2 + 64);
    bySlot_[o.slot()] = {o.generation(), id};
}

}  // namespace eng
