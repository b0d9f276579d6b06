/*
 * Numbers objects from 1 and clears their shared liveness flag on destruction.
 */
#include "engine/core/Object.h"

namespace engine {
namespace {
std::uint64_t nextInstanceId = 1;
}

Object::Object() : liveness(std::make_shared<Liveness>()), instanceId(nextInstanceId++) {}

Object::~Object() { liveness->alive = false; }

}  // namespace engine
