/*
 * Turns SVG pictures into a positions text and one PNG per triangle. Loading has a fixed order:
 * the SVG search fills the triangle list and the picture size, the offset is read beside it, and
 * the PNG scaling comes last because it divides by that size. The batch then writes from this
 * shared state, one piece per step. Each step queues the next on the same node and hands over the
 * triangle index and the remaining base paths by value. The edge-line helper is static and uses
 * none of this state.
 */
#include "play/PolyTool.h"

#include "engine/CallFunc.h"
#include "engine/DelayTime.h"
#include "engine/Director.h"
#include "engine/DrawNode.h"
#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/OffscreenCanvas.h"
#include "engine/Scene.h"
#include "engine/Sequence.h"
#include "engine/Sprite.h"
#include "foundation/PF.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <utility>

namespace {

// A decimal number as the SVG and offset files write them; 0 for anything that is not a finite
// float, so a damaged file cannot put an infinity into the picture.
float to_float(const std::string& text) {
    // strtod reads a leading number and gives 0 when there is none. The range is tested before the
    // cast because a finite double such as 1e39 does not fit into a float, and that conversion
    // would be undefined.
    const double v = std::strtod(text.c_str(), nullptr);
    return std::isfinite(v) && std::fabs(v) <= FLT_MAX ? static_cast<float>(v) : 0.0f;
}

// One channel of "RRGGBB": upper-case digits only; any other character (lower case too) reads
// as 0, as the tool always has.
float channel(const std::string& six, size_t at) {
    static const std::string kDigits = "0123456789ABCDEF";
    auto digit = [&](size_t i) {
        // A text shorter than six digits reads as 0 past its end, so callers may pass whatever
        // substr left them.
        if (i >= six.size()) return 0;
        const size_t d = kDigits.find(six[i]);
        return d == std::string::npos ? 0 : static_cast<int>(d);
    };
    // For "FF8000" the green channel at 2 reads the digits 8 and 0, so 128 / 255, about 0.502.
    return (digit(at) * 16 + digit(at + 1)) / 255.0f;
}

// Alpha is left alone; a caller that needs it opaque sets it itself.
void set_rgb(const std::string& six, eng::Color4F& color) {
    color.r = channel(six, 0);
    color.g = channel(six, 2);
    color.b = channel(six, 4);
}

// The "x,y" points of a points text (blank-separated; y negated); entries that do not split into
// exactly two parts are skipped.
std::vector<eng::Vec2> read_points(const std::string& text) {
    std::vector<eng::Vec2> points;
    for (const std::string& entry : PF::spilt(text, " ")) {
        const std::vector<std::string> xy = PF::spilt(entry, ",");
        if (xy.size() != 2) continue;
        // SVG counts y downwards and the engine upwards, so "10,20" becomes (10, -20). The values
        // are negative until of_reset_position moves the picture.
        points.emplace_back(to_float(xy[0]), -to_float(xy[1]));
    }
    return points;
}

void warn(const std::string& text) { eng::Log::write(eng::Log::Priority::Warn, "PolyTool", text); }

}  // namespace

const char* const PolyTool::kLineFrame = "poly_line.png";

