/*
 * Checks the two screenshot components by reading back the files they write. The fixture tests
 * render in this process and either queue key events or call the component directly, while the
 * last test starts the game binary as a child process that reads its keys from a file. In both
 * cases the shots land in a screenshots folder below the data directory, where Shots lists them
 * and Load decodes them for pixel checks. Files stay in that folder for the rest of a test, so a
 * check that nothing was written has to come before the first successful shot.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "platform/core/Application.h"
#include "platform/input/Input.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderTestSupport.h"
#include "platform/render/RenderTexture.h"
#include "util/TakeScreenShot.h"
#include "util/TakeTransparentScreenShot.h"

namespace screen_shot_tools_test {

using namespace hitch;
using namespace hitch::platform;

namespace {

struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  ///< top row first
    // Four bytes per pixel: in a picture 32 wide, (2, 1) starts at byte (1 * 32 + 2) * 4 = 136.
    // Coordinates are not checked, so they must lie inside the picture.
    const uint8_t* At(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};

// A file that cannot be loaded is recorded as a test failure and gives a 0 x 0 picture with no
// pixels, so callers should check the size before they use At.
Picture Load(const std::string& path) {
    Picture p;
    std::shared_ptr<Texture2D> texture;
    try {
        texture = Texture2D::LoadFromFile(path);
    } catch (const std::exception& e) {
        ADD_FAILURE() << e.what();
        return p;
    }
    p.width = texture->Width();
    p.height = texture->Height();
    const std::vector<uint8_t>& raw = texture->RawData();  // bottom row first
    const size_t stride = static_cast<size_t>(p.width) * 4;
    // Walks the stored rows from last to first, which turns the bottom-up texture into a top-down
    // picture.
    for (int y = p.height - 1; y >= 0; --y)
        p.rgba.insert(p.rgba.end(), raw.begin() + static_cast<std::ptrdiff_t>(y * stride),
                      raw.begin() + static_cast<std::ptrdiff_t>((y + 1) * stride));
    return p;
}

std::vector<std::string> Shots(const std::string& dataDir) {
    std::vector<std::string> files;
    const std::filesystem::path folder = std::filesystem::path(dataDir) / "screenshots";
    std::error_code ec;
    // With the error code, a folder that does not exist yet gives an empty list instead of an
    // exception. The order of entries is unspecified, so the tests take the first one only after
    // checking that there is exactly one.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        files.push_back(entry.path().string());
    return files;
}

class ScreenShotToolsTest : public platform::test::RenderFixture {
protected:
    // The down events share one frame and the up events the next. Shift is queued ahead of F12,
    // and everything is released at the end, so a second call counts as a new key press.
    void Press(bool shift) {
        if (shift) Input::QueueKey(KeyCode::LeftShift, true);
        Input::QueueKey(KeyCode::F12, true);
        Frame();
        Input::QueueKey(KeyCode::F12, false);
        if (shift) Input::QueueKey(KeyCode::LeftShift, false);
        Frame();
    }
};

}  // namespace

TEST_F(ScreenShotToolsTest, TheTransparentShotKeepsTheCameraPictureWithAClearBackground) {
    Start(RenderBackend::Offscreen, 32, 48);
    RenderPipelineSettings::Current().SetHDR(true);
    ASSERT_TRUE(render_->Device().SupportsHDRTargets()) << "the shot goes through the HDR target";
    Camera* camera = MakeCamera();
    camera->SetBackgroundColor(Color(0.56f, 0.74f, 0.9f, 1));  // an opaque sky, as the level camera has
    MakeObject("Box", Mesh::CreateBox(), Color(0.1f, 0.3f, 0.9f, 1), Vector3::zero(), Vector3(2, 2, 2));
    auto own = std::make_shared<RenderTexture>(16, 24, 24);  // a reduced render size of the camera's own
    // The target is half the screen in each direction, so the size check below also shows that the
    // shot is scaled from the screen and not from this texture.
    camera->SetTargetTexture(own);
    auto* tool = GameObject::Create("Tools")->AddComponent<TakeTransparentScreenShot>();
    tool->mTakeKey = KeyCode::F12;
    tool->mShift = true;
    tool->mSize = 2;
    tool->mCamera = Ref<Camera>(camera);
    Frame();

    Press(false);  // without Shift this tool stays quiet
    EXPECT_TRUE(Shots(Application::PersistentDataPath()).empty());
    Press(true);
    const std::vector<std::string> shots = Shots(Application::PersistentDataPath());
    ASSERT_EQ(shots.size(), 1u);
    // The data directory comes first in the path, so this searches instead of matching the whole
    // text; the name is four digits and five groups of two.
    EXPECT_TRUE(std::regex_search(shots[0], std::regex(R"(/screenshots/Screenshot_\d{4}(_\d{2}){5}\.png$)")))
        << shots[0];
    const Picture picture = Load(shots[0]);
    ASSERT_EQ(picture.width, 2 * Width());
    ASSERT_EQ(picture.height, 2 * Height());
    const uint8_t* corner = picture.At(1, 1);
    EXPECT_EQ(corner[3], 0) << "the background is transparent";
    const uint8_t* centre = picture.At(picture.width / 2, picture.height / 2);
    EXPECT_EQ(centre[3], 255) << "the box is opaque";
    // Bytes 2 and 0 are blue and red. Tone mapping may shift the exact values, so only a clear
    // lead of blue is asked for.
    EXPECT_GT(centre[2], centre[0] + 60) << "and keeps its colour through the tone mapping";

    // The camera is as it was.
    EXPECT_EQ(camera->TargetTexture(), own.get());
    EXPECT_FLOAT_EQ(camera->BackgroundColor().a, 1.0f);
}

TEST_F(ScreenShotToolsTest, WithoutACameraSetTheMainCameraIsTakenAndNoneIsNoShot) {
    Start(RenderBackend::Offscreen, 16, 24);
    auto* tool = GameObject::Create("Tools")->AddComponent<TakeTransparentScreenShot>();
    tool->mSize = 0;  // counts as 1
    // No camera exists yet, so there is nothing to take. The single file counted further down also
    // shows that this failed call wrote none.
    EXPECT_FALSE(tool->Take());
    Camera* camera = MakeCamera();
    camera->GetGameObject()->SetTag("MainCamera");
    EXPECT_TRUE(tool->Take());
    const std::vector<std::string> shots = Shots(Application::PersistentDataPath());
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(Load(shots[0]).width, Width());
    EXPECT_EQ(camera->TargetTexture(), nullptr);
}

TEST_F(ScreenShotToolsTest, TheScreenShotTakesTheFrameAtItsSizeMultiplier) {
    Start(RenderBackend::Offscreen, 16, 24);
    // The background alpha is 0 here, so the opaque pixel expected at the end must come from the
    // tool and not from the camera colour.
    MakeCamera()->SetBackgroundColor(Color(0, 1, 0, 0));
    auto* tool = GameObject::Create("Tools")->AddComponent<TakeScreenShot>();
    tool->mTakeKey = KeyCode::F12;
    tool->mSize = 2;
    Press(true);  // Shift is another tool's
    EXPECT_TRUE(Shots(Application::PersistentDataPath()).empty());
    Press(false);
    const std::vector<std::string> shots = Shots(Application::PersistentDataPath());
    ASSERT_EQ(shots.size(), 1u);
    const Picture picture = Load(shots[0]);
    EXPECT_EQ(picture.width, 2 * Width());
    EXPECT_EQ(picture.height, 2 * Height());
    EXPECT_GT(picture.At(0, 0)[1], 200);
    EXPECT_EQ(picture.At(0, 0)[3], 255) << "the screen has no transparency";
}

namespace {

// An exit code of -1 stands for a process that could not be started or did not exit normally, for
// example one ended by a signal.
struct GameRun {
    int exitCode = -1;
    std::string output;
    std::string dataDir;
};

// The real game, headless and off-screen, with the keys pressed from an input file.
GameRun RunWithKeys(const std::string& name, const std::string& keys, int frames, const std::string& size) {
    GameRun run;
    run.dataDir = platform::test::UniqueTempDir("hitch-shots-" + name);
    std::filesystem::remove_all(run.dataDir);
    std::filesystem::create_directories(run.dataDir);
    const std::string input = run.dataDir + "/keys.txt";
    // The temporary stream is closed at the end of this statement, so the key file is complete
    // before the game starts.
    std::ofstream(input) << keys;
    // --screenshot asks for the off-screen renderer; its picture is the frame's own.
    const std::string cmd = std::string(HITCH_BINARY_PATH) + " --headless --quiet --size " + size +
                            " --seed 3 --frames " + std::to_string(frames) + " --data-dir " + run.dataDir +
                            " --input " + input + " --screenshot " + run.dataDir +
                            "/frame.png --screenshot-frame " + std::to_string(frames - 10) + " 2>&1";
    // The game's own picture is taken ten frames before the end, so `frames` must be larger than
    // 10. Error output is merged into the same pipe and can be shown when a check fails.
    FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe) return run;
    // The pipe is drained to its end before pclose; otherwise a game with much output could block
    // on a full pipe while this process waits for it.
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, n);
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

}  // namespace

TEST(ScreenShotToolsGameTest, F12AndShiftF12InTheStartSceneWriteTheScreenAndTheTransparentLevel) {
    // The 10 must match the one in RunWithKeys: both give frame 240, so the F12 shot and the
    // game's own picture show the same frame.
    constexpr int kFrames = 250, kShotFrame = kFrames - 10;  // the truck waits at the start by then
    const std::string f = std::to_string(kShotFrame);

    const GameRun screen =
        RunWithKeys("screen", "key " + f + " F12 down\nkey " + std::to_string(kShotFrame + 2) + " F12 up\n",
                    kFrames, "135x240");
    ASSERT_EQ(screen.exitCode, 0) << screen.output;
    std::vector<std::string> shots = Shots(screen.dataDir);
    ASSERT_EQ(shots.size(), 1u) << screen.output;
    const Picture shot = Load(shots[0]);
    const Picture frame = Load(screen.dataDir + "/frame.png");
    // The size option was 135x240, and the picture has two pixels for each of those units.
    ASSERT_EQ(shot.width, 270);
    ASSERT_EQ(shot.height, 480);
    EXPECT_EQ(shot.rgba, frame.rgba) << "F12 takes the whole picture of its frame, the UI included";

    // Shift goes down at frame 238, two frames before F12 at 240, and both are released at 242.
    // This run has its own data directory, so the first run's shot is not counted.
    const GameRun transparent =
        RunWithKeys("transparent",
                    "key " + std::to_string(kShotFrame - 2) + " LeftShift down\nkey " + f +
                        " F12 down\nkey " + std::to_string(kShotFrame + 2) + " F12 up\nkey " +
                        std::to_string(kShotFrame + 2) + " LeftShift up\n",
                    kFrames, "240x135");
    ASSERT_EQ(transparent.exitCode, 0) << transparent.output;
    shots = Shots(transparent.dataDir);
    ASSERT_EQ(shots.size(), 1u) << transparent.output;
    const Picture picture = Load(shots[0]);
    ASSERT_EQ(picture.width, 480);
    ASSERT_EQ(picture.height, 270);
    // The level's ground fills the camera's view; on this wide screen the camera draws its 9:16
    // view in the middle, and beside it the picture is transparent.
    int clearAtTheSides = 0, truck = 0, truckOpaque = 0;
    // Each row adds 0, 1 or 2 for its outermost pixels, so 270 rows give 540 when both edges are
    // clear all the way down.
    for (int y = 0; y < picture.height; ++y) {
        clearAtTheSides += picture.At(0, y)[3] == 0;
        clearAtTheSides += picture.At(picture.width - 1, y)[3] == 0;
        for (int x = 0; x < picture.width; ++x) {
            const uint8_t* p = picture.At(x, y);
            // The trailer's blue box and the cab's red, seen from behind in the middle.
            const bool blue = p[2] > 150 && p[2] > p[0] + 80 && p[2] > p[1] + 40;
            const bool red = p[0] > 150 && p[0] > p[1] + 80 && p[0] > p[2] + 80;
            // Only the middle half counts, x from 121 to 359. The 9:16 view is about 152 pixels
            // wide at this height, roughly 164 to 316, and so fits inside.
            if ((blue || red) && x > picture.width / 4 && x < picture.width * 3 / 4) {
                ++truck;
                if (p[3] == 255) ++truckOpaque;
            }
        }
    }
    EXPECT_EQ(clearAtTheSides, 2 * picture.height)
        << "where the camera draws nothing the picture is transparent";
    EXPECT_EQ(picture.At(picture.width / 2, picture.height / 2)[3], 255);
    // The limit is 480 * 270 / 60 = 2160 pixels. It also keeps the next check from passing with no
    // truck pixels at all.
    EXPECT_GT(truck, picture.width * picture.height / 60) << "the truck is in the middle of the picture";
    EXPECT_EQ(truckOpaque, truck) << "and is opaque";
}

}  // namespace screen_shot_tools_test
