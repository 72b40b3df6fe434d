#include "engine/LayoutLoader.h"

#include "engine/AssetPolicy.h"
#include "engine/BitmapText.h"
#include "engine/Button.h"
#include "engine/ImageView.h"
#include "engine/Journal.h"
#include "engine/LoadingBar.h"
#include "engine/Panel.h"
#include "engine/ParsedFiles.h"
#include "engine/ParticleSystem.h"
#include "engine/ScrollView.h"
#include "engine/SkeletonNode.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Text.h"
#include "engine/TextField.h"
#include "engine/Timeline.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

namespace eng {
namespace {

using json = nlohmann::json;

// --- reading fields (a field of the wrong type counts as absent) ----------------------------

const json* field(const json& j, const char* key) {
    auto it = j.find(key);
    return it == j.end() ? nullptr : &*it;
}

bool get_num(const json& j, const char* key, float& out) {
    const json* v = field(j, key);
    if (!v || !v->is_number()) return false;
    const double d = v->get<double>();
    if (!std::isfinite(d)) return false;
    out = static_cast<float>(d);
    return true;
}

bool get_int(const json& j, const char* key, int& out) {
    const json* v = field(j, key);
    if (!v || !v->is_number()) return false;
    const double d = v->get<double>();
    if (!std::isfinite(d)) return false;
    const double lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    out = static_cast<int>(std::min(hi, std::max(lo, std::trunc(d))));
    return true;
}

bool get_bool(const json& j, const char* key, bool& out) {
    const json* v = field(j, key);
    if (!v || !v->is_boolean()) return false;
    out = v->get<bool>();
    return true;
}

bool get_str(const json& j, const char* key, std::string& out) {
    const json* v = field(j, key);
    if (!v || !v->is_string()) return false;
    out = v->get<std::string>();
    return true;
}

std::string str_or(const json& j, const char* key, const std::string& fallback) {
    std::string out;
    return get_str(j, key, out) ? out : fallback;
}

bool number_at(const json& a, size_t i, float& out) {
    if (!a[i].is_number()) return false;
    const double d = a[i].get<double>();
    if (!std::isfinite(d)) return false;
    out = static_cast<float>(d);
    return true;
}

bool get_vec(const json& j, const char* key, Vec2& out) {
    const json* v = field(j, key);
    if (!v || !v->is_array() || v->size() != 2) return false;
    Vec2 p;
    if (!number_at(*v, 0, p.x) || !number_at(*v, 1, p.y)) return false;
    out = p;
    return true;
}

bool get_scale(const json& j, const char* key, Vec2& out) {
    float s = 1;
    if (get_num(j, key, s)) {
        out = Vec2(s, s);
        return true;
    }
    return get_vec(j, key, out);
}

bool get_color(const json& j, const char* key, Color3B& out) {
    const json* v = field(j, key);
    if (!v || !v->is_array() || v->size() != 3) return false;
    float c[3];
    for (size_t i = 0; i < 3; ++i)
        if (!number_at(*v, i, c[i])) return false;
    auto byte = [](float x) {
        return static_cast<uint8_t>(std::lround(std::min(255.f, std::max(0.f, x))));
    };
    out = Color3B(byte(c[0]), byte(c[1]), byte(c[2]));
    return true;
}

// A button's picture: a sprite-frame name, or {"frame": name} / {"image": file}.
Picture get_picture(const json& j, const char* key) {
    const json* v = field(j, key);
    if (!v) return Picture();
    if (v->is_string()) return Picture(v->get<std::string>(), PictureType::kFrame);
    if (!v->is_object()) return Picture();
    std::string name;
    if (get_str(*v, "frame", name)) return Picture(name, PictureType::kFrame);
    if (get_str(*v, "image", name)) return Picture(name, PictureType::kFile);
    return Picture();
}

// The picture of a sprite, image view or bar: "frame" (a sprite-frame name) or "image" (a file).
Picture own_picture(const json& j) {
    std::string name;
    if (get_str(j, "frame", name)) return Picture(name, PictureType::kFrame);
    if (get_str(j, "image", name)) return Picture(name, PictureType::kFile);
    return Picture();
}

std::string atlas_beside(const std::string& json_file) {
    const std::string tail = ".json";
    if (json_file.size() >= tail.size() &&
        json_file.compare(json_file.size() - tail.size(), tail.size(), tail) == 0)
        return json_file.substr(0, json_file.size() - tail.size()) + ".atlas";
    return json_file + ".atlas";
}

// --- timeline --------------------------------------------------------------------------------

std::shared_ptr<TimelineData> parse_timeline(const json& doc, const std::string& path) {
    auto data = std::make_shared<TimelineData>();
    data->path = path;
    int frames = 0;
    if (get_int(doc, "frames", frames)) data->last_frame = std::max(0, frames);
    const json* tracks = field(doc, "timeline");
    if (!tracks || !tracks->is_object()) return data;
    for (auto it = tracks->begin(); it != tracks->end(); ++it) {
        if (!it.value().is_array()) continue;
        std::vector<TimelineKey> keys;
        for (const json& k : it.value()) {
            if (!k.is_object()) continue;
            TimelineKey key;
            if (!get_int(k, "frame", key.frame)) continue;
            key.has_position = get_vec(k, "pos", key.position);
            key.has_scale = get_scale(k, "scale", key.scale);
            key.has_rotation = get_num(k, "rot", key.rotation);
            key.has_opacity = get_num(k, "opacity", key.opacity);
            key.has_visible = get_bool(k, "visible", key.visible);
            keys.push_back(key);
        }
        std::stable_sort(keys.begin(), keys.end(), [](const TimelineKey& a, const TimelineKey& b) {
            return a.frame < b.frame;
        });
        if (!keys.empty()) data->tracks[it.key()] = std::move(keys);
    }
    data->bake();
    return data;
}

// --- node recipes ----------------------------------------------------------------------------

// A node of a layout as its object gives it, read once when the file is parsed: effects build a
// movie per cleared cell, and each build asked the document for every field of every node by
// name. The fields common to all kinds, a sprite's own and the children are read ahead (by the
// same readers, so the values are those the document gives); the rarer kinds still read their
// own fields from the object.
// The kinds a build makes, told apart once when the file is parsed rather than by comparing the
// kind's name with each known one at every node built.
enum class NodeKind {
    kNode,  // "Node", and kinds this engine does not know
    kSprite,
    kImageView,
    kButton,
    kText,
    kBitmapText,
    kTextField,
    kLoadingBar,
    kScrollView,
    kPanel,
    kParticles,
    kSkeleton,
};

NodeKind kind_named(const std::string& kind) {
    static const std::pair<const char*, NodeKind> kKinds[] = {
        {"Sprite", NodeKind::kSprite},         {"ImageView", NodeKind::kImageView},
        {"Button", NodeKind::kButton},         {"Text", NodeKind::kText},
        {"BitmapText", NodeKind::kBitmapText}, {"TextField", NodeKind::kTextField},
        {"LoadingBar", NodeKind::kLoadingBar}, {"ScrollView", NodeKind::kScrollView},
        {"Panel", NodeKind::kPanel},           {"Particles", NodeKind::kParticles},
        {"Skeleton", NodeKind::kSkeleton},
    };
    for (const auto& k : kKinds)
        if (kind == k.first) return k.second;
    return NodeKind::kNode;
}

struct NodeRecipe {
    const json* object = nullptr;  // in the parsed document, kept with the recipe
    std::string kind;
    NodeKind made = NodeKind::kNode;
    bool include = false;
    // Past the nesting a build allows (a build stops before it reaches this one).
    bool too_deep = false;
    std::optional<std::string> name;
    // The name as a lasting text (null for ""): every node built from the recipe points at it.
    const std::string* lasting_name = nullptr;
    std::optional<int> tag, z;
    std::optional<Vec2> anchor, size, pos, scale, inner;
    std::optional<float> rot;
    std::optional<uint8_t> opacity;
    std::optional<bool> visible, enabled, touch, swallow;
    std::optional<Color3B> color;
    // A sprite's.
    Picture picture;
    std::optional<bool> flip_x, flip_y, additive;
    std::vector<NodeRecipe> children;  // the objects among "children", in order
};

template <class T, class Get>
std::optional<T> read_field(const json& j, const char* key, Get get) {
    T value{};
    if (get(j, key, value)) return value;
    return std::nullopt;
}

// The recipe of an object at a depth in its file (the root at 1). A build nests the file's nodes
// inside those that include it, so a node deeper than the most a build allows is never reached:
// its recipe is a mark, and the deepest documents cost no deeper reading.
NodeRecipe recipe_of(const json& j, int depth) {
    NodeRecipe r;
    r.object = &j;
    if (depth > LayoutLoader::kMaxNesting) {
        r.too_deep = true;
        return r;
    }
    r.kind = str_or(j, "kind", "Node");
    r.include = r.kind == "Include";
    r.made = kind_named(r.kind);
    r.name = read_field<std::string>(j, "name", get_str);
    if (r.name) r.lasting_name = lasting_text(*r.name);
    r.tag = read_field<int>(j, "tag", get_int);
    r.z = read_field<int>(j, "z", get_int);
    r.anchor = read_field<Vec2>(j, "anchor", get_vec);
    r.size = read_field<Vec2>(j, "size", get_vec);
    r.pos = read_field<Vec2>(j, "pos", get_vec);
    r.scale = read_field<Vec2>(j, "scale", get_scale);
    r.rot = read_field<float>(j, "rot", get_num);
    if (const std::optional<float> f = read_field<float>(j, "opacity", get_num))
        r.opacity = static_cast<uint8_t>(std::lround(std::min(255.f, std::max(0.f, *f))));
    r.visible = read_field<bool>(j, "visible", get_bool);
    r.color = read_field<Color3B>(j, "color", get_color);
    r.enabled = read_field<bool>(j, "enabled", get_bool);
    r.touch = read_field<bool>(j, "touch", get_bool);
    r.swallow = read_field<bool>(j, "swallow", get_bool);
    if (r.made == NodeKind::kScrollView) r.inner = read_field<Vec2>(j, "inner", get_vec);
    if (r.made == NodeKind::kSprite) {
        r.picture = own_picture(j);
        r.flip_x = read_field<bool>(j, "flip_x", get_bool);
        r.flip_y = read_field<bool>(j, "flip_y", get_bool);
        r.additive = read_field<bool>(j, "additive", get_bool);
    }
    const json* children = field(j, "children");
    if (children && children->is_array())
        for (const json& c : *children)
            if (c.is_object()) r.children.push_back(recipe_of(c, depth + 1));
    return r;
}

// --- files -----------------------------------------------------------------------------------

// A layout file as parsed: the document (a JSON object) and its timeline.
struct ParsedLayout {
    ParsedLayout() = default;
    // The recipes point into the document: a copy would point into the original's.
    ParsedLayout(const ParsedLayout&) = delete;
    ParsedLayout& operator=(const ParsedLayout&) = delete;

