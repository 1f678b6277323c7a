#pragma once
// Counts what enters the trigger volumes on its object: a probe for test
// yards and scenario checks ("did the bus reach the stop?").
#include <cstdint>
#include <string>

#include "engine/content/Reflection.h"
#include "engine/core/Component.h"

namespace engine {

class TriggerCounter : public Component {
public:
    // Only objects with this tag count; empty counts everything.
    std::string only_tag;
    std::int32_t entered = 0;
    std::string last_name;
    std::string last_tag;

    void on_trigger_enter(Object& other) override;
    static void describe(Describer<TriggerCounter>& d);
};

}  // namespace engine
