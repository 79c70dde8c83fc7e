/*
 * Builds object hierarchies from template and scene JSON in two phases. A Builder first makes the
 * objects, transforms and components, expanding instanced templates on the way, while it registers
 * local ids and queues the field reads. Finish then reads the queued fields, when the ids are
 * known, so a reference may point to an object that comes later in the file; after that it applies
 * the enabled flags and lastly activates the top objects. The queue holds pointers into the JSON
 * documents, so these must outlive Finish. The ObjectLoader functions use one Builder per load and
 * destroy what it made when a step throws.
 */
#include "platform/assets/ObjectLoader.h"

#include <deque>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string_view>
#include <unordered_map>

#include "platform/assets/AssetDatabase.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/FieldReader.h"
#include "platform/core/SmallObjectAllocator.h"

namespace hitch::platform {

namespace {

using nlohmann::json;

// Built on first use, so a transform type can be registered from another file's static
// initialiser.
std::unordered_map<std::string, ObjectLoader::TransformFactory>& TransformTypes() {
    static std::unordered_map<std::string, ObjectLoader::TransformFactory> types;
    return types;
}

// Limits the templates open at once: BuildInstance refuses to open one while 16 are on its stack.
constexpr size_t kMaxPrefabDepth = 16;
// Objects below objects, counted through instanced templates too. Far beyond any real
// hierarchy, and well within the stack the builder (and every walk of the hierarchy) needs.
constexpr size_t kMaxObjectDepth = 256;

// A long object path, shortened for a message: its first and last names.
std::string ShortPath(const std::string& path) {
    const size_t first = path.find('/');
    const size_t last = path.rfind('/');
    if (first == std::string::npos || first == last) return path;
    // `last` points at the slash, which stays in the tail: "a/b/c" becomes "a/…/c". With fewer
    // than two slashes there is nothing between the names to cut, and the path came back whole
    // above.
    return path.substr(0, first) + "/…" + path.substr(last);
}

// The parts one after another, in one allocation: object paths are made for every object and
// component of a load.
std::string Join(std::initializer_list<std::string_view> parts) {
    size_t size = 0;
    for (std::string_view p : parts) size += p.size();
    std::string joined;
    joined.reserve(size);
    for (std::string_view p : parts) joined.append(p);
    return joined;
}

// Fields written over a template's fields by an instance in another file.
struct OverrideFields {
    const json* fields;
    std::shared_ptr<const FieldSource> source;  // the other file's, resolving its ids
    std::string scope;
};

// A field read put off until all objects exist. `fields` points into a document owned by the
// caller or by documents_, and is null for a component without fields; such an entry is still
// queued so that an override can find the component.
struct PendingRead {
    Component* component;
    std::string typeName;
    const json* fields;
    std::shared_ptr<const FieldSource> source;  // resolving the file's ids
    std::string path;
    std::string scope;
    std::vector<OverrideFields> overrides;
};

// Serves one load: call BuildTop or BuildTopInactive for the roots, then Finish once, or
// DestroyAll if either threw. Ids, queued reads and parsed templates are shared by all roots built
// with the same Builder.
class Builder {
public:
    // Builds one top-level object (a template root or a scene root) and everything below it.
    GameObject* BuildTop(const json& node, const std::string& file, Transform* parent, Scene* scene) {
        return BuildNode(node, file, parent, scene, "", "", true);
    }
    /// The same, as if the node's "active" member were false.
    GameObject* BuildTopInactive(const json& node, const std::string& file, Transform* parent) {
        // The node is recognised later by its address, so BuildNode and BuildInstance must be
        // handed this very object, not a copy.
        inactiveTop_ = &node;
        return BuildNode(node, file, parent, nullptr, "", "", true);
    }

    // The order matters: fields first, then enabled flags, then activation, so that objects wake
    // up with their final values. Flags are applied in the order they were recorded, so an
    // override's flag, added after the component's own, wins. Each step may destroy objects, hence
    // the checks.
    void Finish() {
        ReadAllFields();
        for (auto& [component, enabled] : enables_)
            if (!component->IsDestroyed()) component->SetEnabled(enabled);
        for (auto& [go, active] : tops_)
            if (!go->IsDestroyed()) go->SetActive(active);
    }

    // A root is entered in tops_ before its components and children are built, so a tree that
    // failed halfway through them is still found here.
    void DestroyAll() {
        for (auto& [go, active] : tops_) Object::Destroy(go);
        tops_.clear();
    }

