/*
 * Checks the ways a picture leaves the renderer: screenshots asked for on the command line,
 * captures requested from code, render textures read back, and PNG encoding and decoding. The
 * fixture tests that draw build an app, then a render system on it, then the scene, and run frames
 * before they look for output; the render system is declared after the app and so is destroyed
 * first. The last test starts the real game binary and inspects the files it leaves behind.
 */
#include <filesystem>

#include "RenderTestSupport.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/ScreenCapture.h"

namespace hitch::platform::test {

namespace fs = std::filesystem;

class ScreenshotTest : public ::testing::Test {
protected:
    // Starts from an empty folder, because several tests take the presence of a file as proof that
    // it was just written.
    void SetUp() override {
        dir_ = fs::path(UniqueTempDir("hitch-screenshots"));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    // The extra strings stand in for command line options, which RenderSystem reads when it is
    // constructed. At two pixels per point, the screen of 40 by 72 points is 80 by 144 pixels.
    std::unique_ptr<HeadlessApp> MakeApp(std::vector<std::string> extra) {
        AppConfig config;
        config.width = 40;
        config.height = 72;
        config.extra = std::move(extra);
        return std::make_unique<HeadlessApp>(config);
    }
    // An unlit green box before a black background needs no light and gives nearly pure green at
    // the centre. The camera is never turned: from z = -4 its default direction already faces the
    // box.
    void Scene() {
        GameObject* cam = GameObject::Create("Camera");
        cam->GetTransform()->SetPosition({0, 0, -4});
        cam->AddComponent<Camera>()->SetBackgroundColor(Color(0, 0, 0, 1));
        GameObject* box = GameObject::Create("Box");
        box->AddComponent<MeshFilter>()->SetSharedMesh(Mesh::CreateBox());
        auto material = std::make_shared<Material>(Shader::Find("Hitch/Unlit"));
        material->SetColor(Color(0, 1, 0));
        box->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
    }
    fs::path dir_;
};

TEST_F(ScreenshotTest, CommandLineWritesTheRequestedFramesOffScreen) {
    const std::string first = (dir_ / "first.png").string(), second = (dir_ / "second.png").string();
    // Each path is followed by its own frame number. The checks after 3 and 5 frames hold whether
    // frames are counted from 0 or from 1: frame 2 is done and frame 4 is not, and later both are.
    auto app = MakeApp({"--screenshot", first, "--screenshot-frame", "2", "--screenshot", second,
                        "--screenshot-frame", "4"});
    RenderSystem render(app->App());  // headless + screenshots: off-screen GL
    EXPECT_EQ(render.Backend(), RenderBackend::Offscreen);
    Scene();
    app->Frames(3);
    EXPECT_TRUE(fs::exists(first));
    EXPECT_FALSE(fs::exists(second));
    app->Frames(2);
    ASSERT_TRUE(fs::exists(second));
    auto picture = Texture2D::LoadFromFile(first);
    EXPECT_EQ(picture->Width(), render.ScreenWidth());
    EXPECT_EQ(picture->Height(), render.ScreenHeight());
    EXPECT_EQ(render.ScreenWidth(), 80);  // the headless screen has two pixels per point
    const Color centre = picture->GetPixel(picture->Width() / 2, picture->Height() / 2);
    EXPECT_GT(centre.g, 0.8f);
    EXPECT_LT(picture->GetPixel(0, 0).g, 0.05f);
}

TEST_F(ScreenshotTest, BadScreenshotOptionsAreRefused) {
    auto unpaired = MakeApp({"--screenshot", (dir_ / "a.png").string()});
    EXPECT_THROW(RenderSystem(unpaired->App()), std::invalid_argument);
    // Drops the first app before the second is created, so the two never exist side by side.
    unpaired.reset();
    auto badFrame = MakeApp({"--screenshot", (dir_ / "a.png").string(), "--screenshot-frame", "ten"});
    EXPECT_THROW(RenderSystem(badFrame->App()), std::invalid_argument);
}

TEST_F(ScreenshotTest, WithoutScreenshotsHeadlessRunsUseTheNullRenderer) {
    auto app = MakeApp({});
    RenderSystem render(app->App());
    EXPECT_EQ(render.Backend(), RenderBackend::Null);
    Scene();
    // No picture is made here, yet the draw counter still rises, which shows that the scene went
    // through the pipeline.
    app->Frames(2);
    EXPECT_GT(render.Pipeline().Stats().mainDrawCalls, 0);
}

TEST_F(ScreenshotTest, CaptureAtASizeMultiplier) {
    auto app = MakeApp({});
    RenderSystem render(app->App(), RenderBackend::Offscreen);
    Scene();
    app->Frames(1);
    // This call returns the picture at once, at 160 by 288 for the factor 2. The variant below
    // writes a file instead, and the test runs another frame before opening it.
    auto texture = ScreenCapture::CaptureScreenshotAsTexture(2);
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->Width(), 2 * render.ScreenWidth());
    EXPECT_EQ(texture->Height(), 2 * render.ScreenHeight());
    EXPECT_GT(texture->GetPixel(texture->Width() / 2, texture->Height() / 2).g, 0.8f);

