/*
 * Wraps one texture in a node and holds a reference to it until destruction. Both factories meet
 * in create_with_texture, which retains the texture only after init succeeds.
 */
#include "engine/ParticleBatchNode.h"

#include "engine/ParticleSystem.h"
#include "engine/Texture.h"
#include "engine/TextureCache.h"

#include <new>

namespace eng {

ParticleBatchNode* ParticleBatchNode::create(const std::string& texture_file, int capacity) {
    Texture* texture = TextureCache::add_image(texture_file);
    return texture ? create_with_texture(texture, capacity) : nullptr;
}

ParticleBatchNode* ParticleBatchNode::create_with_texture(Texture* texture, int capacity) {
    if (!texture) return nullptr;
    auto* batch = new (std::nothrow) ParticleBatchNode();
    if (batch && batch->init()) {
        texture->retain();
        batch->texture_ = texture;
        // Negative room counts as none: -5 gives 0.
        batch->capacity_ = capacity < 0 ? 0 : capacity;
        batch->autorelease();
        return batch;
    }
    // After a failed init texture_ is still null, so the destructor releases nothing.
    delete batch;
    return nullptr;
}

ParticleBatchNode::~ParticleBatchNode() {
    if (texture_) texture_->release();
}

int ParticleBatchNode::particle_count() const {
    int n = 0;
    // Other kinds of children fail the cast and are skipped: totals 150 and 40 give 190.
    for (const Node* child : children())
        if (const auto* system = dynamic_cast<const ParticleSystem*>(child))
            n += system->total_particles();
    return n;
}

std::string ParticleBatchNode::describe() const {
    return " texture=\"" + texture_->key() + "\" capacity=" + std::to_string(capacity_);
}

}  // namespace eng
