/*
 * Carries calls with int, long and text arguments to static platform methods and brings back
 * nothing, a long or a text. The three public calls share one helper that checks the descriptor,
 * looks the method up on the registered platform, runs it and journals the outcome. A call that
 * contradicts its descriptor is reported as misuse before the platform is reached; a method that
 * is not found just makes the call fail. Texts cross as UTF-16 and are converted in both
 * directions. The platform pointer and the misuse handler are program-wide.
 */
#include "engine/Bridge.h"

#include "engine/Journal.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace eng {
namespace {

// Not owned: the platform object must stay alive for as long as it is registered.
BridgePlatform* g_platform = nullptr;
std::function<void(const std::string&)> g_misuse;

constexpr char kTextType[] = "Ljava/lang/String;";
// Without the terminating null, that is 18 characters.
constexpr size_t kTextTypeLength = sizeof kTextType - 1;

void misuse(const std::string& message) {
    // Journaled first, so the entry exists even when the handler or the abort below ends the call.
    // A handler replaces both the message on stderr and the abort; with NDEBUG and no handler the
    // caller goes on and returns failure.
    Journal::record("bridge", "misuse: " + message);
    if (g_misuse) {
        g_misuse(message);
        return;
    }
    std::fprintf(stderr, "bridge misuse: %s\n", message.c_str());
#ifndef NDEBUG
    std::abort();
#endif
}

// A descriptor split into its argument kinds and its result kind.
struct Signature {
    std::vector<BridgeArg::Kind> args;
    PlatformValue::Kind result = PlatformValue::Kind::Void;
};

// Reads one type at `at`; false when it is none of the forms that cross the bridge.
bool read_type(const std::string& d, size_t& at, PlatformValue::Kind& kind) {
    if (at >= d.size()) return false;
    switch (d[at]) {
        case 'I':
            kind = PlatformValue::Kind::Int;
            ++at;
            return true;
        case 'J':
            kind = PlatformValue::Kind::Long;
            ++at;
            return true;
        case 'V':
            kind = PlatformValue::Kind::Void;
            ++at;
            return true;
        case 'L':
            // compare clips at the end of the descriptor, so a cut-off type name fails instead of
            // reading past it. Other class types are refused too.
            if (d.compare(at, kTextTypeLength, kTextType) != 0) return false;
            kind = PlatformValue::Kind::Text;
            at += kTextTypeLength;
            return true;
        default:
            return false;
    }
}

// Walks the descriptor once from left to right. \"(ILjava/lang/String;)V\" gives the arguments Int
// and Text and the result Void. On false, out may already hold some arguments and must not be
// used.
bool parse_signature(const std::string& d, Signature& out) {
    size_t at = 0;
    if (d.empty() || d[at++] != '(') return false;
    while (at < d.size() && d[at] != ')') {
        PlatformValue::Kind kind;
        if (!read_type(d, at, kind)) return false;
        switch (kind) {
            case PlatformValue::Kind::Int:
                out.args.push_back(BridgeArg::Kind::Int);
                break;
            case PlatformValue::Kind::Long:
                out.args.push_back(BridgeArg::Kind::Long);
                break;
            case PlatformValue::Kind::Text:
                out.args.push_back(BridgeArg::Kind::Text);
                break;
            case PlatformValue::Kind::Void:
                return false;  // no argument is "nothing"
        }
    }
    // The loop also ends when the text runs out, which means the closing parenthesis never came.
    if (at >= d.size()) return false;
    ++at;  // ')'
    if (!read_type(d, at, out.result)) return false;
    if (out.result == PlatformValue::Kind::Int) return false;  // no call returns an int
    // Characters left after the result type make the descriptor malformed.
    return at == d.size();
}

const char* kind_name(BridgeArg::Kind kind) {
    switch (kind) {
        case BridgeArg::Kind::Int:
            return "an int";
        case BridgeArg::Kind::Long:
            return "a long";
        case BridgeArg::Kind::Text:
            return "a text";
    }
    return "?";
}

const char* kind_name(PlatformValue::Kind kind) {
    switch (kind) {
        case PlatformValue::Kind::Void:
            return "nothing";
        case PlatformValue::Kind::Int:
            return "an int";
        case PlatformValue::Kind::Long:
            return "a long";
        case PlatformValue::Kind::Text:
            return "a text";
    }
    return "?";
}

// The parameter is unsigned so that UTF-8 bytes from 0x80 up do not count as control bytes.
bool needs_escape(unsigned char c) { return c == '"' || c == '\\' || c < 0x20; }

// Whether any byte of the eight is '"', '\\' or a control byte (the classic tests for a zero
// byte and for a byte below a bound, each exact about whether there is one).
bool word_needs_escape(uint64_t w) {
    constexpr uint64_t kOnes = 0x0101010101010101ull;
    constexpr uint64_t kHighs = 0x8080808080808080ull;
    // XOR turns a byte equal to the wanted character into zero, and subtracting 1 from zero sets
    // its high bit. A borrow can also mark the byte above a real hit, so the result tells whether
    // there is a hit, not where.
    const uint64_t quote = w ^ (kOnes * '"');
    const uint64_t backslash = w ^ (kOnes * '\\');
    const uint64_t found =
        ((quote - kOnes) & ~quote) | ((backslash - kOnes) & ~backslash) | ((w - kOnes * 0x20) & ~w);
    return (found & kHighs) != 0;
}

// The first byte at or after `from` that needs an escape (the size when none does); eight
// bytes at a time, since most of a long text needs none.
size_t next_escape(const std::string& text, size_t from) {
    const char* bytes = text.data();
    const size_t n = text.size();
    size_t at = from;
    for (; at + 8 <= n; at += 8) {
        uint64_t word;
        // Copying the bytes avoids an unaligned read; their order in the word does not matter for
        // a yes or no answer.
        std::memcpy(&word, bytes + at, sizeof word);
        if (word_needs_escape(word)) break;
    }
    // Finds the exact byte within the word that stopped the loop above, or checks the last bytes
    // when fewer than eight remain.
    for (; at < n; ++at)
        if (needs_escape(static_cast<unsigned char>(bytes[at]))) return at;
    return n;
}

// A text in double quotes with '"', '\\' and control bytes escaped. Analytics calls pass long
// texts, and every call is journaled: the plain runs between escapes are appended whole.
void append_quoted(std::string& out, const std::string& text) {
    // Room for the text and two quotes; escapes can make the string grow further.
    out.reserve(out.size() + text.size() + 2);
    out += '"';
    size_t run = 0;
    // run is the first byte not yet written. For the text a\"b, the run a is appended, then the
    // escaped quote, run becomes 2, the next search returns the size 3, and b is appended after
    // the loop.
    for (size_t at = next_escape(text, 0); at < text.size(); at = next_escape(text, run)) {
        out.append(text, run, at - run);
        run = at + 1;
        const char ch = text[at];
        if (ch == '"' || ch == '\\') {
            out += '\\';
            out += ch;
        } else {
            // "\\x" and two lower-case hex digits (texts carry many line breaks).
            static constexpr char kHex[] = "0123456789abcdef";
            const auto c = static_cast<unsigned char>(ch);
            // A line break, 0x0A, becomes the four characters \\x0a.
            const char code[4] = {'\\', 'x', kHex[c >> 4], kHex[c & 0xF]};
            out.append(code, sizeof code);
        }
    }
    // When the text ends in an escaped character, run equals the size and this appends nothing.
    out.append(text, run, std::string::npos);
    out += '"';
}

void append_where(std::string& out, const std::string& class_path, const std::string& method,
                  const std::string& descriptor) {
    out += class_path;
    out += '.';
    out += method;
    out += descriptor;
}

std::string where(const std::string& class_path, const std::string& method,
                  const std::string& descriptor) {
    std::string out;
    append_where(out, class_path, method, descriptor);
    return out;
}

// The common path of the three calls: checks, lookup, call, log. Returns whether the method was
// found and answered as its descriptor says.
bool call(const std::string& class_path, const std::string& method, const std::string& descriptor,
          const BridgeArgs& args, PlatformValue::Kind expected, BridgeCall& record) {
    // The method's full name goes only into a misuse report.
    const auto name = [&] { return where(class_path, method, descriptor); };
    Signature signature;
    // The checks run before the record is filled, so a rejected call leaves a misuse entry and
    // never reaches the platform. The argument count must be compared before the loop that indexes
    // signature.args by args.
    if (!parse_signature(descriptor, signature)) {
        misuse(name() + ": malformed descriptor");
        return false;
    }
    if (signature.result != expected) {
        misuse(name() + ": called for " + kind_name(expected) + " but returns " +
               kind_name(signature.result));
        return false;
    }
    if (signature.args.size() != args.size()) {
        misuse(name() + ": " + std::to_string(args.size()) + " arguments for " +
               std::to_string(signature.args.size()));
        return false;
    }
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i].kind != signature.args[i]) {
            misuse(name() + ": argument " + std::to_string(i + 1) + " is " +
                   kind_name(args[i].kind) + ", the descriptor wants " +
                   kind_name(signature.args[i]));
            return false;
        }
    }

    // Filled before the lookup, so that a call whose method is missing is still journaled with its
    // arguments.
    record.class_path = class_path;
    record.name = method;
    record.descriptor = descriptor;
    record.args = args;

    PlatformMethod found;
    // Without a platform, found stays empty and the call counts as missing.
    if (g_platform) found = g_platform->find_static(class_path, method, descriptor);
    if (found) {
        PlatformArgs platform_args;
        platform_args.reserve(args.size());
        for (const auto& a : args) {
            switch (a.kind) {
                case BridgeArg::Kind::Int:
                    platform_args.push_back(PlatformValue::of_int(static_cast<int32_t>(a.number)));
                    break;
                case BridgeArg::Kind::Long:
                    platform_args.push_back(PlatformValue::of_long(a.number));
                    break;
                case BridgeArg::Kind::Text:
                    platform_args.push_back(PlatformValue::of_text(a.text));
                    break;
            }
        }
        const PlatformValue answer = found(platform_args);
        record.found = true;
        record.returned = answer.kind;
        record.number = answer.number;
        record.text = answer.utf8();
        // record.text is empty for a null answer as well; this flag keeps the two apart in the
        // journal.
        record.null_text = answer.kind == PlatformValue::Kind::Text && answer.is_null;
    }

    // Missing methods and answers of the wrong kind are journaled and passed to the platform too,
    // so this comes before both checks.
    Journal::record("bridge", Bridge::format(record));
    if (g_platform) g_platform->called(record);
    // A missing method is an ordinary failure, not misuse; the caller gets false or nullopt.
    if (!record.found) return false;
    if (record.returned != expected) {
        misuse(name() + ": the platform answered " + kind_name(record.returned));
        return false;
    }
    return true;
}

