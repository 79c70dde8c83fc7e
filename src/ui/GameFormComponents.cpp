#include "ui/GameFormComponents.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/uikit/Button.h"
#include "platform/uikit/Image.h"
#include "platform/uikit/RectTransform.h"
#include "platform/uikit/Text.h"
#include "ui/AppScoreForm.h"
#include "ui/FailForm.h"
#include "ui/FirstLevelHoldGuideForm.h"
#include "ui/FirstLevelReleaseGuideForm.h"
#include "ui/StaticUIElement.h"
#include "ui/VictoryForm.h"

namespace hitch {

using namespace platform;

namespace {

void ReadVictory(VictoryForm& f, FieldReader& r) {
    r.ReadRefList("allStaticElements", f.allStaticElements);
    r.ReadRef("titleRoot", f.titleRoot);
    r.ReadRef("coinRoot", f.coinRoot);
    r.ReadRef("gainCoinButton", f.gainCoinButton);
    r.ReadRef("gainCoinButtonText", f.gainCoinButtonText);
}
void ReadFail(FailForm& f, FieldReader& r) {
    r.ReadRefList("allStaticElements", f.allStaticElements);
    r.ReadRef("titleRoot", f.titleRoot);
    r.ReadRef("retryButton", f.retryButton);
}
void ReadAppScore(AppScoreForm& f, FieldReader& r) {
    r.ReadRefList("allStaticElements", f.allStaticElements);
    r.ReadRef("windowRoot", f.windowRoot);
    r.ReadRefList("starImages", f.starImages);
    r.ReadRef("submitText", f.submitText);
    r.ReadRef("cancelText", f.cancelText);
    r.Read("deActiveStarColor", f.deActiveStarColor);
    r.Read("activeStarColor", f.activeStarColor);
}
template <class Guide>
void ReadGuide(Guide& f, FieldReader& r) {
    r.ReadRefList("allStaticElements", f.allStaticElements);
    r.ReadRef("handRoot", f.handRoot);
    r.ReadRef("handImage", f.handImage);
}

void ReadHoldGuide(FirstLevelHoldGuideForm& f, FieldReader& r) {
    ReadGuide(f, r);
    r.ReadRef("contentRoot", f.contentRoot);
}

}  // namespace

void GameFormComponents::Register() {
    ComponentRegistry::Register<VictoryForm>("VictoryForm", &ReadVictory);
    ComponentRegistry::Register<FailForm>("FailForm", &ReadFail);
    ComponentRegistry::Register<AppScoreForm>("AppScoreForm", &ReadAppScore);
    ComponentRegistry::Register<FirstLevelHoldGuideForm>("FirstLevelHoldGuideForm",
                                                         &ReadHoldGuide);
    ComponentRegistry::Register<FirstLevelReleaseGuideForm>("FirstLevelReleaseGuideForm",
                                                            &ReadGuide<FirstLevelReleaseGuideForm>);
}

}  // namespace hitch