    json doc;
    NodeRecipe root;  // of doc
    std::shared_ptr<const TimelineData> timeline;
};

// The parse of a layout file (kept while the file stays the same); null when it is missing or
// not a JSON object.
std::shared_ptr<const ParsedLayout> read_layout(const std::string& path) {
    if (path.empty()) return nullptr;
    return ParsedFiles::get<ParsedLayout>(
        "layout", path, [&path](const std::string& bytes) -> std::shared_ptr<const ParsedLayout> {
            auto layout = std::make_shared<ParsedLayout>();
            layout->doc = json::parse(bytes, nullptr, false);
            if (layout->doc.is_discarded() || !layout->doc.is_object()) return nullptr;
            layout->root = recipe_of(layout->doc, 1);
            layout->timeline = parse_timeline(layout->doc, path);
            return layout;
        });
}

// --- nodes -----------------------------------------------------------------------------------

class Builder {
public:
    explicit Builder(const std::string& path) : outermost_{&path, nullptr} {}
    Builder(const Builder&) = delete;
    Builder& operator=(const Builder&) = delete;

    // The last build failed because the nodes nest deeper than the limit.
    bool too_deep() const { return too_deep_; }

    // The node of an object and its subtree; null when something it needs is missing in strict
    // mode.
    Node* build(const NodeRecipe& r, int depth) {
        if (nesting_ >= LayoutLoader::kMaxNesting || r.too_deep) {
            too_deep_ = true;
            return nullptr;
        }
        struct Level {
            int& n;
            explicit Level(int& count) : n(++count) {}
            ~Level() { --n; }
        } level(nesting_);
        Node* node = r.include ? include(*r.object, depth) : make(r);
        if (!node) return nullptr;
        apply_common(node, r);
        if (r.inner)
            static_cast<ScrollView*>(node)->set_inner_container_size(Size(r.inner->x, r.inner->y));
        return add_children(node, r, depth) ? node : nullptr;
    }

private:
    Node* make(const NodeRecipe& r) {
        const json& j = *r.object;
        switch (r.made) {
            case NodeKind::kSprite:
                return sprite(r);
            case NodeKind::kImageView:
                return image_view(j);
            case NodeKind::kButton:
                return button(j);
            case NodeKind::kText:
                return text(j);
            case NodeKind::kBitmapText:
                return BitmapText::create(str_or(j, "text", ""), str_or(j, "font", ""));
            case NodeKind::kTextField:
                return text_field(j);
            case NodeKind::kLoadingBar:
                return loading_bar(j);
            case NodeKind::kScrollView:
                return scroll_view(j);
            case NodeKind::kPanel:
                return panel(j);
            case NodeKind::kParticles:
                return particles(j);
            case NodeKind::kSkeleton:
                return skeleton(j);
            case NodeKind::kNode:
                break;
        }
        return Node::create();  // "Node", and kinds this engine does not know
    }

