#pragma once
#include <any>

#include "platform/core/Component.h"

namespace hitch {

class GameUIFormLogic;

/// A behaviour inside a form that follows the form's lifecycle: the form calls these hooks
/// for each element of its list.
class StaticUIElement : public platform::Component {
public:
    GameUIFormLogic* ownerForm = nullptr;
    platform::Transform* CacheTransform() const { return cacheTransform_; }

    /// Caches the transform.
    virtual void OnInit(const std::any& userData);
    virtual void OnOpen(const std::any& /*userData*/) {}
    virtual void OnUpdate(float /*elapseSeconds*/, float /*realElapseSeconds*/) {}
    virtual void OnClose() {}
    virtual void OnDepthChanged(int /*sortingOrder*/) {}

protected:
    platform::Transform* cacheTransform_ = nullptr;
};

}  // namespace hitch
