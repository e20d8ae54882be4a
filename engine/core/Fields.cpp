/*
 * Reads, writes and copies an object's authored fields through the one list that its VisitFields
 * gives. SetVisitor writes the field whose name matches, ReadVisitor turns fields into name and
 * FieldValue pairs, and WriteVisitor puts such pairs back by position. Nested structs arrive with
 * dotted names and enumerations as int, since FieldVisitor::Field converts them before the visitor
 * is called. A visitor can end the walk only by throwing, so the remaining fields are still
 * visited after a match.
 */
#include "engine/core/Fields.h"

#include <cxxabi.h>
#include <fmt/format.h>

#include <cstdlib>

namespace Engine {

std::string TypeNameOf(const std::type_info& type) {
    int status = 0;
    // The result is a malloc'd buffer, or null on failure, when the mangled name is used instead.
    // The text is copied into name before the buffer is freed, and free accepts null.
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    return name;
}

const char* FieldTypeName(const FieldValue& v) {
    // Looked up by the variant's index, so the entries must keep the order of the alternatives in
    // FieldValue: Vector2 is alternative 4 and names[4] is "Vector2". A new alternative needs its
    // entry at the same place.
    static constexpr const char* names[] = {
        "bool",    "int",        "float",        "string",      "Vector2",   "Vector3",
        "Vector4", "Quaternion", "Color32",      "Vector2Int",  "object",    "object list",
        "asset",   "float list", "Vector3 list", "string list", "asset list"};
    return names[v.index()];
}

namespace {

// Names the type a field wants, where there is no value to ask, in the same words as
// FieldTypeName. The last branch tests nothing, so a new type passed to Plain needs its own branch
// or it is reported as "string list".
template <class T>
const char* TypeLabel() {
    if constexpr (std::is_same_v<T, bool>)
        return "bool";
    else if constexpr (std::is_same_v<T, int>)
        return "int";
    else if constexpr (std::is_same_v<T, float>)
        return "float";
    else if constexpr (std::is_same_v<T, std::string>)
        return "string";
    else if constexpr (std::is_same_v<T, Vector2>)
        return "Vector2";
    else if constexpr (std::is_same_v<T, Vector3>)
        return "Vector3";
    else if constexpr (std::is_same_v<T, Vector4>)
        return "Vector4";
    else if constexpr (std::is_same_v<T, Quaternion>)
        return "Quaternion";
    else if constexpr (std::is_same_v<T, Color32>)
        return "Color32";
    else if constexpr (std::is_same_v<T, Vector2Int>)
        return "Vector2Int";
    else if constexpr (std::is_same_v<T, std::vector<float>>)
        return "float list";
    else if constexpr (std::is_same_v<T, std::vector<Vector3>>)
        return "Vector3 list";
    else
        return "string list";
}

// Holds the name as a view and the value by reference, so both must outlive the walk. The owner is
// its own copy and serves the error text.
class SetVisitor final : public FieldVisitor {
public:
    SetVisitor(std::string_view target, FieldValue& value, std::string owner)
        : _target(target), _value(value), _owner(std::move(owner)) {}

    bool found = false;

    void Visit(std::string_view n, bool& v) override { Plain(n, v); }
    void Visit(std::string_view n, int& v) override { Plain(n, v); }
    void Visit(std::string_view n, float& v) override {
        // Must come before Plain, which takes only the exact alternative: an int 3 becomes 3.0f
        // here but would be a mismatch there. Nothing converts the other way, so 3.0f for an int
        // field throws.
        if (n == _target && std::holds_alternative<int>(_value)) {
            found = true;
            v = static_cast<float>(std::get<int>(_value));
            return;
        }
        Plain(n, v);
    }
    void Visit(std::string_view n, std::string& v) override { Plain(n, v); }
    void Visit(std::string_view n, Vector2& v) override { Plain(n, v); }
    void Visit(std::string_view n, Vector3& v) override { Plain(n, v); }
    void Visit(std::string_view n, Vector4& v) override { Plain(n, v); }
    void Visit(std::string_view n, Quaternion& v) override { Plain(n, v); }
    void Visit(std::string_view n, Color32& v) override { Plain(n, v); }
    void Visit(std::string_view n, Vector2Int& v) override { Plain(n, v); }
    void Visit(std::string_view n, std::vector<float>& v) override { Plain(n, v); }
    void Visit(std::string_view n, std::vector<Vector3>& v) override { Plain(n, v); }
    void Visit(std::string_view n, std::vector<std::string>& v) override { Plain(n, v); }

