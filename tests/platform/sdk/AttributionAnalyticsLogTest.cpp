#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "../core/CoreTestSupport.h"
#include "platform/sdk/AttributionAnalyticsLog.h"

namespace attribution_analytics_log_test {

using namespace hitch::platform;

TEST(AttributionAnalyticsLogTest, TheDeveloperKeyIsMaskedInTheLog) {
    test::HeadlessApp app;  // a fresh data folder of this test's own
    const std::string file = Application::PersistentDataPath() + "/" + AttributionAnalyticsLog::FileName;
    AttributionAnalyticsLog log;
    log.Initialise("hitch-dev-key-android", "com.hitch.truckparking");
    std::ifstream in(file);
    std::string first;
    std::getline(in, first);
    auto line = nlohmann::json::parse(first);
    EXPECT_EQ(line["devKey"], "*****************roid");
    EXPECT_EQ(line["appId"], "com.hitch.truckparking");
}

}  // namespace attribution_analytics_log_test
