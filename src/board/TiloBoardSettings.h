#pragma once
// The game manager's switches that the board rules read, in one record the manager fills when it
// reads its configuration, so the board needs nothing of the manager itself. One process-wide
// instance; tests set it up as they need and put it back with reset().

#include <functional>
#include <string>

class TiloBoardSettings {
public:
    // "pub_auto_match": match detection finds matches at all.
    bool auto_match = true;
    // "pub_auto_clear": the automatic clear pass runs.
    bool auto_clear = true;
    // "app_same_bomb_type" (1, 2 or 3): the colour-bomb-and-bomb rule handed to each play board.
    int same_bomb_type = 1;
    // "game_score_type" of "config/apple_config": 2 selects the alternative score rule of the
    // targets, any other value the standard rule.
    int game_score_type = 1;
    // Whether the engine's sprite-frame cache holds a frame of this name (the tutorial picture of
    // a level). Unset means no frame is known: tutorials stay off rather than show a missing
    // picture.
    std::function<bool(const std::string&)> has_sprite_frame;

    // The one instance the board reads. Inline: the match test asks it for every cell it tests.
    static TiloBoardSettings& shared() {
        static TiloBoardSettings settings;
        return settings;
    }
    // Back to the values above (no sprite-frame query).
    static void reset();

    // The sprite-frame question with its safe default.
    bool of_has_sprite_frame(const std::string& name) const;
};
