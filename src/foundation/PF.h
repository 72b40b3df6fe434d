#pragma once
// The system's free-standing utilities, all static: tagged records and text clean-up, number text
// and numbers read from text, dates, matrices read from text, the one-file-per-key persistence and
// a few grid helpers. Every persisted record, level text and configuration asset passes through
// here. Nothing creates an instance.

#include <charconv>
#include <cstdio>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

class PF {
public:
    PF();
    ~PF();

    // ---- Tagged records and text -------------------------------------------------------------
    // A tagged field is "[name]value[name]" followed by CR LF; a record is any run of them.

    // The text strictly between the first "[name]" and the next "[name]" after it, unchanged
    // (line breaks and blanks kept); empty when either tag is missing. Names match byte for byte.
    static std::string key(const std::string& text, const std::string& name);
    // key() cleaned by format_string(): the form level texts and configuration values are read in.
    static std::string key_format(const std::string& text, const std::string& name);
    // In place: drops every CR, tab and blank, turns each run of line feeds into one, then drops
    // one leading and one trailing line feed.
    static void format_string(std::string& text);
    // In place: replaces every occurrence of pattern, left to right; text produced by a
    // replacement is never searched again. An empty pattern leaves the text unchanged.
    static void replaceall(std::string& text, const std::string& pattern,
                           const std::string& replacement);
    // Splits at every delimiter (matched whole). "a,b," gives "a", "b", ""; "" gives one empty
    // piece. An empty delimiter gives one piece per character ("" gives no piece).
    static std::vector<std::string> spilt(const std::string& text, const std::string& delimiter);
    // In place: the value between the first two "[name]" tags becomes value; the text stays as it
    // is when either tag is missing.
    static void replace_key(std::string& text, const std::string& name, const std::string& value);

    // Number text as a default std::ostringstream writes it: integers plainly, float and double
    // with six significant digits ("0.1", "2", "1.23457e+06", "1e-05"); strings and C strings come
    // back unchanged (a null C string gives ""). Flags are stored as the literals "true"/"false",
    // so a bool is refused at compile time rather than written as "1"/"0".
    template <typename T>
    static std::string tostring(T value);
    // "[name]" + tostring(value) + "[name]" + CR LF; key() of it gives the value text back.
    template <typename T>
    static std::string create_key(const std::string& name, const T& value) {
        const std::string tag = "[" + name + "]";
        return tag + tostring(value) + tag + "\r\n";
    }
    // Appends create_key(name, value) to out, the tag "[name]" given whole: a record saved on
    // every booster use then builds no tag or value strings of its own.
    template <typename T>
    static void append_key(std::string& out, std::string_view tag, const T& value) {
        out.append(tag);
        append_text(out, value);
        out.append(tag);
        out.append("\r\n", 2);
    }
    // Appends tostring(value) to out without a string of its own for text and integers.
    template <typename T>
    static void append_text(std::string& out, const T& value) {
        static_assert(!std::is_same<T, bool>::value, "flags are stored as the text true or false");
        if constexpr (std::is_same<T, const char*>::value || std::is_same<T, char*>::value) {
            if (value != nullptr) out.append(value);
        } else if constexpr (std::is_convertible<const T&, std::string_view>::value) {
            out.append(std::string_view(value));
        } else if constexpr (std::is_integral<T>::value && !std::is_same<T, char>::value &&
                             !std::is_same<T, signed char>::value &&
                             !std::is_same<T, unsigned char>::value) {
            char digits[24];
            const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
            out.append(digits, static_cast<size_t>(end - digits));
        } else if constexpr (std::is_floating_point<T>::value &&
                             !std::is_same<T, long double>::value) {
            // The default stream writes a real as printf's "%.6g" in the C locale, which is the
            // locale the game runs in: the same text without a stream.
            char digits[32];
            const int length =
                std::snprintf(digits, sizeof digits, "%.6g", static_cast<double>(value));
            if (length > 0 && static_cast<size_t>(length) < sizeof digits) {
                out.append(digits, static_cast<size_t>(length));
            } else {
                out += tostring(value);
            }
        } else {
            out += tostring(value);
        }
    }
    // Appends create_track_line(key, value) to out, the "key=" head given whole.
    template <typename T>
    static void append_track_line(std::string& out, std::string_view head, const T& value) {
        out.append(head);
        append_text(out, value);
        out.append("\r\n", 2);
    }
    // key + "=" + tostring(value) + CR LF: one line of a tracker payload.
    template <typename T>
    static std::string create_track_line(const std::string& key, const T& value) {
        return key + "=" + tostring(value) + "\r\n";
    }

    // Numbers read from text, with the C library's atoi/atol rules: leading white space skipped,
    // an optional sign, then the leading decimal digits; 0 when there are none. Unlike atoi, a
    // number that does not fit is clamped to the type's range instead of being undefined, so any
    // level text, asset or save file can be read safely. Use these wherever text becomes a number.
    static int to_int(const std::string& text);
    static long to_long(const std::string& text);
    // The value of the tagged field `name` in `value`, true only when it starts (after blanks)
    // with a decimal number: a save file's damaged or missing field then keeps the value held.
    static bool key_number_text(const std::string& text, const std::string& name,
                                std::string& value);

