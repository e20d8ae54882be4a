/*
 * Writes recordings of a run and reads them back, and checks that bad files and impossible targets
 * are refused with a message that names the cause. A writer takes the header when it is made, then
 * one call per frame, and Close ends the file; a reader gives the frames back one by one, or
 * Recording::Read takes them all at once. The tests share a header and a list of frames whose
 * values are hard to keep exactly. Files live in a temporary folder that belongs to the single
 * test.
 */
#include "app/Recording.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/SceneTest.h"

namespace {

using App::FrameInput;
using App::RecordedFrame;
using Engine::KeyCode;

class RecordingTest : public ::testing::Test {
protected:
    std::filesystem::path File(const std::string& name) const { return _dir.Path() / name; }
    // Opening the file empties it, so one name can serve case after case. The stream is a
    // temporary that closes at the end of the statement, so the text is on disk before anything
    // reads it, and binary mode keeps each byte as given.
    static void WriteText(const std::filesystem::path& file, const std::string& text) {
        std::ofstream(file, std::ios::binary) << text;
    }
    App::RecordingHeader Header() const {
        App::RecordingHeader h;
        h.version = "1.2.3";
        // The largest 64-bit value: a seed that passed through a double or a signed integer on its
        // way would not come back the same.
        h.seed = 18446744073709551615ull;
        h.fixedDt = 0.02f;
        h.role = "hider";
        h.matches = 3;
        h.autoplay = true;
        h.mapRotation = 7;
        h.screen = {540, 960};
        return h;
    }

private:
    TestSupport::TempDir _dir;
};

// Frames as the runtime leaves its input state: the edges of one frame are gone in the next
// unless they happen again, which the writer must not take for "nothing changed".
std::vector<RecordedFrame> Frames() {
    // One state is carried through all the frames, so a pointer or key pressed in one stays held
    // in the later ones until it is released.
    Engine::InputState state;
    std::vector<RecordedFrame> frames;
    auto frame = [&](const std::function<void(Engine::InputState&)>& input, float dt = 0.02f,
                     Engine::Vector2Int screen = {540, 960}) {
        // BeginFrame must come before the input: it drops the edges of the previous frame, and
        // called afterwards it would drop the new ones too.
        state.BeginFrame();
        input(state);
        // The hash is a base plus the number of frames so far, so no two frames share one and a
        // frame read back out of place shows up.
        frames.push_back({false, dt, screen, FrameInput::Of(state), 0x0123456789abcdefull + frames.size()});
    };
    frame([](auto&) {});
    frame([](auto& s) { s.PointerDown({10.5f, 20.25f}); });
    // A third has no exact binary or short decimal form, so it comes back equal only if enough
    // digits are written.
    frame([](auto& s) { s.PointerMove({11.0f, 1.0f / 3.0f}); });
    // Only the frame time differs here, with no new input, so a change of time alone has to be
    // recorded too.
    frame([](auto&) {}, 0.0137f);
    frame([](auto& s) { s.PointerUp({12.0f, 0.0f}); });
    // Up and down again within one frame, twice in a row: the same edges in consecutive frames.
    frame([](auto& s) {
        s.PointerDown({5.0f, 5.0f});
        s.PointerUp();
    });
    frame([](auto& s) {
        s.PointerDown({5.0f, 5.0f});
        s.PointerUp();
    });
    frame([](auto& s) {
        s.Press(KeyCode::Escape);
        s.scrollDelta = {0.0f, -1.0f};
    });
    // The scroll is the same as in the frame before while Escape is still held, and the screen
    // turns on its side in the same frame.
    frame([](auto& s) { s.scrollDelta = {0.0f, -1.0f}; }, 0.02f, {960, 540});
    frames.back().pausedBefore = true;
    // Escape, held since two frames ago, goes up while F12 goes down and up within the frame; the
    // next frame repeats the F12 tap alone, so equal key edges follow each other as the pointer's
    // did.
    frame([](auto& s) {
        s.Release(KeyCode::Escape);
        s.Press(KeyCode::F12);
        s.Release(KeyCode::F12);
    });
    frame([](auto& s) {
        s.Press(KeyCode::F12);
        s.Release(KeyCode::F12);
    });
    // The last frame has no input, so the edges and the scroll before it must not leak into it.
    frame([](auto&) {});
    return frames;
}

TEST_F(RecordingTest, ReadsBackEveryFrameAsWritten) {
    const std::vector<RecordedFrame> frames = Frames();
    App::RecordingWriter writer(File("run.rec"), Header());
    for (const RecordedFrame& f : frames) writer.Write(f);
    // The file is read only after Close, which writes out its end; a recording without its closing
    // line is refused.
    ASSERT_TRUE(writer.Close());

    const App::Recording read = App::Recording::Read(File("run.rec"));
    EXPECT_EQ(read.header.version, "1.2.3");
    EXPECT_EQ(read.header.seed, 18446744073709551615ull);
    // The floats are compared for exact equality, here and in the frames: a replay with a slightly
    // different time step would drift away from the run it repeats.
    EXPECT_EQ(read.header.fixedDt, 0.02f);
    EXPECT_EQ(read.header.role, "hider");
    EXPECT_EQ(read.header.matches, 3);
    EXPECT_TRUE(read.header.autoplay);
    EXPECT_EQ(read.header.mapRotation, 7);
    ASSERT_EQ(read.frames.size(), frames.size());
    for (size_t i = 0; i < frames.size(); ++i) {
        SCOPED_TRACE("frame " + std::to_string(i + 1));
        EXPECT_TRUE(read.frames[i].input == frames[i].input);
        EXPECT_EQ(read.frames[i].deltaTime, frames[i].deltaTime);
        EXPECT_EQ(read.frames[i].screen, frames[i].screen);
        EXPECT_EQ(read.frames[i].hash, frames[i].hash);
        EXPECT_EQ(read.frames[i].pausedBefore, frames[i].pausedBefore);
    }
}

TEST_F(RecordingTest, ABadFileNamesTheFileTheLineAndTheField) {
    // A valid header and a valid first frame, from which the cases below are built. Most cases
    // spoil one thing, so that the error can only be about that.
    const std::string header =
        R"({"format":"tallgrass-recording","version":1,"game":"0.1.0","seed":5,"fixed_dt":0.02,"role":"",)"
        R"("matches":1,"autoplay":false,"map_rotation":0,"screen":[540,960]})"
        "\n";
    const std::string good = R"({"f":1,"hash":"0000000000000001"})"
                             "\n";
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", "empty, not a recording"},
        {"{\"format\":\"other\"}\n", "line 1: field 'format'"},
        {"{\"format\":5}\n", "line 1: field 'format'"},
        {"[1,2\n", "line 1: not JSON"},
        {std::string(20000, ' ') + "\n", "line 1: field 'line': too long"},
        {header.substr(0, header.find("\"seed\":5")) + "\"seed\":-5" +
             header.substr(header.find("\"seed\":5") + 8),
         "line 1: field 'seed'"},
        {header.substr(0, header.find("0.02")) + "1e400" + header.substr(header.find("0.02") + 4),
         "line 1: not JSON"},
        {header + R"({"f":2,"hash":"0000000000000001"})", "line 2: field 'f': expected frame 1"},
        {header + good + R"({"f":2,"dt":-0.01,"hash":"0000000000000001"})", "line 3: field 'dt'"},
        {header + R"({"f":1,"at":[1,"x"],"hash":"0000000000000001"})", "line 2: field 'at'"},
        {header + R"({"f":1,"at":[1e30,0],"hash":"0000000000000001"})", "line 2: field 'at'"},
        {header + R"({"f":1,"p":[1,2,0],"hash":"0000000000000001"})", "line 2: field 'p'"},
        {header + R"({"f":1,"keys":[[99999,1,1,0]],"hash":"0000000000000001"})", "line 2: field 'keys'"},
        {header + R"({"f":1,"screen":[0,960],"hash":"0000000000000001"})", "line 2: field 'screen'"},
        {header + R"({"f":1,"hash":"xyz"})", "line 2: field 'hash'"},
        {header + R"({"f":1})", "line 2: field 'hash': missing"},
        {header + std::string("{\"f\":1,\0\"hash\":\"0000000000000001\"}", 34), "line 2: not JSON"},
        // A screen larger than a screen can be would make the replay allocate gigabytes.
        {header.substr(0, header.find("[540,960]")) + "[16384,16384]}\n", "line 1: field 'screen'"},
        {header.substr(0, header.find("[540,960]")) + "[8192,8192]}\n",
         "line 1: field 'screen': 8192 x 8192 is larger than a screen can be"},
        {header + R"({"f":1,"screen":[8192,8192],"hash":"0000000000000001"})", "line 2: field 'screen'"},
        // Cut short: a header alone, or frames without the closing line.
        {header, "line 2: the recording ends after frame 0 without its closing line"},
        {header + good, "line 3: the recording ends after frame 1 without its closing line"},
        {header + good + R"({"end":2})", "line 3: field 'end': expected 1"},
        {header + good + "{\"end\":1}\n" + good, "line 4: field 'line': after the closing line"},
    };
    for (const auto& [text, message] : cases) {
        WriteText(File("bad.rec"), text);
        try {
            // Read has to throw; if it returns, the next line reports the case as failed. An
            // exception of another type is not caught here and fails the test as well.
            App::Recording::Read(File("bad.rec"));
            ADD_FAILURE() << "read a bad recording; wanted: " << message;
        } catch (const App::RecordingError& e) {
            // The file name and the message are looked for as one piece, so the line and field
            // must follow the name directly.
            EXPECT_NE(std::string(e.what()).find(File("bad.rec").string() + ": " + message),
                      std::string::npos)
                << e.what();
        }
    }
    // What is not a regular file is refused without blocking, saying what it is.
    ASSERT_EQ(::mkfifo(File("fifo.rec").c_str(), 0600), 0);
    // Opening a FIFO that has no writer would wait forever, and /dev/zero never comes to an end,
    // so both have to be refused before any reading. The empty name gives the test's folder
    // itself.
    const std::vector<std::pair<std::filesystem::path, std::string>> files = {
        {File("missing.rec"), "missing.rec: can't read: No such file or directory"},
        {"/dev/zero", "/dev/zero: can't read: a character device, not a regular file"},
        {File("fifo.rec"), "fifo.rec: can't read: a FIFO, not a regular file"},
        {File(""), ": can't read: a folder, not a regular file"},
    };
    for (const auto& [file, message] : files) {
        try {
            App::Recording::Read(file);
            ADD_FAILURE() << "read " << file;
        } catch (const App::RecordingError& e) {
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
        }
    }
}

