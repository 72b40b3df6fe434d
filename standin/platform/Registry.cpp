/*
 * Keeps one process-wide table of handlers, keyed by class path, name and descriptor, and gives it
 * to the engine's bridge as its platform side. The bridge asks the table for a handler and reports
 * calls to it, and the log built from those reports answers the queries, which match on the method
 * name alone. Defining a method and resetting also install the table; removing and querying leave
 * the bridge as it is.
 */
#include "platform/Registry.h"

#include <map>
#include <tuple>

namespace plat {
namespace {

using Key = std::tuple<std::string, std::string, std::string>;

class Table : public eng::BridgePlatform {
public:
    eng::PlatformMethod find_static(const std::string& class_path, const std::string& name,
                                    const std::string& descriptor) override {
        const auto it = methods.find(Key(class_path, name, descriptor));
        // A copy: the handler may redefine or remove methods while it runs.
        return it == methods.end() ? eng::PlatformMethod() : it->second;
    }

    void called(const eng::BridgeCall& call) override { log.push_back(call); }

    std::map<Key, Method> methods;
    std::vector<eng::BridgeCall> log;
};

Table& table() {
    // Built on first use and kept until the program ends, so the pointer handed to the bridge
    // stays valid between tests.
    static Table instance;
    return instance;
}

}  // namespace

void Registry::define(const std::string& class_path, const std::string& name,
                      const std::string& descriptor, Method method) {
    install();
    // A stored empty handler would look like a failed lookup to the bridge and yet count in
    // defined and size, so it is treated as a removal.
    if (!method) {
        remove(class_path, name, descriptor);
        return;
    }
    table().methods[Key(class_path, name, descriptor)] = std::move(method);
}

bool Registry::remove(const std::string& class_path, const std::string& name,
                      const std::string& descriptor) {
    return table().methods.erase(Key(class_path, name, descriptor)) > 0;
}

void Registry::remove_class(const std::string& class_path) {
    auto& methods = table().methods;
    for (auto it = methods.begin(); it != methods.end();) {
        if (std::get<0>(it->first) == class_path) {
            // Erasing invalidates the iterator, so the walk goes on from the one that erase
            // returns.
            it = methods.erase(it);
        } else {
            ++it;
        }
    }
}

bool Registry::defined(const std::string& class_path, const std::string& name,
                       const std::string& descriptor) {
    return table().methods.count(Key(class_path, name, descriptor)) > 0;
}

size_t Registry::size() { return table().methods.size(); }

const std::vector<eng::BridgeCall>& Registry::calls() { return table().log; }

std::vector<eng::BridgeCall> Registry::calls_of(const std::string& name) {
    std::vector<eng::BridgeCall> out;
    for (const auto& call : table().log)
        if (call.name == name) out.push_back(call);
    return out;
}

size_t Registry::count(const std::string& name) {
    size_t n = 0;
    for (const auto& call : table().log)
        if (call.name == name) ++n;
    return n;
}

// The pointer leads into the log itself: a further bridge call may move the log's storage and
// clear_calls empties it, so copy the call if it is needed longer.
const eng::BridgeCall* Registry::last(const std::string& name) {
    const auto& log = table().log;
    for (auto it = log.rbegin(); it != log.rend(); ++it)
        if (it->name == name) return &*it;
    return nullptr;
}

void Registry::clear_calls() { table().log.clear(); }

void Registry::reset() {
    table().methods.clear();
    table().log.clear();
    install();
}

void Registry::install() { eng::Bridge::set_platform(&table()); }

}  // namespace plat
