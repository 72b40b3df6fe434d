/*
 * Turns XML property lists into Value trees and back. Reading goes from the file's text through a
 * pugixml document to read_value, which calls itself for arrays and goes through read_dict for
 * dictionaries. Writing appends to one string as write_value walks the tree, and the finished text
 * is handed to an atomic file write. The functions share no state, and the reading ones reset
 * their output before anything can fail, so a caller never sees old contents or half a document.
 */
#include "engine/PropertyList.h"

#include "engine/FileUtils.h"

#include <pugixml.hpp>

#include <charconv>
#include <cstring>

namespace eng {
namespace {

// Deeper documents are refused: nothing the game reads nests more than a few levels, and the
// reader is recursive.
constexpr int kMaxDepth = 200;

// Declared ahead because read_dict and read_value call each other.
bool read_value(const pugi::xml_node& node, Value& out, int depth);

// Pairs each key with the next element, passing over comments and text between them. False means a
// value was nested too deeply; the map may then be partly filled, and read_value drops it.
bool read_dict(const pugi::xml_node& node, ValueMap& out, int depth) {
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element) continue;
        if (std::strcmp(child.name(), "key") != 0) continue;  // stray element: skipped
        const std::string key = child.text().get();
        pugi::xml_node value_node = child.next_sibling();
        while (value_node && value_node.type() != pugi::node_element)
            value_node = value_node.next_sibling();
        // The loop goes on from this key's next sibling, so in a run of two keys the second is
        // still paired with its own value.
        if (!value_node || std::strcmp(value_node.name(), "key") == 0) continue;  // key alone
        Value value;
        if (!read_value(value_node, value, depth + 1)) return false;
        // A repeated key overwrites the earlier one: the last value in the document wins.
        out[key] = std::move(value);
        // Resumes after the value just read, so it is not looked at again as a possible key.
        child = value_node;
    }
    return true;
}

// Sets out only on success, since containers are built in locals first. The root has depth 0 and
// each container adds one, so a value at depth 200 is read and one at 201 makes the whole document
// fail.
bool read_value(const pugi::xml_node& node, Value& out, int depth) {
    if (depth > kMaxDepth) return false;
    const char* name = node.name();
    if (std::strcmp(name, "dict") == 0) {
        ValueMap map;
        if (!read_dict(node, map, depth)) return false;
        out = Value(std::move(map));
    } else if (std::strcmp(name, "array") == 0) {
        ValueVector items;
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
            if (child.type() != pugi::node_element) continue;
            Value item;
            if (!read_value(child, item, depth + 1)) return false;
            items.push_back(std::move(item));
        }
        out = Value(std::move(items));
    } else if (std::strcmp(name, "string") == 0 || std::strcmp(name, "date") == 0 ||
               std::strcmp(name, "data") == 0) {
        // Dates and data stay as written, with no decoding; an empty element gives an empty
        // string.
        out = Value(std::string(node.text().get()));
    } else if (std::strcmp(name, "integer") == 0) {
        // The leading decimal number, as the rest of the system reads numbers.
        out = Value(Value(std::string(node.text().get())).as_int64());
    } else if (std::strcmp(name, "real") == 0) {
        out = Value(Value(std::string(node.text().get())).as_double());
    } else if (std::strcmp(name, "true") == 0) {
        out = Value(true);
    } else if (std::strcmp(name, "false") == 0) {
        out = Value(false);
    } else {
        out = Value();  // an element of no known kind reads as nothing
    }
    // Unknown elements count as read too: in a dictionary the key is kept with a null value, in an
    // array the place is kept. Excess depth is the one cause of failure here.
    return true;
}

// Element text with the markup characters escaped, and every control character but tab and line
// feed as a character reference, so a carriage return or a \x01 comes back as it went.
void append_escaped(std::string& out, const std::string& text) {
    for (const char ch : text) {
        // Where char is signed, the bytes of a multi-byte UTF-8 character are negative and would
        // pass the test for control characters below; unsigned, they are copied as they are.
        const unsigned char c = static_cast<unsigned char>(ch);
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            default:
                if (c < 0x20 && c != '\t' && c != '\n') {
                    // A carriage return becomes &#13; because a raw one would be turned into a
                    // line feed by the parser's line-end handling.
                    out += "&#" + std::to_string(c) + ";";
                } else {
                    out += ch;
                }
        }
    }
}

void indent(std::string& out, int depth) { out.append(static_cast<size_t>(depth), '\t'); }

