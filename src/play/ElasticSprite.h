#pragma once
// A sprite that breathes: while on stage it swells and shrinks a little around the scale set
// from outside, x and y a quarter turn apart. No screen makes one yet; it belongs to the effects
// library. Owned by the scene graph.

#include "engine/Sprite.h"

#include <string>

class ElasticSprite : public eng::Sprite {
public:
    // The breathing runs (the per-frame update is scheduled while the sprite is on stage).
    bool breath_on = true;
    // Phase advance per second, in radians.
    float breath_speed = 0.3f;
    // Size of the breathing, a scale difference.
    float breath_size = 0.002f;
    // Current phase, in radians.
    float breath_phase = 0;
    // The scale set from outside, around which the sprite breathes.
    float base_scale_x = 1;
    float base_scale_y = 1;

    // The phase wraps by this much once past it (5 pi), a visible step in the y scale; kept so,
    // as nothing uses the sprite yet.
    static constexpr float kPhaseWrap = 15.707963267948966f;

    // From an image file, a sprite frame or a sprite-frame name; null when the picture cannot be
    // used. Autoreleased.
    static ElasticSprite* create(const std::string& file);
    static ElasticSprite* createWithSpriteFrame(const eng::SpriteFrame& frame);
    static ElasticSprite* createWithSpriteFrameName(const std::string& name);

    ~ElasticSprite() override;
    void setScaleX(float x) override;
    void setScaleY(float y) override;
    void setScale(float s) override;
    void setScale(float x, float y) override;
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

    // Nothing when unchanged; on schedules the breathing, off stops it and sets the phase back
    // to 0, so it restarts from there.
    void setBounceEnable(bool on);
    // The phase speed and the size of the breathing (set when the value differs).
    void setBounceFrequency(float speed);
    void setBounceAmplitude(float size);

protected:
    ElasticSprite() = default;
};
