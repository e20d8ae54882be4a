/*
 * Writes and reads a run as lines of JSON: a header, one line per frame, and a closing line with
 * the number of frames. A frame line holds only what differs from the frame before it, so frames
 * can be read only in order from the start. Writer and reader must agree on what carries over, and
 * both use Carried for input; changing one side alone breaks the format. The reader throws
 * RecordingError at the first line it can't accept, while the writer keeps its first write error
 * until Close reports it.
 */
#include "app/Recording.h"

#include <fmt/format.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/RegularFile.h"

namespace App {

namespace {
using nlohmann::json;

constexpr const char* kFormat = "tallgrass-recording";
// ReadHeader accepts this number alone, so raising it turns away every recording made before.
constexpr int kVersion = 1;
// An hour of play at 60 frames a second is about 20 MB; a file far beyond that is not ours.
constexpr std::uintmax_t kMaxFileBytes = 512u << 20;
// A frame line holds a few numbers per changed key; anything longer is not a frame.
constexpr size_t kMaxLineBytes = 16u << 10;
// Frame lines are written in blocks of about this size.
constexpr size_t kFlushBytes = 64u << 10;
// The reader's limit on either side of zero for pointer positions and wheel movement.
constexpr double kMaxCoordinate = 1e7;
// Keys are stored by their index, so a KeyCode inserted among the others makes existing recordings
// press different keys.
constexpr size_t kKeyCount = static_cast<size_t>(Engine::KeyCode::Count);

bool Same(const Engine::ButtonState& a, const Engine::ButtonState& b) {
    return a.held == b.held && a.down == b.down && a.up == b.up;
}

// What a frame keeps of the frame before it: held states and positions, not the edges or the wheel.
FrameInput Carried(FrameInput input) {
    // A key pressed in one frame as held 1, down 1, up 0 carries as 1, 0, 0. Holding it on matches
    // that exactly, so it costs nothing in the following lines.
    input.pointer.down = input.pointer.up = false;
    for (auto& k : input.keys) k.down = k.up = false;
    input.scrollDelta = Engine::Vector2(0);
    return input;
}

json Button(const Engine::ButtonState& b) {
    return {b.held ? 1 : 0, b.down ? 1 : 0, b.up ? 1 : 0};
}

json Pair(Engine::Vector2 v) {
    // Widening a float to a double is exact and the JSON text keeps the double's full value, so
    // narrowing it when read gives the same float back. A replay depends on that.
    return {static_cast<double>(v.x), static_cast<double>(v.y)};
}

// Reads one line's fields, naming the file, the line and the field in every error.
class Reader {
public:
    Reader(std::string file, int64_t line) : _file(std::move(file)), _line(line) {}