    Node* sprite(const NodeRecipe& r) {
        const Picture& p = r.picture;
        Sprite* s = p.empty()                       ? Sprite::create()
                    : p.type == PictureType::kFrame ? Sprite::create_with_sprite_frame_name(p.name)
                                                    : Sprite::create(p.name);
        if (!s) return nullptr;
        if (r.flip_x) s->set_flipped_x(*r.flip_x);
        if (r.flip_y) s->set_flipped_y(*r.flip_y);
        if (r.additive) s->set_additive(*r.additive);
        return s;
    }

    Node* image_view(const json& j) {
        ImageView* v = ImageView::create(own_picture(j));
        bool on = false;
        if (v && get_bool(j, "scale9", on)) v->set_scale9_enabled(on);
        return v;
    }

    Node* button(const json& j) {
        Button* b = Button::create();
        if (!b || !b->load_texture_normal(get_picture(j, "normal")) ||
            !b->load_texture_pressed(get_picture(j, "pressed")) ||
            !b->load_texture_disabled(get_picture(j, "disabled")))
            return nullptr;
        std::string s;
        float size = 0;
        if (get_str(j, "title", s)) b->set_title_text(s);
        if (get_str(j, "font", s)) b->set_title_font(s);
        if (get_num(j, "font_size", size)) b->set_title_font_size(size);
        return b;
    }

