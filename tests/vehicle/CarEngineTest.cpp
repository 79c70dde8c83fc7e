#include <gtest/gtest.h>

#include "vehicle/CarEngine.h"

namespace hitch {
namespace {

TEST(CarEngineTest, PowerRampsOverTheDurationAndResetsOnOtherControls) {
    const float dt = 1.0f / 60.0f;
    float p = 0;
    for (int i = 0; i < 30; ++i) p = CarEngine::NextPowerPercent(p, CarControlType::Drive, dt, 1.0f);
    EXPECT_NEAR(p, 0.5f, 1e-4f);
    // Switching straight to Reverse keeps the ramp.
    p = CarEngine::NextPowerPercent(p, CarControlType::Reverse, dt, 1.0f);
    EXPECT_NEAR(p, 0.5f + dt, 1e-4f);
    for (int i = 0; i < 100; ++i) p = CarEngine::NextPowerPercent(p, CarControlType::Reverse, dt, 1.0f);
    EXPECT_FLOAT_EQ(p, 1.0f);  // clamped
    for (CarControlType other : {CarControlType::None, CarControlType::Brake}) {
        EXPECT_FLOAT_EQ(CarEngine::NextPowerPercent(p, other, dt, 1.0f), 0.0f);
    }
    // From 0 the next Drive reaches full power after exactly the duration.
    p = 0;
    for (int i = 0; i < 120; ++i) p = CarEngine::NextPowerPercent(p, CarControlType::Drive, dt, 2.0f);
    EXPECT_NEAR(p, 1.0f, 1e-4f);
}

}  // namespace
}  // namespace hitch
