/*
 * Loads a skeleton's skin names and animation lengths from JSON and answers lookups on them. load
 * does the reading through parse and hands ownership to its caller; shared wraps load with a
 * process-wide map that owns the results and lends out raw pointers. Those pointers stay valid
 * until clear_shared empties the map.
 */
#include "engine/SkeletonData.h"

#include "engine/AssetPolicy.h"
#include "engine/FileUtils.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

std::map<std::string, std::unique_ptr<SkeletonData>>& shared_data() {
    static std::map<std::string, std::unique_ptr<SkeletonData>> all;
    return all;
}

}  // namespace

std::unique_ptr<SkeletonData> SkeletonData::load(const std::string& json_file,
                                                 const std::string& atlas_file, float scale) {
    std::unique_ptr<SkeletonData> data(new SkeletonData());
    data->json_ = json_file;
    data->atlas_ = atlas_file;
    data->scale_ = scale;
    // The checks short-circuit, so parse sees only the text of a file that exists. Malformed JSON
    // counts as not read, just like a missing file.
    const bool json_read = !json_file.empty() && FileUtils::exists(json_file) &&
                           data->parse(FileUtils::get_string(json_file));
    const bool atlas_there = !atlas_file.empty() && FileUtils::exists(atlas_file);
    if (json_read && atlas_there) return data;
    if (!json_read && !AssetPolicy::allow_missing(json_file)) return nullptr;
    if (!atlas_there && !AssetPolicy::allow_missing(atlas_file)) return nullptr;
    // A failed parse can leave part of its results: with a good skins array but animations given
    // as an array, the skins are already stored. Clearing both keeps a placeholder empty, also
    // when only the atlas is missing.
    data->skins_.clear();
    data->animations_.clear();
    data->placeholder_ = true;
    return data;
}

SkeletonData* SkeletonData::shared(const std::string& json_file, const std::string& atlas_file,
                                   float scale) {
    const std::string key = json_file + "\n" + atlas_file + "\n" + std::to_string(scale);
    auto& all = shared_data();
    auto it = all.find(key);
    if (it != all.end()) return it->second.get();
    std::unique_ptr<SkeletonData> data = load(json_file, atlas_file, scale);
    // Failures are not stored, so a later call for the same files tries the load again.
    if (!data) return nullptr;
    SkeletonData* raw = data.get();
    all.emplace(key, std::move(data));
    return raw;
}

void SkeletonData::clear_shared() { shared_data().clear(); }

bool SkeletonData::parse(const std::string& text) {
    // The false turns exceptions off: a syntax error comes back as a discarded value.
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return false;
    auto skins = doc.find("skins");
    if (skins != doc.end()) {
        if (!skins->is_array()) return false;
        for (const auto& s : *skins)
            if (s.is_string()) skins_.push_back(s.get<std::string>());
    }
    auto animations = doc.find("animations");
    if (animations != doc.end()) {
        if (!animations->is_object()) return false;
        for (auto it = animations->begin(); it != animations->end(); ++it) {
            if (!it.value().is_number()) continue;
            const double length = it.value().get<double>();
            // Skipping negative lengths keeps -1 free to mean an unknown animation in
            // animation_length.
            if (!std::isfinite(length) || length < 0) continue;
            animations_[it.key()] = static_cast<float>(length);
        }
    }
    return true;
}

bool SkeletonData::has_skin(const std::string& name) const {
    return std::find(skins_.begin(), skins_.end(), name) != skins_.end();
}

bool SkeletonData::has_animation(const std::string& name) const {
    return animations_.count(name) != 0;
}

float SkeletonData::animation_length(const std::string& name) const {
    auto it = animations_.find(name);
    return it == animations_.end() ? -1 : it->second;
}

}  // namespace eng
