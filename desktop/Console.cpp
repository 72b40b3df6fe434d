/*
 * Runs a line-based command script against a hosted game and writes a transcript of what happened.
 * run reads lines and hands each to run_line, which numbers and echoes it, splits it into words
 * and passes them to execute. There one chain of comparisons picks the command, checks its
 * operands and calls the native host, the director, the engine clock or the game helpers. boot
 * loads and starts the application and runs a first frame. A rejected command goes through fail,
 * which reports it and counts it while the script carries on, and run turns that count into the
 * exit status. The journal and sounds commands each keep their own read position in the shared
 * journal.
 */
#include "Console.h"

#include "GameCommands.h"
#include "LevelPrint.h"
#include "PanelPrint.h"
#include "platform/Drive.h"

#include "engine/Application.h"
#include "engine/AssetPolicy.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/Journal.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "level/LayerGame.h"
#include "manager/TiloMagic.h"
#include "manager/TiloManager.h"
#include "manager/TiloStage.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <istream>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace plat {
namespace {

eng::Director& director() { return *eng::Director::instance(); }

// Any run of whitespace separates words, so a carriage return at the end of a line disappears too.
// There is no quoting: an operand cannot contain a space, except where a command joins its
// remaining words again. A blank line gives an empty vector, and no word in the result is ever
// empty.
std::vector<std::string> split(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    std::string w;
    while (in >> w) words.push_back(w);
    return words;
}

// The whole word has to be a number: strtod leaves end at the first character it could not use, so
// "12x" stops at the x and is refused, while "1e3" is read as 1000. Text such as "inf" or "nan",
// and values that overflow to infinity, fail the isfinite test. out is written even when the
// result is false, so callers must not use it then.
bool to_number(const std::string& text, double& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return end && *end == '\0' && std::isfinite(out);
}

// Accepts whole numbers from 0 to 1e9 and changes out only on success. The upper limit keeps the
// cast here, and the later casts to int in execute, within a 32-bit range. "1e3" passes as 1000;
// "2.5" and "-1" do not.
bool to_count(const std::string& text, long& out) {
    double v = 0;
    if (!to_number(text, v) || v < 0 || v != std::floor(v) || v > 1e9) return false;
    out = static_cast<long>(v);
    return true;
}

}  // namespace

// The streams are held by reference, so the caller has to keep both alive for as long as the
// console is used.
Console::Console(NativeLibrary library, std::ostream& out, std::ostream& err)
    : host_(std::move(library)), out_(out), err_(err) {}

Console::~Console() = default;

// Only a failed start returns false. One frame runs before the running scene is looked up, and
// having no scene after it still counts as a boot: the line then says "no scene". A failed start
// is written straight to err_, without a script line number and without adding to failures_.
bool Console::boot() {
    host_.load_library();
    if (!host_.start()) {
        err_ << "tilo: the application did not start\n";
        return false;
    }
    director().tick();
    const eng::Scene* scene = director().running_scene();
    out_ << "booted: " << (scene ? scene->journal_name() : std::string("no scene")) << "\n";
    return true;
}