    const std::vector<std::pair<GameObject*, bool>>& Tops() const { return tops_; }

private:
    // The readers of a file while objects are made (no references yet), and while fields are
    // read (references resolve in the scope of the read at hand).
    struct FileSources {
        std::shared_ptr<const FieldSource> plain, resolving;
    };
    // Makes one pair per file, shared by its readers. The returned reference stays valid while
    // other files are added, since an unordered_map does not move its elements; BuildNode relies
    // on this across its recursion. The resolving source captures this Builder and must not be
    // used after it is gone.
    const FileSources& Sources(const std::string& file) {
        auto it = sources_.find(file);
        if (it == sources_.end()) {
            FileSources made{std::make_shared<const FieldSource>(FieldSource{file, nullptr}),
                             std::make_shared<const FieldSource>(FieldSource{
                                 file, [this](const std::string& localId) { return Resolve(localId); }})};
            it = sources_.emplace(file, std::move(made)).first;
        }
        return it->second;
    }
    const std::shared_ptr<const FieldSource>& Plain(const std::string& file) { return Sources(file).plain; }

    // Looks an id up in the scope of the read at hand; the leading '#' is optional. In scope
    // "truck/", "#wheel" is looked up as "truck/wheel"; from the outer file, with an empty scope,
    // "#truck/wheel" reaches the same object. An unknown id or a destroyed object gives null.
    Object* Resolve(const std::string& localId) {
        const std::string_view id = !localId.empty() && localId[0] == '#'
                                        ? std::string_view(localId).substr(1)
                                        : std::string_view(localId);
        key_.assign(*readScope_);
        key_.append(id);
        auto it = ids_.find(key_);
        if (it == ids_.end()) return nullptr;
        return it->second->IsDestroyed() ? nullptr : it->second;
    }

    static const json* Member(const json& node, const char* name) {
        auto it = node.find(name);
        return it == node.end() ? nullptr : &*it;
    }

    void RegisterId(const std::string& fullId, Object* object, const FieldReader& reader, const char* field) {
        // `fullId` carries its scope, so an empty id inside an instance arrives as "truck/"; the
        // test for a final slash catches it.
        if (fullId.empty() || fullId.back() == '/') reader.Fail(field, "a local id must not be empty");
        if (!ids_.emplace(fullId, object).second)
            reader.Fail(field, "the local id '" + fullId + "' is used twice");
    }

    // Makes one object and, by recursion, those below it. A node with "prefab" goes to
    // BuildInstance instead, which comes back here with the template's root. `scope` prefixes the
    // ids, `parentPath` serves the error messages, and `top` marks a root whose activation waits
    // for Finish.
    GameObject* BuildNode(const json& node, const std::string& file, Transform* parent, Scene* scene,
                          const std::string& scope, const std::string& parentPath, bool top) {
        if (!node.is_object())
            throw AssetError(file, parentPath.empty() ? "/" : ShortPath(parentPath),
                             "an object entry must be a JSON object");
        // The count stands at 256 when the 257th level is refused. An instance takes two levels,
        // one for its own node and one for the template's root.
        if (depth_ >= kMaxObjectDepth)
            throw AssetError(file, ShortPath(parentPath),
                             "objects are nested " + std::to_string(depth_ + 1) + " deep; at most " +
                                 std::to_string(kMaxObjectDepth) + " levels of children are allowed");
        struct DepthGuard {
            size_t& depth;
            explicit DepthGuard(size_t& d) : depth(d) { ++depth; }
            ~DepthGuard() { --depth; }
        } guard(depth_);
        if (node.contains("prefab")) return BuildInstance(node, file, parent, scene, scope, parentPath, top);

        const std::shared_ptr<const FieldSource>& source = Plain(file);
        std::string name = "GameObject";
        // The object's own path needs its name, so errors in reading the name are reported under
        // the parent's path.
        FieldReader nameReader(node, source, parentPath.empty() ? "/" : parentPath);
        nameReader.Read("name", name);
        const std::string path = parentPath.empty() ? name : Join({parentPath, "/", name});
        FieldReader r(node, source, path);

        const json* transformNode = Member(node, "transform");
        if (transformNode && !transformNode->is_object()) r.Fail("transform", "expected an object");
        std::string transformType = "Transform";
        if (transformNode)
            FieldReader(*transformNode, source, Join({path, ".transform"})).Read("type", transformType);
        // The transform's class must be settled before the object exists, because CreateWith takes
        // the transform over.
        std::unique_ptr<Transform> transform;
        if (transformType == "Transform") {
            transform = std::make_unique<Transform>();
        } else {
            auto it = TransformTypes().find(transformType);
            if (it == TransformTypes().end())
                r.Fail("transform", "unknown transform type '" + transformType + "'");
            transform = it->second();
        }

        GameObject* go = GameObject::CreateWith(std::move(transform), name, parent, scene);
        bool active = true;
        if (&node == inactiveTop_)
            active = false;
        else
            r.Read("active", active);
        if (top) {
            // The top object stays inactive until every field is read, so Awake sees them.
            go->SetActive(false);
            tops_.emplace_back(go, active);
        } else {
            go->SetActive(active);
        }
        ReadObjectProperties(r, go);
        std::string id;
        if (r.Read("id", id)) RegisterId(scope + id, go, r, "id");

        if (transformNode) ReadTransform(*transformNode, transformType, go, file, path, scope);
        BuildComponents(node, r, go, file, path, scope);

        if (const json* children = Member(node, "children")) {
            if (!children->is_array()) r.Fail("children", "expected an array of objects");
            for (const json& child : *children)
                BuildNode(child, file, go->GetTransform(), nullptr, scope, path, false);
        }
        return go;
    }

