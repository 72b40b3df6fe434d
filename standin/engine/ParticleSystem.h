#pragma once
// A particle effect. Nothing is simulated: the system keeps the settings of its definition (what
// the effect would look like and how long it runs) and its clock. It emits for `duration`
// seconds after it enters the stage (-1: for ever), and is finished `life + life variance`
// seconds after emission stops; a system set to remove itself leaves its parent then.
//
// Definitions are property lists (".plist") with these keys (all optional):
//   total (integer), duration (-1 for ever), life, life_variance, rate (particles per second;
//   total / life when absent), angle, angle_variance, speed, speed_variance, gravity_x,
//   gravity_y, source_x, source_y (emitter position), position_variance_x, position_variance_y,
//   start_size, start_size_variance, end_size, end_size_variance, start_color,
//   start_color_variance, end_color, end_color_variance ("r g b a", each 0 to 1), texture
//   (a picture's asset name), additive (true: additive blending), emitter_mode (0 gravity, the
//   default; 1 radius), radial_accel, radial_accel_variance.
// A definition file is parsed once while it stays the same (ParsedFiles).
//
// Game classes derive from it and override init / initWithTotalParticles (call the base first).

#include "engine/Color.h"
#include "engine/Node.h"
#include "engine/Value.h"

#include <memory>

namespace eng {

class Texture;

class ParticleSystem : public Node {
public:
    static constexpr float kDurationInfinity = -1;
    enum class PositionType { kFree, kRelative, kGrouped };
    // How particles would move: pushed by gravity and accelerations, or turning around the
    // emitter.
    enum class EmitterMode { kGravity, kRadius };

    // From a definition file; null in strict mode when it is missing or malformed, otherwise an
    // empty system (total 0, finished at once) noted as missing.
    static ParticleSystem* create(const std::string& plist);
    static ParticleSystem* create_with_total_particles(int total);
    ~ParticleSystem() override;

    // 150 particles, no definition.
    bool init() override;
    // Initialisation hooks: room for `total` particles / a definition file, then its total.
    virtual bool initWithTotalParticles(int total);
    virtual bool initWithFile(const std::string& plist);
    // Reads the settings of a definition (initWithTotalParticles with its total first).
    bool init_with_dictionary(const ValueMap& definition);

    // --- settings -------------------------------------------------------------------------
    int total_particles() const { return total_; }
    void set_total_particles(int total) { total_ = total < 0 ? 0 : total; }
    float duration() const { return duration_; }
    void set_duration(float seconds) { duration_ = seconds; }
    float life() const { return life_; }
    void set_life(float seconds) { life_ = seconds; }
    float life_var() const { return life_var_; }
    void set_life_var(float seconds) { life_var_ = seconds; }
    float emission_rate() const { return rate_; }
    void set_emission_rate(float rate) { rate_ = rate; }
    float angle() const { return angle_; }
    void set_angle(float degrees) { angle_ = degrees; }
    float angle_var() const { return angle_var_; }
    void set_angle_var(float degrees) { angle_var_ = degrees; }
    float speed() const { return speed_; }
    void set_speed(float speed) { speed_ = speed; }
    float speed_var() const { return speed_var_; }
    void set_speed_var(float speed) { speed_var_ = speed; }
    EmitterMode emitter_mode() const { return emitter_mode_; }
    void set_emitter_mode(EmitterMode mode) { emitter_mode_ = mode; }
    // Acceleration away from the emitter (gravity mode), and its variance.
    float radial_accel() const { return radial_accel_; }
    void set_radial_accel(float accel) { radial_accel_ = accel; }
    float radial_accel_var() const { return radial_accel_var_; }
    void set_radial_accel_var(float accel) { radial_accel_var_ = accel; }
    const Vec2& gravity() const { return gravity_; }
    void set_gravity(const Vec2& g) { gravity_ = g; }
    const Vec2& source_position() const { return source_; }
    void set_source_position(const Vec2& p) { source_ = p; }
    const Vec2& pos_var() const { return pos_var_; }
    void set_pos_var(const Vec2& v) { pos_var_ = v; }
    float start_size() const { return start_size_; }
    void set_start_size(float s) { start_size_ = s; }
    float start_size_var() const { return start_size_var_; }
    void set_start_size_var(float s) { start_size_var_ = s; }
    float end_size() const { return end_size_; }
    void set_end_size(float s) { end_size_ = s; }
    float end_size_var() const { return end_size_var_; }
    void set_end_size_var(float s) { end_size_var_ = s; }
    const Color4F& start_color() const { return start_color_; }
    void set_start_color(const Color4F& c) { start_color_ = c; }
    const Color4F& start_color_var() const { return start_color_var_; }
    void set_start_color_var(const Color4F& c) { start_color_var_ = c; }
    const Color4F& end_color() const { return end_color_; }
    void set_end_color(const Color4F& c) { end_color_ = c; }
    const Color4F& end_color_var() const { return end_color_var_; }
    void set_end_color_var(const Color4F& c) { end_color_var_ = c; }
    PositionType position_type() const { return position_type_; }
    void set_position_type(PositionType type) { position_type_ = type; }
    bool additive() const { return additive_; }
    void set_additive(bool on) { additive_ = on; }

