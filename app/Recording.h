#pragma once
// A recorded run, as --record writes it and --replay reads it: a header with what makes the run
// the same run (seed, frame time, role, match count, the map it started on, the version that
// wrote it), then one record per frame with the finger's and the keys' input of that frame and a
// hash of the state the frame left behind.
//
// The file is JSON lines: the header first, then one object per frame holding only what changed
// since the frame before, so an idle frame is a few bytes, then a closing line with the frame
// count ({"end":N}), so that a recording cut short is told from a whole one.

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/App.h"
#include "engine/input/Input.h"
#include "engine/math/Types.h"

namespace App {

// A recording that can't be read or written. The message names the file, the line and the field.
class RecordingError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct RecordingHeader {
    std::string version;  // of the game that recorded it
    uint64_t seed = 0;
    float fixedDt = 1.0f / 60.0f;  // the frame time of frames that do not give their own
    std::string role;              // --role of the run, or empty
    int matches = 0;               // --matches of the run, or 0
    bool autoplay = false;         // the built-in player drove the finger (its clicks are in the input)
    int mapRotation = 0;           // the map rotation's count when the run started
    Engine::Vector2Int screen = kHeadlessScreen;
};

// The input the game read in one frame, as a snapshot: what a frame changed is worked out when
// it is written.
struct FrameInput {
    Engine::ButtonState pointer;
    Engine::Vector2 pointerPosition{0};
    Engine::Vector2 scrollDelta{0};
    std::array<Engine::ButtonState, static_cast<size_t>(Engine::KeyCode::Count)> keys{};

    static FrameInput Of(const Engine::InputState& state);
    // Writes this frame's input into the state the game reads.
    void ApplyTo(Engine::InputState& state) const;
    bool operator==(const FrameInput& other) const;
};

struct RecordedFrame {
    // The window was in the background before this frame, which opens the pause window.
    bool pausedBefore = false;
    float deltaTime = 0;
    Engine::Vector2Int screen{0, 0};
    FrameInput input;
    uint64_t hash = 0;
};

// The largest screen a recording may name: an 8K display, each side up to 8192 pixels. A
// replay allocates buffers of that size.
inline constexpr int kMaxScreenSide = 8192;
inline constexpr int64_t kMaxScreenPixels = int64_t{7680} * 4320;

// Reads a recording one line at a time, so that memory stays bounded by one line however long
// the run was, and a replay checks the first frame at once. Every error is a RecordingError
// naming the file, the line and the field.
class RecordingReader {
public:
    // Opens the file and reads its header.
    explicit RecordingReader(const std::filesystem::path& file);
    ~RecordingReader();
    RecordingReader(const RecordingReader&) = delete;
    RecordingReader& operator=(const RecordingReader&) = delete;

    const RecordingHeader& Header() const { return _header; }
    // The next frame, or null after the closing line. A file that ends before its closing line
    // was cut short: an error naming what is missing.
    const RecordedFrame* Next();
    // Frames read so far.
    int64_t Frames() const { return _frames; }

private:
    // The next line into _line; false at the end of the file.
    bool ReadLine();

    std::string _name;
    int _fd = -1;
    std::string _buffer;  // read ahead, up to one line longer than the longest allowed
    size_t _start = 0;
    bool _eof = false;
    std::string _line;
    int64_t _lineNumber = 0;
    RecordingHeader _header;
    RecordedFrame _last;
    int64_t _frames = 0;
    bool _ended = false;
};

struct Recording {
    RecordingHeader header;
    std::vector<RecordedFrame> frames;

    // Reads and checks a whole recording (RecordingError naming the file, line and field).
    static Recording Read(const std::filesystem::path& file);
};

// Writes a recording as the run goes, one line per frame.
class RecordingWriter {
public:
    // RecordingError naming the cause when the file can't be created or its header written
    // (a missing folder, a full disk): known before the run plays.
    RecordingWriter(const std::filesystem::path& file, const RecordingHeader& header);
    ~RecordingWriter();
    RecordingWriter(const RecordingWriter&) = delete;
    RecordingWriter& operator=(const RecordingWriter&) = delete;
    void Write(const RecordedFrame& frame);
    // Writes the closing line, flushes and closes; false (with a logged error naming the cause)
    // when anything could not be written.
    bool Close();

private:
    void Flush();

    std::filesystem::path _file;
    int _fd = -1;
    std::string _pending;
    int _error = 0;  // errno of the first failed write
    RecordingHeader _header;
    std::optional<RecordedFrame> _last;
    int64_t _frames = 0;
};

}  // namespace App