    // Absent members change nothing, so the same method serves new objects, instances and
    // overrides, where what the template set must stay.
    static void ReadObjectProperties(FieldReader& r, GameObject* go) {
        int layer = 0;
        if (r.Read("layer", layer)) {
            if (layer < 0 || layer > 31) r.Fail("layer", "a layer must be from 0 to 31");
            go->SetLayer(layer);
        }
        std::string tag;
        if (r.Read("tag", tag)) go->SetTag(tag);
    }

    void ReadTransform(const json& node, const std::string& type, GameObject* go, const std::string& file,
                       const std::string& path, const std::string& scope) {
        std::string transformPath = Join({path, ".transform"});
        FieldReader tr(node, Plain(file), transformPath);
        Transform* t = go->GetTransform();
        Vector3 position = t->LocalPosition();
        if (tr.Read("position", position)) t->SetLocalPosition(position);
        Quaternion rotation = t->LocalRotation();
        if (tr.Read("rotation", rotation)) t->SetLocalRotation(rotation);
        Vector3 scale = t->LocalScale();
        if (tr.Read("scale", scale)) t->SetLocalScale(scale);
        std::string id;
        if (tr.Read("id", id)) RegisterId(scope + id, t, tr, "id");
        // Other transform classes read their own members (anchors, size, ...) in phase two.
        if (type != "Transform" && ComponentRegistry::Has(type))
            AddRead(t, type, &node, file, std::move(transformPath), scope);
    }

    void BuildComponents(const json& node, FieldReader& r, GameObject* go, const std::string& file,
                         const std::string& path, const std::string& scope) {
        const json* components = Member(node, "components");
        if (!components) return;
        if (!components->is_array()) r.Fail("components", "expected an array of components");
        for (size_t i = 0; i < components->size(); ++i) {
            const json& entry = (*components)[i];
            // Until the type is known, errors name the entry by number, as in
            // "Truck.components[2]"; afterwards they name it by type, as in "Truck [Wheel]".
            std::string entryPath = Join({path, ".components[", std::to_string(i), "]"});
            if (!entry.is_object())
                throw AssetError(file, entryPath, "a component entry must be a JSON object");
            FieldReader cr(entry, Plain(file), std::move(entryPath));
            std::string type;
            if (!cr.Read("type", type) || type.empty()) cr.Fail("type", "a component needs its type name");
            std::string componentPath = Join({path, " [", type, "]"});
            if (!ComponentRegistry::Has(type)) cr.Fail("type", "unknown component type '" + type + "'");
            Component* component = ComponentRegistry::Create(type, *go, componentPath);
            bool enabled = true;
            // Recorded, not applied: Finish sets the flag once the fields are read.
            if (cr.Read("enabled", enabled)) enables_.emplace_back(component, enabled);
            std::string id;
            if (cr.Read("id", id)) RegisterId(scope + id, component, cr, "id");
            const json* fields = Member(entry, "fields");
            if (fields && !fields->is_object()) cr.Fail("fields", "expected an object of fields");
            AddRead(component, type, fields, file, std::move(componentPath), scope);
        }
    }

