#pragma once
// Reads JSON text from disk as hostile input: a number beyond double range and nesting deeper
// than a limit are refused like a syntax error, and every refusal says where it happened, so a
// loader can name the file and the field in its own error type.

#include <cstddef>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Engine {

class JsonReadError : public std::runtime_error {
public:
    JsonReadError(std::string field, std::string problem);
    // The path of fields down to the fault ("grass[0].radius"); empty at the top level.
    const std::string& Field() const { return _field; }
    const std::string& Problem() const { return _problem; }

private:
    std::string _field;
    std::string _problem;
};

// Deep enough for every file we write, shallow enough that no recursive walk of the document
// (dump, compare, destroy) comes near the stack's end.
inline constexpr int kJsonMaxDepth = 32;

// Throws JsonReadError; nothing else escapes but std::bad_alloc.
nlohmann::json ParseJson(std::string_view text, int maxDepth = kJsonMaxDepth);

// A value as it appears in a message: compact and cut short, so a hostile value can't flood it.
std::string JsonExcerpt(const nlohmann::json& value, std::size_t maxChars = 60);

}  // namespace Engine