    [[noreturn]] void Fail(const std::string& field, const std::string& what) const {
        throw RecordingError(fmt::format("{}: line {}: field '{}': {}", _file, _line, field, what));
    }
    const json& At(const json& object, const char* key) const {
        auto it = object.find(key);
        if (it == object.end()) Fail(key, "missing");
        // The reference points into object, so it is good only as long as that JSON value lives.
        return *it;
    }
    int64_t Integer(const json& value, const std::string& field, int64_t min, int64_t max) const {
        if (!value.is_number_integer()) Fail(field, "expected a whole number");
        // Tested before the signed read, where a number beyond int64_t would wrap:
        // 18446744073709551615 would come out as -1. The cast needs a max that isn't negative.
        if (value.is_number_unsigned() && value.get<uint64_t>() > static_cast<uint64_t>(max))
            Fail(field, fmt::format("expected {} to {}", min, max));
        const auto v = value.get<int64_t>();
        if (v < min || v > max) Fail(field, fmt::format("expected {} to {}", min, max));
        return v;
    }
    float Number(const json& value, const std::string& field, double min, double max) const {
        if (!value.is_number()) Fail(field, "expected a number");
        const double v = value.get<double>();
        // The range is checked on the double, before narrowing, so the limits apply to the number
        // as written.
        if (!std::isfinite(v) || v < min || v > max) Fail(field, fmt::format("expected {} to {}", min, max));
        return static_cast<float>(v);
    }
    // Takes the numbers 0 and 1 only; JSON's true and false are not integers and fail.
    bool Flag(const json& value, const std::string& field) const { return Integer(value, field, 0, 1) == 1; }
    const json& List(const json& value, const std::string& field, size_t size) const {
        if (!value.is_array() || value.size() != size)
            Fail(field, fmt::format("expected a list of {}", size));
        return value;
    }
    Engine::ButtonState ButtonOf(const json& value, const std::string& field) const {
        const json& list = List(value, field, 3);
        Engine::ButtonState b;
        b.held = Flag(list[0], field);
        b.down = Flag(list[1], field);
        b.up = Flag(list[2], field);
        return b;
    }
    Engine::Vector2 PairOf(const json& value, const std::string& field, double limit) const {
        const json& list = List(value, field, 2);
        return {Number(list[0], field, -limit, limit), Number(list[1], field, -limit, limit)};
    }
    Engine::Vector2Int ScreenOf(const json& value, const std::string& field) const {
        const json& list = List(value, field, 2);
        const Engine::Vector2Int screen{static_cast<int>(Integer(list[0], field, 1, kMaxScreenSide)),
                                        static_cast<int>(Integer(list[1], field, 1, kMaxScreenSide))};
        // Multiplied in 64 bits. Each side may be within its own limit while the product is still
        // too large.
        if (int64_t{screen.x} * screen.y > kMaxScreenPixels)
            Fail(field, fmt::format("{} x {} is larger than a screen can be (at most {} pixels)", screen.x,
                                    screen.y, kMaxScreenPixels));
        return screen;
    }
    uint64_t Hash(const json& value) const {
        // Anything but a string becomes an empty text, which then fails the length test.
        const std::string text = value.is_string() ? value.get<std::string>() : std::string();
        if (text.size() != 16 || text.find_first_not_of("0123456789abcdef") != std::string::npos)
            Fail("hash", "expected 16 hexadecimal digits");
        // Can't throw after the test above: 16 hexadecimal digits are exactly 64 bits.
        return std::stoull(text, nullptr, 16);
    }

private:
    std::string _file;
    int64_t _line;
};

json HeaderJson(const RecordingHeader& h) {
    return {{"format", kFormat},
            {"version", kVersion},
            {"game", h.version},
            {"seed", h.seed},
            {"fixed_dt", static_cast<double>(h.fixedDt)},
            {"role", h.role},
            {"matches", h.matches},
            {"autoplay", h.autoplay},
            {"map_rotation", h.mapRotation},
            {"screen", {h.screen.x, h.screen.y}}};
}

RecordingHeader ReadHeader(const Reader& r, const json& j) {
    // The order matters: contains needs an object to find anything, and reading a missing key of a
    // const value with [] is not allowed.
    if (!j.is_object() || !j.contains("format") || j["format"] != kFormat)
        r.Fail("format", "not a tallgrass recording");
    if (r.Integer(r.At(j, "version"), "version", 1, std::numeric_limits<int>::max()) != kVersion)
        r.Fail("version", fmt::format("expected {}", kVersion));
    RecordingHeader h;
    const json& game = r.At(j, "game");
    if (!game.is_string()) r.Fail("game", "expected a string");
    h.version = game.get<std::string>();
    const json& seed = r.At(j, "seed");
    // A seed uses the full unsigned range, which Integer, limited to int64_t, can't cover.
    if (!seed.is_number_unsigned() && !(seed.is_number_integer() && seed.get<int64_t>() >= 0))
        r.Fail("seed", "expected a whole number from 0 to 18446744073709551615");
    h.seed = seed.get<uint64_t>();
    // Kept above zero, as this is the frame time of every line that names none of its own.
    h.fixedDt = r.Number(r.At(j, "fixed_dt"), "fixed_dt", 0.0001, 1.0);
    const json& role = r.At(j, "role");
    if (!role.is_string() || (role != "" && role != "seeker" && role != "hider"))
        r.Fail("role", "expected \"seeker\", \"hider\" or \"\"");
    h.role = role.get<std::string>();
    h.matches =
        static_cast<int>(r.Integer(r.At(j, "matches"), "matches", 0, std::numeric_limits<int>::max()));
    const json& autoplay = r.At(j, "autoplay");
    if (!autoplay.is_boolean()) r.Fail("autoplay", "expected true or false");
    h.autoplay = autoplay.get<bool>();
    h.mapRotation = static_cast<int>(
        r.Integer(r.At(j, "map_rotation"), "map_rotation", 0, std::numeric_limits<int>::max()));
    h.screen = r.ScreenOf(r.At(j, "screen"), "screen");
    return h;
}

// A frame line on top of the frame before it: what it leaves out stays as it was, except the
// edges and the wheel, which last one frame.
RecordedFrame ReadFrame(const Reader& r, const json& j, int64_t number, const RecordedFrame& before,
                        const RecordingHeader& header) {
    if (!j.is_object()) r.Fail("frame", "expected an object");
    // Numbers must run on without a gap, which catches a line lost, repeated or moved. Because
    // lines build on each other, such a line would spoil all those after it.
    if (r.Integer(r.At(j, "f"), "f", 1, std::numeric_limits<int64_t>::max()) != number)
        r.Fail("f", fmt::format("expected frame {}", number));
    RecordedFrame f = before;
    f.input = Carried(before.input);
    // A pause belongs to its own frame: a line without it means no pause, whatever the frame
    // before had.
    f.pausedBefore = j.contains("pause") && r.Flag(j["pause"], "pause");
    // A missing dt means the header's step, not the previous frame's time.
    f.deltaTime = j.contains("dt") ? r.Number(j["dt"], "dt", 0.0, 1.0) : header.fixedDt;
    if (j.contains("screen")) f.screen = r.ScreenOf(j["screen"], "screen");
    if (j.contains("p")) f.input.pointer = r.ButtonOf(j["p"], "p");
    if (j.contains("at")) f.input.pointerPosition = r.PairOf(j["at"], "at", kMaxCoordinate);
    if (j.contains("wheel")) f.input.scrollDelta = r.PairOf(j["wheel"], "wheel", kMaxCoordinate);
    if (j.contains("keys")) {
        const json& keys = j["keys"];
        if (!keys.is_array() || keys.size() > kKeyCount)
            r.Fail("keys", "expected a list of [key, held, down, up]");
        // Keys not listed keep their carried state. If a key is listed twice, the later entry
        // counts.
        for (const json& k : keys) {
            const json& entry = r.List(k, "keys", 4);
            const auto code = static_cast<size_t>(r.Integer(entry[0], "keys", 0, kKeyCount - 1));
            f.input.keys[code] = r.ButtonOf(json{entry[1], entry[2], entry[3]}, "keys");
        }
    }
    // Required in every frame, unlike the fields above, since nothing can be carried over for it.
    f.hash = r.Hash(r.At(j, "hash"));
    return f;
}
}  // namespace

FrameInput FrameInput::Of(const Engine::InputState& state) {
    FrameInput f;
    f.pointer = state.pointer;
    f.pointerPosition = state.pointerPosition;
    f.scrollDelta = state.scrollDelta;
    f.keys = state.keys;
    return f;
}

void FrameInput::ApplyTo(Engine::InputState& state) const {
    // Replaces these fields whole, so nothing from an earlier poll is left in them.
    state.pointer = pointer;
    state.pointerPosition = pointerPosition;
    state.scrollDelta = scrollDelta;
    state.keys = keys;
}

bool FrameInput::operator==(const FrameInput& other) const {
    // Edges and wheel count as well, so a key just pressed differs from the same key held on.
    if (!Same(pointer, other.pointer) || pointerPosition != other.pointerPosition ||
        scrollDelta != other.scrollDelta)
        return false;
    for (size_t i = 0; i < kKeyCount; ++i)
        if (!Same(keys[i], other.keys[i])) return false;
    return true;
}

RecordingReader::RecordingReader(const std::filesystem::path& file) : _name(file.string()) {
    const Engine::OpenedFile opened = Engine::OpenRegularFile(file, O_RDONLY);
    if (!opened) throw RecordingError(fmt::format("{}: can't read: {}", _name, opened.reason));
    _fd = opened.fd;
    try {
        struct stat st {};
        // A file of exactly kMaxFileBytes still passes.
        if (::fstat(_fd, &st) == 0 && static_cast<std::uintmax_t>(st.st_size) > kMaxFileBytes)
            throw RecordingError(fmt::format("{}: too large for a recording", _name));
        if (!ReadLine()) throw RecordingError(fmt::format("{}: empty, not a recording", _name));
        json j;
        try {
            j = json::parse(_line);
        } catch (const json::exception& e) {
            throw RecordingError(fmt::format("{}: line {}: not JSON: {}", _name, _lineNumber, e.what()));
        }
        _header = ReadHeader(Reader(_name, _lineNumber), j);
    } catch (...) {
        // The destructor does not run for a constructor that throws.
        ::close(_fd);
        throw;
    }
    // The writer leaves the screen out of the first frame when it equals the header's, so reading
    // has to start from there.
    _last.screen = _header.screen;
}

RecordingReader::~RecordingReader() {
    if (_fd >= 0) ::close(_fd);
}

// Puts the next line, without its newline, in _line and counts it. Bytes before _start are used
// up; those from _start on are still to be read. Returns false only at the end of the file with
// nothing left.
bool RecordingReader::ReadLine() {
    for (;;) {
        if (const size_t end = _buffer.find('\n', _start); end != std::string::npos) {
            ++_lineNumber;
            if (end - _start > kMaxLineBytes)
                Reader(_name, _lineNumber).Fail("line", "too long for a recording");
            _line.assign(_buffer, _start, end - _start);
            _start = end + 1;
            return true;
        }
        // Refuses an unfinished line before reading more, so the unread part never grows past
        // kMaxLineBytes plus one chunk, however long the line is.
        if (_buffer.size() - _start > kMaxLineBytes)
            Reader(_name, _lineNumber + 1).Fail("line", "too long for a recording");
        if (_eof) {
            if (_start == _buffer.size()) return false;
            // A last line without its end.
            ++_lineNumber;
            _line.assign(_buffer, _start, std::string::npos);
            // Marks everything as used, so the next call returns false.
            _start = _buffer.size();
            return true;
        }
        // Used bytes are dropped only when another read is due, so the rest of the buffer moves
        // once per chunk and not once per line.
        _buffer.erase(0, _start);
        _start = 0;
        char chunk[65536];
        const ssize_t n = ::read(_fd, chunk, sizeof chunk);
        // A signal interrupted the read before it got any data; this is no error and the read is
        // tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0)
            throw RecordingError(
                fmt::format("{}: line {}: can't read: {}", _name, _lineNumber + 1, std::strerror(errno)));
        // Goes round once more, so that bytes left without a newline still come out as the last
        // line.
        if (n == 0) _eof = true;
        _buffer.append(chunk, static_cast<size_t>(n));
    }
}

// Returns a pointer to _last, which the next call overwrites, so a caller that keeps frames has to
// copy them. nullptr means a proper end; a file that stops earlier throws.
const RecordedFrame* RecordingReader::Next() {
    if (_ended) return nullptr;
    if (!ReadLine())
        throw RecordingError(fmt::format(
            "{}: line {}: the recording ends after frame {} without its closing line (\"end\"): it was cut "
            "short",
            _name, _lineNumber + 1, _frames));
    const Reader r(_name, _lineNumber);
    json j;
    try {
        j = json::parse(_line);
    } catch (const json::exception& e) {
        throw RecordingError(fmt::format("{}: line {}: not JSON: {}", _name, _lineNumber, e.what()));
    }
    if (j.is_object() && j.contains("end")) {
        // The count must match the frames read: after three frames only an end of 3 is accepted.
        if (r.Integer(j["end"], "end", 0, std::numeric_limits<int64_t>::max()) != _frames)
            r.Fail("end", fmt::format("expected {}, the frames before it", _frames));
        // Even an empty line here is an error. The newline that ends the closing line itself
        // doesn't count as one.
        if (ReadLine()) Reader(_name, _lineNumber).Fail("line", "after the closing line");
        _ended = true;
        return nullptr;
    }
    // If ReadFrame throws, _last and _frames keep the values of the last good frame.
    _last = ReadFrame(r, j, _frames + 1, _last, _header);
    ++_frames;
    return &_last;
}

Recording Recording::Read(const std::filesystem::path& file) {
    RecordingReader reader(file);
    Recording recording;
    // Frames are copied out one by one because the reader reuses its own. A bad line throws, so no
    // partly read recording is returned.
    recording.header = reader.Header();
    while (const RecordedFrame* frame = reader.Next()) recording.frames.push_back(*frame);
    return recording;
}

RecordingWriter::RecordingWriter(const std::filesystem::path& file, const RecordingHeader& header)
    : _file(file), _header(header) {
    // O_TRUNC empties an existing file of that name as soon as it is opened.
    const Engine::OpenedFile opened = Engine::OpenRegularFile(file, O_WRONLY | O_CREAT | O_TRUNC);
    if (!opened)
        throw RecordingError(fmt::format("{}: can't create the recording: {}", file.string(), opened.reason));
    _fd = opened.fd;
    // Written at once, so that a disk without room says so before the run plays.
    if (!Engine::WriteAll(_fd, HeaderJson(header).dump() + "\n")) {
        // Taken before the close, which may change errno.
        const std::string reason = std::strerror(errno);
        ::close(_fd);
        _fd = -1;
        throw RecordingError(fmt::format("{}: can't write the recording: {}", file.string(), reason));
    }
}

RecordingWriter::~RecordingWriter() {
    // Writes nothing: a writer destroyed without Close leaves out the pending lines and the
    // closing one, and the reader then reports the recording as cut short.
    if (_fd >= 0) ::close(_fd);
}

void RecordingWriter::Flush() {
    // After a first error nothing more is written, and errno of that error is the one kept. The
    // pending text is dropped either way, so a failed recording doesn't pile up in memory during
    // the run.
    if (_error == 0 && !Engine::WriteAll(_fd, _pending)) _error = errno;
    _pending.clear();
}

void RecordingWriter::Write(const RecordedFrame& frame) {
    // Frames count from 1, as the reader expects.
    json j = {{"f", ++_frames}};
    if (frame.pausedBefore) j["pause"] = 1;
    // An exact comparison, because a missing dt is read back as exactly the header's value.
    if (frame.deltaTime != _header.fixedDt) j["dt"] = static_cast<double>(frame.deltaTime);
    const Engine::Vector2Int screenBefore = _last ? _last->screen : _header.screen;
    if (frame.screen != screenBefore) j["screen"] = {frame.screen.x, frame.screen.y};
    // The first frame has none before it and is compared with an untouched FrameInput.
    const FrameInput before = _last ? Carried(_last->input) : FrameInput{};
    if (!Same(frame.input.pointer, before.pointer)) j["p"] = Button(frame.input.pointer);
    if (frame.input.pointerPosition != before.pointerPosition) j["at"] = Pair(frame.input.pointerPosition);
    // Compared with zero and not with the last frame, since wheel movement doesn't carry over.
    if (frame.input.scrollDelta != Engine::Vector2(0)) j["wheel"] = Pair(frame.input.scrollDelta);
    json keys = json::array();
    for (size_t i = 0; i < kKeyCount; ++i) {
        const Engine::ButtonState& now = frame.input.keys[i];
        // A key pressed, held and let go takes just two entries: for key 5, [5,1,1,0] when it goes
        // down and [5,0,0,1] when it comes up. The frames between and after equal the carried
        // state.
        if (Same(now, before.keys[i])) continue;
        keys.push_back({i, now.held ? 1 : 0, now.down ? 1 : 0, now.up ? 1 : 0});
    }
    if (!keys.empty()) j["keys"] = keys;
    // Written as text with leading zeros, because Hash insists on 16 lowercase digits.
    j["hash"] = fmt::format("{:016x}", frame.hash);
    _pending += j.dump();
    _pending += '\n';
    if (_pending.size() >= kFlushBytes) Flush();
    _last = frame;
}

bool RecordingWriter::Close() {
    // A second call writes nothing and gives the first call's result again.
    if (_fd < 0) return _error == 0;
    _pending += json{{"end", _frames}}.dump() + "\n";
    Flush();
    // fsync waits until the data has reached the disk, which brings out late write errors. EINVAL
    // only says that this kind of file can't be synced, so it doesn't count as a failure.
    if (_error == 0 && ::fsync(_fd) != 0 && errno != EINVAL) _error = errno;
    // close can report a failed write too, but an earlier error is the one worth telling.
    if (::close(_fd) != 0 && _error == 0) _error = errno;
    _fd = -1;
    if (_error != 0) {
        Engine::Log::Error(
            fmt::format("Can't write the recording {}: {}", _file.string(), std::strerror(_error)));
        return false;
    }
    return true;
}

}  // namespace App
