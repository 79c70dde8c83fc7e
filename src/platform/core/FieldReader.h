#pragma once
#include <functional>
#include <initializer_list>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>
#include "platform/core/Object.h"
#include "platform/math/AnimationCurve.h"
#include "platform/math/Color.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector4.h"

namespace hitch::platform {

/// Bad content: names the file, the object path and the field.
class AssetError : public std::runtime_error {
public:
    AssetError(const std::string& file, const std::string& path, const std::string& message);
    const std::string& File() const { return file_; }
    const std::string& Path() const { return path_; }

private:
    std::string file_, path_;
};

/// Resolves a local id of the file being read to the object it names (a game object or component).
using LocalIdResolver = std::function<Object*(const std::string& localId)>;

/// What the readers of one file have in common: the file's name for messages and the resolver
/// of its local ids. Shared, so that a reader of each object or nested member costs no copy.
struct FieldSource {
    std::string file;
    LocalIdResolver resolver;
};

/// Reads the members of one JSON object into typed fields. A missing member keeps the
/// field's default; a member of the wrong type is an AssetError naming file, path and field.
/// Numbers are strict: a float never passes as an integer, a boolean never as a number.
class FieldReader {
public:
    FieldReader(const nlohmann::json& object, std::string file, std::string path,
                LocalIdResolver resolver = nullptr);
    /// A reader of one more object of a file whose source is made already (a loader reads
    /// many objects of one file).
    FieldReader(const nlohmann::json& object, std::shared_ptr<const FieldSource> source, std::string path);

    const nlohmann::json& Json() const { return object_; }
    const std::string& File() const { return source_->file; }
    const std::string& Path() const { return path_; }
    bool Has(const char* field) const;

    // Each returns true when the member was present and read.
    bool Read(const char* field, bool& out);
    bool Read(const char* field, int& out);
    bool Read(const char* field, unsigned& out);
    bool Read(const char* field, int64_t& out);
    bool Read(const char* field, float& out);
    bool Read(const char* field, double& out);
    bool Read(const char* field, std::string& out);
    bool Read(const char* field, Vector2& out);
    bool Read(const char* field, Vector3& out);
    bool Read(const char* field, Vector4& out);
    bool Read(const char* field, Quaternion& out);      ///< [x,y,z,w] or {"euler":[x,y,z]}
    bool Read(const char* field, Color& out);           ///< [r,g,b(,a)] or "#RRGGBB(AA)"
    bool Read(const char* field, Rect& out);            ///< [x,y,w,h]
    bool Read(const char* field, AnimationCurve& out);  ///< [[time,value,in,out], ...]
    bool Read(const char* field, std::vector<float>& out);
    bool Read(const char* field, std::vector<int>& out);
    bool Read(const char* field, std::vector<std::string>& out);
    /// An enum written by name; `names` lists the names in value order.
    bool ReadEnum(const char* field, int& out, const std::vector<std::string>& names);
    /// The same for a list written at the call, which then costs no allocation.
    bool ReadEnum(const char* field, int& out, std::initializer_list<std::string_view> names);
    template <class E>
    bool ReadEnum(const char* field, E& out, const std::vector<std::string>& names) {
        int v = static_cast<int>(out);
        bool r = ReadEnum(field, v, names);
        out = static_cast<E>(v);
        return r;
    }
    template <class E>
    bool ReadEnum(const char* field, E& out, std::initializer_list<std::string_view> names) {
        int v = static_cast<int>(out);
        bool r = ReadEnum(field, v, names);
        out = static_cast<E>(v);
        return r;
    }

    /// A reference to another object of the same file by local id ("#id"), or null.
    Object* ReadReference(const char* field);
    template <class T>
    bool ReadRef(const char* field, T*& out) {
        if (!Has(field)) return false;
        Object* o = ReadReference(field);
        if (!o) {
            out = nullptr;
            return true;
        }
        out = dynamic_cast<T*>(o);
        if (!out) Fail(field, "refers to an object of the wrong type");
        return true;
    }
    template <class T>
    bool ReadRef(const char* field, Ref<T>& out) {
        T* p = nullptr;
        bool r = ReadRef(field, p);
        if (r) out = Ref<T>(p);
        return r;
    }
    template <class T>
    bool ReadRefList(const char* field, std::vector<T*>& out);

    /// A nested object read by `read` with a reader for it (path extended by the field).
    bool ReadObject(const char* field, const std::function<void(FieldReader&)>& read);
    /// An array of objects, each read by `read` (path extended by field[index]).
    bool ReadArray(const char* field, const std::function<void(FieldReader&, size_t index)>& read);

    [[noreturn]] void Fail(const char* field, const std::string& message) const;
    FieldReader Child(const nlohmann::json& object, const std::string& subPath) const;

private:
    /// Calls `read` with a reader of one "ref" member per element of an array of references
    /// (path extended by field[index]); `start` runs once the field is known to be an array.
    bool ReadEachReference(const char* field, const std::function<void()>& start,
                           const std::function<void(FieldReader&)>& read);
    const nlohmann::json* Member(const char* field) const;
    /// `path_` extended by ".sub" (no dot after an empty path).
    std::string SubPath(std::string_view sub) const;
    const nlohmann::json& object_;
    std::shared_ptr<const FieldSource> source_;
    std::string path_;
};

template <class T>
bool FieldReader::ReadRefList(const char* field, std::vector<T*>& out) {
    return ReadEachReference(
        field, [&out] { out.clear(); },
        [&out](FieldReader& element) {
            T* p = nullptr;
            element.ReadRef("ref", p);
            out.push_back(p);
        });
}

}  // namespace hitch::platform
