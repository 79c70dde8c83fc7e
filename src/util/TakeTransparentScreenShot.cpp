/*
 * Renders one camera into a temporary texture with a see-through background and saves the pixels
 * as a PNG. Update polls the key and calls Take, which lends the camera the texture and a clear
 * background, draws it through the render pipeline, reads the pixels back and then returns both
 * settings. The key check, key reading and file naming come from TakeScreenShot. Once the camera
 * has been changed, control must reach the two restoring calls, or the game would go on drawing
 * into the texture.
 */
#include "util/TakeTransparentScreenShot.h"

#include <algorithm>
#include <fstream>
#include <memory>
#include <stdexcept>

#include "platform/core/Debug.h"
#include "platform/core/FieldReader.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderPipeline.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture.h"
#include "util/TakeScreenShot.h"

namespace hitch {

using namespace platform;

void TakeTransparentScreenShot::Update() {
    if (TakeScreenShot::Pressed(mTakeKey, mShift)) Take();
}

bool TakeTransparentScreenShot::Take() {
    RenderSystem* system = RenderSystem::Current();
    RenderPipeline* pipeline = RenderPipeline::Current();
    Camera* camera = mCamera.Get();
    if (!camera) camera = Camera::Main();
    if (!system || !pipeline) {
        Debug::LogWarning("No transparent screenshot: nothing renders in this run");
        return false;
    }
    if (!camera) {
        Debug::LogWarning("No transparent screenshot: there is no camera to render");
        return false;
    }
    // Only a warning: the shot still goes on and a file can still be written.
    if (!system->Device().ProducesPixels())
        Debug::LogWarning("The transparent screenshot is empty: the " + system->Device().Name() +
                          " renderer draws no pixels");
    const int size = std::max(1, mSize);
    // With mSize 2, a 1920 by 1080 screen gives a 3840 by 2160 picture.
    const int width = system->ScreenWidth() * size, height = system->ScreenHeight() * size;
    auto target = std::make_shared<RenderTexture>(width, height, 32, RenderTextureFormat::ARGB32);
    Texture2D picture(width, height);

    // The camera's own target (a reduced render size) and background come back afterwards.
    const std::shared_ptr<RenderTexture> previousTarget = camera->TargetTextureShared();
    const Color background = camera->BackgroundColor();
    Color clear = background;
    clear.a = 0;
    camera->SetTargetTexture(target);
    camera->SetBackgroundColor(clear);
    bool written = false;
    try {
        // Beside a camera viewport narrower than the screen (a wide screen) nothing is drawn:
        // transparent there too, not whatever the new texture held.
        RenderTexture* previousActive = RenderTexture::Active();
        RenderTexture::SetActive(target.get());
        target->Clear(true, true, Color::clear());
        RenderTexture::SetActive(previousActive);
        pipeline->RenderCamera(*camera);
        // ReadPixels takes its data from the active texture, so the target is made active again
        // after the camera has rendered.
        RenderTexture::SetActive(target.get());
        picture.ReadPixels(Rect(0, 0, static_cast<float>(width), static_cast<float>(height)), 0, 0);
        picture.Apply();
        RenderTexture::SetActive(previousActive);
        const std::string file = TakeScreenShot::NextFileName();
        picture.SaveToPNG(file);
        Debug::Log("Transparent screenshot written to " + file);
        written = true;
    } catch (const std::exception& e) {
        // The exception ends here, so the camera still gets its settings back and the caller sees
        // false.
        Debug::LogError(std::string("Transparent screenshot failed: ") + e.what());
    }
    camera->SetTargetTexture(previousTarget);
    camera->SetBackgroundColor(background);
    // Destroyed last, when the camera no longer points at it.
    Object::Destroy(target.get());
    return written;
}

void TakeTransparentScreenShot::Read(TakeTransparentScreenShot& c, FieldReader& reader) {
    TakeScreenShot::ReadTakeKey(reader, c.mTakeKey);
    reader.Read("mSize", c.mSize);
    reader.ReadRef("mCamera", c.mCamera);
    reader.Read("mShift", c.mShift);
}

}  // namespace hitch
