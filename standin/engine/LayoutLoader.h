#pragma once
// Layouts of the UI editor (".csb" paths; the content is a JSON format of our own, described in
// the README's "Layout format"). One path gives the node tree with its exact names; loading the
// same path again gives its timeline, to be run on that tree's root:
//     Node* root = LayoutLoader::create_node("csb_ui/dialog.csb");
//     Timeline* timeline = LayoutLoader::create_timeline("csb_ui/dialog.csb");
//     root->run_action(timeline);
//     timeline->play(0, false);
//
// A missing or malformed layout, or a picture, font, atlas, particle definition or skeleton it
// needs that is missing, makes both calls return null in strict mode. In lenient mode a missing
// or malformed layout gives an empty node and an empty timeline (last frame 0) and is noted as
// missing; a missing piece inside a layout becomes a placeholder and is noted. Loaded layouts are
// journaled ("layout": the path). A file is parsed once while it stays the same (ParsedFiles);
// the tree is built anew at every call.

#include <memory>
#include <string>

namespace eng {

class Node;
class Timeline;
struct TimelineData;

// A layout's node tree with its timeline (not yet run on it).
struct LayoutMovie {
    Node* node = nullptr;
    Timeline* timeline = nullptr;
};

class LayoutLoader {
public:
    // The layout's node tree, autoreleased.
    static Node* create_node(const std::string& path);
    // The layout's timeline, autoreleased, not yet playing.
    static Timeline* create_timeline(const std::string& path);
    // Both from one look at the file, as create_node then create_timeline give them: no node
    // (and no timeline) when create_node gives none, else the node and what create_timeline
    // gives. Effects make a movie per cleared cell: each look at a file asks the file system
    // whether it changed.
    static LayoutMovie create_movie(const std::string& path);
    // The timeline's data alone (null as create_timeline).
    static std::shared_ptr<const TimelineData> timeline_data(const std::string& path);

    // Includes nested deeper than this are refused (a cycle of includes).
    static constexpr int kMaxIncludeDepth = 16;
    // A layout whose nodes nest deeper than this counts as malformed (so a hostile file cannot
    // exhaust the stack).
    static constexpr int kMaxNesting = 128;
};

}  // namespace eng