    const std::string path = (dir_ / "super.png").string();
    EXPECT_TRUE(ScreenCapture::CaptureScreenshot(path, 3));
    app->Frames(1);
    auto written = Texture2D::LoadFromFile(path);
    EXPECT_EQ(written->Width(), 3 * render.ScreenWidth());
    EXPECT_EQ(written->Height(), 3 * render.ScreenHeight());
}

TEST_F(ScreenshotTest, RenderTextureReadsBackIntoATextureAndPng) {
    auto app = MakeApp({});
    RenderSystem render(app->App(), RenderBackend::Offscreen);
    Scene();
    auto target = std::make_shared<RenderTexture>(24, 16, 24);
    std::vector<Camera*> cameras;
    Camera::GetAllCameras(cameras);
    // An ASSERT, since the next line uses the first entry.
    ASSERT_EQ(cameras.size(), 1u);
    cameras[0]->SetTargetTexture(target);
    app->Frames(1);
    auto texture = target->ToTexture2D();
    EXPECT_EQ(texture->Width(), 24);
    EXPECT_GT(texture->GetPixel(12, 8).g, 0.8f);
    const std::vector<uint8_t> png = texture->EncodeToPNG();
    Texture2D decoded(0, 0);
    ASSERT_TRUE(decoded.LoadImage(png));
    EXPECT_EQ(decoded.Width(), 24);
    EXPECT_EQ(decoded.Height(), 16);
    // PNG is lossless, so the decoded pixels must match exactly and no tolerance is given.
    EXPECT_EQ(decoded.GetPixel(12, 8), texture->GetPixel(12, 8));
    EXPECT_EQ(decoded.GetPixel(0, 15), texture->GetPixel(0, 15));  // rows keep their order
}

// Covers both ways of reporting trouble: LoadImage returns false for empty or broken bytes, while
// LoadFromFile throws and must name the path in its message. FAIL leaves the test when nothing is
// thrown.
TEST(Texture2DTest, DamagedImagesGiveClearErrors) {
    Texture2D t(2, 2);
    EXPECT_FALSE(t.LoadImage({}));
    EXPECT_FALSE(t.LoadImage({0x89, 'P', 'N', 'G', 1, 2, 3}));
    const std::string missing = ::testing::TempDir() + "no-such-image.png";
    try {
        Texture2D::LoadFromFile(missing);
        FAIL() << "expected an error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(missing), std::string::npos);
    }
}

}  // namespace hitch::platform::test

namespace hitch::platform::test {

// The game binary, windowed on SDL's off-screen video driver and headless through EGL.
TEST(ScreenshotCommandLineTest, GameWritesFrameNOfWindowedAndHeadlessRuns) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(::testing::TempDir()) / "hitch-cli-shots";
    // The folder name is the same on each run, so old pictures are cleared first; otherwise they
    // could pass for new ones.
    fs::remove_all(dir);
    fs::create_directories(dir);
    struct Run {
        std::string flags, file;
        int width, height;
    };
    // The same window size gives different pictures: one pixel per point when windowed, two when
    // headless.
    const Run runs[] = {{"", "windowed.png", 540, 960}, {"--headless", "headless.png", 1080, 1920}};
    for (const Run& run : runs) {
        const std::string png = (dir / run.file).string();
        // The variables before the program name apply to this one command and leave the test's own
        // environment alone. Running 4 frames leaves room for the shot at frame 2 before the game
        // quits, and the data folder keeps its files inside the temporary directory.
        const std::string command = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy " +
                                    std::string(HITCH_BINARY_PATH) + " " + run.flags +
                                    " --quiet --frames 4 --data-dir " + (dir / "data").string() +
                                    " --screenshot " + png + " --screenshot-frame 2";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        ASSERT_TRUE(fs::exists(png)) << command;
        auto picture = Texture2D::LoadFromFile(png);
        EXPECT_EQ(picture->Width(), run.width) << run.file;
        EXPECT_EQ(picture->Height(), run.height) << run.file;
    }
}

}  // namespace hitch::platform::test
