#pragma once
// The engine's file services: asset roots (read-only data the game ships), the writable directory
// (the player's files), and the folder that stands in for the phone's external storage. Tests and
// the host point each of them at a folder of their own. Main thread only, but for the background
// writer below, which touches nothing but the files handed to it and its own queue.

#include "engine/Value.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace eng {

class FileUtils {
public:
    // Asset roots, searched in order; an asset name is relative to them ("config/apple_config").
    static void set_asset_roots(const std::vector<std::string>& roots);
    static const std::vector<std::string>& asset_roots();
    // Full path of an asset in the first root that holds it; an absolute or already-resolved path
    // that exists comes back unchanged; "" when it is nowhere. An asset name with a ".." part is
    // refused (""): it would resolve outside the roots. The roots hold read-only assets: a name
    // once found resolves to the same file until the roots are set again.
    static std::string full_path(const std::string& name);
    // The file an asset name or a path stands for, as the readers below resolve it (the path of
    // an asset in the first root that holds it, a mapped external-storage path, or the path as
    // it stands); "" for an asset name no root holds.
    static std::string resolved_path(const std::string& name_or_path);
    // The same, telling in `fixed` whether the answer holds for as long as lookup_stamp() stays
    // the same, whatever happens to the files: so for a path taken as it stands or mapped onto
    // external storage, and for an asset found in the first (absolute) root. An asset found in a
    // later root, under a relative root or nowhere is not fixed: a file put in front of it, or a
    // new working directory, may change the answer.
    static std::string resolved_path(const std::string& name_or_path, bool* fixed);
    // Changes whenever the look-ups above may answer otherwise for a reason other than the
    // files: at every change of the asset roots, the writable folder or the external folder.
    // A cache of resolved names keeps it beside them and resolves again once it differs.
    static uint64_t lookup_stamp();

    // The writable directory, always ending with "/".
    static void set_writable_path(const std::string& dir);
    static std::string writable_path();

    // The folder that stands in for external storage ("/sdcard/..." and the relative "sdcard/...").
    // Defaults to "external/" inside the writable directory; never the real root.
    static void set_external_root(const std::string& dir);
    static std::string external_root();
    // Maps a path that names external storage onto the external folder; other paths unchanged.
    static std::string map_external(const std::string& path);

    // Whole file as text or bytes; "" / empty when it cannot be read. Accepts asset names
    // (resolved through the roots only: the working directory is none), absolute paths and
    // paths in the writable directory or on external storage. Folders are not files.
    static std::string get_string(const std::string& name_or_path);
    static std::vector<unsigned char> get_bytes(const std::string& name_or_path);
    static bool exists(const std::string& name_or_path);

    // Writes the bytes to a temporary file beside the target, flushes and syncs it, then renames
    // it over the target. On any error the old file stays and the temporary is removed. The
    // temporaries a write killed before its rename left beside the target are removed first (at
    // the target's first write in this run: only a killed program leaves one behind);
    // a temporary's name stays within the file-name limit, so any target name that fits it can
    // be written.
    static bool write_atomic(const std::string& path, const std::string& bytes);
    // Several files, each written as write_atomic writes it, with the syncs made together once
    // every temporary is written and the renames after them. True when every file was written;
    // a file that failed keeps its old bytes, whatever happened to the others.
    static bool write_atomic_all(const std::vector<std::pair<std::string, std::string>>& files);
    // The path is a regular file holding exactly these bytes.
    static bool holds(const std::string& path, const std::string& bytes);

    // Write-behind: a phone's key/value store persists in the background, so the game's frame
    // never waits on a sync. When the host switches it on, write_behind hands a batch to one
    // background writer, which writes each batch as write_atomic_all does, in the order handed
    // over, and logs each file that failed. Off by default (tests stay synchronous): then
    // write_behind is write_atomic_all. Switching it off waits for the pending writes.
    static void set_write_behind(bool on);
    static bool write_behind_on();
    // True once the batch is accepted (on), or write_atomic_all's result (off). While a path's
    // write is queued or in flight, every read here of that path (as handed over) gives what the
    // write will leave, a synchronous write of it waits for it first, and whatever lists or
    // removes files or changes the folders or the roots waits for every pending write.
    static bool write_behind(std::vector<std::pair<std::string, std::string>> files);
    // Waits until every handed-over batch is written and logs the files that failed. Call it
    // before looking at the player's files by other means; the process's exit calls it too.
    static void wait_for_writes();

    // The names of the entries of a folder (none when it cannot be read), and the removal of a
    // file (false when there was none to remove), each after the pending writes.
    static std::vector<std::string> list_folder(const std::string& folder);
    static bool remove_file(const std::string& path);

    // Dictionary files (XML property lists), read and written whole: the dictionary of a file
    // (empty when missing or malformed), and an atomic write of one (false when it failed; the
    // old file then stays).
    static ValueMap read_value_map(const std::string& name_or_path);
    static bool write_value_map(const ValueMap& map, const std::string& path);

    // Test hook: the next files written fail (a full disk), count decreasing per file; taken
    // when a batch is handed over, so the writer never reads it.
    static void fail_next_writes(int count);
    // Test hook: while held, the background writer starts no batch, until something waits for
    // the writes (which lets them go), so a test sees a batch surely pending.
    static void hold_background_writes(bool held);
};

}  // namespace eng
