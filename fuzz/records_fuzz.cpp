// Feeds arbitrary bytes to the text utilities every save file, level text and configuration
// asset is read through: tagged fields, clean-up, splitting and replacing, numbers read from
// text, matrices, the tile-map reader, and the key files themselves. The selector byte picks the
// group; each group checks what its utilities promise against a plain reading of the same text.
//   0 tagged fields     files: text, field name, new value
//   1 split and replace files: text, delimiter, replacement
//   2 numbers           files: text
//   3 matrices          files: shape (rows, columns as two bytes), separator, text
//   4 tile-map layers   files: layer name, text
//   5 key files         files: key name, value (NUL bytes included)

#include "FuzzWorld.h"

#include "engine/FileUtils.h"
#include "foundation/PF.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>

namespace {

std::string joined(const std::vector<std::string>& pieces, const std::string& glue) {
    std::string out;
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (i > 0) out += glue;
        out += pieces[i];
    }
    return out;
}

void tagged_fields(const fuzz::Input& in) {
    const std::string& text = in.file(0);
    const std::string& name = in.file(1);
    const std::string& value = in.file(2);
    const std::string tag = "[" + name + "]";

    (void)PF::key_format(text, name);
    std::string number;
    if (PF::key_number_text(text, name, number)) (void)PF::to_long(number);

    // A field written by create_key reads back whole unless a tag starts inside its value: in
    // the value itself, or where the value's end and the closing tag's start spell one together
    // (name "][" and value "[]" give "[][]" "[]" "[][]"). The reader cannot tell those apart.
    const std::string record = PF::create_key(name, value);
    if ((value + tag).find(tag) == value.size()) FUZZ_CHECK(PF::key(record, name) == value);

    // Replacing a field's value: the field then reads as the new value (when no tag can start
    // inside it), and the text around the field stays as it was.
    std::string replaced = text;
    PF::replace_key(replaced, name, value);
    const size_t first = text.find(tag);
    const bool has_field =
        first != std::string::npos && text.find(tag, first + tag.size()) != std::string::npos;
    if (!has_field) {
        FUZZ_CHECK(replaced == text);
    } else if (value.find('[') == std::string::npos) {
        FUZZ_CHECK(PF::key(replaced, name) == value);
        FUZZ_CHECK(replaced.compare(0, first + tag.size(), text, 0, first + tag.size()) == 0);
    }

    // The clean-up leaves no blank, tab, CR or empty line, and a second pass changes nothing.
    std::string once = text;
    PF::format_string(once);
    FUZZ_CHECK(once.find_first_of(" \t\r") == std::string::npos);
    FUZZ_CHECK(once.find("\n\n") == std::string::npos);
    std::string twice = once;
    PF::format_string(twice);
    FUZZ_CHECK(twice == once);
}

void split_and_replace(const fuzz::Input& in) {
    const std::string& text = in.file(0);
    const std::string& delimiter = in.file(1);
    const std::string& replacement = in.file(2);

    const std::vector<std::string> pieces = PF::spilt(text, delimiter);
    if (delimiter.empty()) {
        FUZZ_CHECK(pieces.size() == text.size());
        FUZZ_CHECK(joined(pieces, "") == text);
        return;
    }
    // The pieces and the delimiters between them give the text back.
    FUZZ_CHECK(joined(pieces, delimiter) == text);
    for (const std::string& piece : pieces) FUZZ_CHECK(piece.find(delimiter) == std::string::npos);

    // Replacing every occurrence, left to right, is splitting and joining with the replacement.
    std::string replaced = text;
    PF::replaceall(replaced, delimiter, replacement);
    FUZZ_CHECK(replaced == joined(pieces, replacement));
}