    Node* text(const json& j) {
        float size = 24;
        get_num(j, "font_size", size);
        return Text::create(str_or(j, "text", ""), str_or(j, "font", ""), size);
    }

    Node* text_field(const json& j) {
        float size = 24;
        get_num(j, "font_size", size);
        TextField* f = TextField::create(str_or(j, "placeholder", ""), str_or(j, "font", ""), size);
        if (!f) return nullptr;
        int length = 0;
        bool on = false;
        if (get_int(j, "max_length", length)) f->set_max_length(length);
        if (get_bool(j, "password", on)) f->set_password(on);
        f->set_string(str_or(j, "text", ""));
        return f;
    }

    Node* loading_bar(const json& j) {
        float percent = 0;
        get_num(j, "percent", percent);
        LoadingBar* bar = LoadingBar::create(own_picture(j), percent);
        if (bar && str_or(j, "direction", "left") == "right")
            bar->set_direction(LoadingBar::Direction::kRight);
        return bar;
    }

    Node* scroll_view(const json& j) {
        ScrollView* v = ScrollView::create();
        if (!v || !panel_fields(v, j)) return nullptr;
        const std::string d = str_or(j, "direction", "vertical");
        v->set_direction(d == "horizontal" ? ScrollView::Direction::kHorizontal
                         : d == "both"     ? ScrollView::Direction::kBoth
                         : d == "none"     ? ScrollView::Direction::kNone
                                           : ScrollView::Direction::kVertical);
        bool on = false;
        if (get_bool(j, "bounce", on)) v->set_bounce_enabled(on);
        if (get_bool(j, "scroll_bar", on)) v->set_scroll_bar_enabled(on);
        return v;
    }

