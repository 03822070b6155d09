#pragma once

#include <concepts>
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/assets/AssetError.h"
#include "platform/assets/AssetStore.h"
#include "platform/assets/TemplateValue.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"
#include "platform/util/Color.h"

// The objects of one template copy, by pre-order index, for resolving {"ref": "id"} fields.
struct SpawnContext {
    std::vector<SceneObject*> objects;
};

// Writes one parsed field value into a fresh copy. Values are parsed and checked once, when the template
// loads; a copy only assigns them.
template <class M>
using Assigner = std::function<void(M&, SpawnContext&)>;

// How a field type is read from a template. Specialised below for every type a component may expose.
template <class M, class Enable = void>
struct FieldCodec;

// The numbers a field accepts, checked when a template loads, so that a value the engine would refuse
// later (in the middle of a match, naming no file) is reported with its file and node instead.
struct NumberRange {
    double min;
    double max;
    bool minIncluded = true;
    bool maxIncluded = true;

    bool Holds(double value) const {
        return (minIncluded ? value >= min : value > min) && (maxIncluded ? value <= max : value < max);
    }
    std::string Describe() const {
        auto text = [](double v) {
            std::string t = std::to_string(v);
            t.erase(t.find_last_not_of('0') + 1);
            if (t.back() == '.')
                t.pop_back();
            return t;
        };
        if (max == std::numeric_limits<double>::infinity())
            return (minIncluded ? "at least " : "above ") + text(min);
        return (minIncluded ? "from " : "above ") + text(min) + (maxIncluded ? " to " : " to below ") +
               text(max);
    }
};
inline NumberRange AtLeast(double min) {
    return {min, std::numeric_limits<double>::infinity()};
}
inline NumberRange Above(double min) {
    return {min, std::numeric_limits<double>::infinity(), false};
}
inline NumberRange FromTo(double min, double max) {
    return {min, max};
}
inline NumberRange FromToBelow(double min, double max) {
    return {min, max, true, false};
}

// The fields of a component or record type, by name. A type lists them in a static `Describe` function:
//     static void Describe(FieldTable<Bot>& t) { t.Field("speed", &Bot::speed); }
template <class T>
class FieldTable {
public:
    template <class M>
    FieldTable& Field(std::string name, M T::*member) {
        _parsers[std::move(name)] = [member](const TemplateValue& value) -> Assigner<T> {
            Assigner<M> assign = FieldCodec<M>::Parse(value);
            return [member, assign](T& owner, SpawnContext& context) { assign(owner.*member, context); };
        };
        return *this;
    }

    // A number field (or an enumeration read as its number) that must lie within `range`.
    template <class M>
    requires(std::is_arithmetic_v<M> || std::is_enum_v<M>) FieldTable& Field(std::string name, M T::*member,
                                                                             NumberRange range) {
        _parsers[std::move(name)] = [member, range](const TemplateValue& value) -> Assigner<T> {
            M parsed{};
            SpawnContext none;
            FieldCodec<M>::Parse(value)(parsed, none);
            if (!range.Holds(static_cast<double>(parsed)))
                value.Fail("must be " + range.Describe());
            return [member, parsed](T& owner, SpawnContext&) { owner.*member = parsed; };
        };
        return *this;
    }

    // A rule over several fields of one component (a count that must match another field, a value
    // allowed only with some setting), given the component's JSON object; it calls Fail on the bad node.
    FieldTable& Check(std::function<void(const TemplateValue& object)> rule) {
        _checks.push_back(std::move(rule));
        return *this;
    }

    // Parses every member of a JSON object; an unknown field name is an error.
    std::vector<Assigner<T>> ParseAll(const TemplateValue& object,
                                      const std::vector<std::string>& skip) const {
        std::vector<Assigner<T>> assigners;
        for (const auto& [key, value] : object.Members()) {
            if (std::find(skip.begin(), skip.end(), key) != skip.end())
                continue;
            auto parser = _parsers.find(key);
            if (parser == _parsers.end())
                value.Fail("unknown field \"" + key + "\"");
            assigners.push_back(parser->second(value));
        }
        for (const auto& rule : _checks)
            rule(object);
        return assigners;
    }

    static const FieldTable& Of() {
        static const FieldTable table = [] {
            FieldTable t;
            if constexpr (requires(FieldTable<T> & f) { T::Describe(f); })
                T::Describe(t);
            return t;
        }();
        return table;
    }

private:
    std::unordered_map<std::string, std::function<Assigner<T>(const TemplateValue&)>> _parsers;
    std::vector<std::function<void(const TemplateValue&)>> _checks;
};

template <class M>
Assigner<M> AssignValue(M value) {
    return [value](M& member, SpawnContext&) { member = value; };
}

