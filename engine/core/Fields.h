#pragma once
// Authored fields. Each component lists its authored fields once, in VisitFields, by name and
// member; builders, map files, cloning and tests reach them through that one list:
//
//     void VisitFields(FieldVisitor& v) override {
//         v.Field("_matchSeconds", _matchSeconds);
//         v.Field("_label", _label);            // Ref<Text>
//     }
//
// Supported types: bool, int, float, std::string, the vector, quaternion and colour types,
// enumerations, Ref<T>, std::vector<Ref<T>>, std::shared_ptr<A> for assets (A derives from
// Asset) and std::vector<std::shared_ptr<A>> for lists of them, lists of floats, vectors and strings, and
// nested structs that have VisitFields.

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Types.h"

namespace Engine {

class Component;

// Shared, non-scene data: meshes, materials, textures, curves, data assets.
class Asset {
public:
    virtual ~Asset() = default;
    const std::string& AssetName() const { return _assetName; }
    void SetAssetName(std::string name) { _assetName = std::move(name); }

private:
    std::string _assetName;
};

// A list of references seen without its element type.
class RefListBase {
public:
    virtual ~RefListBase() = default;
    virtual std::vector<Object*> Targets() const = 0;
    // Replaces the list; false (and no change) if any object is not of the element type.
    virtual bool AssignAll(const std::vector<Object*>& objects) = 0;
    virtual const std::type_info& ElementType() const = 0;
};

template <class T>
class RefList final : public RefListBase {
public:
    explicit RefList(std::vector<Ref<T>>& list) : _list(list) {}
    std::vector<Object*> Targets() const override {
        std::vector<Object*> out;
        out.reserve(_list.size());
        for (const auto& r : _list) out.push_back(r.TargetObject());
        return out;
    }
    bool AssignAll(const std::vector<Object*>& objects) override {
        std::vector<Ref<T>> next(objects.size());
        for (size_t i = 0; i < objects.size(); ++i)
            if (!next[i].Assign(objects[i])) return false;
        _list = std::move(next);
        return true;
    }
    const std::type_info& ElementType() const override { return typeid(T); }

private:
    std::vector<Ref<T>>& _list;
};

// A value that can be written to an authored field by name.
struct ObjectList {
    std::vector<Object*> objects;
};
struct AssetList {
    std::vector<std::shared_ptr<Asset>> assets;
};
using FieldValue = std::variant<bool, int, float, std::string, Vector2, Vector3, Vector4, Quaternion, Color32,
                                Vector2Int, Object*, ObjectList, std::shared_ptr<Asset>, std::vector<float>,
                                std::vector<Vector3>, std::vector<std::string>, AssetList>;

const char* FieldTypeName(const FieldValue& v);

class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;

    virtual void Visit(std::string_view name, bool& v) = 0;
    virtual void Visit(std::string_view name, int& v) = 0;
    virtual void Visit(std::string_view name, float& v) = 0;
    virtual void Visit(std::string_view name, std::string& v) = 0;
    virtual void Visit(std::string_view name, Vector2& v) = 0;
    virtual void Visit(std::string_view name, Vector3& v) = 0;
    virtual void Visit(std::string_view name, Vector4& v) = 0;
    virtual void Visit(std::string_view name, Quaternion& v) = 0;
    virtual void Visit(std::string_view name, Color32& v) = 0;
    virtual void Visit(std::string_view name, Vector2Int& v) = 0;
    virtual void Visit(std::string_view name, std::vector<float>& v) = 0;
    virtual void Visit(std::string_view name, std::vector<Vector3>& v) = 0;
    virtual void Visit(std::string_view name, std::vector<std::string>& v) = 0;
    virtual void VisitRef(std::string_view name, RefBase& ref) = 0;
    virtual void VisitRefList(std::string_view name, RefListBase& list) = 0;
    // Reads or writes an asset pointer; accepts(a) tells whether a fits the field's type.
    virtual void VisitAsset(std::string_view name, std::shared_ptr<Asset>& asset,
                            bool (*accepts)(const Asset*)) = 0;
    // Reads or writes a list of assets; accepts(a) tells whether each element fits. A visitor
    // that does not care about lists of assets may leave this alone.
    virtual void VisitAssetList(std::string_view /*name*/, std::vector<std::shared_ptr<Asset>>& /*assets*/,
                                bool (* /*accepts*/)(const Asset*)) {}

