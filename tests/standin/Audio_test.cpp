/*
 * Checks what Audio writes to the journal for effects and music, and that a play reports a missing
 * file by the state of the disk at that moment. Effects are checked by their ids and journal
 * lines, music by a script of steps that share one player state, so the order of the steps
 * matters. The last test plays a sound twice, changes one thing about how its name is looked up,
 * and plays it again. Journal, FileUtils and Audio are all static, so what one step sets is still
 * there for the next.
 */
#include "engine/Audio.h"
#include "engine/AssetPolicy.h"
#include "engine/FileUtils.h"
#include "engine/Journal.h"
#include "standin/OwnAssets.h"

#include <filesystem>

namespace {

using eng::Audio;
using eng::Journal;

// A free function, so the lambdas below can call it without capturing anything. A failed ASSERT
// leaves just this function; the calling test goes on and is marked as failed.
void put_file(const std::string& path) {
    ASSERT_TRUE(eng::FileUtils::write_atomic(path, "x")) << path;
}

class AudioTest : public tk::OwnAssets {
protected:
    void SetUp() override {
        tk::OwnAssets::SetUp();
        // These two tracks exist. The tests also play music/gone.mp3 and music/win.mp3, which are
        // not put here and therefore journal as missing.
        put("music/click.mp3", "x");
        put("music/map.mp3", "x");
    }