    void VisitRef(std::string_view n, RefBase& ref) override {
        if (n != _target) return;
        found = true;
        Object* const* o = std::get_if<Object*>(&_value);
        // Mismatch always throws, so o is not null on the next line, where the reference itself
        // judges whether the object fits.
        if (!o) Mismatch(fmt::format("a reference to {}", TypeNameOf(ref.TargetType())));
        if (!ref.Assign(*o)) Mismatch(fmt::format("a reference to {}", TypeNameOf(ref.TargetType())));
    }
    void VisitRefList(std::string_view n, RefListBase& list) override {
        if (n != _target) return;
        found = true;
        const auto* l = std::get_if<ObjectList>(&_value);
        // RefList::AssignAll builds the new list apart and moves it in once each object has
        // fitted, so a mismatch leaves the old list whole.
        if (!l || !list.AssignAll(l->objects))
            Mismatch(fmt::format("a list of references to {}", TypeNameOf(list.ElementType())));
    }
    void VisitAsset(std::string_view n, std::shared_ptr<Asset>& asset,
                    bool (*accepts)(const Asset*)) override {
        if (n != _target) return;
        found = true;
        const auto* a = std::get_if<std::shared_ptr<Asset>>(&_value);
        // accepts lets null through, so a null asset clears the field. Without this test the
        // dynamic_pointer_cast in Field would quietly turn an asset of the wrong type into null.
        if (!a || !accepts(a->get())) Mismatch("an asset of another type");
        asset = *a;
    }
    void VisitAssetList(std::string_view n, std::vector<std::shared_ptr<Asset>>& assets,
                        bool (*accepts)(const Asset*)) override {
        if (n != _target) return;
        found = true;
        const auto* l = std::get_if<AssetList>(&_value);
        if (!l) Mismatch("a list of assets");
        // The member is untouched if this throws: assets is a temporary made by Field, which
        // rebuilds the member only after a normal return.
        for (const auto& a : l->assets)
            if (!accepts(a.get())) Mismatch("a list of assets of another type");
        assets = l->assets;
    }

private:
    template <class T>
    void Plain(std::string_view n, T& v) {
        if (n != _target) return;
        found = true;
        if (T* p = std::get_if<T>(&_value)) {
            v = *p;
        } else {
            Mismatch(TypeLabel<T>());
        }
    }
    [[noreturn]] void Mismatch(std::string_view expected) {
        throw std::invalid_argument(
            fmt::format("{}.{}: expected {}, got {}", _owner, _target, expected, FieldTypeName(_value)));
    }

    std::string_view _target;
    FieldValue& _value;
    std::string _owner;
};

// Reads every field in order (or only the one named).
class ReadVisitor final : public FieldVisitor {
public:
    explicit ReadVisitor(std::string_view only = {}) : _only(only) {}
    std::vector<std::pair<std::string, FieldValue>> values;

    void Visit(std::string_view n, bool& v) override { Add(n, v); }
    void Visit(std::string_view n, int& v) override { Add(n, v); }
    void Visit(std::string_view n, float& v) override { Add(n, v); }
    void Visit(std::string_view n, std::string& v) override { Add(n, v); }
    void Visit(std::string_view n, Vector2& v) override { Add(n, v); }
    void Visit(std::string_view n, Vector3& v) override { Add(n, v); }
    void Visit(std::string_view n, Vector4& v) override { Add(n, v); }
    void Visit(std::string_view n, Quaternion& v) override { Add(n, v); }
    void Visit(std::string_view n, Color32& v) override { Add(n, v); }
    void Visit(std::string_view n, Vector2Int& v) override { Add(n, v); }
    void Visit(std::string_view n, std::vector<float>& v) override { Add(n, v); }
    void Visit(std::string_view n, std::vector<Vector3>& v) override { Add(n, v); }
    void Visit(std::string_view n, std::vector<std::string>& v) override { Add(n, v); }
    // Stored as a plain Object*, which does not keep the target alive, so the values should be
    // used while the objects exist. Assets are stored as shared_ptr and do stay alive.
    void VisitRef(std::string_view n, RefBase& ref) override { Add(n, ref.TargetObject()); }
    void VisitRefList(std::string_view n, RefListBase& list) override { Add(n, ObjectList{list.Targets()}); }
    void VisitAsset(std::string_view n, std::shared_ptr<Asset>& asset, bool (*)(const Asset*)) override {
        Add(n, asset);
    }
    void VisitAssetList(std::string_view n, std::vector<std::shared_ptr<Asset>>& assets,
                        bool (*)(const Asset*)) override {
        Add(n, AssetList{assets});
    }

private:
    void Add(std::string_view n, FieldValue v) {
        if (!_only.empty() && n != _only) return;
        values.emplace_back(std::string(n), std::move(v));
    }
    std::string_view _only;
};

// Writes values in visiting order; used for copying between two objects of one type.
class WriteVisitor final : public FieldVisitor {
public:
    WriteVisitor(std::vector<std::pair<std::string, FieldValue>>& values,
                 const std::function<Object*(Object*)>& remap)
        : _values(values), _remap(remap) {}

