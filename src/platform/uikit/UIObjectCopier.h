#pragma once
#include <string>

namespace hitch::platform {

class GameObject;
class Transform;

/// Copies a UI object with all of its children: names, active flags, layers, tags, rect
/// transforms and the graphics (Image, RawImage, Text) with their looks. A component it does
/// not know how to copy is an error naming it and the object, so a copy never silently lacks
/// a part of its original.
class UIObjectCopier {
public:
    /// The copy of `original` under `parent`, named `name`; it is active (the original's own
    /// flag is not copied, a template is usually kept inactive); its children keep theirs.
    static GameObject* Copy(const GameObject& original, Transform* parent, const std::string& name);
};

}  // namespace hitch::platform
