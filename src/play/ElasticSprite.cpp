/*
 * Adds a small pulse to a sprite's scale, keeping apart the base scale, which the overridden
 * setters record, and the phase, which update advances. A setter stores the base and applies it at
 * once; each update then writes base plus pulse through eng::Sprite, so pulses do not pile up in
 * the base. Entering the stage schedules the update if the pulse is on, and setBounceEnable
 * switches it later.
 */
#include "play/ElasticSprite.h"

#include <cmath>
#include <new>

namespace {

// Takes ownership of the new sprite: autoreleased if its init succeeds, deleted if not. A failed
// allocation arrives as null and comes back as null.
template <class Init>
ElasticSprite* make(ElasticSprite* sprite, Init init) {
    if (sprite && init(sprite)) {
        sprite->autorelease();
        return sprite;
    }
    delete sprite;
    return nullptr;
}

}  // namespace

ElasticSprite* ElasticSprite::create(const std::string& file) {
    return make(new (std::nothrow) ElasticSprite(),
                [&](ElasticSprite* s) { return s->initWithFile(file); });
}

ElasticSprite* ElasticSprite::createWithSpriteFrame(const eng::SpriteFrame& frame) {
    return make(new (std::nothrow) ElasticSprite(),
                [&](ElasticSprite* s) { return s->initWithSpriteFrame(frame); });
}

ElasticSprite* ElasticSprite::createWithSpriteFrameName(const std::string& name) {
    return make(new (std::nothrow) ElasticSprite(),
                [&](ElasticSprite* s) { return s->initWithSpriteFrameName(name); });
}

ElasticSprite::~ElasticSprite() = default;

void ElasticSprite::setScaleX(float x) {
    base_scale_x = x;
    eng::Sprite::setScaleX(x);
}

void ElasticSprite::setScaleY(float y) {
    base_scale_y = y;
    eng::Sprite::setScaleY(y);
}

void ElasticSprite::setScale(float s) {
    base_scale_x = s;
    base_scale_y = s;
    eng::Sprite::setScale(s);
}

void ElasticSprite::setScale(float x, float y) {
    base_scale_x = x;
    base_scale_y = y;
    eng::Sprite::setScale(x, y);
}

void ElasticSprite::onEnter() {
    eng::Sprite::onEnter();
    if (breath_on) schedule_update();
}

void ElasticSprite::onExit() { eng::Sprite::onExit(); }

void ElasticSprite::update(float dt) {
    // The pulse adds 0.7 to 1.3 times breath_size. With base 1, size 0.002 and phase 0, x becomes
    // 1.002 and y 1.0026.
    if (!breath_on) return;
    // Through the base class, so the scales set from outside stay.
    eng::Sprite::setScaleX((std::sin(breath_phase) * 0.3f + 1) * breath_size + base_scale_x);
    eng::Sprite::setScaleY((std::cos(breath_phase) * 0.3f + 1) * breath_size + base_scale_y);
    breath_phase += breath_speed * dt;
    if (breath_phase > kPhaseWrap) breath_phase -= kPhaseWrap;
}

void ElasticSprite::setBounceEnable(bool on) {
    if (on == breath_on) return;
    breath_on = on;
    if (on) {
        schedule_update();
    } else {
        breath_phase = 0;
        unschedule_update();
    }
}

void ElasticSprite::setBounceFrequency(float speed) {
    if (speed != breath_speed) breath_speed = speed;
}

void ElasticSprite::setBounceAmplitude(float size) {
    if (size != breath_size) breath_size = size;
}
