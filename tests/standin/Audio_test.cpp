#include "engine/Audio.h"
#include "engine/AssetPolicy.h"
#include "engine/Journal.h"
#include "standin/OwnAssets.h"

namespace {

using eng::Audio;
using eng::Journal;

class AudioTest : public tk::OwnAssets {
protected:
    void SetUp() override {
        tk::OwnAssets::SetUp();
        put("music/click.mp3", "x");
        put("music/map.mp3", "x");
    }

    // The sound and music entries, as "kind: text".
    static std::vector<std::string> heard() {
        std::vector<std::string> out;
        for (const auto& e : Journal::entries())
            if (e.kind == "sound" || e.kind == "music") out.push_back(e.kind + ": " + e.text);
        return out;
    }
};

TEST_F(AudioTest, EffectsAreJournaledInOrderWithIncreasingIds) {
    Audio::preload_effect("music/click.mp3");
    EXPECT_EQ(Audio::play_effect("music/click.mp3"), 1);
    EXPECT_EQ(Audio::play_effect("music/gone.mp3"), 2);
    EXPECT_EQ(Audio::play_effect("music/gone.mp3"), 3);
    Audio::stop_all_effects();
    Audio::stop_all_effects();  // nothing played since: silent
    const std::vector<std::string> expected = {
        "sound: preload music/click.mp3", "sound: play music/click.mp3",
        "sound: play music/gone.mp3 (missing)", "sound: play music/gone.mp3 (missing)",
        "sound: stop all"};
    EXPECT_EQ(heard(), expected);
    EXPECT_EQ(eng::AssetPolicy::missing(), std::vector<std::string>{"music/gone.mp3"});
}

TEST_F(AudioTest, MusicJournalsOnlyTheChangesAPlayerWouldHear) {
    const struct {
        const char* step;
        Audio::MusicState state;
    } script[] = {
        {"pause", Audio::MusicState::Stopped},   // nothing plays: nothing to pause
        {"resume", Audio::MusicState::Stopped},  // nothing paused: nothing resumes
        {"play loop", Audio::MusicState::Playing},
        {"resume", Audio::MusicState::Playing},
        {"pause", Audio::MusicState::Paused},
        {"pause", Audio::MusicState::Paused},
        {"finish", Audio::MusicState::Paused},  // a paused track does not run to its end
        {"resume", Audio::MusicState::Playing},
        {"finish", Audio::MusicState::Playing},  // a looped track starts over
        {"play once", Audio::MusicState::Playing},
        {"finish", Audio::MusicState::Stopped},
        {"stop", Audio::MusicState::Stopped},
        {"play loop", Audio::MusicState::Playing},
        {"stop", Audio::MusicState::Stopped},
    };
    for (const auto& s : script) {
        const std::string step = s.step;
        if (step == "play loop") Audio::play_music("music/map.mp3", true);
        if (step == "play once") Audio::play_music("music/win.mp3", false);
        if (step == "pause") Audio::pause_music();
        if (step == "resume") Audio::resume_music();
        if (step == "stop") Audio::stop_music();
        if (step == "finish") Audio::finish_music();
        EXPECT_EQ(Audio::music_state(), s.state) << "after " << step;
    }
    const std::vector<std::string> expected = {"music: play music/map.mp3 loop",
                                               "music: pause",
                                               "music: resume",
                                               "music: loop",
                                               "music: play music/win.mp3 (missing) once",
                                               "music: end",
                                               "music: play music/map.mp3 loop",
                                               "music: stop"};
    EXPECT_EQ(heard(), expected);
    EXPECT_EQ(Audio::music_path(), "music/map.mp3");
    EXPECT_TRUE(Audio::music_looped());
}

}  // namespace