    // A countdown as the event and wallet screens show it: "H:MM:SS" above 3599 seconds, else
    // "M:SS" (hours and minutes without leading zeros).
    static std::string of_format_countdown(long long seconds);

    // Today's local date as "%Y%m%d" (eight digits), from the engine clock.
    static std::string of_get_todays_date();
    // Seconds since the epoch of today's local midnight, from the engine clock; 0 when the local
    // time cannot be worked out.
    static long of_get_todays_morning_time();

    // ---- Matrices ----------------------------------------------------------------------------
    // A matrix is a list of rows, indexed [row][column]; on a board row 0 is the bottom row.

    // rows x columns copies of fill (0 rows: empty; 0 columns: rows empty rows).
    template <typename T>
    static std::vector<std::vector<T>> create_matrix(unsigned rows, unsigned columns,
                                                     const T& fill) {
        return std::vector<std::vector<T>>(rows, std::vector<T>(columns, fill));
    }
    // Reads a grid written top row first: lines split at LF (CR LF counts as LF), empty lines
    // skipped, the last non-empty line is row 0. Each line is split at separator (empty: one cell
    // per character) and read with to_int. Cells no line reaches keep fill; extra pieces and
    // lines are ignored. Rows or columns below 1 give the filled (possibly empty) matrix.
    static std::vector<std::vector<int>> parse_matrix(std::string text,
                                                      const std::string& separator, int rows,
                                                      int columns, int fill);
    // The same walk, each cell taking its piece's text unchanged.
    static std::vector<std::vector<std::string>> parse_matrix_string(std::string text,
                                                                     const std::string& separator,
                                                                     int rows, int columns,
                                                                     const std::string& fill);
    // In a tile-map editor's XML text: the CSV data of the layer with the given name attribute,
    // cleaned by format_string(); empty when the layer, its CSV data or "</data>" is missing.
    static std::string key_tmx_matrix(const std::string& text, const std::string& layer);

    // ---- Key files ---------------------------------------------------------------------------
    // One file per key in the engine's writable directory, holding the value's bytes and nothing
    // else. A key must be a plain file name: empty, ".", "..", or one holding "/", "\\" or a NUL
    // byte is refused (reads give "", writes write nothing and give false). A value is stored up
    // to its first NUL byte. Writes are atomic: a failed write keeps the previous value.

    // The key's whole text; "" when never saved, unreadable or refused.
    static std::string read_string(const std::string& key);
    // Replaces the key's text; false when refused or the write failed (old value kept).
    static bool save_string(const std::string& key, const std::string& text);
    // The same in an explicit directory: directory + "/" (unless it ends with one) + name.
    // "/sdcard/..." and "sdcard/..." name external storage and land in the engine's external
    // folder. No directory is created. An empty directory is refused ("" / false).
    static std::string read_string(const std::string& directory, const std::string& name);
    static bool save_string(const std::string& directory, const std::string& name,
                            const std::string& text);
    // True when name can be used as a key (see above).
    static bool is_plain_key(const std::string& name);

    // While one of these lives, saves are staged instead of written: a save reports true once
    // its key is accepted, a read of a staged key gives the staged text, and when the last open
    // batch goes, every staged key whose file does not hold its text already is written, each
    // atomically as a single save is, with the syncs made together. A step that saves several
    // keys at once (a level start) opens one, so its keys share one round of syncs instead of
    // each waiting for its own. Batches nest: an inner one joins the outer one. Main thread only.
    // When the host has switched on the engine's write-behind, the batch's writes are handed to
    // its background writer instead (reads of the keys give the new text at once); otherwise
    // they are made before the batch object goes.
    class SaveBatch {
    public:
        SaveBatch();
        ~SaveBatch();
        SaveBatch(const SaveBatch&) = delete;
        SaveBatch& operator=(const SaveBatch&) = delete;

    private:
        // Writes what was staged; true when every write succeeded.
        static bool commit_staged();
    };

    // ---- Grid helpers ------------------------------------------------------------------------

    // k distinct values of 0..n-1 drawn through PRandom (each draw: the pool entry at rand() modulo
    // the pool size, removed). Empty when n or k is below 1; 0..n-1 in order when n < k.
    static std::vector<int> of_get_rand_postions(int n, int k);
    // Converts the level file "screen_tavrel_2/" + name of another level format into this
    // system's level text and saves it under the key name.
    static void of_trans_tavrel_2_screen(const std::string& name);
};

template <typename T>
std::string PF::tostring(T value) {
    static_assert(!std::is_same<T, bool>::value, "flags are stored as the text true or false");
    if constexpr (std::is_same<T, const char*>::value || std::is_same<T, char*>::value) {
        return value != nullptr ? std::string(value) : std::string();
    } else if constexpr (std::is_same<T, std::string>::value) {
        return value;
    } else if constexpr (std::is_integral<T>::value && !std::is_same<T, char>::value &&
                         !std::is_same<T, signed char>::value &&
                         !std::is_same<T, unsigned char>::value) {
        // The same decimal text as the stream gives, without building a stream: counters are
        // written this way on every save and tracker line.
        return std::to_string(value);
    } else {
        std::ostringstream out;
        out << value;
        return out.str();
    }
}
