/*
 * Draws the filled shapes of a node tree into an RGBA byte buffer on the CPU and encodes that
 * buffer as an uncompressed PNG. A visit walks the tree in drawing order, multiplying transforms
 * on the way down; each shape becomes a polygon in canvas coordinates, which is tested pixel by
 * pixel and blended in. The buffer is made by the first clear or the first covered pixel, so
 * reading and saving both treat an empty one as transparent. Beginning and ending only add
 * records: no order of calls is enforced.
 */
#include "engine/OffscreenCanvas.h"

#include "engine/DrawNode.h"
#include "engine/FileUtils.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <new>

namespace eng {
namespace {

std::string color_text(const Color4F& c) {
    return number_text(c.r) + " " + number_text(c.g) + " " + number_text(c.b) + " " +
           number_text(c.a);
}

// NaN and both infinities give 0, so positive infinity does not become 1 and lround in to_byte
// gets a finite number.
float unit(float v) { return std::isfinite(v) ? std::min(1.0f, std::max(0.0f, v)) : 0.0f; }

uint8_t to_byte(float v) { return static_cast<uint8_t>(std::lround(unit(v) * 255)); }

// --- PNG: stored (uncompressed) deflate blocks, no filtering ------------------------------

uint32_t crc32(const std::string& bytes, size_t from) {
    static const auto table = [] {
        std::vector<uint32_t> t(256);
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    uint32_t c = 0xFFFFFFFFu;
    // Starts at `from`, so a caller can leave out bytes already in the string, as put_chunk does
    // with the length field.
    for (size_t i = from; i < bytes.size(); ++i)
        c = table[(c ^ static_cast<uint8_t>(bytes[i])) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

uint32_t adler32(const std::string& bytes) {
    uint32_t a = 1, b = 0;
    for (char ch : bytes) {
        // The cast matters where char is signed: bytes from 0x80 up would otherwise be subtracted.
        // For the single byte 97 both sums end at 98, giving 0x00620062.
        a = (a + static_cast<uint8_t>(ch)) % 65521;
        b = (b + a) % 65521;
    }
    return (b << 16) | a;
}

// Most significant byte first, as PNG fields and the zlib checksum need: 258 becomes 00 00 01 02.
void put_u32(std::string& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xFF);
}

void put_chunk(std::string& out, const char* type, const std::string& data) {
    put_u32(out, static_cast<uint32_t>(data.size()));
    // Taken after the length is written, because the checksum covers the type and the data but not
    // the length.
    const size_t start = out.size();
    out += type;
    out += data;
    put_u32(out, crc32(out, start));
}

std::string zlib_stored(const std::string& raw) {
    std::string out("\x78\x01", 2);
    // The length field of a stored block has 16 bits, so longer data is split: 70000 bytes make
    // blocks of 65535 and 4465.
    constexpr size_t kBlock = 65535;
    size_t done = 0;
    // Runs at least once, so that empty input still yields a final block.
    do {
        const size_t n = std::min(kBlock, raw.size() - done);
        const bool last = done + n == raw.size();
        out += static_cast<char>(last ? 1 : 0);
        // Low byte first, unlike put_u32, then the same length inverted: 4465 (0x1171) is written
        // as 71 11 8E EE.
        out += static_cast<char>(n & 0xFF);
        out += static_cast<char>(n >> 8);
        out += static_cast<char>(~n & 0xFF);
        out += static_cast<char>((~n >> 8) & 0xFF);
        out.append(raw, done, n);
        done += n;
    } while (done < raw.size());
    put_u32(out, adler32(raw));
    return out;
}

// A name inside the writable folder: relative, naming a file, never climbing out.
bool stays_inside(const std::string& file) {
    if (file.empty() || file[0] == '/' || file.back() == '/') return false;
    // A file call taking a C string would stop at the zero byte and open another name than the one
    // checked here.
    if (file.find('\0') != std::string::npos) return false;
    size_t start = 0;
    while (start <= file.size()) {
        size_t end = file.find('/', start);
        if (end == std::string::npos) end = file.size();
        // Compares whole parts, so "a/../b" is refused while "a..b" passes.
        if (file.compare(start, end - start, "..") == 0) return false;
        start = end + 1;
    }
    return true;
}

}  // namespace

OffscreenCanvas* OffscreenCanvas::create(int width, int height, Format format, bool depth_stencil) {
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return nullptr;
    auto* canvas = new (std::nothrow) OffscreenCanvas();
    if (canvas && canvas->init()) {
        canvas->width_ = width;
        canvas->height_ = height;
        canvas->format_ = format;
        canvas->depth_stencil_ = depth_stencil;
        canvas->set_content_size(Size(static_cast<float>(width), static_cast<float>(height)));
        // The caller gets no reference of its own and must retain the canvas, or add it to a
        // parent, to keep it.
        canvas->autorelease();
        return canvas;
    }
    delete canvas;
    return nullptr;
}

void OffscreenCanvas::begin() { records_.push_back("begin"); }

void OffscreenCanvas::begin_with_clear(const Color4F& color) {
    begin();
    clear(color);
}

// Overwrites rather than blends, alpha included, so a transparent colour erases what was drawn.
void OffscreenCanvas::clear(const Color4F& color) {
    records_.push_back("clear " + color_text(color));
    const uint8_t px[4] = {to_byte(color.r), to_byte(color.g), to_byte(color.b), to_byte(color.a)};
    pixels_.resize(static_cast<size_t>(width_) * height_ * 4);
    for (size_t i = 0; i < pixels_.size(); i += 4) std::copy(px, px + 4, pixels_.begin() + i);
}

// The record is made before visibility is looked at, so a hidden node is recorded but leaves no
// pixels.
void OffscreenCanvas::visit(const Node* node) {
    if (!node) return;
    std::string text = "visit " + node->type_name();
    if (!node->name().empty()) text += " \"" + node->name() + "\"";
    records_.push_back(text);
    draw_tree(node, AffineTransform::identity());
}

void OffscreenCanvas::draw_tree(const Node* node, const AffineTransform& parent) {
    if (!node->visible()) return;
    const AffineTransform transform = parent * node->node_to_parent_transform();
    const std::vector<Node*> children = node->children_in_draw_order();
    // One iterator serves both loops and relies on the list being sorted by z: with children at
    // -1, 0 and 2, the first is drawn before the node's own shapes and the other two after.
    auto child = children.begin();
    for (; child != children.end() && (*child)->local_z_order() < 0; ++child)
        draw_tree(*child, transform);
    if (auto* draw = dynamic_cast<const DrawNode*>(node)) {
        for (const DrawShape& shape : draw->shapes()) {
            // Stays empty for kinds not handled below, and fill_polygon ignores fewer than three
            // points.
            std::vector<Vec2> points;
            switch (shape.kind) {
                case DrawShape::Kind::kTriangle:
                case DrawShape::Kind::kSolidPolygon:
                case DrawShape::Kind::kPolygon:
                    points = shape.points;
                    break;
                case DrawShape::Kind::kSolidRect:
                    if (shape.points.size() == 2) {
                        const Vec2 a = shape.points[0], b = shape.points[1];
                        // Two opposite corners become four in order round the edge, before the
                        // transform, since a turned rectangle no longer follows the axes. (1,2)
                        // and (4,6) give (1,2), (4,2), (4,6), (1,6).
                        points = {a, Vec2(b.x, a.y), b, Vec2(a.x, b.y)};
                    }
                    break;
                default:
                    break;
            }
            for (Vec2& p : points) p = transform.apply(p);
            fill_polygon(points, shape.fill);
        }
    }
    for (; child != children.end(); ++child) draw_tree(*child, transform);
}

// A convex polygon (as draw nodes fill them): a pixel is covered when its centre lies inside or
// on the edge of one triangle of the fan from the first point; each pixel is blended once.
void OffscreenCanvas::fill_polygon(const std::vector<Vec2>& points, const Color4F& color) {
    if (points.size() < 3 || unit(color.a) <= 0) return;
    double lo_x = points[0].x, hi_x = lo_x, lo_y = points[0].y, hi_y = lo_y;
    for (const Vec2& p : points) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
        lo_x = std::min<double>(lo_x, p.x);
        hi_x = std::max<double>(hi_x, p.x);
        lo_y = std::min<double>(lo_y, p.y);
        hi_y = std::max<double>(hi_y, p.y);
    }
    // Clamped before the conversion, so a shape far outside covers nothing.
    auto pixel = [](double v, int size) {
        // Converting a double beyond the range of int is undefined. A shape wholly to the left
        // ends with x1 = -1 and one far to the right starts at x0 = width_, so neither enters the
        // loop.
        return static_cast<int>(std::min<double>(size, std::max(-1.0, v)));
    };
    const int x0 = std::max(0, pixel(std::floor(lo_x), width_));
    const int y0 = std::max(0, pixel(std::floor(lo_y), height_));
    const int x1 = std::min(width_ - 1, pixel(std::ceil(hi_x), width_));
    const int y1 = std::min(height_ - 1, pixel(std::ceil(hi_y), height_));
    auto cross = [](const Vec2& a, const Vec2& b, double x, double y) {
        return (double(b.x) - a.x) * (y - a.y) - (double(b.y) - a.y) * (x - a.x);
    };
    auto in_triangle = [&](const Vec2& a, const Vec2& b, const Vec2& c, double x, double y) {
        const double area = cross(a, b, c.x, c.y);
        // Points on one line would give zero for every edge test along that line and so count as
        // covered.
        if (area == 0) return false;
        const double e0 = cross(a, b, x, y), e1 = cross(b, c, x, y), e2 = cross(c, a, x, y);
        // The sign of the area tells the winding, so both clockwise and counter-clockwise polygons
        // are filled.
        return area > 0 ? e0 >= 0 && e1 >= 0 && e2 >= 0 : e0 <= 0 && e1 <= 0 && e2 <= 0;
    };
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const double cx = x + 0.5, cy = y + 0.5;
            for (size_t i = 1; i + 1 < points.size(); ++i) {
                if (in_triangle(points[0], points[i], points[i + 1], cx, cy)) {
                    blend(x, y, color);
                    // Neighbouring triangles of the fan share an edge; without the break a
                    // translucent colour would be blended twice along it.
                    break;
                }
            }
        }
    }
}

