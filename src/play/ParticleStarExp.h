#pragma once
// A particle preset: a slow burst of warm glows rising from near the bottom of the screen. Its
// picture is the texture cache's "pic/particle_explode1.png", made from a small glow picture
// stored with the class when the cache has none. No effect makes one yet. Owned by the scene
// graph.

#include "engine/ParticleSystem.h"

#include <string>

class ParticleStarExp : public eng::ParticleSystem {
public:
    static constexpr int kDefaultTotal = 250;
    static const char* const kTextureKey;  // "pic/particle_explode1.png"

    // Autoreleased; null when the particle system cannot be initialised.
    static ParticleStarExp* create();
    static ParticleStarExp* createWithTotalParticles(int total);

    ~ParticleStarExp() override;
    // 250 particles.
    bool init() override;
    // The base's initialisation with the count, then the preset.
    bool initWithTotalParticles(int total) override;

    // The stored glow picture (a PNG).
    static std::string glow_png();

protected:
    ParticleStarExp() = default;
};
