#pragma once
// A batch of particle systems drawn with one texture: a node whose children are particle systems
// (using its texture), with room for a number of particles. Nothing is drawn; the batch keeps
// its texture and capacity.

#include "engine/Node.h"

namespace eng {

class Texture;

class ParticleBatchNode : public Node {
public:
    // From a picture file through the texture cache; null in strict mode when it is missing.
    static ParticleBatchNode* create(const std::string& texture_file, int capacity = 500);
    static ParticleBatchNode* create_with_texture(Texture* texture, int capacity = 500);
    ~ParticleBatchNode() override;

    Texture* texture() const { return texture_; }
    int capacity() const { return capacity_; }
    // Particles its systems hold now (their totals added up), for tests.
    int particle_count() const;

    std::string type_name() const override { return "ParticleBatchNode"; }
    std::string describe() const override;

protected:
    ParticleBatchNode() = default;

private:
    Texture* texture_ = nullptr;  // retained
    int capacity_ = 0;
};

}  // namespace eng
