// Feeds arbitrary bytes to the property-list reader, as the documents the engine reads through
// it: any document (which must write and read back as the same document), the key/value store's
// file (whose entries a change must never lose, and which is set aside whole when unreadable),
// an atlas (its frames then drawn by name) and a particle definition.
//   selector % 4: 0 any document, 1 "user_default.plist", 2 an atlas, 3 a particle definition
//   files: the document (all of the rest of the input)

#include "FuzzWorld.h"

#include "engine/FileUtils.h"
#include "engine/ParticleSystem.h"
#include "engine/PropertyList.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "engine/UserDefault.h"
#include "engine/Value.h"

#include <string>
#include <utility>

namespace {

// The value without its elements of no known kind (they read as nothing and write nothing).
eng::Value known_part(const eng::Value& value) {
    if (value.type() == eng::Value::Type::Vector) {
        eng::ValueVector items;
        for (const eng::Value& item : value.as_vector()) {
            if (!item.is_null()) items.push_back(known_part(item));
        }
        return eng::Value(std::move(items));
    }
    if (value.type() == eng::Value::Type::Map) {
        eng::ValueMap map;
        for (const auto& entry : value.as_map()) {
            if (!entry.second.is_null()) map[entry.first] = known_part(entry.second);
        }
        return eng::Value(std::move(map));
    }
    return value;
}

void any_document(const std::string& xml) {
    eng::Value value;
    if (!eng::PropertyList::parse(xml, value)) return;
    // What is written reads back as the same document (compared as text, so a NaN compares).
    const std::string written = eng::PropertyList::to_xml(known_part(value));
    eng::Value again;
    FUZZ_CHECK(eng::PropertyList::parse(eng::PropertyList::to_xml(value), again));
    FUZZ_CHECK(eng::PropertyList::to_xml(again) == written);

    eng::ValueMap map;
    if (eng::PropertyList::parse_map(xml, map)) {
        FUZZ_CHECK(value.type() == eng::Value::Type::Map);
        for (const auto& entry : map) (void)entry.second.as_string();
    }
}

void key_value_store(const std::string& xml) {
    const std::string path = eng::UserDefault::file_path();
    fuzz::write_save(eng::UserDefault::kFileName, xml);
    eng::ValueMap before;
    const bool readable = eng::PropertyList::parse_map(xml, before);

    (void)eng::UserDefault::get_bool("bought_christams_package");
    (void)eng::UserDefault::get_int64("key");
    (void)eng::UserDefault::get_double("key");
    (void)eng::UserDefault::get_string("third_model_use_pack1_date");
    FUZZ_CHECK(eng::UserDefault::set_string("fuzz_added", "value"));

    eng::ValueMap after;
    FUZZ_CHECK(eng::PropertyList::read_map(path, after));
    FUZZ_CHECK(after["fuzz_added"].as_string() == "value");
    if (readable) {
        // Every entry the file held is still there, as it was (an entry without a value has no
        // element to write).
        for (const auto& entry : before) {
            if (entry.first == "fuzz_added" || entry.second.is_null()) continue;
            const auto kept = after.find(entry.first);
            FUZZ_CHECK(kept != after.end());
            FUZZ_CHECK(eng::PropertyList::to_xml(kept->second) ==
                       eng::PropertyList::to_xml(known_part(entry.second)));
        }
    } else {
        // An unreadable store is kept aside whole before anything replaces it.
        FUZZ_CHECK(eng::FileUtils::get_string(path + eng::UserDefault::kUnreadableSuffix) == xml);
    }
}

void atlas(const std::string& xml) {
    fuzz::write_asset("atlas/fuzz.plist", xml);
    (void)eng::SpriteFrameCache::add_atlas("atlas/fuzz.plist");
    size_t drawn = 0;
    for (const std::string& name : eng::SpriteFrameCache::names()) {
        if (++drawn > 32) break;
        eng::Sprite* sprite = eng::Sprite::create_with_sprite_frame_name(name);
        FUZZ_CHECK(sprite != nullptr);
        (void)sprite->dump();
    }
    eng::SpriteFrameCache::remove_atlas("atlas/fuzz.plist");
}

void particles(const std::string& xml) {
    fuzz::write_asset("particle/fuzz.plist", xml);
    eng::ParticleSystem* system = eng::ParticleSystem::create("particle/fuzz.plist");
    FUZZ_CHECK(system != nullptr);
    FUZZ_CHECK(system->total_particles() >= 0);
    (void)system->dump();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzz::Input in = fuzz::split_input(data, size, 1);
    fuzz::fresh(0);
    switch (in.selector % 4) {
        case 0:
            any_document(in.file(0));
            break;
        case 1:
            key_value_store(in.file(0));
            break;
        case 2:
            atlas(in.file(0));
            break;
        default:
            particles(in.file(0));
            break;
    }
    fuzz::settle();
    return 0;
}
