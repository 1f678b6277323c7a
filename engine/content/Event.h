#pragma once
// An event a scene can bind to methods by name ("on click: mainmenu.OnClickLevels(3)"),
// and code can listen to with a function.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Value.h"

namespace engine {

class Component;

struct EventBinding {
    CompRef<Component> target;
    std::string method;
    Value argument;  // already of the method's argument kind; empty for none
};

class Event {
public:
    void add_binding(EventBinding binding) { bindings_.push_back(std::move(binding)); }
    int add_listener(std::function<void(const Value&)> listener);
    void remove_listener(int id);
    void remove_all_listeners() { listeners_.clear(); }
    const std::vector<EventBinding>& bindings() const { return bindings_; }

    // Calls every binding (in scene order), then every listener, with the
    // event's own value (a slider's new value, say). A binding with a fixed
    // argument is called with that argument instead; a binding whose target
    // was removed is skipped.
    void fire(const Value& value = Value()) const;

private:
    std::vector<EventBinding> bindings_;
    std::vector<std::pair<int, std::function<void(const Value&)>>> listeners_;
    int next_id_ = 1;
};

}  // namespace engine