template <>
struct FieldCodec<bool> {
    static Assigner<bool> Parse(const TemplateValue& v) { return AssignValue(v.AsBool()); }
};
template <>
struct FieldCodec<int> {
    static Assigner<int> Parse(const TemplateValue& v) { return AssignValue(v.AsInt()); }
};
template <>
struct FieldCodec<float> {
    static Assigner<float> Parse(const TemplateValue& v) { return AssignValue(v.AsFloat()); }
};
template <>
struct FieldCodec<std::string> {
    static Assigner<std::string> Parse(const TemplateValue& v) { return AssignValue(v.AsString()); }
};
template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static Assigner<E> Parse(const TemplateValue& v) { return AssignValue(static_cast<E>(v.AsInt())); }
};

template <int N>
glm::vec<N, float> ParseVector(const TemplateValue& v) {
    if (!v.IsArray() || v.size() != N)
        v.Fail("expected an array of " + std::to_string(N) + " numbers");
    glm::vec<N, float> out;
    for (int i = 0; i < N; ++i)
        out[i] = v[i].AsFloat();
    return out;
}
template <int N>
struct FieldCodec<glm::vec<N, float>> {
    static Assigner<glm::vec<N, float>> Parse(const TemplateValue& v) {
        return AssignValue(ParseVector<N>(v));
    }
};

// A rotation: three Euler angles in degrees, or a quaternion [x, y, z, w].
glm::quat ParseRotation(const TemplateValue& v);
template <>
struct FieldCodec<glm::quat> {
    static Assigner<glm::quat> Parse(const TemplateValue& v) { return AssignValue(ParseRotation(v)); }
};

// A colour: "#RRGGBB", "#RRGGBBAA", or [r, g, b] / [r, g, b, a] from 0 to 1.
Color ParseColor(const TemplateValue& v);
template <>
struct FieldCodec<Color> {
    static Assigner<Color> Parse(const TemplateValue& v) { return AssignValue(ParseColor(v)); }
};

// {"ref": "id"}: an object of the same template.
int ParseRefIndex(const TemplateValue& v);
template <>
struct FieldCodec<Ref<SceneObject>> {
    static Assigner<Ref<SceneObject>> Parse(const TemplateValue& v) {
        if (v.IsNull())
            return AssignValue(Ref<SceneObject>());
        int index = ParseRefIndex(v);
        return [index](Ref<SceneObject>& member, SpawnContext& c) { member = c.objects[index]; };
    }
};
// {"ref": "id"} on a component field: the first component of that type on the named object.
template <class T>
requires std::derived_from<T, Component>
struct FieldCodec<Ref<T>> {
    static Assigner<Ref<T>> Parse(const TemplateValue& v) {
        if (v.IsNull())
            return AssignValue(Ref<T>());
        int index = ParseRefIndex(v);
        std::string where = v.Where();
        return [index, where](Ref<T>& member, SpawnContext& c) {
            T* found = c.objects[index]->Get<T>();
            if (!found)
                throw AssetError(where + ": the referenced object has no component of the field's type");
            member = found;
        };
    }
};

// A path naming an asset of the field's type; a missing asset is an error at load time.
template <class T>
struct FieldCodec<std::shared_ptr<T>> {
    static Assigner<std::shared_ptr<T>> Parse(const TemplateValue& v) {
        if (v.IsNull())
            return AssignValue(std::shared_ptr<T>());
        std::string path = v.AsString();
        std::shared_ptr<T> asset;
        try {
            asset = v.source().assets->template Load<T>(path);
        } catch (const UnsafeAssetPath& e) {
            v.Fail(e.what());
        }
        if (!asset)
            v.Fail("no asset \"" + path + "\"");
        return AssignValue(asset);
    }
};

template <class M>
struct FieldCodec<std::vector<M>> {
    static Assigner<std::vector<M>> Parse(const TemplateValue& v) {
        std::vector<Assigner<M>> items;
        for (std::size_t i = 0; i < v.size(); ++i)
            items.push_back(FieldCodec<M>::Parse(v[i]));
        return [items](std::vector<M>& member, SpawnContext& c) {
            member.assign(items.size(), M{});
            for (std::size_t i = 0; i < items.size(); ++i)
                items[i](member[i], c);
        };
    }
};

// A plain record with its own field table (a struct with a static Describe).
template <class R>
requires requires(FieldTable<R>& f) {
    R::Describe(f);
}
struct FieldCodec<R> {
    static Assigner<R> Parse(const TemplateValue& v) {
        auto fields = FieldTable<R>::Of().ParseAll(v, {});
        return [fields](R& member, SpawnContext& c) {
            for (const auto& assign : fields)
                assign(member, c);
        };
    }
};
