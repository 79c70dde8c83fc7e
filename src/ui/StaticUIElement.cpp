/*
 * Stores the component's transform at init; an OnInit override must call this one, or
 * CacheTransform() stays null.
 */
#include "ui/StaticUIElement.h"

namespace hitch {

void StaticUIElement::OnInit(const std::any& /*userData*/) {
    cacheTransform_ = GetTransform();
}

}  // namespace hitch
