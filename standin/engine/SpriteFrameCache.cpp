#include "engine/SpriteFrameCache.h"

#include <map>
#include <memory>

namespace eng {
namespace {
std::map<std::string, std::unique_ptr<SpriteFrame>>& frames() {
    static std::map<std::string, std::unique_ptr<SpriteFrame>> all;
    return all;
}
}  // namespace

void SpriteFrameCache::add(const SpriteFrame& frame) {
    if (frame.name.empty()) return;
    auto copy = std::make_unique<SpriteFrame>(frame);
    if (copy->original_size == Size()) copy->original_size = copy->rect.size;
    frames()[frame.name] = std::move(copy);
}

void SpriteFrameCache::add(const std::string& name, const std::string& texture, const Rect& rect) {
    SpriteFrame frame;
    frame.name = name;
    frame.texture = texture;
    frame.rect = rect;
    add(frame);
}

bool SpriteFrameCache::has(const std::string& name) { return frames().count(name) != 0; }

const SpriteFrame* SpriteFrameCache::get(const std::string& name) {
    auto it = frames().find(name);
    return it == frames().end() ? nullptr : it->second.get();
}

void SpriteFrameCache::remove(const std::string& name) { frames().erase(name); }

size_t SpriteFrameCache::remove_by_texture(const std::string& texture) {
    size_t n = 0;
    for (auto it = frames().begin(); it != frames().end();) {
        if (it->second->texture == texture) {
            it = frames().erase(it);
            ++n;
        } else {
            ++it;
        }
    }
    return n;
}

std::vector<std::string> SpriteFrameCache::names() {
    std::vector<std::string> out;
    for (const auto& entry : frames()) out.push_back(entry.first);
    return out;
}

size_t SpriteFrameCache::size() { return frames().size(); }

void SpriteFrameCache::clear() { frames().clear(); }

}  // namespace eng
