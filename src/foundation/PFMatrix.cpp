// Matrices read from text: the grids of level texts and the configuration tables.

#include "foundation/PF.h"

#include <algorithm>
#include <cctype>

namespace {

// Walks the non-empty lines from the last one upward, row 0 first, and hands each cell with its
// piece to put(cell, piece). Indexes are bounded by the matrix itself, so a short or ragged matrix
// can never be written past its end.
template <typename T, typename Put>
void fill_from_text(std::vector<std::vector<T>>& matrix, std::string& text,
                    const std::string& separator, Put put) {
    PF::replaceall(text, "\r\n", "\n");
    const std::vector<std::string> lines = PF::spilt(text, "\n");
    size_t row = 0;
    for (auto line = lines.rbegin(); line != lines.rend() && row < matrix.size(); ++line) {
        if (line->empty()) continue;
        const std::vector<std::string> pieces = PF::spilt(*line, separator);
        std::vector<T>& cells = matrix[row];
        const size_t n = std::min(pieces.size(), cells.size());
        for (size_t k = 0; k < n; ++k) put(cells[k], pieces[k]);
        ++row;
    }
}

unsigned size_or_zero(int n) { return n > 0 ? static_cast<unsigned>(n) : 0u; }

}  // namespace

std::vector<std::vector<int>> PF::parse_matrix(std::string text, const std::string& separator,
                                               int rows, int columns, int fill) {
    auto matrix = create_matrix<int>(size_or_zero(rows), size_or_zero(columns), fill);
    if (rows < 1 || columns < 1) return matrix;
    fill_from_text(matrix, text, separator,
                   [](int& cell, const std::string& piece) { cell = to_int(piece); });
    return matrix;
}

std::vector<std::vector<std::string>> PF::parse_matrix_string(std::string text,
                                                              const std::string& separator,
                                                              int rows, int columns,
                                                              const std::string& fill) {
    auto matrix = create_matrix<std::string>(size_or_zero(rows), size_or_zero(columns), fill);
    if (rows < 1 || columns < 1) return matrix;
    fill_from_text(matrix, text, separator,
                   [](std::string& cell, const std::string& piece) { cell = piece; });
    return matrix;
}

std::string PF::key_tmx_matrix(const std::string& text, const std::string& layer) {
    // The start tag of the layer whose name attribute is the given one.
    const std::string wanted_name = "name=\"" + layer + "\"";
    size_t layer_end = std::string::npos;
    for (size_t at = text.find("<layer"); at != std::string::npos;
         at = text.find("<layer", at + 1)) {
        const size_t close = text.find('>', at);
        if (close == std::string::npos) return "";
        const size_t name_at = text.find(wanted_name, at);
        // The attribute must lie inside this start tag and stand on its own ("xname=" is not it).
        if (name_at != std::string::npos && name_at < close &&
            std::isspace(static_cast<unsigned char>(text[name_at - 1]))) {
            layer_end = close + 1;
            break;
        }
    }
    if (layer_end == std::string::npos) return "";

    // The first CSV data start tag after it, then the first "</data>" after that.
    size_t data_end = std::string::npos;
    for (size_t at = text.find("<data", layer_end); at != std::string::npos;
         at = text.find("<data", at + 1)) {
        const size_t close = text.find('>', at);
        if (close == std::string::npos) return "";
        const size_t csv = text.find("encoding=\"csv\"", at);
        if (csv != std::string::npos && csv < close) {
            data_end = close + 1;
            break;
        }
    }
    if (data_end == std::string::npos) return "";
    const size_t closing = text.find("</data>", data_end);
    if (closing == std::string::npos) return "";
    std::string data = text.substr(data_end, closing - data_end);
    format_string(data);
    return data;
}