    template <class T>
    void Field(std::string_view name, T& value) {
        if constexpr (std::is_enum_v<T>) {
            int i = static_cast<int>(value);
            Visit(Qualified(name), i);
            value = static_cast<T>(i);
        } else if constexpr (requires { value.VisitFields(*this); }) {
            const std::string saved = _prefix;
            _prefix = std::string(Qualified(name)) + ".";
            value.VisitFields(*this);
            _prefix = saved;
        } else {
            Visit(Qualified(name), value);
        }
    }
    template <class T>
    void Field(std::string_view name, Ref<T>& ref) {
        VisitRef(Qualified(name), ref);
    }
    template <class T>
    void Field(std::string_view name, std::vector<Ref<T>>& list) {
        RefList<T> adapter(list);
        VisitRefList(Qualified(name), adapter);
    }
    template <class A>
    requires std::is_base_of_v<Asset, A>
    void Field(std::string_view name, std::shared_ptr<A>& asset) {
        std::shared_ptr<Asset> base = asset;
        VisitAsset(Qualified(name), base,
                   [](const Asset* a) { return a == nullptr || dynamic_cast<const A*>(a); });
        asset = std::dynamic_pointer_cast<A>(base);
    }
    template <class A>
    requires std::is_base_of_v<Asset, A>
    void Field(std::string_view name, std::vector<std::shared_ptr<A>>& assets) {
        std::vector<std::shared_ptr<Asset>> base(assets.begin(), assets.end());
        VisitAssetList(Qualified(name), base,
                       [](const Asset* a) { return a == nullptr || dynamic_cast<const A*>(a); });
        assets.clear();
        for (auto& a : base) assets.push_back(std::dynamic_pointer_cast<A>(a));
    }

private:
    std::string_view Qualified(std::string_view name) {
        if (_prefix.empty()) return name;
        _scratch = _prefix + std::string(name);
        return _scratch;
    }
    std::string _prefix;
    std::string _scratch;
};

// Anything with authored fields: components, and data assets loaded from files.
class IAuthored {
public:
    virtual ~IAuthored() = default;
    virtual void VisitFields(FieldVisitor&) {}
    // Runs once the authored values have been applied.
    virtual void Validated() {}
};

// Readable type name of a polymorphic object ("GameManager", "Orlemby::Shake::Shaker").
std::string TypeNameOf(const std::type_info& type);

namespace Fields {

// Sets one authored field by name. Throws std::invalid_argument naming the owner and the field
// for an unknown name or a value of the wrong type. An int is accepted for a float field.
void Set(IAuthored& target, std::string_view name, FieldValue value, std::string_view ownerName = {});

// Sets several fields, then runs Validated once.
void Apply(IAuthored& target, std::initializer_list<std::pair<std::string_view, FieldValue>> values);
void Apply(IAuthored& target, const std::vector<std::pair<std::string, FieldValue>>& values);

// Reads one authored field by name; throws std::invalid_argument for an unknown name.
FieldValue Get(IAuthored& target, std::string_view name);

// The names of every authored field, in declaration order.
std::vector<std::string> Names(IAuthored& target);

// Copies every authored field from source to destination (same dynamic type). Object
// references pass through remap, so a clone's references into its own subtree point at the copy.
void Copy(IAuthored& source, IAuthored& destination, const std::function<Object*(Object*)>& remap);

}  // namespace Fields

}  // namespace Engine