// Writes one code point in one to four bytes: the lead byte holds the top bits and each following
// byte six more. U+20AC becomes E2 82 AC. Surrogates are not checked here, so the caller must
// filter them out.
void append_utf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Takes the place of malformed input in both conversion directions.
constexpr char16_t kReplacement = 0xFFFD;

}  // namespace

PlatformValue PlatformValue::of_int(int32_t v) {
    PlatformValue out;
    out.kind = Kind::Int;
    out.number = v;
    return out;
}

PlatformValue PlatformValue::of_long(int64_t v) {
    PlatformValue out;
    out.kind = Kind::Long;
    out.number = v;
    return out;
}

PlatformValue PlatformValue::of_text(const std::string& utf8) {
    PlatformValue out;
    out.kind = Kind::Text;
    out.text = Bridge::to_platform(utf8);
    return out;
}

PlatformValue PlatformValue::null_text() {
    PlatformValue out;
    out.kind = Kind::Text;
    out.is_null = true;
    return out;
}

// Values that are not texts, and null texts, read as an empty string; check is_null to tell null
// from empty.
std::string PlatformValue::utf8() const {
    if (kind != Kind::Text || is_null) return "";
    return Bridge::to_utf8(text);
}

bool Bridge::call_void(const std::string& class_path, const std::string& method,
                       const std::string& descriptor, const BridgeArgs& args) {
    BridgeCall record;
    return call(class_path, method, descriptor, args, PlatformValue::Kind::Void, record);
}