    // The picture the particles show: its texture key and the rectangle of it (a frame of an
    // atlas texture); the texture is retained.
    const std::string& texture_name() const { return texture_name_; }
    Texture* texture() const { return texture_; }
    void set_texture(Texture* texture);
    void set_texture_with_rect(Texture* texture, const Rect& rect);
    const Rect& texture_rect() const { return texture_rect_; }

    // --- running --------------------------------------------------------------------------
    bool auto_remove_on_finish() const { return auto_remove_; }
    void set_auto_remove_on_finish(bool on) { auto_remove_ = on; }
    // Emitting now.
    bool active() const { return active_; }
    // Emission over and the last particle gone.
    bool finished() const { return finished_; }
    // Seconds on stage since the start (or the last reset).
    double elapsed() const { return elapsed_; }
    // Starts again from nothing / stops emitting now (the particles still live out their life).
    void reset_system();
    void stop_system();
    // The definition file ("" when built in code) and whether it was missing.
    const std::string& file() const { return file_; }
    bool placeholder() const { return placeholder_; }

    void onEnter() override;
    std::string type_name() const override { return "ParticleSystem"; }
    std::string describe() const override;

protected:
    ParticleSystem() = default;

private:
    // A definition's settings as read from its dictionary (kept parsed with the file).
    struct Definition;
    static std::shared_ptr<const Definition> read_definition(const std::string& plist);
    bool init_with_definition(const Definition& definition);
    void tick(float dt);
    void arm();

    int total_ = 0;
    float duration_ = kDurationInfinity;
    float life_ = 1;
    float life_var_ = 0;
    float rate_ = 0;
    float angle_ = 90;
    float angle_var_ = 0;
    float speed_ = 0;
    float speed_var_ = 0;
    EmitterMode emitter_mode_ = EmitterMode::kGravity;
    float radial_accel_ = 0;
    float radial_accel_var_ = 0;
    Vec2 gravity_;
    Vec2 source_;
    Vec2 pos_var_;
    float start_size_ = 0;
    float start_size_var_ = 0;
    float end_size_ = 0;
    float end_size_var_ = 0;
    Color4F start_color_;
    Color4F start_color_var_{0, 0, 0, 0};
    Color4F end_color_;
    Color4F end_color_var_{0, 0, 0, 0};
    PositionType position_type_ = PositionType::kFree;
    bool additive_ = false;
    std::string texture_name_;
    Texture* texture_ = nullptr;  // retained
    Rect texture_rect_;

    bool auto_remove_ = false;
    bool active_ = true;
    bool finished_ = false;
    double elapsed_ = 0;
    double stopped_at_ = 0;
    std::string file_;
    bool placeholder_ = false;
};

}  // namespace eng