    Node* panel(const json& j) {
        Panel* p = Panel::create();
        return p && panel_fields(p, j) ? p : nullptr;
    }

    bool panel_fields(Panel* p, const json& j) {
        bool on = false;
        if (get_bool(j, "clip", on)) p->set_clipping_enabled(on);
        if (get_bool(j, "modal", on)) p->set_modal(on);
        const std::string background = str_or(j, "background", "none");
        p->set_background_color_type(background == "solid" ? Panel::BackgroundColorType::kSolid
                                     : background == "gradient"
                                         ? Panel::BackgroundColorType::kGradient
                                         : Panel::BackgroundColorType::kNone);
        Color3B c;
        if (get_color(j, "background_color", c)) p->set_background_color(c);
        int opacity = 255;
        if (get_int(j, "background_opacity", opacity))
            p->set_background_color_opacity(
                static_cast<uint8_t>(std::min(255, std::max(0, opacity))));
        const Picture image = own_picture(j);
        return image.empty() || p->set_background_image(image);
    }

    Node* particles(const json& j) {
        ParticleSystem* p = ParticleSystem::create(str_or(j, "file", ""));
        bool on = false;
        if (p && get_bool(j, "auto_remove", on)) p->set_auto_remove_on_finish(on);
        return p;
    }

    Node* skeleton(const json& j) {
        const std::string file = str_or(j, "file", "");
        SkeletonNode* s =
            SkeletonNode::create_with_file(file, str_or(j, "atlas", atlas_beside(file)));
        if (!s) return nullptr;
        std::string name;
        if (get_str(j, "skin", name)) s->set_skin(name);
        bool loop = true;
        get_bool(j, "loop", loop);
        if (get_str(j, "animation", name)) s->set_animation(0, name, loop);
        return s;
    }

    Node* include(const json& j, int depth) {
        std::string file;
        if (!get_str(j, "file", file) || file.empty()) return Node::create();
        const bool cycle = depth >= LayoutLoader::kMaxIncludeDepth || being_built(file);
        std::shared_ptr<const ParsedLayout> layout = cycle ? nullptr : read_layout(file);
        if (!layout) {
            if (!AssetPolicy::allow_missing(file)) return nullptr;
            return Node::create();
        }
        Including nested_file{&file, innermost_};
        innermost_ = &nested_file;
        Node* nested = build(layout->root, depth + 1);
        innermost_ = nested_file.outer;
        if (!nested) return nullptr;
        Journal::record("layout", file);
        const std::string play = str_or(j, "play", "");
        if (play == "once" || play == "loop") {
            Timeline* timeline = Timeline::create(layout->timeline);
            nested->run_action(timeline);
            timeline->play(0, play == "loop");
        }
        return nested;
    }

