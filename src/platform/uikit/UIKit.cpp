/*
 * Fills UI components from serialized fields and registers their types so that templates can
 * create them. Settings behind setters are read into a local that starts with the current value,
 * and the setter runs only when the reader reports success; public fields are handed to the reader
 * directly. Graphics first read their common fields through one helper, and texture paths are
 * resolved through the asset database.
 */
#include "platform/uikit/UIKit.h"

#include "platform/assets/AssetDatabase.h"
#include "platform/assets/ObjectLoader.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/render/Texture.h"
#include "platform/uikit/Button.h"
#include "platform/uikit/Canvas.h"
#include "platform/uikit/CanvasScaler.h"
#include "platform/uikit/EventSystem.h"
#include "platform/uikit/EventTrigger.h"
#include "platform/uikit/Image.h"
#include "platform/uikit/RawImage.h"
#include "platform/uikit/RectMask2D.h"
#include "platform/uikit/RectTransform.h"
#include "platform/uikit/ScrollRect.h"
#include "platform/uikit/Text.h"

namespace hitch::platform {

namespace {

// Shared by Image, RawImage and Text, so a field common to all graphics belongs here.
void ReadGraphic(Graphic& g, FieldReader& r) {
    Color c = g.GetColor();
    if (r.Read("color", c)) g.SetColor(c);
    bool raycast = g.RaycastTarget();
    if (r.Read("raycastTarget", raycast)) g.SetRaycastTarget(raycast);
}

// Turns a load exception into a reader failure that names the field at fault. No value is returned
// after Fail, so this depends on Fail not returning normally.
std::shared_ptr<Texture2D> LoadTexture(FieldReader& r, const char* field, const std::string& path) {
    try {
        return Texture2D::LoadFromFile(AssetDatabase::FilePath(path));
    } catch (const std::exception& e) {
        r.Fail(field, e.what());
    }
}

}  // namespace

void RectTransform::Read(RectTransform& t, FieldReader& r) {
    Vector2 v;
    // The assignment inside the argument puts the current anchor into `v` and passes `v` itself on
    // for the reader to overwrite. That lets one variable serve all five fields without carrying a
    // value from one to the next.
    if (r.Read("anchorMin", v = t.AnchorMin())) t.SetAnchorMin(v);
    if (r.Read("anchorMax", v = t.AnchorMax())) t.SetAnchorMax(v);
    if (r.Read("pivot", v = t.Pivot())) t.SetPivot(v);
    if (r.Read("sizeDelta", v = t.SizeDelta())) t.SetSizeDelta(v);
    if (r.Read("anchoredPosition", v = t.AnchoredPosition())) t.SetAnchoredPosition(v);
}

void Canvas::Read(Canvas& c, FieldReader& r) {
    RenderMode mode = c.GetRenderMode();
    if (r.ReadEnum("renderMode", mode, {"ScreenSpaceOverlay", "ScreenSpaceCamera"})) c.SetRenderMode(mode);
    float d = c.PlaneDistance();
    if (r.Read("planeDistance", d)) c.SetPlaneDistance(d);
    int order = c.SortingOrder();
    if (r.Read("sortingOrder", order)) c.SetSortingOrder(order);
}

void CanvasScaler::Read(CanvasScaler& s, FieldReader& r) {
    r.ReadEnum("uiScaleMode", s.uiScaleMode, {"ConstantPixelSize", "ScaleWithScreenSize"});
    r.ReadEnum("screenMatchMode", s.screenMatchMode, {"MatchWidthOrHeight", "Expand"});
    r.Read("referenceResolution", s.referenceResolution);
    r.Read("matchWidthOrHeight", s.matchWidthOrHeight);
    r.Read("scaleFactor", s.scaleFactor);
}

void Image::Read(Image& img, FieldReader& r) {
    ReadGraphic(img, r);
    std::string sprite;
    // An absent or empty name leaves the sprite as it was.
    if (r.Read("sprite", sprite) && !sprite.empty()) {
        // Procedural names win over files, so a texture whose path is just "circle" cannot be
        // loaded this way. Text that fails to parse, such as "ring:abc", is treated as a texture
        // path and reports its error from there.
        if (auto procedural = Sprite::FromProceduralName(sprite)) {
            img.SetSprite(*procedural);
        } else {
            auto s = std::make_shared<Sprite>();
            s->name = sprite;
            // Shape and uvRect keep their defaults, so the sprite shows the whole texture.
            s->texture = LoadTexture(r, "sprite", sprite);
            img.SetSprite(std::move(s));
        }
    }
    r.Read("preserveAspect", img.preserveAspect);
}

void RawImage::Read(RawImage& img, FieldReader& r) {
    ReadGraphic(img, r);
    std::string texture;
    // Takes file paths only; procedural names are not recognised here.
    if (r.Read("texture", texture) && !texture.empty()) img.SetTexture(LoadTexture(r, "texture", texture));
    r.Read("uvRect", img.uvRect);
}

void Text::Read(Text& t, FieldReader& r) {
    ReadGraphic(t, r);
    std::string s;
    // Unlike the sprite and texture names, an empty string is applied and clears the text.
    if (r.Read("text", s)) t.SetText(s);
    r.Read("fontSize", t.fontSize);
    r.Read("lineSpacing", t.lineSpacing);
    // The names follow the declaration order of TextAnchor, which the layout arithmetic in
    // OnPopulateMesh also relies on; change all three together.
    r.ReadEnum("alignment", t.alignment,
               {"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter", "MiddleRight",
                "LowerLeft", "LowerCenter", "LowerRight"});
    r.Read("wrap", t.wrap);
}

void Button::Read(Button& b, FieldReader& r) {
    bool on = b.Interactable();
    if (r.Read("interactable", on)) b.SetInteractable(on);
    Graphic* g = nullptr;
    // `g` starts as null rather than as the current target, so the setter must stay behind the
    // success check or an absent field would clear the target.
    if (r.ReadRef("targetGraphic", g)) b.SetTargetGraphic(g);
}

void ScrollRect::Read(ScrollRect& s, FieldReader& r) {
    // References go straight into the public fields. A viewport left null means the object's own
    // rectangle is used.
    r.ReadRef("content", s.content);
    r.ReadRef("viewport", s.viewport);
    r.Read("horizontal", s.horizontal);
    r.Read("vertical", s.vertical);
    r.ReadEnum("movementType", s.movementType, {"Unrestricted", "Elastic", "Clamped"});
    r.Read("elasticity", s.elasticity);
    r.Read("inertia", s.inertia);
    r.Read("decelerationRate", s.decelerationRate);
    r.Read("scrollSensitivity", s.scrollSensitivity);
}

void UIKit::RegisterComponents() {
    // RectTransform is registered in both places: the loader gets a factory under its type name,
    // and the registry lists it beside the ordinary components.
    ObjectLoader::RegisterTransformType("RectTransform", [] { return std::make_unique<RectTransform>(); });
    ComponentRegistry::Register<RectTransform>();
    // A new UI component needs its own line in this list before templates can use it.
    ComponentRegistry::Register<Canvas>();
    ComponentRegistry::Register<CanvasScaler>();
    ComponentRegistry::Register<Image>();
    ComponentRegistry::Register<RawImage>();
    ComponentRegistry::Register<Text>();
    ComponentRegistry::Register<Button>();
    ComponentRegistry::Register<EventTrigger>();
    ComponentRegistry::Register<RectMask2D>();
    ComponentRegistry::Register<ScrollRect>();
    ComponentRegistry::Register<EventSystem>();
}

}  // namespace hitch::platform
