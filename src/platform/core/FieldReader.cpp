/*
 * Turns the members of a JSON object into typed values and reports bad content as an AssetError. A
 * read looks its field up through Member, returns false with the output untouched when it is
 * absent, and checks the JSON type before converting. Fail throws, so the code after a failed
 * check never runs. Nested readers share one FieldSource and extend the path, so an error deep in
 * a file still names its place. A reader only refers to its JSON object, which must outlive it.
 */
#include "platform/core/FieldReader.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>

namespace hitch::platform {

using nlohmann::json;

namespace {

// File "a.json", path "door.speed" and message "expected a number" give "a.json: door.speed:
// expected a number". An empty path is left out along with its colon.
std::string Compose(const std::string& file, const std::string& path, const std::string& message) {
    std::string s = file.empty() ? std::string("<memory>") : file;
    if (!path.empty()) s += ": " + path;
    return s + ": " + message;
}

bool IsNumber(const json& j) {
    return j.is_number();
}  // is_number excludes booleans
// Goes by how the number was parsed, not by its value: 3 passes, while 3.0 is held as a
// floating-point number and does not.
bool IsInteger(const json& j) {
    return j.is_number_integer() || j.is_number_unsigned();
}

// A number that fits a float: infinities, and values a float turns into one (1e300), are
// never meant.
float FiniteFloat(const FieldReader& r, const char* field, const json& j) {
    if (!j.is_number()) r.Fail(field, "expected a number");
    const double v = j.get<double>();
    // The range is tested as a double, before the cast, because converting a double outside the
    // float range is undefined behaviour.
    if (!std::isfinite(v) || std::fabs(v) > static_cast<double>(std::numeric_limits<float>::max()))
        r.Fail(field, "expected a finite number, got " + j.dump());
    return static_cast<float>(v);
}

}  // namespace

// The composed text becomes what(); the file and path are also kept apart so that a handler need
// not parse it.
AssetError::AssetError(const std::string& file, const std::string& path, const std::string& message)
    : std::runtime_error(Compose(file, path, message)), file_(file), path_(path) {}

FieldReader::FieldReader(const json& object, std::string file, std::string path, LocalIdResolver resolver)
    : FieldReader(object,
                  std::make_shared<const FieldSource>(FieldSource{std::move(file), std::move(resolver)}),
                  std::move(path)) {}

FieldReader::FieldReader(const json& object, std::shared_ptr<const FieldSource> source, std::string path)
    : object_(object), source_(std::move(source)), path_(std::move(path)) {
    // On a value that is not an object, find and contains just report nothing found. Without this
    // check an array or a string would read as an object with all its members missing, and every
    // default would silently stay.
    if (!object_.is_object()) throw AssetError(source_->file, path_, "expected an object");
}

std::string FieldReader::SubPath(std::string_view sub) const {
    if (path_.empty()) return std::string(sub);
    std::string path;
    // Room for both parts and the dot, so the appends below do not regrow the string.
    path.reserve(path_.size() + 1 + sub.size());
    path.append(path_).append(1, '.').append(sub);
    return path;
}

bool FieldReader::Has(const char* field) const {
    return object_.contains(field);
}

// Null means the field is absent. A field written as JSON null is present and gives a valid
// pointer, so the typed reads reject it instead of keeping the default; ReadReference is the one
// that accepts it. The pointer leads into the document and owns nothing.
const json* FieldReader::Member(const char* field) const {
    auto it = object_.find(field);
    return it == object_.end() ? nullptr : &*it;
}

// Takes the bare field name and adds this reader's own path, so callers must not prefix it
// themselves.
void FieldReader::Fail(const char* field, const std::string& message) const {
    throw AssetError(source_->file, SubPath(field), message);
}

FieldReader FieldReader::Child(const json& object, const std::string& subPath) const {
    return FieldReader(object, source_, SubPath(subPath));
}

bool FieldReader::Read(const char* field, bool& out) {
    const json* m = Member(field);
    if (!m) return false;
    if (!m->is_boolean()) Fail(field, "expected true or false");
    out = m->get<bool>();
    return true;
}

bool FieldReader::Read(const char* field, int64_t& out) {
    const json* m = Member(field);
    if (!m) return false;
    if (!IsInteger(*m)) Fail(field, "expected a whole number");
    // The parser holds non-negative whole numbers as unsigned, so 9223372036854775808, one past
    // the int64_t maximum, gets this far and would turn negative in the conversion below.
    if (m->is_number_unsigned() &&
        m->get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
        Fail(field, "number out of range");
    out = m->get<int64_t>();
    return true;
}

// Reads through the int64_t overload, which does the type checks, and then narrows. With a 32-bit
// int, 3000000000 passes the first step and is refused here, where a plain cast would wrap it.
bool FieldReader::Read(const char* field, int& out) {
    int64_t v = out;
    if (!Read(field, v)) return false;
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        Fail(field, "number out of range");
    out = static_cast<int>(v);
    return true;
}

bool FieldReader::Read(const char* field, unsigned& out) {
    int64_t v = out;
    if (!Read(field, v)) return false;
    // A negative number is refused here; the cast would turn -1 into the largest unsigned value.
    if (v < 0 || v > std::numeric_limits<unsigned>::max()) Fail(field, "number out of range");
    out = static_cast<unsigned>(v);
    return true;
}

bool FieldReader::Read(const char* field, double& out) {
    const json* m = Member(field);
    if (!m) return false;
    if (!IsNumber(*m)) Fail(field, "expected a number");
    const double v = m->get<double>();
    // Only infinities and NaN are refused, so 1e300 is valid here although the float overload
    // rejects it.
    if (!std::isfinite(v)) Fail(field, "expected a finite number");
    out = v;
    return true;
}

bool FieldReader::Read(const char* field, float& out) {
    const json* m = Member(field);
    if (!m) return false;
    out = FiniteFloat(*this, field, *m);
    return true;
}

bool FieldReader::Read(const char* field, std::string& out) {
    const json* m = Member(field);
    if (!m) return false;
    if (!m->is_string()) Fail(field, "expected a string");
    out = m->get<std::string>();
    return true;
}

namespace {

// Fills the first m.size() entries of `out` and leaves the rest as the caller set them, which is
// how optional trailing numbers get their defaults. With minCount equal to N the length must match
// exactly and the message says "3 numbers"; with 3 and 4 it says "3-4 numbers".
template <size_t N>
void ReadFloats(const FieldReader& r, const char* field, const json& m, float (&out)[N], size_t minCount) {
    if (!m.is_array() || m.size() < minCount || m.size() > N)
        r.Fail(field,
               "expected an array of " +
                   (minCount == N ? std::to_string(N) : std::to_string(minCount) + "-" + std::to_string(N)) +
                   " numbers");
    for (size_t i = 0; i < m.size(); ++i) {
        if (!m[i].is_number()) r.Fail(field, "expected an array of numbers");
        out[i] = FiniteFloat(r, field, m[i]);
    }
}

}  // namespace

bool FieldReader::Read(const char* field, Vector2& out) {
    const json* m = Member(field);
    if (!m) return false;
    // The reads go into a local array, so `out` changes only after both numbers have passed.
    float v[2] = {out.x, out.y};
    ReadFloats(*this, field, *m, v, 2);
    out = {v[0], v[1]};
    return true;
}

bool FieldReader::Read(const char* field, Vector3& out) {
    const json* m = Member(field);
    if (!m) return false;
    float v[3] = {out.x, out.y, out.z};
    ReadFloats(*this, field, *m, v, 3);
    out = {v[0], v[1], v[2]};
    return true;
}

bool FieldReader::Read(const char* field, Vector4& out) {
    const json* m = Member(field);
    if (!m) return false;
    float v[4] = {out.x, out.y, out.z, out.w};
    ReadFloats(*this, field, *m, v, 4);
    out = {v[0], v[1], v[2], v[3]};
    return true;
}

bool FieldReader::Read(const char* field, Quaternion& out) {
    const json* m = Member(field);
    if (!m) return false;
    if (m->is_object()) {
        // The child carries the field in its path, so a bad angle is reported at, for example,
        // "rotation.euler" and not just "rotation".
        FieldReader inner = Child(*m, field);
        Vector3 euler;
        // An object without "euler" is an error, not a missing value: the field itself was given.
        if (!inner.Read("euler", euler)) Fail(field, "expected [x,y,z,w] or {\"euler\": [x,y,z]}");
        out = Quaternion::Euler(euler);
        return true;
    }
    float v[4] = {out.x, out.y, out.z, out.w};
    ReadFloats(*this, field, *m, v, 4);
    // Hand-written components are rarely of exact unit length; [0, 0, 0, 2] becomes [0, 0, 0, 1].
    out = Quaternion(v[0], v[1], v[2], v[3]).normalized();
    return true;
}

bool FieldReader::Read(const char* field, Color& out) {
    const json* m = Member(field);
    if (!m) return false;
    if (m->is_string()) {
        if (!Color::TryParseHtml(m->get<std::string>().c_str(), out))
            Fail(field, "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
        return true;
    }
    // Alpha starts at 1, not at the field's present alpha: a colour written with three numbers is
    // opaque whatever the default was.
    float v[4] = {out.r, out.g, out.b, 1.0f};
    ReadFloats(*this, field, *m, v, 3);
    out = {v[0], v[1], v[2], m->size() == 4 ? v[3] : 1.0f};
    return true;
}

bool FieldReader::Read(const char* field, Rect& out) {
    const json* m = Member(field);
    if (!m) return false;
    float v[4] = {};
    ReadFloats(*this, field, *m, v, 4);
    out = {v[0], v[1], v[2], v[3]};
    return true;
}

// Keys gather in a local list and reach the curve only after the last one has passed, so a bad key
// leaves the old curve whole. An empty array is accepted and sets a curve with no keys.
bool FieldReader::Read(const char* field, AnimationCurve& out) {
    const json* m = Member(field);
    if (!m) return false;
    if (!m->is_array()) Fail(field, "expected an array of keys [time, value, inTangent, outTangent]");
    std::vector<Keyframe> keys;
    for (size_t i = 0; i < m->size(); ++i) {
        const json& k = (*m)[i];
        if (!k.is_array() || (k.size() != 2 && k.size() != 4))
            Fail(field, "key " + std::to_string(i) +
                            ": expected [time, value] or [time, value, inTangent, outTangent]");
        for (auto& n : k)
            if (!n.is_number()) Fail(field, "key " + std::to_string(i) + ": expected numbers");
        // A key of two numbers gets zero for both tangents, so [0.5, 2] reads the same as [0.5, 2,
        // 0, 0].
        Keyframe key{FiniteFloat(*this, field, k[0]), FiniteFloat(*this, field, k[1]), 0, 0};
        if (k.size() == 4) {
            key.inTangent = FiniteFloat(*this, field, k[2]);
            key.outTangent = FiniteFloat(*this, field, k[3]);
        }
        // Strictly increasing: keys at times 0, 1, 1 fail on the third. Keys are not sorted here,
        // so they must be written in order.
        if (!keys.empty() && key.time <= keys.back().time) Fail(field, "key times must increase");
        keys.push_back(key);
    }
    out.SetKeys(std::move(keys));
    return true;
}

bool FieldReader::Read(const char* field, std::vector<float>& out) {
    const json* m = Member(field);
    if (!m) return false;
    if (!m->is_array()) Fail(field, "expected an array of numbers");
    // The array replaces the default list and does not add to it. An empty array therefore empties
    // the list, while a missing field leaves it alone.
    out.clear();
    for (auto& n : *m) {
        if (!n.is_number()) Fail(field, "expected an array of numbers");
        out.push_back(FiniteFloat(*this, field, n));
    }
    return true;
}

bool FieldReader::Read(const char* field, std::vector<int>& out) {
    const json* m = Member(field);
    if (!m) return false;
    if (!m->is_array()) Fail(field, "expected an array of whole numbers");
    out.clear();
    for (auto& n : *m) {
        if (!IsInteger(n)) Fail(field, "expected an array of whole numbers");
        out.push_back(n.get<int>());
    }
    return true;
}

bool FieldReader::Read(const char* field, std::vector<std::string>& out) {
    const json* m = Member(field);
    if (!m) return false;
    if (!m->is_array()) Fail(field, "expected an array of strings");
    // Cleared only once the field is known to be an array, so a value of another type leaves the
    // old list in place.
    out.clear();
    for (auto& n : *m) {
        if (!n.is_string()) Fail(field, "expected an array of strings");
        out.push_back(n.get<std::string>());
    }
    return true;
}

namespace {

// The index of the member's name (or number) in `names`; none when it names no entry.
template <class Names>
std::optional<int> EnumIndex(const json& m, const Names& names) {
    // With the names "Off" and "On", both "On" and 1 give index 1, while "on" and 2 give none:
    // names must match exactly, and numbers must lie within the list.
    if (m.is_string()) {
        const std::string& s = m.get_ref<const std::string&>();
        int i = 0;
        for (const auto& name : names) {
            if (name == s) return i;
            ++i;
        }
    } else if (IsInteger(m)) {
        const int64_t v = m.get<int64_t>();
        if (v >= 0 && v < static_cast<int64_t>(names.size())) return static_cast<int>(v);
    }
    return std::nullopt;
}

template <class Names>
std::string NameList(const Names& names) {
    std::string list;
    for (const auto& n : names) {
        if (!list.empty()) list += ", ";
        list += n;
    }
    return list;
}

// Shared by both ReadEnum forms, whose name lists differ in type. The result is a position in
// `names`, so the list must start at value 0 and have no gaps. No return follows Fail because it
// never comes back.
template <class Names>
bool ReadEnumFrom(const FieldReader& r, const json* m, const char* field, int& out, const Names& names) {
    if (!m) return false;
    if (std::optional<int> i = EnumIndex(*m, names)) {
        out = *i;
        return true;
    }
    r.Fail(field, "expected one of: " + NameList(names));
}

}  // namespace

bool FieldReader::ReadEnum(const char* field, int& out, const std::vector<std::string>& names) {
    return ReadEnumFrom(*this, Member(field), field, out, names);
}

bool FieldReader::ReadEnum(const char* field, int& out, std::initializer_list<std::string_view> names) {
    return ReadEnumFrom(*this, Member(field), field, out, names);
}

Object* FieldReader::ReadReference(const char* field) {
    const json* m = Member(field);
    // A missing field and an explicit null look the same to the caller here; ReadRef asks Has
    // first to tell them apart.
    if (!m || m->is_null()) return nullptr;
    if (!m->is_string()) Fail(field, "expected a reference \"#localId\" or null");
    std::string id = m->get<std::string>();
    if (id.empty() || id[0] != '#') Fail(field, "expected a reference \"#localId\"");
    // The resolver gets the id without its mark: "#door" is looked up as "door".
    id.erase(0, 1);
    // A reader made without a resolver still accepts null, since that returned earlier.
    if (!source_->resolver) Fail(field, "references are not allowed here");
    Object* o = source_->resolver(id);
    if (!o) Fail(field, "no object with local id '" + id + "' in this file");
    return o;
}

bool FieldReader::ReadObject(const char* field, const std::function<void(FieldReader&)>& read) {
    const json* m = Member(field);
    if (!m) return false;
    if (!m->is_object()) Fail(field, "expected an object");
    // The child lives only for this call, so `read` must not keep a reference to it.
    FieldReader child = Child(*m, field);
    read(child);
    return true;
}

bool FieldReader::ReadEachReference(const char* field, const std::function<void()>& start,
                                    const std::function<void(FieldReader&)>& read) {
    const json* m = Member(field);
    if (!m) return false;
    if (!m->is_array()) Fail(field, "expected an array of references");
    start();
    for (size_t i = 0; i < m->size(); ++i) {
        // Each element is wrapped as the "ref" member of a temporary object, so the checks made
        // for a single reference, including null and wrong type, serve list elements too. The
        // reader refers to the wrapper, and both last for one turn of the loop. A bad third
        // element of "targets" under "door" is reported at "door.targets[2].ref".
        json wrapper = json::object();
        wrapper["ref"] = (*m)[i];
        FieldReader r(wrapper, source_, path_ + "." + field + "[" + std::to_string(i) + "]");
        read(r);
    }
    return true;
}

bool FieldReader::ReadArray(const char* field, const std::function<void(FieldReader&, size_t)>& read) {
    const json* m = Member(field);
    if (!m) return false;
    if (!m->is_array()) Fail(field, "expected an array");
    for (size_t i = 0; i < m->size(); ++i) {
        // Elements are checked one at a time, so `read` has already run for elements 0 and 1 when
        // element 2 turns out bad.
        if (!(*m)[i].is_object()) Fail(field, "element " + std::to_string(i) + ": expected an object");
        FieldReader child = Child((*m)[i], std::string(field) + "[" + std::to_string(i) + "]");
        read(child, i);
    }
    return true;
}

}  // namespace hitch::platform
