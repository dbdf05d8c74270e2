// What both ways of building a scene share: the load context (ids, materials, the JSON path that
// messages name) and the builder of one object tree with its components.
//
// Objects and components are made first (so that references may point forward); fields are loaded
// once every object exists. A quiet context throws Retry instead of composing a message: the
// reader that takes a scene one top-level object at a time uses it, and on any fault the scene is
// built again from its whole document, whose load names the fault.
#pragma once

#include "content/id_index.hpp"
#include "content/json_text.hpp"
#include "platform/engine.hpp"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace qt::scene {

/// A quiet context met a fault; nothing of the scene may be kept.
struct Retry {};

class SceneContext final : public LoadContext {
  public:
    SceneContext(std::string file, bool quiet, const TypeRegistry& types)
        : quiet_(quiet), file_(std::move(file)), types_(types) {}

    GameObject* resolveId(std::string_view id) override { return ids_.find(id); }
    std::vector<std::string> idsForHint() const override;
    const Material* material(std::string_view name) const override {
        auto it = materials_.find(std::string(name));
        return it == materials_.end() ? nullptr : &it->second;
    }
    const TypeRegistry& types() const override { return types_; }
    [[noreturn]] void fail(const std::string& expected, const Json& found) override;
    [[noreturn]] void failMessage(const std::string& message) override;
    void push(std::string segment) override {
        if (!quiet_) path_.push_back(std::move(segment));
    }
    void pop() override {
        if (!quiet_) path_.pop_back();
    }
    const std::vector<std::string>& segments() const { return path_; }

    IdIndex ids_;
    std::map<std::string, Material> materials_;

  private:
    std::string where() const;
    bool quiet_;
    std::string file_;
    const TypeRegistry& types_;
    std::vector<std::string> path_;
};

/// A component made, its fields still to load from `json`.
struct PendingComponent {
    Component* component;
    const TypeInfo* info;
    const Json* json;
    std::vector<std::string> path; // where it is, for messages
};

/// A field value that names objects ("@id"), kept in CBOR until every object exists: a fraction of
/// its document's size, and read back exactly (the same types and numbers).
struct LateField {
    void* self;
    const FieldInfo* field;
    std::vector<std::uint8_t> value;
};

class SceneBuilder {
  public:
    SceneBuilder(Engine& e, SceneContext& c) : engine_(e), ctx_(c) {}

    /// Stage the object `j` and its children with their components; fields wait (pending()).
    GameObject& object(const Json& j, Transform* parent);
    /// Load the fields of every pending component, in the order they were made.
    void loadFields();
    /// Load the fields of the pending components now, but for values that name objects, which
    /// go to `late`; the pending list is then empty (its JSON may go).
    void loadFieldsNow(std::vector<LateField>& late);

  private:
    void component(GameObject& o, const Json& j);
    Engine& engine_;
    SceneContext& ctx_;
    std::vector<PendingComponent> pending_;
    std::vector<std::uint8_t> scratch_; // a late value's bytes, copied out at their size
};

/// Load a late field once every object exists.
void loadLate(const LateField& f, SceneContext& ctx);

/// The scene's materials: {"Name": {"color": [r, g, b, a]}}.
void loadMaterials(SceneContext& ctx, const Json& j);

/// A scene built into the engine's staging area, waiting for its commit.
struct StagedScene {
    std::string name;
    std::vector<GameObject*> roots, templates;
    std::map<std::string, Material> materials;
    /// Sorted; views of the placed objects' own ids, filled only when asked for.
    std::vector<std::string_view> placedIds;
};

/// The ids the context knows now, sorted (views of the objects' own ids).
std::vector<std::string_view> knownIds(const SceneContext& ctx);

} // namespace qt::scene
