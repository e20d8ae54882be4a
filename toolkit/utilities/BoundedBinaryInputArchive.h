#pragma once
// Reads what cereal's portable binary output archive writes, from bytes already in memory, as
// hostile input: a length inside the data is checked against the bytes that are left before a
// container is sized for it, all lengths together may not exceed the payload's size (the
// cap on what one load allocates), and nesting is bounded so that a deep chain of pointers
// can't exhaust the stack. Shared pointers are typed: the data names a shared object by an
// untyped id, so a crafted file could otherwise make a pointer of one type share an object of
// another (reading a vector as a string, say). Any fault is a cereal::Exception.

#include <fmt/format.h>
#include <cereal/archives/portable_binary.hpp>
#include <cereal/cereal.hpp>
#include <cereal/types/memory.hpp>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Orlemby::Utilities {

class BoundedBinaryInputArchive
    : public cereal::InputArchive<BoundedBinaryInputArchive, cereal::AllowEmptyClassElision> {
public:
    // Nested values (each field, element and pointer counts one level).
    static constexpr int kMaxDepth = 1000;

    explicit BoundedBinaryInputArchive(std::string_view bytes)
        : cereal::InputArchive<BoundedBinaryInputArchive, cereal::AllowEmptyClassElision>(this),
          _bytes(bytes),
          _lengthBudget(bytes.size()) {
        std::uint8_t littleEndian = 0;
        (*this)(littleEndian);
        if (littleEndian > 1) throw cereal::Exception("not a portable binary archive");
        const std::uint16_t probe = 1;
        std::uint8_t first = 0;
        std::memcpy(&first, &probe, 1);
        _swap = (first == 1) != (littleEndian == 1);
    }

    template <std::streamsize DataSize>
    void loadBinary(void* const data, std::streamsize size) {
        const auto wanted = static_cast<std::size_t>(size);
        if (size < 0 || wanted > Left())
            throw cereal::Exception(fmt::format("wants {} bytes, {} are left", wanted, Left()));
        // An empty container hands over no buffer at all (data may be null).
        if (wanted == 0) return;
        std::memcpy(data, _bytes.data() + _at, wanted);
        _at += wanted;
        if (_swap) {
            auto* bytes = static_cast<std::uint8_t*>(data);
            for (std::size_t i = 0; i + DataSize <= wanted; i += DataSize)
                for (std::size_t j = 0; j < DataSize / 2; ++j)
                    std::swap(bytes[i + j], bytes[i + DataSize - 1 - j]);
        }
    }

    // Every element of a container takes at least one byte in a well-formed file.
    void LoadLength(cereal::size_type& length) {
        loadBinary<sizeof(length)>(&length, sizeof(length));
        if (length > Left())
            throw cereal::Exception(fmt::format("a length of {} with {} bytes left", length, Left()));
        if (length > _lengthBudget) throw cereal::Exception("the lengths add up to more than the file holds");
        _lengthBudget -= static_cast<std::size_t>(length);
    }

    // What cereal's shared-pointer loading calls on the archive it loads with: each id keeps
    // the type it was stored with, and a reference to it must be from a pointer of that type.
    template <class P>
    void registerSharedPointer(std::uint32_t id, const std::shared_ptr<P>& pointer) {
        _pointerTypes.insert_or_assign(id & ~cereal::detail::msb_32bit, std::type_index(typeid(P)));
        InputArchive::registerSharedPointer(id, pointer);
    }
    std::shared_ptr<void> getSharedPointer(std::uint32_t id) {
        if (id != 0) {
            const auto it = _pointerTypes.find(id);
            if (it == _pointerTypes.end())
                throw cereal::Exception(
                    fmt::format("a pointer names object {}, which comes nowhere before", id));
            if (_pointerLoads.empty() || it->second != _pointerLoads.back())
                throw cereal::Exception(
                    fmt::format("a pointer names object {}, which is of another type", id));
        }
        return InputArchive::getSharedPointer(id);
    }
    // Around the load of a shared pointer to T (see prologue below).
    void EnterPointer(std::type_index type) { _pointerLoads.push_back(type); }
    void LeavePointer() { _pointerLoads.pop_back(); }

    void Enter() {
        if (++_depth > kMaxDepth) throw cereal::Exception(fmt::format("nested deeper than {}", kMaxDepth));
    }
    void Leave() { --_depth; }

private:
    std::size_t Left() const { return _bytes.size() - _at; }

    std::string_view _bytes;
    std::size_t _at = 0;
    std::size_t _lengthBudget;
    int _depth = 0;
    bool _swap = false;
    std::unordered_map<std::uint32_t, std::type_index> _pointerTypes;
    std::vector<std::type_index> _pointerLoads;
};

template <class T>
void prologue(BoundedBinaryInputArchive& archive, const T&) {
    archive.Enter();
}
template <class T>
void epilogue(BoundedBinaryInputArchive& archive, const T&) {
    archive.Leave();
}
template <class T>
void prologue(BoundedBinaryInputArchive& archive,
              const cereal::memory_detail::PtrWrapper<std::shared_ptr<T>&>&) {
    archive.Enter();
    archive.EnterPointer(std::type_index(typeid(std::remove_const_t<T>)));
}
template <class T>
void epilogue(BoundedBinaryInputArchive& archive,
              const cereal::memory_detail::PtrWrapper<std::shared_ptr<T>&>&) {
    archive.LeavePointer();
    archive.Leave();
}

template <class T>
std::enable_if_t<std::is_arithmetic_v<T>> CEREAL_LOAD_FUNCTION_NAME(BoundedBinaryInputArchive& archive,
                                                                    T& value) {
    static_assert(!std::is_floating_point_v<T> || std::numeric_limits<T>::is_iec559);
    archive.template loadBinary<sizeof(T)>(std::addressof(value), sizeof(value));
}

template <class T>
void CEREAL_SERIALIZE_FUNCTION_NAME(BoundedBinaryInputArchive& archive, cereal::NameValuePair<T>& pair) {
    archive(pair.value);
}

template <class T>
void CEREAL_SERIALIZE_FUNCTION_NAME(BoundedBinaryInputArchive& archive, cereal::SizeTag<T>& tag) {
    archive.LoadLength(tag.size);
}

template <class T>
void CEREAL_LOAD_FUNCTION_NAME(BoundedBinaryInputArchive& archive, cereal::BinaryData<T>& data) {
    using Element = std::remove_pointer_t<T>;
    archive.template loadBinary<sizeof(Element)>(data.data, static_cast<std::streamsize>(data.size));
}

}  // namespace Orlemby::Utilities

CEREAL_REGISTER_ARCHIVE(Orlemby::Utilities::BoundedBinaryInputArchive)

// Only the input side is ours; saves still go through cereal's own portable binary archive.
namespace cereal::traits::detail {
template <>
struct get_output_from_input<Orlemby::Utilities::BoundedBinaryInputArchive> {
    using type = cereal::PortableBinaryOutputArchive;
};
}  // namespace cereal::traits::detail
