/*
 * Draws one random seed per process and hands it to each table.
 */
#include "engine/serial/id_table.h"

#include <random>

namespace eng::nrbf {

IdTable::IdTable() {
    static const std::uint32_t seed = std::random_device{}();
    seed_ = seed;
}

}  // namespace eng::nrbf
