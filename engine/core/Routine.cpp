#include "engine/core/Routine.h"

#include <exception>

#include "engine/core/Log.h"

namespace engine {

// Game code does not throw; if a routine does, it ends and the frame goes on.
void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::error(std::string("CORE: a routine ended with an exception: ") + e.what());
    } catch (...) {
        Log::error("CORE: a routine ended with an exception");
    }
}

}  // namespace engine
