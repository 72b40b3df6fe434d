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
#include <optional>
#include <sstream>

namespace eng {
namespace {

// The key of a system's clock, made once: a system asks for it twice as it enters the stage and
// once as it ends, and effects make systems by the dozen a turn (as a string per call, the key is
// too long to stay off the heap).
const std::string& clock_key() {
    static const std::string key = "particle_system.clock";
    return key;
}
// A system that ends by itself is scheduled with an end (not endless), so "run until idle" waits
// for it; it unschedules itself when finished, long before this count.
constexpr unsigned kFiniteRuns = 1000000;

// A number a definition gives: none when it is missing or not finite.
std::optional<float> number(const ValueMap& map, const char* key) {
    auto it = map.find(key);
    if (it == map.end()) return std::nullopt;
    const double v = it->second.as_double();
    if (!std::isfinite(v)) return std::nullopt;
    return static_cast<float>(v);
}

// A colour a definition gives as four numbers: none when it is missing or not four numbers.
std::optional<Color4F> read_color(const ValueMap& map, const char* key) {
    auto it = map.find(key);
    if (it == map.end()) return std::nullopt;
    std::istringstream in(it->second.as_string());
    float c[4];
    for (float& x : c)
        if (!(in >> x)) return std::nullopt;
    return Color4F(c[0], c[1], c[2], c[3]);
}

}  // namespace

// What a definition dictionary says, each setting read once: a clear pass makes a system per
// line or blast from the same few files, and reading a dictionary (its colours through a
// stream) cost a system more than the rest of its making. Defaults that hang on other settings
// are worked out as each system is made, as before.
struct ParticleSystem::Definition {
    std::optional<float> total, duration, life, life_var, rate, angle, angle_var, speed, speed_var,
        emitter_mode, radial_accel, radial_accel_var, gravity_x, gravity_y, source_x, source_y,
        pos_var_x, pos_var_y, start_size, start_size_var, end_size, end_size_var;
    std::optional<Color4F> start_color, start_color_var, end_color, end_color_var;
    bool additive = false;
    bool has_texture = false;
    std::string texture;

    explicit Definition(const ValueMap& d)
        : total(number(d, "total")),
          duration(number(d, "duration")),
          life(number(d, "life")),
          life_var(number(d, "life_variance")),
          rate(number(d, "rate")),
          angle(number(d, "angle")),
          angle_var(number(d, "angle_variance")),
          speed(number(d, "speed")),
          speed_var(number(d, "speed_variance")),
          emitter_mode(number(d, "emitter_mode")),
          radial_accel(number(d, "radial_accel")),
          radial_accel_var(number(d, "radial_accel_variance")),
          gravity_x(number(d, "gravity_x")),
          gravity_y(number(d, "gravity_y")),
          source_x(number(d, "source_x")),
          source_y(number(d, "source_y")),
          pos_var_x(number(d, "position_variance_x")),
          pos_var_y(number(d, "position_variance_y")),
          start_size(number(d, "start_size")),
          start_size_var(number(d, "start_size_variance")),
          end_size(number(d, "end_size")),
          end_size_var(number(d, "end_size_variance")),
          start_color(read_color(d, "start_color")),
          start_color_var(read_color(d, "start_color_variance")),
          end_color(read_color(d, "end_color")),
          end_color_var(read_color(d, "end_color_variance")) {
        auto found = d.find("additive");
        additive = found != d.end() && found->second.as_bool();
        found = d.find("texture");
        if (found != d.end()) {
            texture = found->second.as_string();
            has_texture = !texture.empty();
        }
    }
};

// The definition in a file (kept parsed while the file stays the same); null when it is missing
// or not a dictionary.
std::shared_ptr<const ParticleSystem::Definition> ParticleSystem::read_definition(
    const std::string& plist) {
    return ParsedFiles::get<Definition>(
        "particles", plist, [](const std::string& bytes) -> std::shared_ptr<const Definition> {
            ValueMap map;
            if (!PropertyList::parse_map(bytes, map)) return nullptr;
            return std::make_shared<const Definition>(map);
        });
}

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
    std::shared_ptr<const Definition> definition = read_definition(plist);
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
    if (!init_with_definition(*definition)) return false;
    file_ = plist;
    return true;
}

bool ParticleSystem::init_with_dictionary(const ValueMap& d) {
    return init_with_definition(Definition(d));
}

bool ParticleSystem::init_with_definition(const Definition& d) {
    // A count past the range of int would not convert; no effect holds more anyway.
    const double total = std::min<double>(d.total.value_or(150), INT_MAX);
    if (!initWithTotalParticles(static_cast<int>(std::max(0.0, total)))) return false;
    duration_ = d.duration.value_or(kDurationInfinity);
    life_ = std::max(0.0f, d.life.value_or(1));
    life_var_ = std::max(0.0f, d.life_var.value_or(0));
    rate_ = d.rate.value_or(life_ > 0 ? total_ / life_ : 0);
    angle_ = d.angle.value_or(90);
    angle_var_ = d.angle_var.value_or(0);
    speed_ = d.speed.value_or(0);
    speed_var_ = d.speed_var.value_or(0);
    emitter_mode_ = d.emitter_mode.value_or(0) == 1 ? EmitterMode::kRadius : EmitterMode::kGravity;
    radial_accel_ = d.radial_accel.value_or(0);
    radial_accel_var_ = d.radial_accel_var.value_or(0);
    gravity_ = Vec2(d.gravity_x.value_or(0), d.gravity_y.value_or(0));
    source_ = Vec2(d.source_x.value_or(0), d.source_y.value_or(0));
    pos_var_ = Vec2(d.pos_var_x.value_or(0), d.pos_var_y.value_or(0));
    start_size_ = d.start_size.value_or(0);
    start_size_var_ = d.start_size_var.value_or(0);
    end_size_ = d.end_size.value_or(start_size_);
    end_size_var_ = d.end_size_var.value_or(0);
    start_color_ = d.start_color.value_or(Color4F());
    start_color_var_ = d.start_color_var.value_or(Color4F(0, 0, 0, 0));
    end_color_ = d.end_color.value_or(start_color_);
    end_color_var_ = d.end_color_var.value_or(Color4F(0, 0, 0, 0));
    additive_ = d.additive;
    if (d.has_texture) {
        Texture* t = TextureCache::add_image(d.texture);
        if (!t) return false;  // strict and the picture is missing
        set_texture(t);
        texture_name_ = d.texture;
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
    if (scheduled(clock_key())) {
        unschedule(clock_key());
        arm();
    }
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    if (!finished_) arm();
}

void ParticleSystem::arm() {
    if (scheduled(clock_key())) return;
    const unsigned runs = duration_ < 0 && active_ ? kRepeatForever : kFiniteRuns;
    schedule([this](float dt) { tick(dt); }, 0, runs, 0, clock_key());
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
    unschedule(clock_key());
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