    // The sound and music entries, as "kind: text".
    static std::vector<std::string> heard() {
        // Entries of other kinds are dropped and the journal's order is kept, so the tests can
        // compare whole sequences.
        std::vector<std::string> out;
        for (const auto& e : Journal::entries())
            if (e.kind == "sound" || e.kind == "music") out.push_back(e.kind + ": " + e.text);
        return out;
    }
};

TEST_F(AudioTest, EffectsAreJournaledInOrderWithIncreasingIds) {
    Audio::preload_effect("music/click.mp3");
    // The preload before this is journaled but takes no id, so the first play gets 1. Plays of a
    // missing file still count and get 2 and 3.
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
    // Two plays of the same missing file leave two journal lines but a single entry in the missing
    // list.
    EXPECT_EQ(eng::AssetPolicy::missing(), std::vector<std::string>{"music/gone.mp3"});
}

TEST_F(AudioTest, MusicJournalsOnlyTheChangesAPlayerWouldHear) {
    // Each step starts from the state the one before it left, so a step cannot be moved or removed
    // without checking those after it and the expected lines below.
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
    // Fourteen steps give eight lines. The six silent ones are the first pause and resume, the
    // resume while playing, the second pause in a row, the finish while paused and the stop after
    // the end.
    const std::vector<std::string> expected = {"music: play music/map.mp3 loop",
                                               "music: pause",
                                               "music: resume",
                                               "music: loop",
                                               "music: play music/win.mp3 (missing) once",
                                               "music: end",
                                               "music: play music/map.mp3 loop",
                                               "music: stop"};
    EXPECT_EQ(heard(), expected);
    // The path and the loop flag outlast the stop. They belong to the last play, not to
    // music/win.mp3, which was played once in between.
    EXPECT_EQ(Audio::music_path(), "music/map.mp3");
    EXPECT_TRUE(Audio::music_looped());
}

// A sound found in the first root is not asked of FileUtils again while its look-ups stay as they
// were; each change of them, and each file that comes or goes where the answer is not fixed,
// must show at the next play.
TEST_F(AudioTest, EveryChangeOfTheLookUpsShowsAtTheNextPlay) {
    using eng::FileUtils;
    using Dirs = const std::string&;
    struct Case {
        const char* what;
        const char* name;  // the sound played; "" for its absolute path in the first folder
        // Plain function pointers, so setups and changes must capture nothing and get both folders
        // as arguments.
        void (*setup)(Dirs first, Dirs second);
        void (*change)(Dirs first, Dirs second);
        bool there_after;
    };
    const auto first_root = [](Dirs first, Dirs) {
        FileUtils::set_asset_roots({first});
        put_file(first + "sfx/land.mp3");
    };
    // The file is in the second root, so finding it means passing the first one, where a file may
    // turn up later.
    const auto later_root = [](Dirs first, Dirs second) {
        FileUtils::set_asset_roots({first, second});
        put_file(second + "sfx/land.mp3");
    };
    // A name starting with sdcard/ is looked up in the external root without that prefix:
    // sdcard/land.mp3 is land.mp3 in the first folder.
    const auto external = [](Dirs first, Dirs) {
        FileUtils::set_external_root(first);
        put_file(first + "land.mp3");
    };
    // In the second row the writable folder becomes sfx/, which is how the name sfx/land.mp3
    // begins, so the copy in the asset root no longer answers for it.
    const Case cases[] = {
        {"other asset roots", "sfx/land.mp3", first_root,
         [](Dirs, Dirs second) { FileUtils::set_asset_roots({second}); }, false},
        {"the writable folder over the name", "sfx/land.mp3", first_root,
         [](Dirs, Dirs) { FileUtils::set_writable_path("sfx/"); }, false},
        {"the external folder", "sdcard/land.mp3", external,
         [](Dirs, Dirs second) { FileUtils::set_external_root(second); }, false},
        {"a file gone from external storage", "sdcard/land.mp3", external,
         [](Dirs first, Dirs) { std::filesystem::remove(first + "land.mp3"); }, false},
        {"a file put in an earlier root, the later one gone", "sfx/land.mp3", later_root,
         [](Dirs first, Dirs second) {
             // The new file is written before the old one goes, so the name can be found
             // throughout and the sound must never turn missing.
             put_file(first + "sfx/land.mp3");
             std::filesystem::remove(second + "sfx/land.mp3");
         },
         true},
        {"a later root's file gone", "sfx/land.mp3", later_root,
         [](Dirs, Dirs second) { std::filesystem::remove(second + "sfx/land.mp3"); }, false},
        {"a file gone from an absolute path", "", first_root,
         [](Dirs first, Dirs) { std::filesystem::remove(first + "sfx/land.mp3"); }, false},
        {"a file that was nowhere put in the first root", "sfx/land.mp3",
         [](Dirs first, Dirs) { FileUtils::set_asset_roots({first}); },
         [](Dirs first, Dirs) { put_file(first + "sfx/land.mp3"); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string first = assets() + "first/";
        const std::string second = assets() + "second/";
        std::filesystem::create_directories(first + "sfx");
        std::filesystem::create_directories(second + "sfx");
        // Earlier rows leave their own writable path and external root behind. Both are set back
        // here, before setup chooses what this row needs.
        FileUtils::set_writable_path(writable());
        FileUtils::set_external_root("");
        c.setup(first, second);
        const std::string name = *c.name != '\0' ? c.name : first + "sfx/land.mp3";
        // The last row's setup writes no file, so there the plays before the change are expected
        // to say missing.
        const bool there_before = FileUtils::exists(name);
        const std::string before = "sound: play " + name + (there_before ? "" : " (missing)");
        // The second play can be answered from what the first one found, and must give the same
        // line.
        for (int play = 0; play < 2; ++play) {
            Audio::play_effect(name);
            EXPECT_EQ(heard().back(), before);
        }
        c.change(first, second);
        Audio::play_effect(name);
        // Asked after the play, so the play had to notice the change without a fresh look-up made
        // here on its behalf.
        EXPECT_EQ(FileUtils::exists(name), c.there_after);
        EXPECT_EQ(heard().back(), "sound: play " + name + (c.there_after ? "" : " (missing)"));
        // Both folders go, so no file of this row can be found by the next.
        std::filesystem::remove_all(first);
        std::filesystem::remove_all(second);
    }
}

}  // namespace
