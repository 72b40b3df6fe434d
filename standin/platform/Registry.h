#pragma once
// The platform side's registry of static methods: what the engine's bridge finds when the game
// calls into the platform. A method is defined by its class path, name and type descriptor, with
// a handler that answers the call; anything not defined is a failed lookup (the stand-in never
// answers in the game's place: the caller applies its default). Every call through the bridge,
// found or not, is kept in order with its arguments and answer, so tests can read what the game
// asked of the platform.
//
// Main thread only, like the bridge calls themselves.

#include "engine/Bridge.h"

#include <cstddef>
#include <string>
#include <vector>

namespace plat {

using Method = eng::PlatformMethod;

class Registry {
public:
    // Defines (or redefines) one method; the registry becomes the bridge's platform side.
    static void define(const std::string& class_path, const std::string& name,
                       const std::string& descriptor, Method method);
    // Removes one method; false when it was not defined.
    static bool remove(const std::string& class_path, const std::string& name,
                       const std::string& descriptor);
    // Removes every method of a class.
    static void remove_class(const std::string& class_path);
    static bool defined(const std::string& class_path, const std::string& name,
                        const std::string& descriptor);
    static size_t size();

    // Every call made through the bridge since the last clear, in order.
    static const std::vector<eng::BridgeCall>& calls();
    // The calls of one method name (any class, any descriptor), found or not.
    static std::vector<eng::BridgeCall> calls_of(const std::string& name);
    static size_t count(const std::string& name);
    // The last call of a method name; null when there was none.
    static const eng::BridgeCall* last(const std::string& name);
    static void clear_calls();

    // Nothing defined, nothing logged, and the registry is the bridge's platform side (fresh test
    // start).
    static void reset();
    // Makes the registry the bridge's platform side without changing what it holds.
    static void install();
};

}  // namespace plat
