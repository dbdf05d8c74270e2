// A field's schema comes from the kind its table names ("list of reference to Walkable"), so a
// kind of value added to the codecs shows here as a plain value until it is taught.
#include "types_schema.hpp"

#include "platform/render.hpp"

#include <string_view>

namespace qt::types {

namespace {

// An array of exactly `n` numbers: equal minimum and maximum refuse both a short and a long one.
// The range of each number is told in the description but not enforced.
Json numbers(int n, const char* description) {
    return {{"type", "array"},
            {"items", {{"type", "number"}}},
            {"minItems", n},
            {"maxItems", n},
            {"description", description}};
}

// The pattern tests just the leading "@". A schema cannot look up the object, so the needed
// component is named in the description for the reader.
Json reference(std::string_view to) {
    return {{"type", {"string", "null"}},
            {"pattern", "^@"},
            {"description", "\"@id\" of an object with " + std::string(to) + ", or null"}};
}

// substr() cuts at the end of the text, so a kind shorter than the prefix compares unequal instead
// of reading past its end.
bool starts(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

// Turns the wording of a kind into a schema. The texts compared here must match the reflection
// table letter for letter; a kind reworded there falls through to the open schema at the end,
// which accepts anything, with no error to show it.
Json valueSchema(std::string_view kind, const std::vector<std::string>& clips,
                 const std::vector<std::string>& records) {
    // Strips the prefix and starts again on the rest: "list of reference to Walkable" becomes an
    // array whose items are reference("Walkable"). The 8 here and the 13 below are the lengths of
    // the prefixes and must change with them.
    if (starts(kind, "list of "))
        return {{"type", "array"}, {"items", valueSchema(kind.substr(8), clips, records)}};
    if (starts(kind, "reference to ")) return reference(kind.substr(13));
    if (kind == "bool") return {{"type", "boolean"}};
    if (kind == "int") return {{"type", "integer"}};
    if (kind == "float") return {{"type", "number"}};
    if (kind == "string" || kind == "material name") return {{"type", "string"}};
    if (kind == "mesh name") return {{"enum", meshNames()}};
    // Without known clips any string passes, since an empty enum would refuse every name.
    if (kind == "sound clip name")
        return clips.empty() ? Json{{"type", "string"}} : Json{{"enum", clips}};
    if (kind == "vector [x, y]") return numbers(2, "[x, y]");
    if (kind == "vector [x, y, z]") return numbers(3, "[x, y, z]");
    if (kind == "colour [r, g, b, a]") return numbers(4, "[r, g, b, a], each 0 to 1");
    if (kind == "rect [x, y, w, h]") return numbers(4, "[x, y, w, h] in reference pixels");
    if (kind == "quaternion [x, y, z, w]") return numbers(4, "[x, y, z, w]");
    if (kind == "text alignment") return {{"enum", {"left", "center", "right"}}};
    if (kind == "named numbers")
        return {{"type", "object"}, {"additionalProperties", {{"type", "number"}}}};
    // An event is a list of calls. Target and action must be present, though the target may be
    // null; arg may be left out. Other keys are refused.
    if (kind == "event")
        return {{"type", "array"},
                {"items",
                 {{"type", "object"},
                  {"required", {"target", "action"}},
                  {"properties",
                   {{"target", reference("the action")},
                    {"action", {{"type", "string"}, {"description", "ACTION or TYPE.ACTION"}}},
                    {"arg", {{"type", {"number", "string", "boolean"}}}}}},
                  {"additionalProperties", false}}}};
    // A record is referred to by its definition instead of being written out, so records may nest,
    // even in themselves, without endless recursion here. Built-in kinds are matched first.
    for (const std::string& r : records)
        if (kind == r) return {{"$ref", "#/definitions/" + r}};
    return Json::object(); // a kind of its own (an animation controller): any value
}

// The properties and the closed key set of a component or record.
Json typeSchema(const TypeInfo& t, const std::vector<std::string>& clips,
                const std::vector<std::string>& records) {
    Json props = Json::object();
    // A record is a plain value inside a component, so it has no type or enabled key, and the
    // closed key set below refuses them there.
    if (!t.isRecord) {
        props["type"] = {{"const", t.name}};
        props["enabled"] = {{"type", "boolean"},
                            {"description", "Off: the component's hooks do not run"}};
    }
    const Json defaults = defaultsOf(t);
    for (const FieldInfo& f : t.fields) {
        Json s = valueSchema(f.typeName, clips, records);
        if (!f.description.empty()) s["description"] = f.description;
        // A field without a known default gets no default key.
        if (defaults.contains(f.name)) s["default"] = defaults[f.name];
        props[f.name] = std::move(s);
    }
    Json out = {{"type", "object"}, {"properties", props}, {"additionalProperties", false}};
    if (!t.description.empty()) out["description"] = t.description;
    return out;
}

} // namespace

// Builds one definition per type plus the shared "component" and "object", then a root that refers
// to them. The names must be sorted into records and components first, because typeSchema() needs
// the whole list of records before the first type is described.
Json sceneSchema(const std::vector<const TypeInfo*>& types, const std::vector<std::string>& clips) {
    std::vector<std::string> records, components;
    for (const TypeInfo* t : types) (t->isRecord ? records : components).push_back(t->name);

    Json defs = Json::object();
    Json byType = Json::array();
    for (const TypeInfo* t : types) {
        defs[t->name] = typeSchema(*t, clips, records);
        // Each component type adds one rule: when `type` is its name, its own definition applies.
        // A component of type Walkable is thus held to Walkable's fields alone. The `if` also
        // holds when `type` is absent, but such a component is refused by `required` in any case.
        if (!t->isRecord)
            byType.push_back({{"if", {{"properties", {{"type", {{"const", t->name}}}}}}},
                              {"then", {{"$ref", "#/definitions/" + t->name}}}});
    }
    // The enum lists component types without the records, so a record's name is refused as a
    // component.
    defs["component"] = {{"type", "object"},
                         {"required", {"type"}},
                         {"properties", {{"type", {{"enum", components}}}}},
                         {"allOf", byType}};
    const Json vec3 = numbers(3, "[x, y, z]");
    // Children refer back to this same definition, which allows nesting to any depth. No key is
    // required, so the schema accepts an object without an id.
    defs["object"] = {
        {"type", "object"},
        {"properties",
         {{"id",
           {{"type", "string"},
            {"description", "Unique in the file: how references (\"@id\") and scripts name it"}}},
          {"name", {{"type", "string"}}},
          {"tag", {{"type", "string"}}},
          {"layer", {{"type", "integer"}}},
          {"active", {{"type", "boolean"}, {"default", true}}},
          {"position", vec3},
          {"euler", vec3},
          {"scale", vec3},
          {"components", {{"type", "array"}, {"items", {{"$ref", "#/definitions/component"}}}}},
          {"children", {{"type", "array"}, {"items", {{"$ref", "#/definitions/object"}}}}}}},
        {"additionalProperties", false}};
    const Json objects = {{"type", "array"}, {"items", {{"$ref", "#/definitions/object"}}}};
    // The root is closed too, so "$schema" has to be listed for a scene file to be allowed to name
    // its schema.
    return {{"$schema", "http://json-schema.org/draft-07/schema#"},
            {"title", "quarterturn scene file"},
            {"type", "object"},
            {"properties",
             {{"$schema", {{"type", "string"}, {"description", "This schema, for editors"}}},
              {"name", {{"type", "string"}, {"description", "What load-by-name matches"}}},
              {"materials",
               {{"type", "object"},
                {"description", "Materials by name: {\"Red\": {\"color\": [1, 0, 0, 1]}}"},
                {"additionalProperties",
                 {{"type", "object"},
                  {"properties", {{"color", numbers(4, "[r, g, b, a], each 0 to 1")}}},
                  {"additionalProperties", false}}}}},
              {"objects", objects},
              {"templates", objects}}},
            {"additionalProperties", false},
            {"definitions", defs}};
}

} // namespace qt::types
