#pragma once
// Saves an object graph to, and loads it from, a named file in the application's data folder,
// as a cereal archive. T is anything cereal can serialise (give your types a serialize
// member); shared pointers keep their sharing, and a stored null pointer loads as null.
//
// A save is made in memory first and written to a temporary file that is renamed over the old
// one, so a failed or interrupted save leaves the last good file. Each file carries its
// length and a checksum, so a truncated or damaged file is recognised before it is decoded;
// a crafted one can't make a load allocate more than its size allows (see
// BoundedBinaryInputArchive), and a file larger than a saved object may be is not read at all.
// A file name that would leave the data folder is refused with std::invalid_argument.

#include <cereal/archives/portable_binary.hpp>
#include <cereal/types/map.hpp>
#include <cereal/types/memory.hpp>
#include <cereal/types/string.hpp>
#include <cereal/types/vector.hpp>

#include "toolkit/utilities/BoundedBinaryInputArchive.h"

#include <exception>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <type_traits>

namespace Orlemby::Utilities {

class SerializationUtility final {
public:
    SerializationUtility() = delete;

    // Errors (an unwritable folder, a failing serialize) reach the caller as exceptions.
    template <class T>
    static void SaveToPersistentDataPath(const std::string& fileName, const T& source) {
        const std::filesystem::path path = PathOf(fileName);
        std::ostringstream out;
        {
            cereal::PortableBinaryOutputArchive archive(out);
            archive(source);
        }
        Write(path, fileName, out.str());
    }

    // A missing file gives a fresh T; a file that cannot be read back logs a warning and gives
    // a fresh T too. "Fresh" is T{}, or a new object for a shared or unique pointer.
    template <class T>
    static T LoadFromPersistentDataPath(const std::string& fileName) {
        static_assert(std::is_default_constructible_v<T>, "a loaded type needs a parameterless constructor");
        const std::filesystem::path path = PathOf(fileName);
        std::error_code ec;
        if (!std::filesystem::exists(path, ec)) return Fresh<T>();
        std::string payload;
        std::string error;
        if (Read(path, payload, error)) {
            try {
                BoundedBinaryInputArchive archive(payload);
                T result{};
                archive(result);
                return result;
            } catch (const std::exception& e) {
                error = e.what();
            }
        }
        Warn(fileName, error);
        return Fresh<T>();
    }

private:
    template <class T>
    struct FreshOf {
        static T Make() { return T{}; }
    };
    template <class U>
    struct FreshOf<std::shared_ptr<U>> {
        static std::shared_ptr<U> Make() { return std::make_shared<U>(); }
    };
    template <class U>
    struct FreshOf<std::unique_ptr<U>> {
        static std::unique_ptr<U> Make() { return std::make_unique<U>(); }
    };
    template <class T>
    static T Fresh() {
        return FreshOf<T>::Make();
    }

    static std::filesystem::path PathOf(const std::string& fileName);
    static void Write(const std::filesystem::path& path, const std::string& fileName,
                      const std::string& payload);
    static bool Read(const std::filesystem::path& path, std::string& payload, std::string& error);
    static void Warn(const std::string& fileName, const std::string& error);
};

}  // namespace Orlemby::Utilities