    void Visit(std::string_view, bool& v) override { Take(v); }
    void Visit(std::string_view, int& v) override { Take(v); }
    void Visit(std::string_view, float& v) override { Take(v); }
    void Visit(std::string_view, std::string& v) override { Take(v); }
    void Visit(std::string_view, Vector2& v) override { Take(v); }
    void Visit(std::string_view, Vector3& v) override { Take(v); }
    void Visit(std::string_view, Vector4& v) override { Take(v); }
    void Visit(std::string_view, Quaternion& v) override { Take(v); }
    void Visit(std::string_view, Color32& v) override { Take(v); }
    void Visit(std::string_view, Vector2Int& v) override { Take(v); }
    void Visit(std::string_view, std::vector<float>& v) override { Take(v); }
    void Visit(std::string_view, std::vector<Vector3>& v) override { Take(v); }
    void Visit(std::string_view, std::vector<std::string>& v) override { Take(v); }
    void VisitRef(std::string_view, RefBase& ref) override {
        Object* o = std::get<Object*>(Next());
        // An empty remap keeps the same target. A given one receives the pointer just as it was
        // read, with no null test here.
        ref.Assign(_remap ? _remap(o) : o);
    }
    void VisitRefList(std::string_view, RefListBase& list) override {
        ObjectList l = std::get<ObjectList>(Next());
        if (_remap)
            for (auto& o : l.objects) o = _remap(o);
        list.AssignAll(l.objects);
    }
    void VisitAsset(std::string_view, std::shared_ptr<Asset>& asset, bool (*)(const Asset*)) override {
        // Copies the pointer, so both objects share one asset; remap is for scene objects only.
        asset = std::get<std::shared_ptr<Asset>>(Next());
    }
    void VisitAssetList(std::string_view, std::vector<std::shared_ptr<Asset>>& assets,
                        bool (*)(const Asset*)) override {
        assets = std::get<AssetList>(Next()).assets;
    }

private:
    // Position is the only link between a value and a field: the first call gives values[0], the
    // next values[1]. If the destination visits more fields than were read, at() throws
    // std::out_of_range; if a type differs, std::get throws std::bad_variant_access.
    FieldValue& Next() { return _values.at(_index++).second; }
    template <class T>
    void Take(T& v) {
        v = std::get<T>(Next());
    }
    std::vector<std::pair<std::string, FieldValue>>& _values;
    const std::function<Object*(Object*)>& _remap;
    size_t _index = 0;
};

}  // namespace

namespace Fields {

void Set(IAuthored& target, std::string_view name, FieldValue value, std::string_view ownerName) {
    // typeid on a polymorphic reference gives the dynamic type, so messages name the derived
    // class.
    std::string owner = ownerName.empty() ? TypeNameOf(typeid(target)) : std::string(ownerName);
    SetVisitor v(name, value, owner);
    target.VisitFields(v);
    if (!v.found) throw std::invalid_argument(fmt::format("{}: no authored field '{}'", owner, name));
}

void Apply(IAuthored& target, std::initializer_list<std::pair<std::string_view, FieldValue>> values) {
    // Values are set in the order given, so a repeated name ends with its last value. A throw
    // leaves the earlier ones written and skips Validated.
    for (const auto& [name, value] : values) Set(target, name, value);
    target.Validated();
}

void Apply(IAuthored& target, const std::vector<std::pair<std::string, FieldValue>>& values) {
    for (const auto& [name, value] : values) Set(target, name, value);
    target.Validated();
}

FieldValue Get(IAuthored& target, std::string_view name) {
    ReadVisitor v(name);
    target.VisitFields(v);
    if (v.values.empty())
        throw std::invalid_argument(
            fmt::format("{}: no authored field '{}'", TypeNameOf(typeid(target)), name));
    return v.values.front().second;
}

// Reads the values too and drops them. A field _speed inside a nested struct _shake is listed as
// "_shake._speed".
std::vector<std::string> Names(IAuthored& target) {
    ReadVisitor v;
    target.VisitFields(v);
    std::vector<std::string> names;
    for (auto& [n, _] : v.values) names.push_back(n);
    return names;
}

// Both objects must visit the same fields in the same order, because WriteVisitor ignores names.
// Validated is not run here, so a caller that needs it must call it.
void Copy(IAuthored& source, IAuthored& destination, const std::function<Object*(Object*)>& remap) {
    ReadVisitor r;
    source.VisitFields(r);
    WriteVisitor w(r.values, remap);
    destination.VisitFields(w);
}

}  // namespace Fields

}  // namespace Engine