// This text is not connected to the chain in execute, so a command added or changed there has to
// be described here by hand.
std::string Console::help() {
    return "Commands (one a line; blank lines and lines starting with # are skipped):\n"
           "  tick [N]                  run N frames of 1/60 s (default 1)\n"
           "  idle [MAX]                run frames until nothing is left to wait for (at most\n"
           "                            MAX frames, default 36000); prints the frames run\n"
           "  tap X Y                   a touch down and up at world point (X, Y), origin\n"
           "                            lower left, y up\n"
           "  drag X1 Y1 X2 Y2 [STEPS]  a touch from (X1, Y1) to (X2, Y2) in STEPS moves (5)\n"
           "  click NAME                tap the centre of the first button or menu item named\n"
           "                            NAME (depth first); refused when it is hidden, off\n"
           "                            stage, disabled or no button, and failed when\n"
           "                            something above it takes the tap; A/B: the first B\n"
           "                            under the first A\n"
           "  key back|backspace|CODE   release a key (back = 6, backspace = 7)\n"
           "  dump [NAME]               print the running scene's tree (or NAME's subtree)\n"
           "  journal [all]             print the journal since the last journal command\n"
           "  sounds                    the sound effects played since the last sounds command,\n"
           "                            each once with its count, in the order first heard\n"
           "  missing                   list the assets asked for but not found\n"
           "  result ok PRODUCT         the platform reports buyItemOk(PRODUCT), from its thread\n"
           "  result fail               the platform reports buyItemFail(), from its thread\n"
           "  purchase ok|fail          finish the purchase the platform keeps waiting\n"
           "  video ok|cancel           finish the rewarded video the platform keeps waiting\n"
           "  platform KEY VALUE        set what the fake platform side answers: purchase or\n"
           "                            video succeed|fail|wait (succeed), video-ready,\n"
           "                            unlock-all, today, yesterday, weekday (numbers),\n"
           "                            country, user-flag (texts)\n"
           "  background | foreground   the app leaves the screen / comes back\n"
           "  clock SECONDS | clock +S  set the clock (seconds since the epoch) / move it on\n"
           "  date YYYYMMDD [HH:MM[:SS]] set the local date (and time of day; kept if omitted)\n"
           "  size W H                  set the engine's visible size in points (the game\n"
           "                            reads it once at start: boot with --size for a\n"
           "                            different screen)\n"
           "  level N                   set up level N of the main stage list as the game does\n"
           "                            and print it: board, moves or time, targets, stars\n"
           "  level list | legend       the main stage list's levels / what the board shows\n"
           "  moves N                   the running level has N moves left (its top panel\n"
           "                            redrawn), so a script reaches a level's end sooner\n"
           "  passed N                  levels 1 to N of the main stage list won with one star,\n"
           "                            saved as a win saves them\n"
           "  dialog CODE               the topmost open dialog reports outcome CODE (0..30)\n"
           "                            to its listener, as its button would\n"
           "  outcome CODE              the running level scene receives outcome CODE with no\n"
           "                            sender, as a dialog that stays open sends it\n"
           "  booster NAME              open the booster purchase dialog for NAME over the\n"
           "                            topmost open dialog, as the pre-level dialog would\n"
           "  play N                    set up level N as \"level N\" does and open it in the\n"
           "                            level scene (one frame runs)\n"
           "  open NAME [TEXT]          open a screen nothing in the game opens (a dialog at\n"
           "                            z 999 without listener, or LayerSplash in place of\n"
           "                            the scene), TEXT put in the pending string first\n"
           "  panel                     what the level scene's top panel shows: level, score,\n"
           "                            bar, stars, moves or time, targets, bottle, character\n"
           "  leave                     the running level scene closes as a quit does, with no\n"
           "                            result: to the map, in the side mode to its own map\n"
           "  board                     the running level as it stands: moves or time left,\n"
           "                            score, stars, each target's progress, the board, and\n"
           "                            whether the board takes a touch now\n"
           "  swap R C up|down|left|right  drag a finger from the centre of cell (R, C) (row 0\n"
           "                            at the bottom) to its neighbour's; prints what came of\n"
           "                            it: a move used, refused and swapped back, or nothing\n"
           "  touch R C [twice]         tap the centre of cell (R, C); twice: again 0.1 s later\n"
           "                            (a double tap); with a booster selected: booster\n"
           "                            used, or booster waits (for a second cell)\n"
           "  settle [MAX]              run frames until the board waits for the player or the\n"
           "                            level has ended (at most MAX frames, default 36000)\n"
           "  hint                      the cells of the next possible move\n"
           "  auto K                    K hinted moves, each by touch and settled\n"
           "  coins N                   set the wallet's coins to N and save\n"
           "  echo TEXT                 print TEXT\n"
           "  help                      print this list\n"
           "  quit                      stop reading commands\n";
}