// The text sits directly between the tags on one line, since added white space would be read back
// as part of a string. The name is written unescaped, so it must be a plain element name.
void write_element(std::string& out, int depth, const char* name, const std::string& text) {
    indent(out, depth);
    out += '<';
    out += name;
    out += '>';
    append_escaped(out, text);
    out += "</";
    out += name;
    out += ">\n";
}

// Writes one value with its own indentation and closing line feed, children one tab deeper. A map
// holding true under "a" gives <dict>, then the indented lines <key>a</key> and <true/>, then
// </dict>.
void write_value(std::string& out, int depth, const Value& value) {
    switch (value.type()) {
        case Value::Type::None:
            // As the root this leaves the plist element empty, which parse accepts and reads back
            // as null.
            break;  // nothing has no element
        case Value::Type::Bool:
            indent(out, depth);
            out += value.as_bool() ? "<true/>\n" : "<false/>\n";
            break;
        case Value::Type::Integer:
            write_element(out, depth, "integer", value.as_string());
            break;
        case Value::Type::Real:
            write_element(out, depth, "real", value.as_string());
            break;
        case Value::Type::String:
            write_element(out, depth, "string", value.as_string());
            break;
        case Value::Type::Vector:
            indent(out, depth);
            if (value.as_vector().empty()) {
                out += "<array/>\n";
                break;
            }
            out += "<array>\n";
            for (const auto& item : value.as_vector()) write_value(out, depth + 1, item);
            indent(out, depth);
            out += "</array>\n";
            break;
        case Value::Type::Map:
            indent(out, depth);
            if (value.as_map().empty()) {
                out += "<dict/>\n";
                break;
            }
            out += "<dict>\n";
            for (const auto& entry : value.as_map()) {
                if (entry.second.is_null()) continue;  // the key goes with its missing value
                write_element(out, depth + 1, "key", entry.first);
                write_value(out, depth + 1, entry.second);
            }
            indent(out, depth);
            out += "</dict>\n";
            break;
    }
}

// Text nodes keep whitespace-only strings (" " is a real value); entities are decoded.
constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_ws_pcdata_single;

}  // namespace

// Accepts a bare value element as the root as well as one wrapped in plist. Inside plist the first
// element is the value and later ones are ignored.
bool PropertyList::parse(const std::string& xml, Value& out) {
    out = Value();
    pugi::xml_document doc;
    if (!doc.load_buffer(xml.data(), xml.size(), kParseOptions, pugi::encoding_utf8)) return false;
    pugi::xml_node root = doc.document_element();
    if (!root) return false;
    if (std::strcmp(root.name(), "plist") == 0) {
        pugi::xml_node first = root.first_child();
        while (first && first.type() != pugi::node_element) first = first.next_sibling();
        if (!first) return true;  // an empty property list: nothing
        root = first;
    }
    Value value;
    // Read into a local, so out is still null if the depth limit stops the reading.
    if (!read_value(root, value, 0)) return false;
    out = std::move(value);
    return true;
}

bool PropertyList::parse_map(const std::string& xml, ValueMap& out) {
    out.clear();
    Value value;
    // Well-formed XML is not enough: an empty plist passes parse but is refused here, its null
    // value being no map.
    if (!parse(xml, value) || value.type() != Value::Type::Map) return false;
    out = value.as_map();
    return true;
}

std::string PropertyList::to_xml(const Value& root) {
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n";
    write_value(out, 0, root);
    out += "</plist>\n";
    return out;
}

std::string PropertyList::to_xml(const ValueMap& root) { return to_xml(Value(root)); }

// Drops the result flag, so a missing file, a malformed one and an empty dictionary look alike;
// use the other overload to tell them apart.
ValueMap PropertyList::read_map(const std::string& name_or_path) {
    ValueMap map;
    read_map(name_or_path, map);
    return map;
}

bool PropertyList::read_map(const std::string& name_or_path, ValueMap& out) {
    out.clear();
    if (!FileUtils::exists(name_or_path)) return false;
    return parse_map(FileUtils::get_string(name_or_path), out);
}

bool PropertyList::read(const std::string& name_or_path, Value& out) {
    out = Value();
    if (!FileUtils::exists(name_or_path)) return false;
    return parse(FileUtils::get_string(name_or_path), out);
}

bool PropertyList::write_map(const ValueMap& map, const std::string& path) {
    return write(Value(map), path);
}

bool PropertyList::write(const Value& root, const std::string& path) {
    // The path is mapped before the write, and the whole text is built in memory before the file
    // is touched.
    return FileUtils::write_atomic(FileUtils::map_external(path), to_xml(root));
}

}  // namespace eng
