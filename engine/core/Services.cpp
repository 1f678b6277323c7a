#include "engine/core/Services.h"

namespace engine {

Services::~Services() {
    // A slot may use one made before it (the audio state its backend).
    while (!slots_.empty()) slots_.pop_back();
}

}  // namespace engine