std::string pubfun_get_file_name_by_path(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

PolyTool::PolyTool() = default;

PolyTool::~PolyTool() {
    if (!batch_node_) return;
    // Stopping comes before the release, since the reference held here may be the last one and the
    // node could be gone afterwards.
    batch_node_->stop_all_actions_by_tag(kBatchTag);
    batch_node_->release();
}

// --- reading a picture ------------------------------------------------------------------------

bool PolyTool::of_load_data_by_svg_xml(const std::string& svg_path) {
    triangles.clear();
    const std::string svg = eng::FileUtils::get_string(svg_path);
    // Only polygons written exactly as class, then points, then the closing "/>" are taken, with
    // single blanks between; every other form is skipped without a message.
    static const std::string kHead = "<polygon class=\"";
    static const std::string kPoints = "\" points=\"";
    static const std::string kFill = "{fill:#";
    // The step of 20 passes the 16 characters of the head, so the same polygon is not found twice,
    // also after a continue. A start beyond the end of the text just finds nothing.
    for (size_t at = svg.find(kHead); at != std::string::npos; at = svg.find(kHead, at + 20)) {
        const size_t name_at = at + kHead.size();
        const size_t name_end = svg.find('"', name_at);
        // The name's closing quote is also the first character of kPoints, so one comparison
        // checks the end of the name and the attribute that must follow it.
        if (name_end == std::string::npos || svg.compare(name_end, kPoints.size(), kPoints) != 0)
            continue;
        const size_t points_at = name_end + kPoints.size();
        const size_t points_end = svg.find('"', points_at);
        if (points_end == std::string::npos || svg.compare(points_end, 3, "\"/>") != 0) continue;
        const std::string points = svg.substr(points_at, points_end - points_at);
        // A polygon of fewer than three points is no triangle.
        if (read_points(points).size() < 3) continue;
        const std::string class_name = svg.substr(name_at, name_end - name_at);
        const size_t fill = svg.find(class_name + kFill);
        const std::string six =
            fill == std::string::npos ? "" : svg.substr(fill + class_name.size() + kFill.size(), 6);
        PolyToolOne one = of_parse_points_color(points, six);
        // The gradient is tried only for a class without a plain fill. A class that has neither
        // keeps the colour parsed above.
        if (fill == std::string::npos) of_get_color_from_gradient(svg, class_name, one.color);
        triangles.push_back(one);
    }
    // This has to wait for the whole list, because the picture's corner is known only once every
    // triangle is in.
    of_reset_position();
    return true;
}

// Follows the chain from the class to the gradient's id, from there to the element and its stops.
// A missing link returns early and leaves the colour as the caller set it.
void PolyTool::of_get_color_from_gradient(const std::string& svg, const std::string& class_name,
                                          eng::Color4F& color) {
    const std::string url = class_name + "{fill:url(#";
    const size_t url_at = svg.find(url);
    if (url_at == std::string::npos) return;
    const size_t id_at = url_at + url.size();
    const size_t id_end = svg.find(");}", id_at);
    if (id_end == std::string::npos) return;
    const std::string head = "Gradient id=\"" + svg.substr(id_at, id_end - id_at);
    const size_t element_at = svg.find(head);
    if (element_at == std::string::npos) return;
    // The closing tag ends the element. Leaving out the word before "Gradient" here and in the
    // head lets linear and radial gradients match alike.
    const size_t element_end = svg.find("Gradient>", element_at + head.size());
    if (element_end == std::string::npos) return;
    const std::string element = svg.substr(element_at, element_end - element_at);
    static const std::string kStop = "stop-color:#";
    float r = 0, g = 0, b = 0;
    int stops = 0;
    // Each stop counts the same, whatever its position in the gradient: FF0000 and 0000FF give red
    // 0.5, green 0 and blue 0.5.
    for (size_t at = element.find(kStop); at != std::string::npos;
         at = element.find(kStop, at + kStop.size())) {
        eng::Color4F stop;
        set_rgb(element.substr(at + kStop.size(), 6), stop);
        r += stop.r;
        g += stop.g;
        b += stop.b;
        ++stops;
    }
    // Without stops there is nothing to average, and the divisions below would be by zero.
    if (stops == 0) return;
    color.r = r / stops;
    color.g = g / stops;
    color.b = b / stops;
}

PolyToolOne PolyTool::of_parse_points_color(const std::string& points, const std::string& color) {
    PolyToolOne one;
    const std::vector<eng::Vec2> read = read_points(points);
    // Both limits matter: further points are ignored, and with fewer than three the remaining
    // corners keep their initial value.
    for (size_t i = 0; i < one.vertices.size() && i < read.size(); ++i) one.vertices[i] = read[i];
    set_rgb(color, one.color);
    one.color.a = 1;
    return one;
}

void PolyTool::of_reset_position() {
    // With no triangle the bounds below would stay reversed and give a size of -19998 each way.
    if (triangles.empty()) {
        size = eng::Size();
        return;
    }
    // The tool's bounds start from 9999 / -9999, as it always has: pictures are far smaller.
    eng::Vec2 lo(9999, 9999), hi(-9999, -9999);
    for (const PolyToolOne& t : triangles) {
        for (const eng::Vec2& v : t.vertices) {
            lo = eng::Vec2(std::min(lo.x, v.x), std::min(lo.y, v.y));
            hi = eng::Vec2(std::max(hi.x, v.x), std::max(hi.y, v.y));
        }
    }
    size = eng::Size(hi.x - lo.x, hi.y - lo.y);
    // A second pass is needed because every corner moves by the bounds of the whole picture. With
    // a picture edge at x = 10, corners at 10, 30 and 20 become 0, 20 and 10. The box is then 20
    // wide with its centre at 10, and the corners end as -10, 10 and 0.
    for (PolyToolOne& t : triangles) {
        eng::Vec2 t_lo(9999, 9999), t_hi(-9999, -9999);
        for (eng::Vec2& v : t.vertices) {
            v -= lo;
            t_lo = eng::Vec2(std::min(t_lo.x, v.x), std::min(t_lo.y, v.y));
            t_hi = eng::Vec2(std::max(t_hi.x, v.x), std::max(t_hi.y, v.y));
        }
        t.center = (t_lo + t_hi) * 0.5f;
        t.size = eng::Size(t_hi.x - t_lo.x, t_hi.y - t_lo.y);
        for (eng::Vec2& v : t.vertices) v -= t.center;
    }
}

bool PolyTool::of_load_offset(const std::string& offset_path) {
    // Cleared first, so a picture without a usable record does not inherit the offset of the one
    // before it.
    offset = eng::Vec2();
    const std::string value = PF::key_format(eng::FileUtils::get_string(offset_path), "offset");
    // The shortest possible pair, such as "1,2", has three characters.
    if (value.size() <= 2) return true;
    const std::vector<std::string> xy = PF::spilt(value, ",");
    if (xy.size() == 2) offset = eng::Vec2(to_float(xy[0]), to_float(xy[1]));
    return true;
}

void PolyTool::of_reset_size_by_png() {
    const std::string png = base_path + ".png";
    const eng::Size picture = eng::Image::png_size(eng::FileUtils::get_string(png));
    if (picture.width <= 0 || picture.height <= 0) {
        warn("no picture size from " + png + "; the triangles keep their scale");
        return;
    }
    // A picture that is flat in one direction has no extent to divide by and keeps its scale
    // there.
    const float sx = size.width > 0 ? picture.width / size.width : 1;
    const float sy = size.height > 0 ? picture.height / size.height : 1;
    // Corners and centre can be scaled separately because the picture starts at (0, 0): scaling
    // their sum gives the same point. At a factor of 2, a centre at 50 with a corner at -10
    // becomes 100 and -20, so the corner moves from 40 to 80.
    for (PolyToolOne& t : triangles) {
        for (eng::Vec2& v : t.vertices) v = eng::Vec2(v.x * sx, v.y * sy);
        t.center = eng::Vec2(t.center.x * sx, t.center.y * sy);
        // The triangle's box is the box of its corners: it scales with them, so its picture and
        // the corners written relative to it still frame the triangle.
        t.size = eng::Size(t.size.width * sx, t.size.height * sy);
    }
    size = picture;
}

// --- the effect's edge line -------------------------------------------------------------------

eng::Sprite* PolyTool::of_draw_line_use_png(eng::Node* node, const eng::Vec2& a, const eng::Vec2& b,
                                            const eng::Color4F& color) {
    if (!node) return nullptr;
    eng::Sprite* line = eng::Sprite::create_with_sprite_frame_name(kLineFrame);
    if (!line) return nullptr;
    line->set_position(a);
    node->add_child(line, 100);
    // Anchored at the middle of its left edge, the sprite starts at a, and both the turn and the
    // stretch below work from that point.
    line->set_anchor_point(eng::Vec2(0, 0.5f));
    // atan2 gives a counter-clockwise angle in radians; the engine takes degrees with the opposite
    // sign. A line straight up has 90 degrees and gets -90.
    line->set_rotation(-std::atan2(b.y - a.y, b.x - a.x) * 180 / 3.14159265358979f);
    const float width = line->content_size().width;
    // A frame 50 wide over a distance of 100 is stretched by 2; a frame without width is left
    // unscaled instead of dividing by zero.
    if (width > 0) line->setScaleX(a.distance(b) / width);
    line->setScaleY(0.5f);
    auto byte = [](float v) {
        // Clamping comes before the narrowing, as a channel above 1 would otherwise wrap round in
        // the byte. A channel of 0.5 rounds to 128.
        return static_cast<uint8_t>(std::lround(std::min(1.0f, std::max(0.0f, v)) * 255));
    };
    line->set_color(eng::Color3B(byte(color.r), byte(color.g), byte(color.b)));
    line->set_opacity(byte(color.a));
    return line;
}

// --- writing ----------------------------------------------------------------------------------

std::string PolyTool::of_positions_text() const {
    const std::string name = pubfun_get_file_name_by_path(base_path);
    const int count = static_cast<int>(triangles.size());
    std::string text =
        PF::create_key("size_all", PF::tostring(size.width) + "," + PF::tostring(size.height)) +
        "\r\n";
    std::string atlases = "\r\n";
    // Division rounded up: 300 triangles list one atlas, 301 list two, none list none. The numbers
    // match the folders of of_triangle_png_name.
    for (int k = 0; k < (count + kPerAtlas - 1) / kPerAtlas; ++k)
        atlases += "poly/" + name + "/" + name + "_" + PF::tostring(k) + "_texture.plist\r\n";
    text += PF::create_key("textures", atlases);
    std::string lines = "\r\n";
    for (const PolyToolOne& t : triangles) {
        // Half the box moves the corners from the centre to the box's lower left: in a box 20
        // wide, -10 to 10 becomes 0 to 20. The offset goes to the centre alone, since the corners
        // are relative to their own picture.
        const eng::Vec2 corner_of_box(t.size.width / 2, t.size.height / 2);
        std::string line =
            PF::tostring(t.center.x + offset.x) + "," + PF::tostring(t.center.y + offset.y);
        // Channels are truncated here, so 0.5 is written as 127. With the centre before them and
        // the corners after, a line holds eleven numbers.
        for (float c : {t.color.r, t.color.g, t.color.b})
            line += "," + PF::tostring(static_cast<int>(c * 255));
        for (const eng::Vec2& v : t.vertices) {
            const eng::Vec2 p = v + corner_of_box;
            line += "," + PF::tostring(p.x) + "," + PF::tostring(p.y);
        }
        lines += line + "\r\n";
    }
    return text + PF::create_key("positions", lines);
}

std::string PolyTool::of_triangle_png_name(int index) const {
    // Triangle 650 of "cat" goes to cat/2/cat_650.png.
    const std::string name = pubfun_get_file_name_by_path(base_path);
    return name + "/" + PF::tostring(index / kPerAtlas) + "/" + name + "_" + PF::tostring(index) +
           ".png";
}

void PolyTool::write_positions() {
    const std::string name = pubfun_get_file_name_by_path(base_path);
    const std::string folder = eng::FileUtils::writable_path() + name;
    // The error form does not throw; a folder that could not be made shows up as the failed save
    // below.
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (!PF::save_string(folder, name + ".positions", of_positions_text()))
        warn("could not write " + name + "/" + name + ".positions");
}

// Needs the batch node and an index within the list; of_save_triangle_png checks the upper end
// before it calls.
void PolyTool::write_triangle(int index) {
    eng::Node* node = batch_node_;
    const PolyToolOne& t = triangles[static_cast<size_t>(index)];
    // Everything under the node goes, not just the previous triangle, so the node must hold
    // nothing that is to be kept.
    node->remove_all_children();
    eng::DrawNode* draw = eng::DrawNode::create();
    const eng::Vec2 corner_of_box(t.size.width / 2, t.size.height / 2);
    draw->draw_triangle(t.vertices[0] + corner_of_box, t.vertices[1] + corner_of_box,
                        t.vertices[2] + corner_of_box, t.color);
    draw->set_position(0, 0);
    node->add_child(draw, 10000);
    const std::string file = of_triangle_png_name(index);
    // The picture is as large as the triangle's box, truncated to whole pixels.
    const double w = std::trunc(t.size.width), h = std::trunc(t.size.height);
    // The limits are tested on doubles, before the casts to int. A box of 12.7 x 0.8 truncates to
    // a height of 0 and gets no canvas.
    const bool fits = w >= 1 && h >= 1 && w <= eng::OffscreenCanvas::kMaxSide &&
                      h <= eng::OffscreenCanvas::kMaxSide;
    eng::OffscreenCanvas* canvas =
        fits ? eng::OffscreenCanvas::create(static_cast<int>(w), static_cast<int>(h),
                                            eng::OffscreenCanvas::Format::kRGBA8888, true)
             : nullptr;
    // Only this triangle is left out; the batch still queues the next one.
    if (!canvas) {
        warn("no picture for " + file + " (" + PF::tostring(t.size.width) + " x " +
             PF::tostring(t.size.height) + ")");
        return;
    }
    canvas->begin_with_clear(eng::Color4F(0, 0, 0, 0));
    // The whole running scene is drawn, so the node must be part of it for the triangle to appear.
    canvas->visit(eng::Director::instance()->running_scene());
    canvas->end();
    if (!canvas->save_to_file(file)) warn("could not write " + file);
}

// --- the batch ------------------------------------------------------------------------------

void PolyTool::of_save_triangle_png(eng::Node* node, int index, std::vector<std::string> bases,
                                    bool start) {
    if (!node) return;
    // A change of node drops the step still waiting on the old one. The reference taken here keeps
    // the new node alive between steps.
    if (node != batch_node_) {
        node->retain();
        if (batch_node_) {
            batch_node_->stop_all_actions_by_tag(kBatchTag);
            batch_node_->release();
        }
        batch_node_ = node;
    }
    const int count = static_cast<int>(triangles.size());
    // A picture of two triangles runs with index 0 and 1, and index 2 leads here to the next
    // picture. One without triangles passes straight through, since 0 >= 0.
    if (start || index >= count) {
        if (bases.empty()) {
            batch_node_->release();
            // Cleared so that the destructor does not release the node a second time.
            batch_node_ = nullptr;
            return;
        }
        base_path = bases.front();
        of_load_data_by_svg_xml(base_path + ".svg");
        of_load_offset(base_path + ".offset");
        of_reset_size_by_png();
        bases.erase(bases.begin());
        // A name that is empty or could climb out of the writable folder writes nothing: the
        // batch goes on with the next picture.
        const std::string name = pubfun_get_file_name_by_path(base_path);
        const bool plain = PF::is_plain_key(name);
        if (!plain) warn("refused the picture name \"" + name + "\" of " + base_path);
        // Passing the triangle count as the index makes the next step take the loading branch, so
        // a refused picture never reaches the writing below.
        step_later(node, plain ? 0 : static_cast<int>(triangles.size()), std::move(bases));
        return;
    }
    if (index == 0) write_positions();
    write_triangle(index);
    step_later(node, index + 1, std::move(bases));
}

void PolyTool::step_later(eng::Node* node, int index, std::vector<std::string> bases) {
    // The step holds its own copy of the paths but plain pointers to the tool and node. The node
    // is covered by the retained reference, the tool by its destructor, which stops the tagged
    // step.
    eng::Sequence* step = eng::Sequence::create(eng::DelayTime::create(kStepSeconds),
                                                eng::CallFunc::create([this, node, index, bases]() {
                                                    of_save_triangle_png(node, index, bases, false);
                                                }));
    // The tag is set before the action runs, so that stopping by tag can find it.
    step->set_tag(kBatchTag);
    node->run_action(step);
}