// Source over destination, straight alpha.
void OffscreenCanvas::blend(int x, int y, const Color4F& color) {
    if (pixels_.empty()) pixels_.assign(static_cast<size_t>(width_) * height_ * 4, 0);
    uint8_t* px = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
    const float a = unit(color.a);
    const float dst_a = px[3] / 255.0f;
    const float out_a = a + dst_a * (1 - a);
    const float src[3] = {unit(color.r), unit(color.g), unit(color.b)};
    for (int i = 0; i < 3; ++i) {
        const float dst = px[i] / 255.0f;
        // Dividing by the resulting alpha keeps the stored colour unmultiplied. Half-transparent
        // red over opaque white gives alpha 1 and green 0.5, stored as 128; over an empty pixel
        // the source colour stays as it is.
        const float v = out_a > 0 ? (src[i] * a + dst * dst_a * (1 - a)) / out_a : 0;
        px[i] = to_byte(v);
    }
    px[3] = to_byte(out_a);
}

Color4B OffscreenCanvas::pixel_at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || pixels_.empty())
        return Color4B(0, 0, 0, 0);
    const uint8_t* px = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
    return Color4B(px[0], px[1], px[2], px[3]);
}

void OffscreenCanvas::end() { records_.push_back("end"); }

std::string OffscreenCanvas::png() const {
    std::string header;
    put_u32(header, static_cast<uint32_t>(width_));
    put_u32(header, static_cast<uint32_t>(height_));
    // The explicit length is needed because the text holds zero bytes. The layout is RGBA whatever
    // format_ says.
    header += std::string("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA, deflate, no filter, plain
    const size_t row = static_cast<size_t>(width_) * 4;
    std::string raw;
    raw.reserve((row + 1) * height_);
    // Rows are stored bottom first but PNG wants the top one first. Each gets a leading filter
    // byte of 0, so a 2 by 3 canvas gives 3 * (8 + 1) = 27 bytes.
    for (int y = height_ - 1; y >= 0; --y) {
        raw += '\0';
        if (pixels_.empty()) {
            raw.append(row, '\0');
        } else {
            const auto* begin = reinterpret_cast<const char*>(&pixels_[y * row]);
            raw.append(begin, row);
        }
    }
    std::string out("\x89PNG\r\n\x1a\n", 8);
    put_chunk(out, "IHDR", header);
    put_chunk(out, "IDAT", zlib_stored(raw));
    put_chunk(out, "IEND", "");
    return out;
}

bool OffscreenCanvas::save_to_file(const std::string& file) {
    // Recorded before the name is checked, so refused saves show up too.
    records_.push_back("save " + file);
    if (!stays_inside(file)) return false;
    const std::string path = FileUtils::writable_path() + file;
    std::error_code ignored;
    // The error code keeps this call from throwing on a file system error; the result comes from
    // the write alone.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
    return FileUtils::write_atomic(path, png());
}

std::string OffscreenCanvas::describe() const {
    return " pixels=" + std::to_string(width_) + "x" + std::to_string(height_);
}

}  // namespace eng
