#include "engine/ParticleSystem.h"

#include "engine/AssetPolicy.h"
#include "engine/FiniteTimeAction.h"
#include "engine/ParsedFiles.h"
#include "engine/PropertyList.h"
#include "engine/Texture.h"
#include "engine/TextureCache.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>
#include <new>
#include <sstream>

namespace eng {
namespace {

const char* const kClockKey = "particle_system.clock";
// A system that ends by itself is scheduled with an end (not endless), so "run until idle" waits
// for it; it unschedules itself when finished, long before this count.
constexpr unsigned kFiniteRuns = 1000000;

float number(const ValueMap& map, const char* key, float fallback) {
    auto it = map.find(key);
    if (it == map.end()) return fallback;
    const double v = it->second.as_double();
    return std::isfinite(v) ? static_cast<float>(v) : fallback;
}

Color4F read_color(const ValueMap& map, const char* key, const Color4F& fallback) {
    auto it = map.find(key);
    if (it == map.end()) return fallback;
    std::istringstream in(it->second.as_string());
    float c[4];
    for (float& x : c)
        if (!(in >> x)) return fallback;
    return Color4F(c[0], c[1], c[2], c[3]);
}

// The definition in a file (kept parsed while the file stays the same); null when it is missing
// or not a dictionary.
std::shared_ptr<const ValueMap> read_definition(const std::string& plist) {
    return ParsedFiles::get<ValueMap>(
        "particles", plist, [](const std::string& bytes) -> std::shared_ptr<const ValueMap> {
            auto definition = std::make_shared<ValueMap>();
            if (!PropertyList::parse_map(bytes, *definition)) return nullptr;
            return definition;
        });
}

}  // namespace

ParticleSystem* ParticleSystem::create(const std::string& plist) {
    auto* system = new (std::nothrow) ParticleSystem();
    if (system && system->initWithFile(plist)) {
        system->autorelease();
        return system;
    }
    delete system;
    return nullptr;
}

ParticleSystem* ParticleSystem::create_with_total_particles(int total) {
    auto* system = new (std::nothrow) ParticleSystem();
    if (system && system->initWithTotalParticles(total)) {
        system->autorelease();
        return system;
    }
    delete system;
    return nullptr;
}

ParticleSystem::~ParticleSystem() {
    if (texture_) texture_->release();
}

bool ParticleSystem::init() { return initWithTotalParticles(150); }

bool ParticleSystem::initWithTotalParticles(int total) {
    if (!Node::init()) return false;
    set_anchor_point(Vec2(0.5f, 0.5f));
    set_total_particles(total);
    active_ = true;
    finished_ = false;
    elapsed_ = 0;
    return true;
}

bool ParticleSystem::initWithFile(const std::string& plist) {
    std::shared_ptr<const ValueMap> definition = read_definition(plist);
    if (!definition) {
        if (!AssetPolicy::allow_missing(plist)) return false;
        if (!initWithTotalParticles(0)) return false;
        // A placeholder has nothing to show and is over at once.
        file_ = plist;
        placeholder_ = true;
        duration_ = 0;
        life_ = 0;
        return true;
    }
    if (!init_with_dictionary(*definition)) return false;
    file_ = plist;
    return true;
}

bool ParticleSystem::init_with_dictionary(const ValueMap& d) {
    // A count past the range of int would not convert; no effect holds more anyway.
    const double total = std::min<double>(number(d, "total", 150), INT_MAX);
    if (!initWithTotalParticles(static_cast<int>(std::max(0.0, total)))) return false;
    duration_ = number(d, "duration", kDurationInfinity);
    life_ = std::max(0.0f, number(d, "life", 1));
    life_var_ = std::max(0.0f, number(d, "life_variance", 0));
    rate_ = number(d, "rate", life_ > 0 ? total_ / life_ : 0);
    angle_ = number(d, "angle", 90);
    angle_var_ = number(d, "angle_variance", 0);
    speed_ = number(d, "speed", 0);
    speed_var_ = number(d, "speed_variance", 0);
    emitter_mode_ =
        number(d, "emitter_mode", 0) == 1 ? EmitterMode::kRadius : EmitterMode::kGravity;
    radial_accel_ = number(d, "radial_accel", 0);
    radial_accel_var_ = number(d, "radial_accel_variance", 0);
    gravity_ = Vec2(number(d, "gravity_x", 0), number(d, "gravity_y", 0));
    source_ = Vec2(number(d, "source_x", 0), number(d, "source_y", 0));
    pos_var_ = Vec2(number(d, "position_variance_x", 0), number(d, "position_variance_y", 0));
    start_size_ = number(d, "start_size", 0);
    start_size_var_ = number(d, "start_size_variance", 0);
    end_size_ = number(d, "end_size", start_size_);
    end_size_var_ = number(d, "end_size_variance", 0);
    start_color_ = read_color(d, "start_color", Color4F());
    start_color_var_ = read_color(d, "start_color_variance", Color4F(0, 0, 0, 0));
    end_color_ = read_color(d, "end_color", start_color_);
    end_color_var_ = read_color(d, "end_color_variance", Color4F(0, 0, 0, 0));
    auto additive = d.find("additive");
    additive_ = additive != d.end() && additive->second.as_bool();
    auto texture = d.find("texture");
    if (texture != d.end() && !texture->second.as_string().empty()) {
        Texture* t = TextureCache::add_image(texture->second.as_string());
        if (!t) return false;  // strict and the picture is missing
        set_texture(t);
        texture_name_ = texture->second.as_string();
    }
    return true;
}

void ParticleSystem::set_texture(Texture* texture) {
    if (texture == texture_) return;
    if (texture) texture->retain();
    if (texture_) texture_->release();
    texture_ = texture;
    texture_name_ = texture ? texture->key() : "";
    texture_rect_ = texture ? Rect(Vec2(), texture->pixel_size()) : Rect();
}

void ParticleSystem::set_texture_with_rect(Texture* texture, const Rect& rect) {
    set_texture(texture);
    texture_rect_ = rect;
}

void ParticleSystem::reset_system() {
    active_ = true;
    finished_ = false;
    elapsed_ = 0;
    stopped_at_ = 0;
    if (running()) arm();
}

void ParticleSystem::stop_system() {
    if (!active_) return;
    active_ = false;
    stopped_at_ = elapsed_;
    // A system that emitted for ever now ends by itself: its clock is armed again as one that
    // ends, so running until idle waits for its last particles.
    if (scheduled(kClockKey)) {
        unschedule(kClockKey);
        arm();
    }
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    if (!finished_) arm();
}

void ParticleSystem::arm() {
    if (scheduled(kClockKey)) return;
    const unsigned runs = duration_ < 0 && active_ ? kRepeatForever : kFiniteRuns;
    schedule([this](float dt) { tick(dt); }, 0, runs, 0, kClockKey);
}

void ParticleSystem::tick(float dt) {
    elapsed_ += dt;
    if (active_ && duration_ >= 0 && elapsed_ + FiniteTimeAction::kTimeTolerance >= duration_) {
        active_ = false;
        stopped_at_ = duration_;
    }
    if (active_) return;
    if (elapsed_ + FiniteTimeAction::kTimeTolerance < stopped_at_ + life_ + life_var_) return;
    finished_ = true;
    unschedule(kClockKey);
    if (auto_remove_) remove_from_parent(true);
}

std::string ParticleSystem::describe() const {
    std::string out;
    if (!file_.empty()) out += " file=\"" + file_ + "\"";
    if (placeholder_) out += " missing";
    out += " total=" + std::to_string(total_);
    if (finished_)
        out += " finished";
    else if (!active_)
        out += " stopped";
    return out;
}

}  // namespace eng
