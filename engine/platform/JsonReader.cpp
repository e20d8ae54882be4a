/*
 * Parses JSON through the library's SAX interface, so that depth is checked before a container is
 * added and a fault can be placed. ParseJson hands the text to a BoundedBuilder, whose callbacks
 * grow the document in the caller's root while a stack of open containers tracks the position. A
 * callback that returns false stops the parse, having left the reason in _error, which ParseJson
 * then throws.
 */
#include "engine/platform/JsonReader.h"

#include <fmt/format.h>
#include <utility>
#include <vector>

namespace Engine {

using nlohmann::json;

// The base class is built first, from copies, so the moves into the members come after the last
// read of the parameters.
JsonReadError::JsonReadError(std::string field, std::string problem)
    : std::runtime_error(field.empty() ? problem : field + ": " + problem),
      _field(std::move(field)),
      _problem(std::move(problem)) {}

namespace {

// Builds the document like the library's own parser does, keeping the open containers so
// that a fault can be placed.
class BoundedBuilder {
public:
    BoundedBuilder(json& root, int maxDepth) : _root(root), _maxDepth(maxDepth) {}

    bool null() { return Put(nullptr); }
    bool boolean(bool v) { return Put(v); }
    bool number_integer(json::number_integer_t v) { return Put(v); }
    bool number_unsigned(json::number_unsigned_t v) { return Put(v); }
    bool number_float(json::number_float_t v, const json::string_t&) { return Put(v); }
    bool string(json::string_t& v) { return Put(std::move(v)); }
    bool binary(json::binary_t& v) { return Put(json::binary(std::move(v))); }
    bool start_object(std::size_t) { return Open(json::object()); }
    bool start_array(std::size_t) { return Open(json::array()); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }
    // Inserts the key with a null value at once and keeps a pointer to it, so the value that
    // follows is assigned in place. A repeated key therefore ends up with its last value.
    bool key(json::string_t& k) {
        _open.back().key = k;
        _slot = &(*_open.back().node)[k];
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
        // The library's number overflow is an out_of_range error; everything else is syntax.
        const bool overflow = e.id == 406;
        _error = JsonReadError(
            Path(), overflow ? "a number beyond double range" : std::string("not valid JSON: ") + e.what());
        return false;
    }

    const JsonReadError& Error() const { return _error; }

private:
    struct Open_ {
        // Stays valid while open because only the innermost container grows: a parent array can't
        // reallocate until its open child is closed.
        json* node;
        std::string key;
    };

    json* Place(json&& value) {
        if (_open.empty()) {
            _root = std::move(value);
            return &_root;
        }
        json& parent = *_open.back().node;
        if (parent.is_array()) {
            parent.push_back(std::move(value));
            return &parent.back();
        }
        *_slot = std::move(value);
        return _slot;
    }
    bool Put(json&& value) {
        Place(std::move(value));
        return true;
    }
    bool Open(json&& container) {
        // Tested before the new container is placed: with a limit of 2, [[1]] passes and [[[1]]]
        // is refused at the third bracket, with the path "[0][0]".
        if (static_cast<int>(_open.size()) >= _maxDepth) {
            _error = JsonReadError(Path(), fmt::format("nested deeper than {} levels", _maxDepth));
            return false;
        }
        _open.push_back({Place(std::move(container)), {}});
        return true;
    }
    bool Close() {
        _open.pop_back();
        return true;
    }

    // "a.b[2].c": the innermost array's next element is the one being read; outer arrays
    // already hold the open child as their last element.
    std::string Path() const {
        std::string path;
        for (std::size_t i = 0; i < _open.size(); ++i) {
            const json& node = *_open[i].node;
            if (node.is_array()) {
                const std::size_t size = node.size();
                const bool innermost = i + 1 == _open.size();
                path += fmt::format("[{}]", innermost || size == 0 ? size : size - 1);
            } else if (!_open[i].key.empty() || i + 1 < _open.size()) {
                path += (path.empty() ? "" : ".") + _open[i].key;
            }
        }
        return path;
    }

    json& _root;
    int _maxDepth;
    std::vector<Open_> _open;
    json* _slot = nullptr;
    JsonReadError _error{{}, "not valid JSON"};
};

}  // namespace

json ParseJson(std::string_view text, int maxDepth) {
    json root;
    BoundedBuilder builder(root, maxDepth);
    if (!json::sax_parse(text, &builder)) throw builder.Error();
    return root;
}

std::string JsonExcerpt(const json& value, std::size_t maxChars) {
    // The replace handler keeps dump from throwing on text that is not UTF-8.
    std::string text = value.dump(-1, ' ', false, json::error_handler_t::replace);
    // The limit counts bytes before the dots, so 60 gives at most 63.
    if (text.size() > maxChars) text = text.substr(0, maxChars) + "...";
    return text;
}

}  // namespace Engine