    void apply_common(Node* node, const NodeRecipe& r) {
        if (r.name) node->set_lasting_name(r.lasting_name);
        if (r.tag) node->set_tag(*r.tag);
        if (r.z) node->set_local_z_order(*r.z);
        if (r.anchor) node->set_anchor_point(*r.anchor);
        if (r.size) {
            // A node made here is a text exactly when its kind says so; an included root is
            // whatever its own layout made.
            const bool text =
                r.include ? dynamic_cast<Text*>(node) != nullptr : r.made == NodeKind::kText;
            if (text) {
                static_cast<Text*>(node)->set_text_area_size(Size(r.size->x, r.size->y));
            } else {
                node->set_content_size(Size(r.size->x, r.size->y));
            }
        }
        if (r.pos) node->set_position(*r.pos);
        if (r.scale) node->setScale(r.scale->x, r.scale->y);
        if (r.rot) node->set_rotation(*r.rot);
        if (r.opacity) node->set_opacity(*r.opacity);
        if (r.visible) node->set_visible(*r.visible);
        if (r.color) node->set_color(*r.color);
        // Most nodes of an effect's layout set none of a widget's fields: no type test for those.
        if (!r.enabled && !r.touch && !r.swallow) return;
        if (auto* w = dynamic_cast<Widget*>(node)) {
            if (r.enabled) w->set_enabled(*r.enabled);
            if (r.touch) w->set_touch_enabled(*r.touch);
            if (r.swallow) w->set_swallow_touches(*r.swallow);
        }
    }

    bool add_children(Node* node, const NodeRecipe& r, int depth) {
        if (!r.children.empty()) node->reserve_children(r.children.size());
        for (const NodeRecipe& c : r.children) {
            Node* child = build(c, depth);
            if (!child) return false;
            node->add_child(child, child->local_z_order());  // a scroll view's go to its container
        }
        return true;
    }

    bool being_built(const std::string& file) const {
        for (const Including* in = innermost_; in != nullptr; in = in->outer)
            if (*in->file == file) return true;
        return false;
    }

    // The layouts being built, each a link to the one that includes it: kept on the stack of the
    // build, since a movie per cleared cell builds a tree and most include nothing.
    struct Including {
        const std::string* file;
        const Including* outer;
    };
    Including outermost_;
    const Including* innermost_ = &outermost_;
    int nesting_ = 0;  // nodes being built, one inside the other
    bool too_deep_ = false;
};

}  // namespace

namespace {

// The tree of a layout as read (null: missing or malformed), as create_node gives it.
Node* node_of(const std::shared_ptr<const ParsedLayout>& layout, const std::string& path) {
    if (!layout) {
        if (!AssetPolicy::allow_missing(path)) return nullptr;
        return Node::create();
    }
    Builder builder(path);
    Node* root = builder.build(layout->root, 0);
    if (!root && builder.too_deep() && AssetPolicy::allow_missing(path)) return Node::create();
    if (!root) return nullptr;
    // The kind made once: a movie per cleared cell journals its layout.
    static const std::string kLayoutKind = "layout";
    Journal::record(kLayoutKind, path);
    return root;
}

// The timeline data of a layout as read, as timeline_data gives it.
std::shared_ptr<const TimelineData> timeline_of(const std::shared_ptr<const ParsedLayout>& layout,
                                                const std::string& path) {
    if (!layout) {
        if (!AssetPolicy::allow_missing(path)) return nullptr;
        auto empty = std::make_shared<TimelineData>();
        empty->path = path;
        return empty;
    }
    return layout->timeline;
}

}  // namespace

Node* LayoutLoader::create_node(const std::string& path) {
    return node_of(read_layout(path), path);
}

std::shared_ptr<const TimelineData> LayoutLoader::timeline_data(const std::string& path) {
    return timeline_of(read_layout(path), path);
}

Timeline* LayoutLoader::create_timeline(const std::string& path) {
    std::shared_ptr<const TimelineData> data = timeline_data(path);
    return data ? Timeline::create(std::move(data)) : nullptr;
}

LayoutMovie LayoutLoader::create_movie(const std::string& path) {
    const std::shared_ptr<const ParsedLayout> layout = read_layout(path);
    LayoutMovie movie;
    movie.node = node_of(layout, path);
    if (!movie.node) return movie;
    std::shared_ptr<const TimelineData> data = timeline_of(layout, path);
    if (data) movie.timeline = Timeline::create(std::move(data));
    return movie;
}

}  // namespace eng
