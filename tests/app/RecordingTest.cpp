/*
 * Writes recordings, reads them back and checks that nothing is lost, then feeds the reader broken
 * files and checks how it reports them. Frames makes a run of twelve frames from one InputState,
 * so that held keys and pointer positions carry over as in play. The round trip compares the
 * header and each frame by exact value. The bad files are built from one good header and one good
 * frame line, each spoiled in a single place.
 */
#include "app/Recording.h"

#include <gtest/gtest.h>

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
    static void WriteText(const std::filesystem::path& file, const std::string& text) {
        // Binary mode keeps newlines and the zero byte of one case as they are. The stream is a
        // temporary, so the file is closed before the function returns.
        std::ofstream(file, std::ios::binary) << text;
    }
    App::RecordingHeader Header() const {
        App::RecordingHeader h;
        h.version = "1.2.3";
        // The largest 64-bit seed. A double can't hold it exactly, so a reader that went through
        // one would change it.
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
    Engine::InputState state;
    std::vector<RecordedFrame> frames;
    auto frame = [&](const std::function<void(Engine::InputState&)>& input, float dt = 0.02f,
                     Engine::Vector2Int screen = {540, 960}) {
        // BeginFrame comes before the input: it clears the last frame's edges, and those made by
        // this frame's input are still there when FrameInput::Of takes its copy.
        state.BeginFrame();
        input(state);
        // The hash grows by one per frame, so a frame read back in the wrong place shows up.
        frames.push_back({false, dt, screen, FrameInput::Of(state), 0x0123456789abcdefull + frames.size()});
    };
    frame([](auto&) {});
    frame([](auto& s) { s.PointerDown({10.5f, 20.25f}); });
    // 1/3 has no finite decimal form, so it comes back equal only if enough digits are written.
    frame([](auto& s) { s.PointerMove({11.0f, 1.0f / 3.0f}); });
    // No new input, only an unusual time step, which must be written all the same.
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
    // The same scroll as the frame before, now with the screen turned; the next frame returns to
    // 540 by 960.
    frame([](auto& s) { s.scrollDelta = {0.0f, -1.0f}; }, 0.02f, {960, 540});
    // Set afterwards, on the frame just added, since the helper always passes false.
    frames.back().pausedBefore = true;
    // Escape, held since two frames ago, is let go here, while F12 goes down and up in this frame
    // and again in the next.
    frame([](auto& s) {
        s.Release(KeyCode::Escape);
        s.Press(KeyCode::F12);
        s.Release(KeyCode::F12);
    });
    frame([](auto& s) {
        s.Press(KeyCode::F12);
        s.Release(KeyCode::F12);
    });
    // A quiet last frame, which must not inherit the F12 edges.
    frame([](auto&) {});
    return frames;
}

TEST_F(RecordingTest, ReadsBackEveryFrameAsWritten) {
    const std::vector<RecordedFrame> frames = Frames();
    App::RecordingWriter writer(File("run.rec"), Header());
    for (const RecordedFrame& f : frames) writer.Write(f);
    // Close before reading, so that everything written is in the file.
    ASSERT_TRUE(writer.Close());

    const App::Recording read = App::Recording::Read(File("run.rec"));
    EXPECT_EQ(read.header.version, "1.2.3");
    EXPECT_EQ(read.header.seed, 18446744073709551615ull);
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
    const std::string header =
        R"({"format":"tallgrass-recording","version":1,"game":"0.1.0","seed":5,"fixed_dt":0.02,"role":"",)"
        R"("matches":1,"autoplay":false,"map_rotation":0,"screen":[540,960]})"
        "\n";
    const std::string good = R"({"f":1,"hash":"0000000000000001"})"
                             "\n";
    // Pairs of file text and the message that must follow the path. The seed case cuts out the 8
    // characters of "seed":5 with its quotes and puts -5 in; 1e400 is too large for a double and
    // is reported as not JSON. The last case gives its length, 34, so that the string doesn't end
    // at the zero byte inside it.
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
    };
    for (const auto& [text, message] : cases) {
        WriteText(File("bad.rec"), text);
        try {
            App::Recording::Read(File("bad.rec"));
            // Reached only if Read didn't throw. An exception of another type isn't caught here
            // and fails the test as well.
            ADD_FAILURE() << "read a bad recording; wanted: " << message;
        } catch (const App::RecordingError& e) {
            EXPECT_NE(std::string(e.what()).find(File("bad.rec").string() + ": " + message),
                      std::string::npos)
                << e.what();
        }
    }
    // A file that can't be opened has no line or field, so only its name and the reason are
    // expected.
    try {
        App::Recording::Read(File("missing.rec"));
        ADD_FAILURE() << "read a missing recording";
    } catch (const App::RecordingError& e) {
        EXPECT_NE(std::string(e.what()).find("missing.rec: can't read"), std::string::npos) << e.what();
    }
}

}  // namespace