// Reports and counts a failure but does not stop anything; the caller decides whether to go on.
// Because run_line counts blank and comment lines as well, line_ matches the line number in the
// script. One call is enough to make run return 1.
void Console::fail(const std::string& message) {
    ++failures_;
    err_ << "line " << line_ << ": " << message << "\n";
}

// Writes directly into the state of the host's fake platform. An unknown key and an unusable value
// both return false, so the caller can answer either with the same usage text.
bool Console::set_platform(const std::string& key, const std::string& value) {
    FakeOrvelPub::State& state = host_.platform().state;
    // Translates the three outcome words for whichever field it is given, and leaves that field as
    // it was when the word is none of them.
    auto outcome = [&value](Outcome& into) {
        if (value == "succeed") {
            into = Outcome::Succeed;
        } else if (value == "fail") {
            into = Outcome::Fail;
        } else if (value == "wait") {
            into = Outcome::Wait;
        } else {
            return false;
        }
        return true;
    };
    long number = 0;
    if (key == "purchase") return outcome(state.purchase);
    if (key == "video") return outcome(state.video);
    // The text keys are matched before the value is parsed as a number, so a country or user flag
    // made of digits is still stored as text. Past that parse, the remaining keys can rely on
    // number being filled in.
    if (key == "country") {
        state.country = value;
    } else if (key == "user-flag") {
        state.user_flag = value;
    } else if (!to_count(value, number)) {
        return false;
    } else if (key == "video-ready") {
        state.video_ready = number;
    } else if (key == "unlock-all") {
        state.unlock_all = number;
    } else if (key == "today") {
        state.today = number;
    } else if (key == "yesterday") {
        state.yesterday = number;
    } else if (key == "weekday") {
        state.weekday = number;
    } else {
        return false;
    }
    return true;
}

void Console::print_journal(bool all) {
    // The mark is the journal's size at the last print, which makes it the index of the first
    // entry not yet shown. Starting from 0 replays everything.
    const size_t from = all ? 0 : journal_mark_;
    for (const eng::JournalEntry& e : eng::Journal::since(from))
        out_ << eng::Journal::format(e) << "\n";
    // The mark moves after a full print too, so a plain "journal" following "journal all" shows
    // only entries added in between.
    journal_mark_ = eng::Journal::size();
}

// A summary a script can show after a move: what the board made heard (a factory throwing, a
// luck tile breaking) without the rest of the journal around it.
void Console::print_sounds() {
    // A vector searched linearly, not a map, because the output keeps the order in which the
    // sounds were first heard.
    std::vector<std::pair<std::string, int>> heard;
    for (const eng::JournalEntry& e : eng::Journal::since(sounds_mark_)) {
        if (e.kind != "sound") continue;
        // Searching backwards from position 0 can only match at the start, so this is a prefix
        // test. For "play music/pop.mp3" the name becomes "music/pop.mp3", then "pop.mp3", then
        // "pop"; heard twice, it prints as "pop x2". Text without the prefix is kept whole.
        std::string name = e.text.rfind("play ", 0) == 0 ? e.text.substr(5) : e.text;
        // The folder and the extension are the same for every sound: the name alone reads better.
        if (name.rfind("music/", 0) == 0) name.erase(0, 6);
        // Just the four characters of the extension are cut out, so anything that follows them in
        // the entry stays part of the name and is counted as a separate sound.
        const size_t ext = name.find(".mp3");
        if (ext != std::string::npos) name.erase(ext, 4);
        auto it = std::find_if(heard.begin(), heard.end(),
                               [&name](const auto& h) { return h.first == name; });
        if (it == heard.end()) {
            heard.emplace_back(name, 1);
        } else {
            ++it->second;
        }
    }
    // This mark is separate from journal_mark_, so printing the sounds does not hide entries from
    // the next "journal", nor the other way round.
    sounds_mark_ = eng::Journal::size();
    out_ << "sounds:";
    if (heard.empty()) out_ << " none";
    for (const auto& h : heard) {
        out_ << " " << h.first;
        if (h.second > 1) out_ << " x" << h.second;
    }
    out_ << "\n";
}

