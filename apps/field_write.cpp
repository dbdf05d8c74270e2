// Writing fields for `set`.
#include "field_write.hpp"

#include "subjects.hpp"

#include "content/json_text.hpp"
#include "platform/game_object.hpp"
#include "platform/physics.hpp"
#include "platform/render.hpp"
#include "platform/ui.hpp"

#include <cmath>
#include <memory>

namespace qt::runner {

namespace {

// Values read as a scene file's would be: references name live objects (@id or @id#N), material
// names the running scene's materials. A bad value ends the write with one message.
class InspectorContext final : public LoadContext {
  public:
    InspectorContext(Engine& engine, std::string where)
        : engine_(engine), where_(std::move(where)) {}
    GameObject* resolveId(std::string_view id) override {
        return findObject(engine_, std::string(id));
    }
    const Material* material(std::string_view name) const override {
        return engine_.sceneMaterial(name);
    }
    const TypeRegistry& types() const override { return engine_.types(); }
    [[noreturn]] void fail(const std::string& expected, const Json& found) override {
        throw SubjectError{where() + ": expected " + expected + ", found " + describeJson(found)};
    }
    [[noreturn]] void failMessage(const std::string& message) override {
        throw SubjectError{where() + ": " + message};
    }
    void push(std::string segment) override { path_ += "[" + segment + "]"; }
    void pop() override { path_.erase(path_.rfind('[')); }

  private:
    std::string where() const { return where_ + path_; }
    Engine& engine_;
    std::string where_;
    std::string path_;
};

// The user's change of a Slider or Dropdown: through its own SetValue, queued for the next frame's
// input like a click, so that its onValueChanged bindings fire as they would for a player.
void queueValueChange(Engine& engine, Component& c, const TypeInfo& info, const Json& value,
                      const std::string& path) {
    const ActionInfo* set = info.findAction("SetValue");
    if (!set) throw SubjectError{path + " has no SetValue"};
    if (auto* dropdown = dynamic_cast<Dropdown*>(&c)) {
        if (!value.is_number_integer())
            throw SubjectError{path + ": expected an option index, found " + describeJson(value)};
        const long long v = value.get<long long>();
        if (v < 0 || v >= (long long)dropdown->options.size())
            throw SubjectError{path + ": " + std::to_string(v) +
                               " is not an option (the dropdown has " +
                               std::to_string(dropdown->options.size()) + ")"};
        engine.queueAction(c, *set, int(v));
        return;
    }
    if (!value.is_number() || !std::isfinite(value.get<double>()))
        throw SubjectError{path + ": expected a number, found " + describeJson(value)};
    engine.queueAction(c, *set, float(value.get<double>()));
}

} // namespace

void writeField(Engine& engine, GameObject& o, const std::string& path, const Json& value) {
    // The shape was checked when the script was read: TYPE, an optional [N], '.', FIELD.
    const auto dot = path.find('.');
    std::string type = path.substr(0, dot);
    const std::string field = path.substr(dot + 1);
    std::size_t nth = 0;
    if (const auto open = type.find('['); open != std::string::npos) {
        nth = std::stoul(type.substr(open + 1, type.size() - open - 2));
        type.erase(open);
    }
    const TypeInfo* info = engine.types().find(type);
    if (!info || info->isRecord || !info->create)
        throw SubjectError{"unknown component type " + type};
    Component* c = componentOf(o, info, nth);
    if (!c) throw SubjectError{"@" + o.id + " has no " + path.substr(0, dot)};
    if (field == "enabled") {
        if (!value.is_boolean())
            throw SubjectError{path + ": expected true or false, found " + describeJson(value)};
        // A collider's flag goes through its setter, so that the physics world hears of it.
        if (auto* collider = dynamic_cast<Collider*>(c))
            collider->setEnabled(value.get<bool>());
        else if (auto* renderer = dynamic_cast<MeshRenderer*>(c))
            renderer->setEnabled(value.get<bool>());
        else
            c->enabled = value.get<bool>();
        return;
    }
    if (field == "value" && (type == "Slider" || type == "Dropdown")) {
        queueValueChange(engine, *c, *info, value, path);
        return;
    }
    const FieldInfo* f = info->findField(field);
    if (!f) {
        if (info->findProperty(field))
            throw SubjectError{path + " is read-only (it is worked out, not set)"};
        throw SubjectError{"unknown field path " + path};
    }
    // Read into a fresh instance first and copy the field over only when the whole value loaded:
    // a list whose third entry is bad leaves the component as it was.
    const std::unique_ptr<Component> scratch = info->create();
    InspectorContext ctx(engine, path);
    loadField(*f, info->self(scratch.get()), value, ctx);
    f->copy(info->self(scratch.get()), info->self(c));
}

} // namespace qt::runner