    void AddRead(Component* component, const std::string& type, const json* fields, const std::string& file,
                 std::string path, const std::string& scope) {
        // The index stays right because reads_ only grows at its end; ApplyOverride uses it to get
        // from a component to its queued read.
        readIndex_[component] = reads_.size();
        reads_.push_back(
            PendingRead{component, type, fields, Sources(file).resolving, std::move(path), scope, {}});
    }

    // Builds the template's root in place of this node, then writes the node's own members over
    // it: name, active, layer, tag and pose, and last the overrides in array order. Later writes
    // win, and since an inner instance is finished before the one around it, the outer file has
    // the last word.
    GameObject* BuildInstance(const json& node, const std::string& file, Transform* parent, Scene* scene,
                              const std::string& scope, const std::string& parentPath, bool top) {
        FieldReader r(node, Plain(file), parentPath.empty() ? "/" : parentPath);
        std::string prefabPath;
        if (!r.Read("prefab", prefabPath) || prefabPath.empty())
            r.Fail("prefab", "expected a template asset path");
        // The file at the top is not on the stack, so a template that instances itself is caught
        // one level down, when it is already open as an instance.
        for (const std::string& open : prefabStack_)
            if (open == prefabPath) r.Fail("prefab", "the template '" + prefabPath + "' instances itself");
        if (prefabStack_.size() >= kMaxPrefabDepth) r.Fail("prefab", "templates are nested too deeply");

        const json& document = Document(prefabPath, r);
        std::string id;
        bool hasId = r.Read("id", id);
        if (hasId && id.empty()) r.Fail("id", "a local id must not be empty");
        // Gives every instance its own id space, so one template can be used twice without its ids
        // clashing. With id "truck" its "wheel" becomes "truck/wheel"; without an id the scope is
        // "~0/", then "~1/" and so on.
        const std::string innerScope = scope + (hasId ? id : "~" + std::to_string(anonymous_++)) + "/";

        prefabStack_.push_back(prefabPath);
        GameObject* go = BuildNode(document["root"], prefabPath, parent, scene, innerScope, parentPath, top);
        prefabStack_.pop_back();

        std::string name;
        if (r.Read("name", name)) go->SetName(name);
        // Computed after the renaming, so later errors show the instance's name. Paths already
        // queued for the template's components keep the name the template gave.
        const std::string path = parentPath.empty() ? go->Name() : Join({parentPath, "/", go->Name()});
        FieldReader ir(node, Plain(file), path);
        // BuildNode saw the template's root, not this node, so it recorded the template's own
        // "active"; that entry is corrected here.
        if (&node == inactiveTop_)
            SetTopActive(go, false);
        else
            ApplyActive(ir, go, top);
        ReadObjectProperties(ir, go);
        // The instance's id lives in the outer scope, beside the id the template's root may have
        // in the inner one; both lead to the same object.
        if (hasId) RegisterId(scope + id, go, ir, "id");
        if (const json* t = Member(node, "transform")) {
            if (!t->is_object()) ir.Fail("transform", "expected an object");
            ReadPose(*t, go, file, Join({path, ".transform"}));
        }

        if (const json* overrides = Member(node, "overrides")) {
            if (!overrides->is_array()) ir.Fail("overrides", "expected an array of overrides");
            for (size_t i = 0; i < overrides->size(); ++i)
                ApplyOverride((*overrides)[i], go, file, Join({path, ".overrides[", std::to_string(i), "]"}),
                              scope);
        }
        return go;
    }

    void ApplyActive(FieldReader& r, GameObject* go, bool top) {
        bool active = true;
        if (!r.Read("active", active)) return;
        // For a top object the wish is just noted in tops_: calling SetActive here would wake it
        // before its fields are read.
        if (top)
            SetTopActive(go, active);
        else
            go->SetActive(active);
    }

    void SetTopActive(GameObject* go, bool active) {
        for (auto& entry : tops_)
            if (entry.first == go) entry.second = active;
    }

    void ReadPose(const json& node, GameObject* go, const std::string& file, std::string path) {
        FieldReader tr(node, Plain(file), std::move(path));
        Transform* t = go->GetTransform();
        Vector3 v = t->LocalPosition();
        if (tr.Read("position", v)) t->SetLocalPosition(v);
        Quaternion q = t->LocalRotation();
        if (tr.Read("rotation", q)) t->SetLocalRotation(q);
        v = t->LocalScale();
        if (tr.Read("scale", v)) t->SetLocalScale(v);
    }

