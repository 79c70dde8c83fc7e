#include "platform/assets/JsonParser.h"

#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

namespace hitch::platform {

namespace {

using nlohmann::json;

struct Open {
    json::object_t* object;  // null for an array, whose elements start at firstElement
    size_t firstElement;
    json* member;  // an array's place in the object around it (null in an array or at the top)
};

// What a parse works in, kept by the thread so that a parse after the first allocates none of it.
struct Stacks {
    std::vector<json> elements;  // of the arrays open, innermost last
    std::vector<Open> open;      // the objects and arrays open, innermost last
};

// Builds the document from the parser's events. Objects are filled in place, as the library's
// builder does; the elements of open arrays wait on one stack, each array taking its own off
// the top when it closes.
class DocumentBuilder {
public:
    explicit DocumentBuilder(Stacks& stacks)
        : elements_(stacks.elements),
          open_(stacks.open),
          elements0_(elements_.size()),
          open0_(open_.size()) {}
    // A parse that threw leaves its open arrays and objects behind.
    ~DocumentBuilder() {
        elements_.resize(elements0_);
        open_.resize(open0_);
    }

    json Take() { return std::move(root_); }

    bool null() { return Place(nullptr); }
    bool boolean(bool v) { return Place(v); }
    bool number_integer(json::number_integer_t v) { return Place(v); }
    bool number_unsigned(json::number_unsigned_t v) { return Place(v); }
    bool number_float(json::number_float_t v, const std::string&) { return Place(v); }
    bool string(std::string& v) { return Place(v); }
    bool binary(json::binary_t& v) { return Place(std::move(v)); }

    bool start_object(std::size_t) {
        json* object = Placed(json::value_t::object);
        open_.push_back(Open{object->get_ptr<json::object_t*>(), 0, nullptr});
        return true;
    }
    bool key(std::string& k) {
        member_ = &(*open_.back().object)[k];
        return true;
    }
    bool end_object() {
        open_.pop_back();
        return true;
    }

    bool start_array(std::size_t) {
        const bool inObject = open_.size() > open0_ && open_.back().object;
        open_.push_back(Open{nullptr, elements_.size(), inObject ? member_ : nullptr});
        return true;
    }
    bool end_array() {
        const size_t first = open_.back().firstElement;
        json* member = open_.back().member;
        open_.pop_back();
        json array(json::value_t::array);
        auto& list = *array.get_ptr<json::array_t*>();
        list.reserve(elements_.size() - first);
        for (size_t i = first; i < elements_.size(); ++i) list.push_back(std::move(elements_[i]));
        elements_.resize(first);
        if (member) {
            *member = std::move(array);
            return true;
        }
        return Place(std::move(array));
    }

    template <class Exception>
    bool parse_error(std::size_t, const std::string&, const Exception& error) {
        throw error;
    }

private:
    template <class V>
    bool Place(V&& value) {
        Placed(std::forward<V>(value));
        return true;
    }
    // Where the value went: an array's element stays on the stack until the array closes, so
    // only objects (held through their member maps, which do not move) are filled in place.
    template <class V>
    json* Placed(V&& value) {
        if (open_.size() == open0_) {
            root_ = json(std::forward<V>(value));
            return &root_;
        }
        if (!open_.back().object) {
            elements_.emplace_back(std::forward<V>(value));
            return &elements_.back();
        }
        *member_ = json(std::forward<V>(value));
        return member_;
    }

    std::vector<json>& elements_;
    std::vector<Open>& open_;
    const size_t elements0_, open0_;  // what others left on the stacks (none: parses do not nest)
    json* member_ = nullptr;
    json root_;
};

}  // namespace

json JsonParser::Parse(std::span<const uint8_t> text) {
    thread_local Stacks stacks;
    DocumentBuilder builder(stacks);
    json::sax_parse(text.begin(), text.end(), &builder);
    return builder.Take();
}

}  // namespace hitch::platform
