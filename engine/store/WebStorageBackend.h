#pragma once
// The saved store in the browser's local storage: one entry per key, named
// "busgame/" + key, holding the value with its type (see StoredText.h).
// Every write goes through at once. An entry that does not parse is left
// out with a message in the console and in the log, and the key reads as
// missing until the game writes it again.
#include <memory>

#include "engine/store/Store.h"

namespace engine {

// nullptr when the page has no usable local storage (private modes may refuse it).
std::unique_ptr<StoreBackend> open_web_storage();

}  // namespace engine
