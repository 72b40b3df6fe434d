#pragma once
// The engine's native bridge: calls from the game into static methods of the platform side's
// classes. Each call names the class (its platform path, "org/tilo/OrvelPub"), the method and the
// method's type descriptor in the platform's signature notation, and looks the method up again:
// nothing is cached. Only an exact (class, name, descriptor) match is found. A call that finds
// nothing is skipped and says so; the caller applies its own default.
//
// Values cross in three forms: int ("I", 32-bit), long ("J", 64-bit) and text
// ("Ljava/lang/String;", UTF-8 on the game's side, UTF-16 on the platform's). Results are nothing
// ("V"), a long or a text; a null platform text arrives as "".
//
// A call whose arguments do not fit its descriptor (or a malformed descriptor, or a call kind
// that does not match the result) is a programming error: it is reported to the misuse handler
// (by default: printed, journaled, and an abort in a debug build) and the call is skipped.
//
// Every call, found or not, is journaled ("bridge" entries) with its arguments and answer.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace eng {

// One argument as the game passes it. An int is an "I", an int64_t a "J", a text a
// "Ljava/lang/String;"; write 1L or int64_t{1} for a long. Booleans and reals do not cross.
struct BridgeArg {
    enum class Kind { Int, Long, Text };

    BridgeArg(int v) : kind(Kind::Int), number(v) {}
    BridgeArg(int64_t v) : kind(Kind::Long), number(v) {}
    BridgeArg(const char* v) : kind(Kind::Text), text(v ? v : "") {}
    BridgeArg(std::string v) : kind(Kind::Text), text(std::move(v)) {}
    BridgeArg(bool) = delete;
    BridgeArg(double) = delete;

    Kind kind;
    int64_t number = 0;
    std::string text;  // UTF-8
};
using BridgeArgs = std::vector<BridgeArg>;

// A value as the platform side holds it: an argument handed to a platform method, or its answer.
struct PlatformValue {
    enum class Kind { Void, Int, Long, Text };

    static PlatformValue none() { return PlatformValue(); }
    static PlatformValue of_int(int32_t v);
    static PlatformValue of_long(int64_t v);
    // A platform text made from UTF-8 (invalid bytes become U+FFFD).
    static PlatformValue of_text(const std::string& utf8);
    // The platform's null text.
    static PlatformValue null_text();

    // The text as UTF-8 ("" for null); the number of an int or long.
    std::string utf8() const;

    Kind kind = Kind::Void;
    int64_t number = 0;
    std::u16string text;
    bool is_null = false;  // a null text
};
using PlatformArgs = std::vector<PlatformValue>;
// A static method of the platform side; an empty function is no method.
using PlatformMethod = std::function<PlatformValue(const PlatformArgs&)>;

// One call through the bridge, as the journal and the platform side's log keep it.
struct BridgeCall {
    std::string class_path;
    std::string name;
    std::string descriptor;
    BridgeArgs args;
    bool found = false;
    PlatformValue::Kind returned = PlatformValue::Kind::Void;  // what came back when found
    int64_t number = 0;                                        // a long answer
    std::string text;                                          // a text answer, UTF-8
    bool null_text = false;  // the text answer was the platform's null text
};

// The platform side as the bridge sees it (the stand-in's registry of platform methods).
class BridgePlatform {
public:
    virtual ~BridgePlatform() = default;
    // The method defined for exactly this class, name and descriptor; empty when there is none.
    virtual PlatformMethod find_static(const std::string& class_path, const std::string& name,
                                       const std::string& descriptor) = 0;
    // Told of every call after it ran, found or not.
    virtual void called(const BridgeCall& call) = 0;
};

class Bridge {
public:
    // A call without result; false when the method was not found (or the call was refused).
    static bool call_void(const std::string& class_path, const std::string& method,
                          const std::string& descriptor, const BridgeArgs& args = {});
    // A call returning a long ("...)J"); empty when not found.
    static std::optional<int64_t> call_long(const std::string& class_path,
                                            const std::string& method,
                                            const std::string& descriptor,
                                            const BridgeArgs& args = {});
    // A call returning a text ("...)Ljava/lang/String;"), as UTF-8; empty when not found, ""
    // when the platform answered its null text.
    static std::optional<std::string> call_text(const std::string& class_path,
                                                const std::string& method,
                                                const std::string& descriptor,
                                                const BridgeArgs& args = {});

    // Text conversion between the game's UTF-8 and the platform's UTF-16. Invalid UTF-8 bytes
    // and unpaired surrogates become U+FFFD; nothing is dropped silently.
    static std::u16string to_platform(const std::string& utf8);
    static std::string to_utf8(const std::u16string& units);
    // A platform text handed over as UTF-8 characters (the native entry points): null is "".
    static std::string to_utf8(const char* platform_text);

    // Where calls go; null (the start) finds nothing.
    static void set_platform(BridgePlatform* platform);
    static BridgePlatform* platform();

    // Who hears of programming errors; null restores the default (print, journal, abort in a
    // debug build). The test kit makes them test failures.
    static void set_misuse_handler(std::function<void(const std::string& message)> handler);

    // One line for a call: class.name descriptor (arguments) -> answer.
    static std::string format(const BridgeCall& call);
};

}  // namespace eng
