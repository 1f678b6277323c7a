#pragma once
// A table from a name to the function that makes that thing (a picture, a
// sound), filled at start-up by whoever owns the content. Each thing is made
// on first use and kept for the run, since made things never change. Safe to
// use from several threads: pictures are made ahead on a helper thread while
// the main thread may ask for the same ones.
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

template <class T>
class NamedMakers {
public:
    using Made = std::shared_ptr<const T>;
    // A plain function: two makers compare equal exactly when they are the same recipe.
    using Maker = Made (*)();

    // False for an empty name or no maker. Adding a name again with another
    // maker replaces it and forgets what the old one made; with the same
    // maker it keeps what was made (content registered again at each start).
    bool add(const std::string& name, Maker maker) {
        if (name.empty() || !maker) return false;
        std::lock_guard<std::mutex> lock(mutex_);
        auto [it, added] = entries_.try_emplace(name, Entry{maker, nullptr});
        if (added) {
            order_.push_back(name);
        } else if (it->second.maker != maker) {
            it->second = Entry{maker, nullptr};
        }
        return true;
    }

    bool has(const std::string& name) const {
        std::lock_guard<std::mutex> lock(mutex_);
        return entries_.count(name) != 0;
    }

    // Made on first use and kept; nullptr for a name never added.
    Made find(const std::string& name) {
        Maker maker = nullptr;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            auto it = entries_.find(name);
            if (it == entries_.end()) return nullptr;
            if (it->second.made) return it->second.made;
            maker = it->second.maker;
        }
        // Made unlocked, so that one thing being made holds up no one; when
        // two threads make the same one, the first kept is used by both.
        Made made = maker();
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = entries_.find(name);
        if (it == entries_.end() || it->second.maker != maker) return made;
        if (!it->second.made) it->second.made = std::move(made);
        return it->second.made;
    }

    // A fresh one, not kept; nullptr for a name never added.
    Made make(const std::string& name) const {
        Maker maker = nullptr;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            auto it = entries_.find(name);
            if (it == entries_.end()) return nullptr;
            maker = it->second.maker;
        }
        return maker();
    }

    // In the order they were first added.
    std::vector<std::string> names() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return order_;
    }

private:
    struct Entry {
        Maker maker;
        Made made;
    };
    mutable std::mutex mutex_;
    std::map<std::string, Entry> entries_;
    std::vector<std::string> order_;
};

}  // namespace engine
