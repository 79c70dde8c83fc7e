/*
 * Fills the result and guide forms' fields from named data and registers their classes. Each Read
 * copies one form's references and values through the reader; Register lists the five classes.
 * State that the forms build up while running, such as open parameters and coroutine handles, is
 * not read here.
 */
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

// The two guide forms declare these members separately, without a common guide base, so a template
// matches them by name. A guide type lacking one of them fails to compile.
template <class Guide>
void ReadGuide(Guide& f, FieldReader& r) {
    r.ReadRefList("allStaticElements", f.allStaticElements);
    r.ReadRef("handRoot", f.handRoot);
    r.ReadRef("handImage", f.handImage);
}

}  // namespace

void VictoryForm::Read(VictoryForm& f, FieldReader& r) {
    r.ReadRefList("allStaticElements", f.allStaticElements);
    r.ReadRef("titleRoot", f.titleRoot);
    r.ReadRef("coinRoot", f.coinRoot);
    r.ReadRef("gainCoinButton", f.gainCoinButton);
    r.ReadRef("gainCoinButtonText", f.gainCoinButtonText);
}

void FailForm::Read(FailForm& f, FieldReader& r) {
    r.ReadRefList("allStaticElements", f.allStaticElements);
    // The string is the key in the data and the second argument the member it fills; renaming the
    // member alone leaves the data readable, renaming the key does not.
    r.ReadRef("titleRoot", f.titleRoot);
    r.ReadRef("retryButton", f.retryButton);
}

void AppScoreForm::Read(AppScoreForm& f, FieldReader& r) {
    r.ReadRefList("allStaticElements", f.allStaticElements);
    r.ReadRef("windowRoot", f.windowRoot);
    r.ReadRefList("starImages", f.starImages);
    r.ReadRef("submitText", f.submitText);
    r.ReadRef("cancelText", f.cancelText);
    // The colours are plain values, so they go through Read rather than ReadRef.
    r.Read("deActiveStarColor", f.deActiveStarColor);
    r.Read("activeStarColor", f.activeStarColor);
}

void FirstLevelHoldGuideForm::Read(FirstLevelHoldGuideForm& f, FieldReader& r) {
    ReadGuide(f, r);
    // Only the hold guide has a content root, since it alone hides its content while the home form
    // is up.
    r.ReadRef("contentRoot", f.contentRoot);
}

void FirstLevelReleaseGuideForm::Read(FirstLevelReleaseGuideForm& f, FieldReader& r) {
    ReadGuide(f, r);
}

// A new form in this group needs both its own Read and a line here.
void GameFormComponents::Register() {
    ComponentRegistry::Register<VictoryForm>();
    ComponentRegistry::Register<FailForm>();
    ComponentRegistry::Register<AppScoreForm>();
    ComponentRegistry::Register<FirstLevelHoldGuideForm>();
    ComponentRegistry::Register<FirstLevelReleaseGuideForm>();
}

}  // namespace hitch
