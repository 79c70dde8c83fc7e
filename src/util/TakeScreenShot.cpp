/*
 * Polls a key in Update and, on a matching press, saves the screen as a PNG under a time-stamped
 * name. Read fills the settings; the key test and the file naming are static and keep no state
 * between calls.
 */
#include "util/TakeScreenShot.h"

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <stdexcept>

#include "platform/core/Application.h"
#include "platform/core/Debug.h"
#include "platform/core/FieldReader.h"
#include "platform/render/ScreenCapture.h"
#include "util/DateTimeFormat.h"

namespace hitch {

using namespace platform;

void TakeScreenShot::Update() {
    if (!Pressed(mTakeKey, mShift)) return;
    // NextFileName throws when the folder cannot be made; catching here turns that into a log
    // entry, so the exception does not leave Update.
    try {
        const std::string file = NextFileName();
        if (!ScreenCapture::CaptureScreenshot(file, std::max(1, mSize)))
            Debug::LogWarning("No screenshot: nothing renders in this run");
    } catch (const std::exception& e) {
        Debug::LogError(std::string("Screenshot failed: ") + e.what());
    }
}

std::string TakeScreenShot::NextFileName() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    DateTimeFields fields;
    // tm_year counts from 1900 and tm_mon from 0, so 125 and 0 become 2025 and 1.
    fields.year = local.tm_year + 1900;
    fields.month = local.tm_mon + 1;
    fields.day = local.tm_mday;
    fields.hour = local.tm_hour;
    fields.minute = local.tm_min;
    fields.second = std::min(local.tm_sec, 59);  // a leap second shares the name of the one before
    const std::filesystem::path folder =
        std::filesystem::path(Application::PersistentDataPath()) / "screenshots";
    std::error_code ec;
    // An existing folder is no error, so this can run before every shot.
    std::filesystem::create_directories(folder, ec);
    if (ec) throw std::runtime_error("Cannot create the folder " + folder.string() + ": " + ec.message());
    return (folder / ("Screenshot_" + DateTimeFormat::Format(fields, "yyyy_MM_dd_HH_mm_ss") + ".png"))
        .string();
}

bool TakeScreenShot::Pressed(KeyCode key, bool shift) {
    if (key == KeyCode::None || !Input::GetKeyDown(key)) return false;
    const bool held = Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::RightShift);
    return held == shift;
}

void TakeScreenShot::ReadTakeKey(FieldReader& reader, KeyCode& key) {
    std::string name;
    // When Read returns false, key keeps its earlier value.
    if (!reader.Read("mTakeKey", name)) return;
    const KeyCode k = Input::KeyFromName(name);
    // None is also a valid setting, so the name itself tells it from an unknown key.
    if (k == KeyCode::None && name != "None") reader.Fail("mTakeKey", "unknown key '" + name + "'");
    key = k;
}

void TakeScreenShot::Read(TakeScreenShot& c, FieldReader& reader) {
    ReadTakeKey(reader, c.mTakeKey);
    // Stored as read; Update applies the lower limit of 1.
    reader.Read("mSize", c.mSize);
    reader.Read("mShift", c.mShift);
}

}  // namespace hitch
