/*
 * Writes a booster's owned count as tagged wallet text, reads it back, and passes the booster to
 * TiloMagicButton for drawing.
 */
#include "manager/TiloMagicOneCsb.h"

#include "foundation/PF.h"
#include "manager/TiloMagicButton.h"

// own_count keeps its default, so a new booster starts with 1 piece.
TiloMagicOneCsb::TiloMagicOneCsb(const std::string& name, long price, long buy_count,
                                 const std::string& text)
    : name(name), text(text), price(price), buy_count(buy_count) {}

std::string TiloMagicOneCsb::of_get_save_string() const {
    std::string record;
    append_save_string(record);
    return record;
}

void TiloMagicOneCsb::append_save_string(std::string& out) const {
    // of_load builds its key from the same "_csb" suffix, so change both together.
    const auto tag = [&out, this] {
        out += '[';
        out += name;
        out += "_csb]";
    };
    out += '\n';
    tag();
    PF::append_text(out, own_count);
    tag();
    out += '\n';
}

void TiloMagicOneCsb::of_load(const std::string& file_text) {
    const std::string value = PF::key(file_text, name + "_csb");
    // A saved "0" is not empty, so it replaces the default 1.
    if (!value.empty()) own_count = PF::to_long(value);
}

void TiloMagicOneCsb::of_init_gaming() { TiloMagicButton::of_init_gaming(*this); }

void TiloMagicOneCsb::of_set_gaming_state() { TiloMagicButton::of_set_gaming_state(*this); }
