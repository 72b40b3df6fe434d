/*
 * Runs particle systems on a test clock of 60 frames a second and checks how long they stay, which
 * settings a definition gives them and when they leave the stage. A test stores a definition as an
 * asset, creates a system from that path and, where time matters, adds it to a parent before
 * ticking. The length of a stay is emission time plus particle life plus its variance. Some tests
 * rewrite one path case after case, so they also depend on a changed file being read again.
 */
#include "engine/ParticleSystem.h"

#include "engine/ParticleBatchNode.h"
#include "engine/PropertyList.h"
#include "engine/Scene.h"
#include "standin/OwnAssets.h"

#include <climits>
#include <sstream>
#include <string>

namespace {

using eng::ParticleSystem;
using eng::Value;
using eng::ValueMap;

// Without the using-declaration the overload below would hide the base's put, which it calls with
// the XML text.
class ParticleSystemTest : public tk::OwnAssets {
protected:
    using OwnAssets::put;
    // A particle definition as the asset of that name.
    void put(const std::string& name, const ValueMap& definition) {
        put(name, eng::PropertyList::to_xml(definition));
    }
};

TEST_F(ParticleSystemTest, ASelfRemovingSystemLeavesWhenItsLastParticleIsGone) {
    struct Case {
        const char* what;
        double duration, life, variance;
        int frames_on_stage;  // frames it stays: (duration + life + variance) x 60
    };
    // The burst gives (0.1 + 0.5 + 0.2) x 60 = 48 frames. The last case adds up to 0 but expects
    // 1, since a system has to be ticked once to find that it is over.
    const Case cases[] = {
        {"a burst", 0.1, 0.5, 0.2, 48},
        {"no variance", 0.5, 1, 0, 90},
        {"emits for two seconds", 2, 0.25, 0.25, 150},
        {"over at once", 0, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        put("particle/burst.plist", ValueMap{{"total", Value(30)},
                                             {"duration", Value(c.duration)},
                                             {"life", Value(c.life)},
                                             {"life_variance", Value(c.variance)}});
        ParticleSystem* p = ParticleSystem::create("particle/burst.plist");
        ASSERT_NE(p, nullptr);
        p->set_auto_remove_on_finish(true);
        scene()->add_child(p);
        if (c.frames_on_stage > 1) {
            // Stops one frame short of the end, for the burst at 47 of 48: leaving early fails
            // here, leaving late fails after the next tick.
            tk::tick(c.frames_on_stage - 1);
            EXPECT_EQ(scene()->child_count(), 1u);
            EXPECT_FALSE(p->finished());
        }
        // The system may be destroyed with its removal in this tick, so p is not used again and
        // the scene is asked instead.
        tk::tick(1);
        EXPECT_EQ(scene()->child_count(), 0u);
        tk::tick(1);
    }
}

TEST_F(ParticleSystemTest, AForeverSystemRunsUntilStoppedAndThenLivesOutItsParticles) {
    put("particle/glow.plist", ValueMap{{"duration", Value(-1)}, {"life", Value(0.5)}});
    ParticleSystem* p = ParticleSystem::create("particle/glow.plist");
    p->set_auto_remove_on_finish(true);
    scene()->add_child(p);
    EXPECT_EQ(tk::run_until_idle(600), 0);  // nothing to wait for
    tk::tick(600);
    EXPECT_TRUE(p->active());
    // Stopping ends the emission at once, while the node stays until its particles are gone and
    // auto-removal takes it.
    p->stop_system();
    EXPECT_FALSE(p->active());
    // Stopped, it ends by itself: running until idle waits the half second of its particles.
    EXPECT_EQ(tk::run_until_idle(), 30);
    EXPECT_EQ(scene()->child_count(), 0u);
}

TEST_F(ParticleSystemTest, RunUntilIdleWaitsForASystemThatEnds) {
    put("particle/puff.plist", ValueMap{{"duration", Value(0.5)}, {"life", Value(0.5)}});
    ParticleSystem* p = ParticleSystem::create("particle/puff.plist");
    scene()->add_child(p);
    EXPECT_EQ(tk::run_until_idle(), 60);
    EXPECT_TRUE(p->finished());
    EXPECT_EQ(scene()->child_count(), 1u);  // not set to remove itself
    // Starts the same node over, so it takes the full 0.5 s + 0.5 s again. It is still in the
    // scene, where it is ticked.
    p->reset_system();
    EXPECT_FALSE(p->finished());
    EXPECT_EQ(tk::run_until_idle(), 60);
}

TEST_F(ParticleSystemTest, TheDefinitionKeepsTheValuesTheGameScalesAndTheTotalIsSettable) {
    // Leaves out position_variance_y, end_size, rate and duration, so the checks below also cover
    // what stands in for them: 0, the start size, 80 / 2 = 40 a second and an endless duration.
    put("particle/star.plist", ValueMap{{"total", Value(80)},
                                        {"speed", Value(120.5)},
                                        {"speed_variance", Value(10)},
                                        {"gravity_x", Value(1)},
                                        {"gravity_y", Value(-300)},
                                        {"position_variance_x", Value(4)},
                                        {"start_size", Value(32)},
                                        {"end_size_variance", Value(2)},
                                        {"start_color", Value("1 0.5 0 1")},
                                        {"additive", Value(true)},
                                        {"life", Value(2)}});
    ParticleSystem* p = ParticleSystem::create("particle/star.plist");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->total_particles(), 80);
    EXPECT_EQ(p->speed(), 120.5f);
    EXPECT_EQ(p->speed_var(), 10.0f);
    EXPECT_EQ(p->gravity(), eng::Vec2(1, -300));
    EXPECT_EQ(p->pos_var(), eng::Vec2(4, 0));
    EXPECT_EQ(p->start_size(), 32.0f);
    EXPECT_EQ(p->end_size(), 32.0f);  // the start size when not given
    EXPECT_EQ(p->end_size_var(), 2.0f);
    EXPECT_EQ(p->start_color(), eng::Color4F(1, 0.5f, 0, 1));
    EXPECT_EQ(p->emission_rate(), 40.0f);  // total / life when not given
    EXPECT_TRUE(p->additive());
    EXPECT_EQ(p->duration(), ParticleSystem::kDurationInfinity);
    p->set_total_particles(3);
    EXPECT_EQ(p->total_particles(), 3);
    p->set_total_particles(-1);
    EXPECT_EQ(p->total_particles(), 0);

    // Gravity mode without radial acceleration unless the definition says otherwise.
    EXPECT_EQ(p->emitter_mode(), ParticleSystem::EmitterMode::kGravity);
    EXPECT_EQ(p->radial_accel(), 0.0f);
    put("particle/swirl.plist", ValueMap{{"emitter_mode", Value(1)},
                                         {"radial_accel", Value(-40)},
                                         {"radial_accel_variance", Value(5)}});
    ParticleSystem* swirl = ParticleSystem::create("particle/swirl.plist");
    ASSERT_NE(swirl, nullptr);
    EXPECT_EQ(swirl->emitter_mode(), ParticleSystem::EmitterMode::kRadius);
    EXPECT_EQ(swirl->radial_accel(), -40.0f);
    EXPECT_EQ(swirl->radial_accel_var(), 5.0f);

    // Totals out of range are kept within it.
    for (const double total : {1e30, -1e30}) {
        // Neither total fits an int, and C++ leaves such a conversion undefined, so the value must
        // be limited before it is cast. The lower limit is 0 and not INT_MIN, as a total counts
        // particles.
        put("particle/odd.plist", ValueMap{{"total", Value(total)}});
        ParticleSystem* odd = ParticleSystem::create("particle/odd.plist");
        ASSERT_NE(odd, nullptr);
        EXPECT_EQ(odd->total_particles(), total > 0 ? INT_MAX : 0) << total;
    }
}

// A definition file is read once while it stays the same: every system made from it, and one
// set up from the same dictionary by hand, has the same settings, defaults worked out from the
// others included; a rewritten file gives the new settings.
TEST_F(ParticleSystemTest, SystemsFromOneFileGetWhatItsDictionarySaysUntilItChanges) {
    // Flattens the settings into one string, so two systems compare with a single equality and a
    // failure prints both. A setting not written here is not compared.
    auto settings = [](const ParticleSystem& p) {
        std::ostringstream out;
        auto colour = [&out](const eng::Color4F& c) {
            out << c.r << ' ' << c.g << ' ' << c.b << ' ' << c.a << ';';
        };
        out << p.total_particles() << ';' << p.duration() << ';' << p.life() << ';' << p.life_var()
            << ';' << p.emission_rate() << ';' << p.angle() << ';' << p.angle_var() << ';'
            << p.speed() << ';' << p.speed_var() << ';' << int(p.emitter_mode()) << ';'
            << p.radial_accel() << ';' << p.radial_accel_var() << ';' << p.gravity().x << ' '
            << p.gravity().y << ';' << p.pos_var().x << ' ' << p.pos_var().y << ';'
            << p.start_size() << ';' << p.start_size_var() << ';' << p.end_size() << ';'
            << p.end_size_var() << ';' << p.additive() << ';';
        colour(p.start_color());
        colour(p.start_color_var());
        colour(p.end_color());
        colour(p.end_color_var());
        return out.str();
    };
    // Life 0 leaves total / life without a usable divisor, the angle is no number and one colour
    // has two of its four parts. The last case gives rate 7 where 12 / 3 would derive 4, and a
    // colour with trailing text. The test does not state what these come to, just that both ways
    // of setting up agree.
    const ValueMap cases[] = {
        ValueMap{},
        ValueMap{{"total", Value(30)},
                 {"life", Value(0)},
                 {"start_size", Value(9)},
                 {"start_color", Value("0.1 0.2 0.3 0.4")},
                 {"end_color_variance", Value("1 2")},
                 {"angle", Value("not a number")},
                 {"additive", Value(false)}},
        ValueMap{{"total", Value(12)},
                 {"life", Value(3)},
                 {"rate", Value(7)},
                 {"emitter_mode", Value(1)},
                 {"end_size", Value(4)},
                 {"end_color", Value(" 0.5 0.5 0.5 1 extra")},
                 {"source_x", Value(2)},
                 {"position_variance_y", Value(-6)},
                 {"additive", Value(true)}},
    };
    for (const ValueMap& definition : cases) {
        put("particle/case.plist", definition);
        ParticleSystem* by_hand = ParticleSystem::create_with_total_particles(1);
        ASSERT_NE(by_hand, nullptr);
        ASSERT_TRUE(by_hand->init_with_dictionary(definition));
        const std::string expected = settings(*by_hand);
        // The first round meets a freshly written file and the later ones an unchanged one, so
        // both reading and reuse are compared.
        for (int i = 0; i < 3; ++i) {
            ParticleSystem* p = ParticleSystem::create("particle/case.plist");
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(settings(*p), expected) << i;
        }
    }
    // The last file's settings differ from the first's: each file was read anew.
    ParticleSystem* empty = ParticleSystem::create_with_total_particles(1);
    ASSERT_TRUE(empty->init_with_dictionary(cases[0]));
    EXPECT_NE(settings(*ParticleSystem::create("particle/case.plist")), settings(*empty));
}

// A system class of the game: its own set-up after the base's.
class Sparkle : public ParticleSystem {
public:
    // A failed set-up is deleted directly, because the object has not been handed to autorelease
    // yet. After autorelease the caller must not delete it.
    static Sparkle* make(int total) {
        auto* s = new Sparkle();
        if (!s->initWithTotalParticles(total)) {
            delete s;
            return nullptr;
        }
        s->autorelease();
        return s;
    }
    bool initWithTotalParticles(int total) override {
        // Base first, so the values below are laid over what it set; if it refuses, nothing here
        // is changed or counted.
        if (!ParticleSystem::initWithTotalParticles(total)) return false;
        set_duration(0.25f);
        set_life(0.25f);
        set_auto_remove_on_finish(true);
        ++inits;
        return true;
    }
    int inits = 0;
};

TEST_F(ParticleSystemTest, AGameSystemInABatchRunsItsOwnSetUpAndRemovesItself) {
    put("tex/particle_tex.png", "bytes");
    eng::ParticleBatchNode* batch = eng::ParticleBatchNode::create("tex/particle_tex.png", 500);
    ASSERT_NE(batch, nullptr);
    scene()->add_child(batch);
    Sparkle* s = Sparkle::make(12);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->inits, 1);
    s->set_texture_with_rect(batch->texture(), eng::Rect(0, 0, 16, 16));
    batch->add_child(s);
    EXPECT_EQ(batch->particle_count(), 12);
    // 0.25 s of emission plus 0.25 s of life is 30 frames; auto-removal must then work with a
    // batch as parent too.
    tk::tick(30);
    EXPECT_EQ(batch->child_count(), 0u);
}

}  // namespace
