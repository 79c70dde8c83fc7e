/*
 * Draws one id for all camera behaviours on first use.
 */
#include "camera/CameraBehaviourBase.h"

#include "runtime/UniqueIdGenerator.h"

namespace hitch {

int CameraBehaviourBase::ClassId() {
    static const int id = UniqueIdGenerator::GetUniqueId();
    return id;
}

}  // namespace hitch