// Nullopt covers misuse, a missing method and an answer of the wrong kind alike, so a returned 0
// is a real answer.
std::optional<int64_t> Bridge::call_long(const std::string& class_path, const std::string& method,
                                         const std::string& descriptor, const BridgeArgs& args) {
    BridgeCall record;
    if (!call(class_path, method, descriptor, args, PlatformValue::Kind::Long, record))
        return std::nullopt;
    return record.number;
}

std::optional<std::string> Bridge::call_text(const std::string& class_path,
                                             const std::string& method,
                                             const std::string& descriptor,
                                             const BridgeArgs& args) {
    BridgeCall record;
    if (!call(class_path, method, descriptor, args, PlatformValue::Kind::Text, record))
        return std::nullopt;
    // A null text from the platform arrives here as an empty string, not as nullopt.
    return record.text;
}

// Decodes UTF-8 strictly and never fails: malformed bytes become replacement characters and
// decoding goes on behind them.
std::u16string Bridge::to_platform(const std::string& utf8) {
    std::u16string out;
    // Enough for any input, since no byte yields more than one unit and a four-byte sequence
    // yields two.
    out.reserve(utf8.size());
    const size_t n = utf8.size();
    size_t i = 0;
    while (i < n) {
        const unsigned char b0 = static_cast<unsigned char>(utf8[i]);
        if (b0 < 0x80) {
            out += static_cast<char16_t>(b0);
            ++i;
            continue;
        }
        int length = 0;
        uint32_t cp = 0;
        // The smallest code point that needs this length. The bytes C0 80 decode to 0, below 0x80,
        // and are refused as overlong.
        uint32_t min = 0;
        if ((b0 & 0xE0) == 0xC0) {
            length = 2;
            cp = b0 & 0x1F;
            min = 0x80;
        } else if ((b0 & 0xF0) == 0xE0) {
            length = 3;
            cp = b0 & 0x0F;
            min = 0x800;
        } else if ((b0 & 0xF8) == 0xF0) {
            length = 4;
            cp = b0 & 0x07;
            min = 0x10000;
        }
        // Length stays 0 for a stray continuation byte or an impossible lead byte. The second test
        // keeps the loop below from reading past the end of a truncated sequence.
        bool valid = length > 0 && i + static_cast<size_t>(length) <= n;
        for (int k = 1; valid && k < length; ++k) {
            const unsigned char b = static_cast<unsigned char>(utf8[i + static_cast<size_t>(k)]);
            if ((b & 0xC0) != 0x80) valid = false;
            cp = (cp << 6) | (b & 0x3F);
        }
        // Overlong forms, encoded surrogates and values past the last code point are invalid.
        if (valid && (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) valid = false;
        if (!valid) {
            out += kReplacement;  // one per bad byte; the next byte starts afresh
            ++i;
            continue;
        }
        if (cp >= 0x10000) {
            // Above 0xFFFF a code point takes two units, ten bits in each. U+1F600 leaves 0xF600,
            // which gives D83D and DE00.
            cp -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (cp >> 10));
            out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
        i += static_cast<size_t>(length);
    }
    return out;
}

// The opposite direction: surrogate pairs are joined into one code point, and the result is valid
// UTF-8 even when the input has unpaired halves.
std::string Bridge::to_utf8(const std::u16string& units) {
    std::string out;
    out.reserve(units.size());
    for (size_t i = 0; i < units.size(); ++i) {
        const uint32_t u = units[i];
        // A high half counts as a pair just when a low half follows; the bound is tested first, so
        // a high half at the end is not read past.
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] <= 0xDFFF) {
            // D83D and DE00 give 0x10000 + 0xF400 + 0x200, which is U+1F600 again.
            append_utf8(out, 0x10000 + ((u - 0xD800) << 10) + (units[i + 1] - 0xDC00u));
            // The low half is used up; without this step it would also be written as a replacement
            // character.
            ++i;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            append_utf8(out, kReplacement);
        } else {
            append_utf8(out, u);
        }
    }
    return out;
}

