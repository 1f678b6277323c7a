#pragma once
// ReadOut<T>: a field that scenes and scenarios can read but not set: the component
// keeps it current, and a scene file that names it is refused.
#include <string>

#include "engine/content/Reflection.h"

namespace engine {

template <class T>
struct ReadOut {
    T value{};
};

template <class T>
struct FieldTraits<ReadOut<T>> {
    static void describe(FieldInfo& f) { FieldTraits<T>::describe(f); }
    static Value get(const ReadOut<T>& v) { return FieldTraits<T>::get(v.value); }
    static bool set(ReadOut<T>&, const Value&, std::string& error) {
        error = "is kept by the engine and cannot be set";
        return false;
    }
};

}  // namespace engine
