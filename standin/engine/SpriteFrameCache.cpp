#include "engine/SpriteFrameCache.h"

#include "engine/AssetPolicy.h"
#include "engine/PropertyList.h"
#include "engine/Texture.h"
#include "engine/TextureCache.h"

#include <algorithm>
#include <map>
#include <memory>
#include <sstream>
#include <unordered_map>
#include <unordered_set>

namespace eng {
namespace {
// Hashed: every tile shown and every frame of an animation looks its frame up by name, in a
// cache of all the atlases' frames. The name list is sorted when asked for.
std::unordered_map<std::string, std::unique_ptr<SpriteFrame>>& frames() {
    static std::unordered_map<std::string, std::unique_ptr<SpriteFrame>> all;
    return all;
}

uint64_t g_stamp = 0;

// The last answers of get by name, a small table indexed by a few of the name's letters. A turn
// asks the same few dozen names (the tiles, the explosion frames, the lights) again and again;
// an answer stands while the stamp does (any add, replace or remove moves it), and is checked
// against the whole name, so the table only spares the hash and the bucket walk.
struct Answer {
    std::string name;
    const SpriteFrame* frame = nullptr;
    uint64_t stamp = ~uint64_t{0};  // no stamp the cache gives
};
constexpr size_t kAnswers = 64;  // a power of two
Answer g_answers[kAnswers];

// Frame names mostly end in a number and ".png": the letters before the extension and the
// length tell most of one atlas's names apart.
size_t answer_slot(const std::string& name) {
    const size_t n = name.size();
    if (n == 0) return 0;
    const auto at = [&](size_t i) { return static_cast<unsigned char>(name[i]); };
    const size_t tail = n > 5 ? at(n - 5) * 31u + at(n - 6) : at(n - 1);
    return (n * 131u + tail * 7u + at(0) + at(n / 2) * 17u) & (kAnswers - 1);
}

// Frame names each atlas added, by atlas file.
std::map<std::string, std::vector<std::string>>& atlases() {
    static std::map<std::string, std::vector<std::string>> all;
    return all;
}

bool parse_rect(const std::string& text, Rect& out) {
    std::istringstream in(text);
    float v[4];
    for (float& x : v)
        if (!(in >> x)) return false;
    std::string rest;
    if (in >> rest) return false;
    if (v[2] < 0 || v[3] < 0) return false;
    out = Rect(v[0], v[1], v[2], v[3]);
    return true;
}

std::string default_texture(const std::string& plist) {
    const size_t dot = plist.rfind('.');
    const size_t slash = plist.rfind('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return plist + ".png";
    return plist.substr(0, dot) + ".png";
}

// Reads the atlas and adds its frames with the texture key; `texture` (may be null) is made
// by the caller. False when the atlas is missing or malformed.
bool load_atlas(const std::string& plist, Texture* texture) {
    ValueMap root;
    if (!PropertyList::read_map(plist, root) || !root.count("frames") ||
        root.at("frames").type() != Value::Type::Map) {
        AssetPolicy::allow_missing(plist);  // noted unless strict; nothing is added either way
        return false;
    }
    std::string texture_name = default_texture(plist);
    auto named = root.find("texture");
    if (named != root.end() && !named->second.as_string().empty())
        texture_name = named->second.as_string();
    std::string key = texture_name;
    if (texture) {
        if (texture->key().empty()) TextureCache::add_texture(texture, texture_name);
        key = texture->key();
    } else if (!TextureCache::add_image(texture_name)) {
        return false;  // strict and the picture is missing
    }
    SpriteFrameCache::remove_atlas(plist);
    auto& names = atlases()[plist];
    for (const auto& entry : root.at("frames").as_map()) {
        Rect rect;
        if (entry.first.empty() || !parse_rect(entry.second.as_string(), rect)) continue;
        SpriteFrameCache::add(entry.first, key, rect);
        names.push_back(entry.first);
    }
    return true;
}

}  // namespace

const std::string* lasting_text(const std::string& text) {
    if (text.empty()) return nullptr;
    // A node-based set: its texts stay where they are while it grows. Never emptied.
    static std::unordered_set<std::string>* const kTexts = new std::unordered_set<std::string>();
    return &*kTexts->insert(text).first;
}

void SpriteFrameCache::add(const SpriteFrame& frame) {
    if (frame.name.empty()) return;
    auto copy = std::make_unique<SpriteFrame>(frame);
    if (copy->original_size == Size()) copy->original_size = copy->rect.size;
    copy->shared_name = lasting_text(copy->name);
    copy->shared_texture = lasting_text(copy->texture);
    copy->cached.on_ = true;  // kept as it stands from here on
    frames()[frame.name] = std::move(copy);
    ++g_stamp;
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
    Answer& kept = g_answers[answer_slot(name)];
    if (kept.stamp == g_stamp && kept.name == name) return kept.frame;
    auto it = frames().find(name);
    const SpriteFrame* frame = it == frames().end() ? nullptr : it->second.get();
    kept.name = name;
    kept.frame = frame;
    kept.stamp = g_stamp;
    return frame;
}

void SpriteFrameCache::remove(const std::string& name) {
    if (frames().erase(name) != 0) ++g_stamp;
}

size_t SpriteFrameCache::remove_by_texture(const std::string& texture) {
    size_t n = 0;
    for (auto it = frames().begin(); it != frames().end();) {
        if (it->second->texture == texture) {
            it = frames().erase(it);
            ++n;
            ++g_stamp;
        } else {
            ++it;
        }
    }
    return n;
}

std::vector<std::string> SpriteFrameCache::names() {
    std::vector<std::string> out;
    out.reserve(frames().size());
    for (const auto& entry : frames()) out.push_back(entry.first);
    std::sort(out.begin(), out.end());
    return out;
}

size_t SpriteFrameCache::size() { return frames().size(); }

bool SpriteFrameCache::add_atlas(const std::string& plist) { return load_atlas(plist, nullptr); }

bool SpriteFrameCache::add_atlas(const std::string& plist, Texture* texture) {
    return load_atlas(plist, texture);
}

size_t SpriteFrameCache::remove_atlas(const std::string& plist) {
    auto it = atlases().find(plist);
    if (it == atlases().end()) return 0;
    size_t n = 0;
    for (const auto& name : it->second) n += frames().erase(name);
    atlases().erase(it);
    if (n != 0) ++g_stamp;
    return n;
}

bool SpriteFrameCache::has_atlas(const std::string& plist) { return atlases().count(plist) != 0; }

uint64_t SpriteFrameCache::stamp() { return g_stamp; }

void SpriteFrameCache::clear() {
    ++g_stamp;
    frames().clear();
    atlases().clear();
}

}  // namespace eng
