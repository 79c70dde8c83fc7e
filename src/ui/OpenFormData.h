#pragma once
#include <any>
#include <exception>
#include <functional>

#include "platform/framework/ReferencePool.h"

namespace hitch {

class GameUIFormLogic;

/// The form service's user data of one open request, from the reference pool.
class OpenFormData final : public platform::IReference {
public:
    std::any openUserData;
    int formType = -1;
    std::function<void(GameUIFormLogic*)> onComplete;
    std::function<void(std::exception_ptr)> onFailure;  ///< the load or the open handler failed

    void Clear() override {
        openUserData.reset();
        onComplete = nullptr;
        onFailure = nullptr;
        formType = -1;
    }
};

}  // namespace hitch
