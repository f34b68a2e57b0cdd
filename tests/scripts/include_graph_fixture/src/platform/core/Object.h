#pragma once

namespace engine {
struct Object {};
}  // namespace engine
