#pragma once
// One saved value as text with its type, for stores that keep one text entry
// per key (the browser's local storage): "int:42", "float:0.75",
// "string:any text". Floats are written with enough digits to read back bit
// for bit.
#include <string>

#include "engine/store/Store.h"

namespace engine {

std::string stored_text(const StoredValue& value);

// False with the reason when the text is not one of the three forms, the
// number does not parse in full or does not fit its type; `out` is left
// alone then.
bool parse_stored_text(const std::string& text, StoredValue& out, std::string& error);

}  // namespace engine
