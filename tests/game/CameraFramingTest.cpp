/*
 * Plays whole levels under the autopilot, without a window, and checks frame by frame that truck
 * and trailer stay inside the picture and, while driving, clear of the steering wheel. The corners
 * of the rig's mesh boxes are projected to pixels, and the resulting rectangle is compared with
 * the camera's and the wheel's. One test body runs twice: "drive" has to end at the victory form,
 * "crash" at the fail form.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "../platform/core/CoreTestSupport.h"
#include "camera/CameraBehaviourRaceNormal.h"
#include "camera/CameraEntity.h"
#include "flow/GameProcedure.h"
#include "flow/InGameNode.h"
#include "flow/LevelCameraSystem.h"
#include "flow/LevelCarSystem.h"
#include "game/GameMain.h"
#include "platform/async/AsyncScheduler.h"
#include "platform/core/GameObject.h"
#include "platform/math/Bounds.h"
#include "platform/math/Rect.h"
#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/sdk/AttributionAnalytics.h"
#include "platform/sdk/SocialSdk.h"
#include "platform/uikit/Canvas.h"
#include "platform/uikit/RectTransform.h"
#include "platform/uikit/RectTransformUtility.h"
#include "platform/vcam/CameraBrain.h"
#include "ui/BattleForm.h"
#include "ui/FailForm.h"
#include "ui/SteerWheel.h"
#include "ui/UIUtility.h"
#include "ui/VictoryForm.h"
#include "vehicle/CarEntity.h"
#include "vehicle/TrailerEntity.h"

namespace camera_framing_test {

using namespace hitch;
using namespace hitch::platform;

namespace {

// What the player sees of the rig: the truck and the trailer as drawn by the level camera.
class CameraFramingTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        // Scheduled tasks and installed SDKs are static and outlive a test, so leftovers from an
        // earlier one are dropped before a new app starts.
        AsyncScheduler::CancelAll();
        SocialSdk::Install(nullptr);
        AttributionAnalytics::Install(nullptr);
    }

    static AppConfig FreshConfig() {
        AppConfig config;
        // A directory of its own, emptied first, so that no save from another run decides how the
        // game starts.
        config.dataDir = platform::test::UniqueTempDir("hitch-framing");
        std::filesystem::remove_all(config.dataDir);
        std::filesystem::create_directories(config.dataDir);
        config.editor = true;
        return config;
    }

    // The screen rectangle, in pixels, of the corners of every mesh `root` draws (each mesh's
    // own box, turned with it).
    static Rect OnScreen(const Camera& camera, GameObject* root, bool& behind) {
        std::vector<MeshFilter*> meshes;
        root->GetComponentsInChildren<MeshFilter>(meshes, false);
        // The bounds start inside out, so the first projected corner replaces all four.
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        // Stays true if nothing under the root is drawn. An object without meshes then fails the
        // caller's check instead of handing back the inside-out rectangle.
        behind = true;
        for (MeshFilter* m : meshes) {
            if (!m->SharedMesh() || !m->GetComponent<MeshRenderer>()) continue;
            behind = false;
            const Bounds& b = m->SharedMesh()->GetBounds();
            const Vector3 lo = b.min(), hi = b.max();
            // The three bits of k choose the corner: k = 5, binary 101, takes hi.x, lo.y and hi.z.
            for (int k = 0; k < 8; ++k) {
                const Vector3 local(k & 1 ? hi.x : lo.x, k & 2 ? hi.y : lo.y, k & 4 ? hi.z : lo.z);
                const Vector3 s = camera.WorldToScreenPoint(m->GetTransform()->TransformPoint(local));
                // A point at or behind the near plane has no usable screen position, so depth is
                // tested before x and y are used. One such corner is enough to give up on the
                // whole object; the comma expression sets the flag and returns an empty rectangle.
                if (s.z <= camera.NearClipPlane()) return behind = true, Rect{};
                x0 = std::min(x0, s.x), y0 = std::min(y0, s.y), x1 = std::max(x1, s.x),
                y1 = std::max(y1, s.y);
            }
        }
        return {x0, y0, x1 - x0, y1 - y0};
    }

    static Rect WheelOnScreen(BattleForm& battle) {
        auto* area = dynamic_cast<RectTransform*>(battle.steerWheel->touchArea->GetTransform());
        Camera* ui = nullptr;
        // Climbs from the touch area until a canvas supplies an event camera; a canvas without one
        // does not stop the climb. If none is found, ui stays null and is passed on like that.
        for (Transform* t = area; t && !ui; t = t->Parent())
            if (auto* canvas = t->GetGameObject()->GetComponent<Canvas>()) ui = canvas->EventCamera();
        const Rect r = area->GetRect();
        const Vector2 a =
            RectTransformUtility::WorldToScreenPoint(ui, area->TransformPoint({r.xMin(), r.yMin(), 0}));
        const Vector2 b =
            RectTransformUtility::WorldToScreenPoint(ui, area->TransformPoint({r.xMax(), r.yMax(), 0}));
        // Minimum and absolute difference keep width and height positive, whichever corner lands
        // lower or further left.
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
    }

    static bool Inside(const Rect& inner, const Rect& outer) {
        // Shared edges count as inside, so a rig that just touches the border of the view passes.
        return inner.xMin() >= outer.xMin() && inner.xMax() <= outer.xMax() && inner.yMin() >= outer.yMin() &&
               inner.yMax() <= outer.yMax();
    }
    static bool Overlap(const Rect& a, const Rect& b) {
        // Strict comparisons: a rig whose lower edge is at y 300 does not overlap a wheel whose
        // top is at 300.
        return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
    }
    static std::string Describe(const Rect& r) {
        return "x " + std::to_string(r.xMin()) + "…" + std::to_string(r.xMax()) + ", y " +
               std::to_string(r.yMin()) + "…" + std::to_string(r.yMax());
    }
};

}  // namespace

// Driving a level to its win (the blend into the win camera included), and ramming walls until
// the level fails (reversing, jack-knifed, hit): the rig stays in the live camera's view and,
// while driving, clear of the wheel.
TEST_P(CameraFramingTest, TruckAndTrailerStayInViewAndClearOfTheWheel) {
    const bool drive = std::string(GetParam()) == "drive";
    platform::test::HeadlessApp app(FreshConfig());
    RegisterGameComponents();
    BuildStartScene();
    AppConfig autopilot;
    autopilot.extra = {"--autopilot", GetParam()};
    ASSERT_TRUE(StartAutopilot(autopilot));
    // The limit of 900 frames makes a start that never reaches the level fail at the next check
    // rather than hang.
    for (int i = 0; i < 900 && !dynamic_cast<InGameNode*>(GameProcedure::RunningNode()); ++i) app.Frames(1);
    ASSERT_NE(dynamic_cast<InGameNode*>(GameProcedure::RunningNode()), nullptr);

    const int resultForm = drive ? VictoryForm::UniqueId() : FailForm::UniqueId();
    // Each frame goes into one of these counts, with blending taking precedence over the other
    // two. They show at the end that the phases were really watched.
    int driving = 0, blending = 0, evaluating = 0;
    float deepest = 0;  // pixels the deepest part of the rig sank under the wheel's top
    std::string under;
    // Either the result form or the frame limit ends the loop; the check after it tells which.
    for (int frame = 0; frame < 5000 && !UIUtility::IsFormOpened(resultForm); ++frame) {
        app.Frames(1);
        LevelCarSystem* cars = LevelCarSystem::Current();
        CameraEntity* rig =
            LevelCameraSystem::Current() ? LevelCameraSystem::Current()->CurrentCamera() : nullptr;
        // Until the result form opens, the vehicles and the camera must exist on each frame. A gap
        // stops the test here instead of silently skipping the checks.
        ASSERT_TRUE(cars && cars->CarEntity() && cars->TrailerEntity() && rig) << "frame " << frame;
        const Camera& camera = *rig->Camera();
        const Rect view = camera.PixelRect();
        const bool blend = rig->CineBrain()->IsBlending();
        // The lookup goes by the base class's id but asks for the race type, so it gives null once
        // the camera carries another behaviour.
        const bool racing =
            rig->GetComponent<CameraBehaviourRaceNormal>(CameraBehaviourBase::ClassId()) != nullptr;
        (blend ? blending : racing ? driving : evaluating) += 1;
        BattleForm* battle = UIUtility::GetForm<BattleForm>(BattleForm::UniqueId());
        for (GameObject* part :
             {cars->CarEntity()->GetGameObject(), cars->TrailerEntity()->GetGameObject()}) {
            bool behind = false;
            const Rect seen = OnScreen(camera, part, behind);
            ASSERT_FALSE(behind) << part->Name() << " behind the camera, frame " << frame;
            ASSERT_TRUE(Inside(seen, view)) << part->Name() << " at " << Describe(seen) << " leaves the view "
                                            << Describe(view) << ", frame " << frame
                                            << (blend    ? " (blending)"
                                                : racing ? " (driving)"
                                                         : " (evaluation)");
            // The wheel matters only while the player steers, so blends and the evaluation camera
            // are left out, as are frames without a battle form.
            if (racing && !blend && battle) {
                const Rect wheel = WheelOnScreen(*battle);
                // Screen y grows upwards, so the depth is the wheel's top minus the rig's lower
                // edge: with the top at 400 and the edge at 380 it is 20 pixels. Only the worst
                // frame is kept, so the run goes on and a failure describes the deepest overlap
                // rather than the first.
                if (Overlap(seen, wheel) && wheel.yMax() - seen.yMin() > deepest) {
                    deepest = wheel.yMax() - seen.yMin();
                    under = part->Name() + " at " + Describe(seen) + " under the wheel at " +
                            Describe(wheel) + ", frame " + std::to_string(frame);
                }
            }
        }
    }
    EXPECT_TRUE(UIUtility::IsFormOpened(resultForm));
    EXPECT_EQ(deepest, 0) << under;
    // Guards against an empty pass: with hardly any driving frames, the wheel check above would
    // have had nothing to compare.
    EXPECT_GT(driving, 600);
    if (drive) {
        EXPECT_GT(blending, 60) << "the blend into the win camera was watched";
        EXPECT_GT(evaluating, 10);
    }
}

// The value is both the autopilot's argument and the test's own switch; a value other than "drive"
// makes the test wait for the fail form.
INSTANTIATE_TEST_SUITE_P(Autopilot, CameraFramingTest, ::testing::Values("drive", "crash"));

}  // namespace camera_framing_test