void numbers(const fuzz::Input& in) {
    const std::string& text = in.file(0);
    // The C library's reading of the same text (up to its first NUL byte), which saturates too.
    errno = 0;
    const long long reference = std::strtoll(text.c_str(), nullptr, 10);
    const long long as_int = reference < INT_MIN   ? INT_MIN
                             : reference > INT_MAX ? INT_MAX
                                                   : reference;
    const long long as_long = reference < LONG_MIN   ? LONG_MIN
                              : reference > LONG_MAX ? LONG_MAX
                                                     : reference;
    FUZZ_CHECK(PF::to_int(text) == as_int);
    FUZZ_CHECK(PF::to_long(text) == as_long);
}

void matrices(const fuzz::Input& in) {
    const std::string& shape = in.file(0);
    // Signed bytes, so shapes of 0 and below are tried as well.
    const int rows = shape.size() > 0 ? static_cast<signed char>(shape[0]) : 0;
    const int columns = shape.size() > 1 ? static_cast<signed char>(shape[1]) : 0;
    const std::string& separator = in.file(1);
    const std::string& text = in.file(2);

    const auto numbers = PF::parse_matrix(text, separator, rows, columns, -7);
    const auto texts = PF::parse_matrix_string(text, separator, rows, columns, "fill");
    const size_t want_rows = rows > 0 ? static_cast<size_t>(rows) : 0;
    const size_t want_columns = rows > 0 && columns > 0 ? static_cast<size_t>(columns) : 0;
    FUZZ_CHECK(numbers.size() == want_rows && texts.size() == want_rows);
    for (size_t r = 0; r < want_rows; ++r) {
        FUZZ_CHECK(numbers[r].size() == want_columns && texts[r].size() == want_columns);
        // A cell holds its piece's number, or the fill where no piece reached it.
        for (size_t c = 0; c < want_columns; ++c) {
            FUZZ_CHECK(texts[r][c] == "fill" ? numbers[r][c] == -7 || numbers[r][c] == 0
                                             : numbers[r][c] == PF::to_int(texts[r][c]));
        }
    }
}

void tile_map(const fuzz::Input& in) {
    const std::string data = PF::key_tmx_matrix(in.file(1), in.file(0));
    FUZZ_CHECK(data.find_first_of(" \t\r") == std::string::npos);
}

void key_files(const fuzz::Input& in) {
    namespace fs = std::filesystem;
    const std::string& name = in.file(0);
    const std::string& value = in.file(1);
    const std::string stored(value.c_str());  // a value is kept up to its first NUL byte

    // A damaged file, whatever its bytes, reads back as it lies.
    fuzz::write_save("damaged", value);
    FUZZ_CHECK(PF::read_string("damaged") == value);

    const bool plain = PF::is_plain_key(name);
    const bool saved = PF::save_string(name, value);
    if (!plain) FUZZ_CHECK(!saved && PF::read_string(name).empty());
    if (saved) FUZZ_CHECK(PF::read_string(name) == stored);

    // The same through an explicit folder on external storage.
    std::error_code ignored;
    fs::create_directories(fuzz::writable() + "external/saves", ignored);
    const bool saved_outside = PF::save_string("/sdcard/saves", name, value);
    if (!plain) FUZZ_CHECK(!saved_outside);
    if (saved_outside) FUZZ_CHECK(PF::read_string("sdcard/saves/", name) == stored);

    // Nothing lands anywhere but in the writable folder and the external folder asked for, and
    // no temporary is left behind.
    size_t files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(fuzz::writable(), ignored)) {
        if (!entry.is_regular_file()) continue;
        ++files;
        const std::string parent = entry.path().parent_path().string() + "/";
        FUZZ_CHECK(parent == fuzz::writable() || parent == fuzz::writable() + "external/saves/");
    }
    FUZZ_CHECK(files <= 3);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzz::Input in = fuzz::split_input(data, size, 3);
    switch (in.selector % 6) {
        case 0:
            tagged_fields(in);
            break;
        case 1:
            split_and_replace(in);
            break;
        case 2:
            numbers(in);
            break;
        case 3:
            matrices(in);
            break;
        case 4:
            tile_map(in);
            break;
        default:
            fuzz::fresh(0);
            key_files(in);
            break;
    }
    return 0;
}