// Frames are read one at a time: the first is there before the rest of the file is looked at.
TEST_F(RecordingTest, FramesAreReadAsTheReplayGoes) {
    App::RecordingWriter writer(File("run.rec"), Header());
    for (const RecordedFrame& f : Frames()) writer.Write(f);
    ASSERT_TRUE(writer.Close());
    std::ifstream in(File("run.rec"));
    std::string header, first;
    std::getline(in, header);
    std::getline(in, first);
    // The header and first frame are copied as the writer made them. The second frame has the
    // right number, so only its hash can be the reason it is refused.
    WriteText(File("spoilt.rec"), header + "\n" + first + "\n{\"f\":2,\"hash\":\"nope\"}\n");
    App::RecordingReader reader(File("spoilt.rec"));
    EXPECT_EQ(reader.Header().mapRotation, 7);
    // This succeeds though the next line of the file is bad; a reader that parsed the whole file
    // up front would have thrown in its constructor.
    const RecordedFrame* frame = reader.Next();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->hash, Frames().front().hash);
    EXPECT_THROW(reader.Next(), App::RecordingError);
}

// The cause of a recording that can't be made is named, and known before the run plays.
TEST_F(RecordingTest, ARecordingThatCantBeCreatedSaysWhy) {
    std::filesystem::create_directory(File("folder"));
    ASSERT_EQ(::mkfifo(File("fifo").c_str(), 0600), 0);
    // For a missing folder the message names the parent, which is what has to be created, and not
    // the recording. /dev/full can be opened and fails only when written to, so it shows that the
    // kind of file is checked, not just whether it opens.
    const std::vector<std::pair<std::filesystem::path, std::string>> cases = {
        {File("no/such/run.rec"), "can't create the recording: no folder " + File("no/such").string()},
        {File("folder"), "can't create the recording: a folder, not a regular file"},
        {File("fifo"), "can't create the recording: a FIFO, not a regular file"},
        {"/dev/full", "can't create the recording: a character device, not a regular file"},
    };
    for (const auto& [file, message] : cases) {
        try {
            // Making the writer is enough to get the error: no frame is written and Close is not
            // called.
            App::RecordingWriter writer(file, Header());
            ADD_FAILURE() << "recorded into " << file;
        } catch (const App::RecordingError& e) {
            EXPECT_NE(std::string(e.what()).find(file.string() + ": " + message), std::string::npos)
                << e.what();
        }
    }
}

}  // namespace