    // Changes one object of an instance: the instance itself when "path" is empty or absent,
    // otherwise the object found below it. Without "type" it touches the object's own properties
    // and pose; with "type" it also picks a component to change.
    void ApplyOverride(const json& entry, GameObject* instance, const std::string& file,
                       const std::string& path, const std::string& scope) {
        if (!entry.is_object()) throw AssetError(file, path, "an override must be a JSON object");
        FieldReader r(entry, Plain(file), path);
        std::string targetPath;
        r.Read("path", targetPath);
        GameObject* target = instance;
        if (!targetPath.empty()) {
            Transform* t = instance->GetTransform()->Find(targetPath);
            if (!t) r.Fail("path", "the template has no object '" + targetPath + "'");
            target = t->GetGameObject();
        }
        bool top = target == instance && IsTop(instance);
        ApplyActive(r, target, top);
        std::string name;
        if (r.Read("name", name)) target->SetName(name);
        ReadObjectProperties(r, target);
        if (const json* t = Member(entry, "transform")) {
            if (!t->is_object()) r.Fail("transform", "expected an object");
            ReadPose(*t, target, file, Join({path, ".transform"}));
        }

        std::string type;
        if (!r.Read("type", type)) {
            if (entry.contains("fields"))
                r.Fail("type", "fields need the type of the component they override");
            return;
        }
        int index = 0;
        r.Read("index", index);
        const json* fields = Member(entry, "fields");
        if (fields && !fields->is_object()) r.Fail("fields", "expected an object of fields");
        int seen = 0;
        for (auto& component : target->Components()) {
            auto it = readIndex_.find(component.get());
            if (it == readIndex_.end() || reads_[it->second].typeName != type) continue;
            // "index" counts components of the wanted type alone: with Wheel, Body, Wheel, index 1
            // passes the first Wheel (0), skips Body and takes the last. A negative or too large
            // index matches nothing and ends in the failure below.
            if (seen++ != index) continue;
            if (fields)
                reads_[it->second].overrides.push_back(
                    OverrideFields{fields, Sources(file).resolving, scope});
            bool enabled = true;
            if (r.Read("enabled", enabled)) enables_.emplace_back(component.get(), enabled);
            return;
        }
        r.Fail("type", "the object has no component '" + type + "' number " + std::to_string(index));
    }

    bool IsTop(GameObject* go) const {
        for (auto& entry : tops_)
            if (entry.first == go) return true;
        return false;
    }

    // Parses each template once per load. Queued reads point into these documents, so entries must
    // stay until Finish is done. The checks come before the insertion, so BuildInstance can rely
    // on a "root" object.
    const json& Document(const std::string& assetPath, FieldReader& r) {
        auto it = documents_.find(assetPath);
        if (it == documents_.end()) {
            json document;
            try {
                document = AssetDatabase::ReadJson(assetPath);
            } catch (const std::exception& e) {
                r.Fail("prefab", e.what());
            }
            if (!document.is_object() || !document.contains("root") || !document["root"].is_object())
                r.Fail("prefab", "the template '" + assetPath + "' has no \"root\" object");
            it = documents_.emplace(assetPath, std::make_unique<json>(std::move(document))).first;
        }
        return *it->second;
    }

    void ReadAllFields() {
        for (PendingRead& read : reads_) {
            if (read.component->IsDestroyed()) continue;
            // The component's own fields come first, then the overrides in the order they were
            // added, so a later one replaces just the members it names.
            if (read.fields) ReadFields(read, *read.fields, read.source, read.scope);
            for (const OverrideFields& o : read.overrides) ReadFields(read, *o.fields, o.source, o.scope);
        }
    }

    void ReadFields(PendingRead& read, const json& fields, const std::shared_ptr<const FieldSource>& source,
                    const std::string& scope) {
        // Resolve reads the scope from here: the source is shared by all instances of a file,
        // while the scope differs from one instance to the next. It must be set before the reader
        // is used.
        readScope_ = &scope;
        FieldReader reader(fields, source, read.path);
        try {
            ComponentRegistry::Read(read.typeName, *read.component, reader);
        } catch (const AssetError&) {
            // Passes on unchanged, as it already names its file and cause; other exceptions are
            // wrapped below with the file and the object path. This handler must stay ahead of the
            // general one.
            throw;
        } catch (const std::exception& e) {
            throw AssetError(source->file, read.path, std::string("reading the fields failed: ") + e.what());
        }
    }