// Returns false only when the script should stop. The line is counted before blank and comment
// lines are skipped, which keeps the numbers in error messages in step with the script.
bool Console::run_line(const std::string& line) {
    ++line_;
    const std::vector<std::string> words = split(line);
    if (words.empty() || words[0][0] == '#') return true;
    // The command is echoed without its indentation, so each result in the transcript stands below
    // the line that caused it. The line holds at least one word here, so the search finds a
    // position and substr gets a valid start.
    out_ << "> " << line.substr(line.find_first_not_of(" \t")) << "\n";
    return execute(words);
}

// Ends at the end of the stream or at the first line that asks to stop. Failures before a "quit"
// still count: the result is 1 if any command failed and 0 otherwise.
int Console::run(std::istream& in) {
    std::string line;
    while (std::getline(in, line))
        if (!run_line(line)) break;
    out_.flush();
    return failures_ == 0 ? 0 : 1;
}

// Expects at least one word, which run_line ensures. The result says whether to keep reading, not
// whether the command worked: "return fail(...), true" uses the comma operator to report the
// failure and then continue with the next line. The number variables are scratch space shared by
// the branches, and the length of w is tested before an operand is read.
bool Console::execute(const std::vector<std::string>& w) {
    const std::string& cmd = w[0];
    const size_t n = w.size();
    double a = 0, b = 0, c = 0, d = 0;
    long count = 0;

    if (cmd == "quit" || cmd == "exit") return false;
    if (cmd == "help") {
        out_ << help();
    } else if (cmd == "echo") {
        // The words are joined with single spaces, so wider gaps in the script line are not
        // reproduced.
        for (size_t i = 1; i < n; ++i) out_ << (i > 1 ? " " : "") << w[i];
        out_ << "\n";
    } else if (cmd == "tick") {
        // The default has to be set before the check, because to_count runs only when an operand
        // is present. "tick" alone therefore runs one frame, and "tick 0" is accepted and asks for
        // none.
        count = 1;
        if (n > 2 || (n == 2 && !to_count(w[1], count))) return fail("usage: tick [N]"), true;
        tick(static_cast<int>(count));
    } else if (cmd == "idle") {
        count = 36000;
        if (n > 2 || (n == 2 && !to_count(w[1], count))) return fail("usage: idle [MAX]"), true;
        const int ran = run_until_idle(static_cast<int>(count));
        // A count of 0 or more is the number of frames run; a negative one means the limit came
        // first, and that is a failure so that a script does not go on from an unsettled state.
        if (ran >= 0) {
            out_ << "idle after " << ran << " frames\n";
        } else {
            fail("still busy after " + std::to_string(count) + " frames");
        }
    } else if (cmd == "tap") {
        if (n != 3 || !to_number(w[1], a) || !to_number(w[2], b))
            return fail("usage: tap X Y"), true;
        tap(float(a), float(b));
    } else if (cmd == "drag") {
        // Five moves unless STEPS is given. An explicit 0 passes to_count, so the check below also
        // demands at least one step.
        count = 5;
        if ((n != 5 && n != 6) || !to_number(w[1], a) || !to_number(w[2], b) ||
            !to_number(w[3], c) || !to_number(w[4], d) || (n == 6 && !to_count(w[5], count)) ||
            count < 1)
            return fail("usage: drag X1 Y1 X2 Y2 [STEPS]"), true;
        drag(eng::Vec2(float(a), float(b)), eng::Vec2(float(c), float(d)), static_cast<int>(count));
    } else if (cmd == "click") {
        if (n != 2) return fail("usage: click NAME"), true;
        // "A/B" names the first B under the first A, for buttons that share a name.
        eng::Node* node = nullptr;
        // Each round takes the part up to the next slash and searches below the node found before.
        // For "A/B" the slash is at 1, so "A" is looked up first and from becomes 2; the second
        // round finds no slash, takes "B" to the end and sets from to npos, which ends the loop. A
        // part that is not found leaves node null and also ends it, and the message then shows the
        // whole path.
        size_t from = 0;
        do {
            const size_t slash = w[1].find('/', from);
            const std::string part =
                w[1].substr(from, slash == std::string::npos ? slash : slash - from);
            node = find(part, node);
            from = slash == std::string::npos ? slash : slash + 1;
        } while (node != nullptr && from != std::string::npos);
        if (!node) return fail("no node named " + w[1]), true;
        // The reasons that can be named are checked before any touch is sent. What remains after
        // that is a tap that was sent but did not reach the node, which click reports by returning
        // false.
        const std::string refusal = click_refusal(node);
        if (!refusal.empty()) return fail(w[1] + " is " + refusal), true;
        if (!click(node)) return fail(w[1] + " did not take the click (something covers it)"), true;
    } else if (cmd == "key") {
        eng::KeyCode code = eng::KeyCode::kNone;
        if (n == 2 && w[1] == "back") {
            code = eng::KeyCode::kBack;
        } else if (n == 2 && w[1] == "backspace") {
            code = eng::KeyCode::kBackspace;
        } else if (n == 2 && to_count(w[1], count)) {
            code = static_cast<eng::KeyCode>(count);
        } else {
            return fail("usage: key back|backspace|CODE"), true;
        }
        key_release(code);
    } else if (cmd == "dump") {
        if (n > 2) return fail("usage: dump [NAME]"), true;
        eng::Node* root = director().running_scene();
        // Having no scene is printed as a plain result and not counted as a failure, even when a
        // NAME was given.
        if (!root) {
            out_ << "(no scene running)\n";
        } else if (n == 2) {
            eng::Node* node = find(w[1], root);
            if (!node) return fail("no node named " + w[1]), true;
            out_ << node->dump();
        } else {
            out_ << root->dump();
        }
    } else if (cmd == "sounds") {
        if (n != 1) return fail("usage: sounds"), true;
        print_sounds();
    } else if (cmd == "journal") {
        if (n > 2 || (n == 2 && w[1] != "all")) return fail("usage: journal [all]"), true;
        print_journal(n == 2);
    } else if (cmd == "missing") {
        for (const std::string& m : eng::AssetPolicy::missing()) out_ << m << "\n";
    } else if (cmd == "result") {
        // Results arrive on a thread of the platform's, as on the phone.
        if (n == 3 && w[1] == "ok") {
            host_.buy_item_ok_from_thread(w[2]);
        } else if (n == 2 && w[1] == "fail") {
            host_.buy_item_fail_from_thread();
        } else {
            return fail("usage: result ok PRODUCT | result fail"), true;
        }
    } else if (cmd == "purchase") {
        if (n != 2 || (w[1] != "ok" && w[1] != "fail"))
            return fail("usage: purchase ok|fail"), true;
        // A false result means no purchase was being held back, so a script that answers one too
        // early or twice is marked as failed.
        if (!host_.finish_purchase_from_thread(w[1] == "ok")) fail("no purchase is waiting");
    } else if (cmd == "video") {
        if (n != 2 || (w[1] != "ok" && w[1] != "cancel"))
            return fail("usage: video ok|cancel"), true;
        if (!host_.finish_video_from_thread(w[1] == "ok")) fail("no video is waiting");
    } else if (cmd == "platform") {
        if (n != 3 || !set_platform(w[1], w[2]))
            return fail(
                       "usage: platform purchase|video succeed|fail|wait, platform "
                       "video-ready|unlock-all|today|yesterday|weekday NUMBER, platform "
                       "country|user-flag TEXT"),
                   true;
    } else if (cmd == "background" || cmd == "foreground") {
        if (n != 1) return fail("usage: " + cmd), true;
        if (cmd == "background") {
            host_.to_background();
        } else {
            host_.to_foreground();
        }
    } else if (cmd == "clock") {
        if (n != 2) return fail("usage: clock SECONDS | clock +SECONDS"), true;
        // A leading plus selects a relative move and is removed before parsing: "+90" adds 90
        // seconds, while "90" sets the clock to 90 seconds after the epoch. "+" alone leaves empty
        // text, and "+-5" a negative number; both are refused, so the relative form cannot turn
        // the clock back.
        const bool relative = w[1][0] == '+';
        // Beyond the last day of year 9999 the clock's whole seconds and dates mean nothing.
        constexpr double kLastSecond = 253402300799;
        // to_number comes first because the later tests read a. For a relative move the limit
        // applies to the resulting time, not to the step.
        if (!to_number(relative ? w[1].substr(1) : w[1], a) || a < 0 ||
            (relative ? eng::Clock::now() + a : a) > kLastSecond)
            return fail("usage: clock SECONDS | clock +SECONDS (up to year 9999)"), true;
        if (relative) {
            eng::Clock::advance(a);
        } else {
            eng::Clock::set(a);
        }
        out_ << "clock " << eng::Clock::local_date() << " (" << eng::Clock::epoch_seconds()
             << ")\n";
    } else if (cmd == "date") {
        struct tm parts {};
        // local_time fills parts with the current local time, which is how the time of day
        // survives when only a date is given. It is the last test, so it runs only for an
        // eight-character count.
        if (n < 2 || n > 3 || w[1].size() != 8 || !to_count(w[1], count) ||
            !eng::Clock::local_time(parts))
            return fail("usage: date YYYYMMDD [HH:MM[:SS]]"), true;
        // The digits are taken apart by division: 20240229 gives 2024, 2 and 29, stored as 124, 1
        // and 29, because struct tm counts years from 1900 and months from 0.
        parts.tm_year = static_cast<int>(count / 10000) - 1900;
        parts.tm_mon = static_cast<int>(count / 100 % 100) - 1;
        parts.tm_mday = static_cast<int>(count % 100);
        if (n == 3) {
            int h = 0, m = 0, s = 0;
            char tail = 0;
            // The extra %c catches anything after the seconds: "12:30" yields 2 conversions,
            // "12:30:15" yields 3, and "12:30:15x" yields 4 and is refused. With 2, the seconds
            // become 0 instead of keeping the clock's own. Second 60 is allowed, as struct tm
            // allows it for leap seconds.
            const int got = std::sscanf(w[2].c_str(), "%d:%d:%d%c", &h, &m, &s, &tail);
            if (got < 2 || got > 3 || h < 0 || h > 23 || m < 0 || m > 59 || s < 0 || s > 60)
                return fail("usage: date YYYYMMDD [HH:MM[:SS]]"), true;
            parts.tm_hour = h;
            parts.tm_min = m;
            parts.tm_sec = got == 3 ? s : 0;
        }
        // A negative value makes mktime work out whether daylight saving time applies on the new
        // date. Keeping the flag of the current date could move the result by an hour across a
        // change of season.
        parts.tm_isdst = -1;
        const time_t t = std::mktime(&parts);
        // mktime does not reject a day past the end of the month but rolls it over: 20230230
        // becomes 2 March, so tm_mday comes back as 2 instead of 30 and the date is refused.
        if (t == static_cast<time_t>(-1) || parts.tm_mday != static_cast<int>(count % 100))
            return fail("no such date: " + w[1]), true;
        eng::Clock::set(static_cast<double>(t));
        out_ << "clock " << eng::Clock::local_date() << " (" << eng::Clock::epoch_seconds()
             << ")\n";
    } else if (cmd == "level") {
        if (n != 2) return fail("usage: level N | level list | level legend"), true;
        // Answered before the manager is checked, so the legend can be printed even when there is
        // no game manager.
        if (w[1] == "legend") {
            out_ << level_legend();
            return true;
        }
        if (g == nullptr) return fail("the game's manager is not there"), true;
        // Done before both the listing and of_start, so that each of them works on the stage list
        // selected here and not on whichever was in use before.
        g->of_init_model("001");
        if (w[1] == "list") {
            for (const TiloStagePoint& p : g->stage->points)
                out_ << p.level_no << " " << p.file_name << (p.opened ? "" : " (closed)") << "\n";
            return true;
        }
        if (!to_count(w[1], count) || count < 1)
            return fail("usage: level N | level list | level legend"), true;
        // Levels are numbered from 1 in the script but passed as an index from 0, so "level 1"
        // starts index 0; this is why counts below 1 are refused above. Any result other than 1 is
        // treated as a refusal.
        if (g->of_start(static_cast<int>(count - 1)) != 1)
            return fail("level " + w[1] + " cannot start"), true;
        out_ << print_level(*g);
    } else if (cmd == "moves") {
        if (n != 2 || !to_count(w[1], count)) return fail("usage: moves N"), true;
        // The game helpers called from here on share one pattern: they return the text to print
        // and describe a problem in error. The text is printed either way, so partial output is
        // not lost, and a non-empty error makes the command count as failed.
        std::string error;
        out_ << set_moves_left(static_cast<long>(count), error);
        if (!error.empty()) fail(error);
    } else if (cmd == "passed") {
        if (n != 2 || !to_count(w[1], count)) return fail("usage: passed N"), true;
        if (g == nullptr) return fail("the game's manager is not there"), true;
        std::string error;
        out_ << pass_levels(*g, count, error);
        if (!error.empty()) fail(error);
    } else if (cmd == "dialog") {
        if (n != 2 || !to_count(w[1], count) || count > 30) return fail("usage: dialog CODE"), true;
        std::string error;
        out_ << report_dialog(static_cast<int>(count), error);
        if (!error.empty()) fail(error);
    } else if (cmd == "outcome") {
        if (n != 2 || !to_count(w[1], count) || count > 30)
            return fail("usage: outcome CODE"), true;
        std::string error;
        out_ << report_scene_outcome(static_cast<int>(count), error);
        if (!error.empty()) fail(error);
    } else if (cmd == "booster") {
        if (n != 2) return fail("usage: booster NAME"), true;
        std::string error;
        out_ << open_booster_dialog(w[1], error);
        if (!error.empty()) fail(error);
    } else if (cmd == "play") {
        if (n != 2 || !to_count(w[1], count) || count < 1) return fail("usage: play N"), true;
        if (g == nullptr) return fail("the game's manager is not there"), true;
        g->of_init_model("001");
        if (g->of_start(static_cast<int>(count - 1)) != 1)
            return fail("level " + w[1] + " cannot start"), true;
        // The scene is created only after of_start has accepted the level, so a refused level
        // leaves the scenes on the director as they were.
        eng::Scene* scene = LayerGame::createScene();
        if (scene == nullptr) return fail("the level scene could not be built"), true;
        // From the home screen the level scene goes on top of it, as the play button does; a
        // level scene or the map on top is replaced, as the scenes replace each other.
        if (director().scene_count() <= 1) {
            director().push_scene(scene);
        } else {
            director().replace_scene(scene);
        }
        tick(1);
        out_ << "playing level " << g->current_level << " ("
             << g->stage->points[static_cast<size_t>(count - 1)].file_name << ", mode "
             << g->mode_id << ")\n";
    } else if (cmd == "open") {
        if (n < 2) return fail("usage: open NAME [TEXT]"), true;
        std::string pending;
        // Words never contain spaces, so the text is put together again with one space between
        // them. Whether any text was given is passed separately as n > 2.
        for (size_t i = 2; i < w.size(); ++i) pending += (i > 2 ? " " : "") + w[i];
        std::string error;
        out_ << open_screen(w[1], pending, n > 2, error);
        if (!error.empty()) fail(error);
    } else if (cmd == "finish") {
        // The amount is parsed only when a third word exists. If that word is no count,
        // coins_given stays false and, with n not equal to 2, the usage message follows; when it
        // is left out, 0 is passed on.
        const bool coins_given = n == 3 && to_count(w[2], count);
        if ((n != 2 && !coins_given) || (w[1] != "win" && w[1] != "fail"))
            return fail("usage: finish win [COINS] | finish fail"), true;
        std::string error;
        out_ << finish_level(w[1] == "win", coins_given ? static_cast<long>(count) : 0, error);
        if (!error.empty()) fail(error);
    } else if (cmd == "wallet") {
        if (n != 1) return fail("usage: wallet"), true;
        out_ << finish_state();
    } else if (cmd == "panel") {
        if (n != 1) return fail("usage: panel"), true;
        LayerGame* layer = running_level_scene();
        if (layer == nullptr) return fail("no level scene is running"), true;
        out_ << print_panel(layer);
    } else if (cmd == "leave") {
        eng::Scene* running = director().running_scene();
        // The layer is found by name below the running scene, and the cast then confirms its type.
        // No scene, no such child or a child of another type all end in the same failure message.
        auto* level = running != nullptr
                          ? dynamic_cast<LayerGame*>(running->child_by_name(LayerGame::kLayerName))
                          : nullptr;
        if (level == nullptr) return fail("no level scene is running"), true;
        level->do_close(false);
    } else if (cmd == "board") {
        if (n != 1) return fail("usage: board"), true;
        if (g == nullptr) return fail("the game's manager is not there"), true;
        std::string error;
        out_ << show_board(*g, error);
        if (!error.empty()) fail(error);
    } else if (cmd == "swap" || cmd == "touch") {
        long row = 0, col = 0;
        // The two commands share their number checks but differ in shape: swap needs exactly a
        // direction as its fourth word, while touch takes three words, or four if the last is
        // "twice".
        const bool twice = cmd == "touch" && n == 4 && w[3] == "twice";
        const bool shaped = cmd == "swap" ? n == 4 : (n == 3 || twice);
        // Rows and columns may be negative: a touch beside the board is the game's to refuse.
        if (!shaped || !to_number(w[1], a) || !to_number(w[2], b) || a != std::floor(a) ||
            b != std::floor(b) || std::fabs(a) > 100 || std::fabs(b) > 100)
            return fail(cmd == "swap" ? "usage: swap R C up|down|left|right"
                                      : "usage: touch R C [twice]"),
                   true;
        row = static_cast<long>(a);
        col = static_cast<long>(b);
        std::string error;
        out_ << (cmd == "swap" ? swap_cell(int(row), int(col), w[3], error)
                               : touch_cell(int(row), int(col), twice, error));
        if (!error.empty()) fail(error);
    } else if (cmd == "coins") {
        // Takes the same range as to_count, whole numbers from 0 to 1e9, so the cast to long below
        // loses nothing.
        if (n != 2 || !to_number(w[1], a) || a < 0 || a != std::floor(a) || a > 1e9)
            return fail("usage: coins N"), true;
        std::string error;
        out_ << set_coins(static_cast<long>(a), error);
        if (!error.empty()) fail(error);
    } else if (cmd == "settle") {
        count = 36000;
        if (n > 2 || (n == 2 && !to_count(w[1], count))) return fail("usage: settle [MAX]"), true;
        std::string error;
        out_ << settle_board(count, error);
        if (!error.empty()) fail(error);
    } else if (cmd == "hint") {
        if (n != 1) return fail("usage: hint"), true;
        std::string error;
        out_ << hint_board(error);
        if (!error.empty()) fail(error);
    } else if (cmd == "auto") {
        if (n != 2 || !to_count(w[1], count)) return fail("usage: auto K"), true;
        std::string error;
        out_ << auto_board(count, error);
        if (!error.empty()) fail(error);
    } else if (cmd == "size") {
        // Fractions are accepted, but both sides must be greater than zero.
        if (n != 3 || !to_number(w[1], a) || !to_number(w[2], b) || a <= 0 || b <= 0)
            return fail("usage: size W H"), true;
        director().set_visible_size(eng::Size(float(a), float(b)));
    } else {
        // An unknown command counts as a failure, so a misspelt line makes the run return 1
        // instead of being passed over.
        fail("unknown command: " + cmd + " (try help)");
    }
    return true;
}

}  // namespace plat
