/*
 * Takes a serialised list object apart and checks its size before the header's readers index by
 * it.
 */
#include "engine/serial/collections.h"

namespace eng::nrbf::detail {

ListParts listParts(const Node& node) {
    ClassView c = node.asClass();
    c.expectPrefix(kListPrefix);
    ListParts p{c.member("_items").asNullableArray(), c.member("_size").as<std::int32_t>(),
                c.member("_version").as<std::int32_t>(), 0};
    // A null _items counts as capacity 0, so it passes below with _size 0 alone.
    p.capacity = p.items ? static_cast<std::int32_t>(p.items->length()) : 0;
    if (p.size < 0 || p.size > p.capacity)
        throw FormatError(std::string(c.name()) + ": _size " + std::to_string(p.size) +
                          " outside its capacity " + std::to_string(p.capacity));
    return p;
}

}  // namespace eng::nrbf::detail