    std::unordered_map<std::string, FileSources> sources_;
    const std::string* readScope_ = nullptr;  // the scope of the fields being read
    std::string key_;                         // scope + local id, reused by every lookup
    template <class K, class V>
    using PooledMap = std::unordered_map<K, V, std::hash<K>, std::equal_to<K>,
                                         platform::SmallObjectAllocator<std::pair<const K, V>>>;
    PooledMap<std::string, Object*> ids_;
    std::deque<PendingRead, platform::SmallObjectAllocator<PendingRead>> reads_;
    PooledMap<Component*, size_t> readIndex_;
    // May hold a component more than once; the last entry decides.
    std::vector<std::pair<Component*, bool>> enables_;
    // The roots, each with the active state it gets in Finish.
    std::vector<std::pair<GameObject*, bool>> tops_;
    std::unordered_map<std::string, std::unique_ptr<json>> documents_;
    std::vector<std::string> prefabStack_;
    const json* inactiveTop_ = nullptr;  // a top node made as if its "active" were false
    int anonymous_ = 0;
    size_t depth_ = 0;  // objects open in BuildNode
};

}  // namespace

void ObjectLoader::RegisterTransformType(const std::string& typeName, TransformFactory factory) {
    // Must run before a file uses the type. Registering a name again replaces its factory.
    TransformTypes()[typeName] = std::move(factory);
}

namespace {

// Common body of both Instantiate functions. Field reading and activation are over when it
// returns, so the caller may then drop `prefab`. On failure the roots built so far are destroyed
// and the same exception goes on to the caller.
GameObject* InstantiateTemplate(const json& prefab, const std::string& file, Transform* parent, Scene* scene,
                                bool inactive) {
    if (!prefab.is_object() || !prefab.contains("root"))
        throw AssetError(file, "", "a template file must hold an object with a \"root\" object");
    Builder builder;
    try {
        GameObject* root = inactive ? builder.BuildTopInactive(prefab["root"], file, parent)
                                    : builder.BuildTop(prefab["root"], file, parent, scene);
        builder.Finish();
        return root;
    } catch (...) {
        builder.DestroyAll();
        throw;
    }
}

}  // namespace

GameObject* ObjectLoader::Instantiate(const json& prefab, const std::string& file, Transform* parent,
                                      Scene* scene) {
    return InstantiateTemplate(prefab, file, parent, scene, false);
}

GameObject* ObjectLoader::InstantiateInactive(const json& prefab, const std::string& file,
                                              Transform* parent) {
    // Overrides whatever "active" the root has in the file; the caller activates the object when
    // it is ready. No scene is passed on.
    return InstantiateTemplate(prefab, file, parent, nullptr, true);
}

GameObject* ObjectLoader::InstantiatePrefab(const std::string& assetPath, Transform* parent, Scene* scene) {
    json document = AssetDatabase::ReadJson(assetPath);
    // The document is a local, which is enough because the queued reads are done before
    // Instantiate returns.
    return Instantiate(document, assetPath, parent, scene);
}

void ObjectLoader::LoadScene(const json& sceneDocument, const std::string& file, Scene& scene) {
    if (!sceneDocument.is_object()) throw AssetError(file, "", "a scene file must hold a JSON object");
    auto it = sceneDocument.find("objects");
    // A scene without "objects" is valid and stays empty.
    if (it == sceneDocument.end()) return;
    if (!it->is_array()) throw AssetError(file, "", "\"objects\" must be an array of objects");
    Builder builder;
    try {
        // One Builder for all roots: ids are shared across the scene, so roots can refer to one
        // another in either direction, and no root is activated until the fields of all of them
        // are read.
        for (const json& node : *it) builder.BuildTop(node, file, nullptr, &scene);
        builder.Finish();
    } catch (...) {
        builder.DestroyAll();
        throw;
    }
}

Scene* ObjectLoader::LoadSceneAsset(const std::string& assetPath) {
    return LoadSceneDocument(AssetDatabase::ReadJson(assetPath), assetPath);
}

Scene* ObjectLoader::LoadSceneDocument(const json& document, const std::string& assetPath) {
    // The scene is created before its content because the roots are built into it; if that fails,
    // it is unloaded again, so no partly filled scene stays behind.
    Scene* scene = SceneManager::CreateScene(AssetDatabase::FileNameWithoutExtension(assetPath), assetPath);
    try {
        LoadScene(document, assetPath, *scene);
    } catch (...) {
        SceneManager::UnloadScene(scene);
        throw;
    }
    return scene;
}

}  // namespace hitch::platform