std::string Bridge::to_utf8(const char* platform_text) {
    // The round trip through UTF-16 leaves valid UTF-8 as it was and replaces malformed bytes;
    // null gives an empty string.
    return platform_text ? to_utf8(to_platform(platform_text)) : std::string();
}

// Passing null unregisters the platform, after which calls that pass the checks are journaled as
// missing.
void Bridge::set_platform(BridgePlatform* platform) { g_platform = platform; }

BridgePlatform* Bridge::platform() { return g_platform; }

// An empty function brings back the default of printing and, without NDEBUG, aborting.
void Bridge::set_misuse_handler(std::function<void(const std::string&)> handler) {
    g_misuse = std::move(handler);
}

// Builds the journal line for a finished call, for instance a/B.f(I)V (5) -> done. Texts are
// quoted and escaped, so line breaks in them cannot split the entry.
std::string Bridge::format(const BridgeCall& call) {
    std::string line;
    // The 32 spare characters are for punctuation and short values; longer arguments make the
    // string grow.
    line.reserve(call.class_path.size() + call.name.size() + call.descriptor.size() + 32);
    append_where(line, call.class_path, call.name, call.descriptor);
    line += " (";
    for (size_t i = 0; i < call.args.size(); ++i) {
        if (i > 0) line += ", ";
        const BridgeArg& a = call.args[i];
        if (a.kind == BridgeArg::Kind::Text)
            append_quoted(line, a.text);
        else
            line += std::to_string(a.number);
    }
    line += ") -> ";
    if (!call.found) {
        line += "missing";
        return line;
    }
    switch (call.returned) {
        case PlatformValue::Kind::Void:
            line += "done";
            break;
        // An int is never a valid result, but a platform may still answer one, and the line is
        // written before that answer is rejected.
        case PlatformValue::Kind::Int:
        case PlatformValue::Kind::Long:
            line += std::to_string(call.number);
            break;
        case PlatformValue::Kind::Text:
            // Null is written without quotes, which sets it apart from a text that reads \"null\".
            if (call.null_text)
                line += "null";
            else
                append_quoted(line, call.text);
            break;
    }
    return line;
}

}  // namespace eng
