#pragma once
// Skeleton animation data: the skins and the animations (with their lengths in seconds) of one
// skeleton, read once from a JSON file of our own and its atlas file, which only has to exist:
//     {"skins": ["default", "skin1"], "animations": {"normal": 1.0, "act_open": 0.5}}
// Whoever loads data owns it; skeleton nodes made from it only point at it, so one load serves
// every node of that skeleton. Nodes made straight from files share data the engine keeps.

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class SkeletonData {
public:
    // Null in strict mode when either file is missing or the JSON is malformed; otherwise empty
    // data (no skins, no animations) whose files are noted as missing.
    static std::unique_ptr<SkeletonData> load(const std::string& json_file,
                                              const std::string& atlas_file, float scale = 1);
    // Data kept by the engine for these files, loaded at the first call (null as load gives).
    static SkeletonData* shared(const std::string& json_file, const std::string& atlas_file,
                                float scale = 1);
    // Drops the engine's shared data (a fresh engine; no node may use it any more).
    static void clear_shared();

    const std::string& json_file() const { return json_; }
    const std::string& atlas_file() const { return atlas_; }
    float scale() const { return scale_; }
    bool placeholder() const { return placeholder_; }

    const std::vector<std::string>& skins() const { return skins_; }
    const std::map<std::string, float>& animations() const { return animations_; }
    bool has_skin(const std::string& name) const;
    bool has_animation(const std::string& name) const;
    // Seconds; -1 for an unknown animation.
    float animation_length(const std::string& name) const;

private:
    SkeletonData() = default;
    bool parse(const std::string& text);

    std::string json_;
    std::string atlas_;
    float scale_ = 1;
    bool placeholder_ = false;
    std::vector<std::string> skins_;
    std::map<std::string, float> animations_;
};

}  // namespace eng
