// The scene reader over parser events: a document of the scene's top level only.
#include "content/scene_stream.hpp"

#include "content/json_shape.hpp"

#include <nlohmann/json.hpp>

namespace qt::scene {

namespace {

enum class TopKey { None, Name, Materials, Objects, Templates, Schema };

// Builds the document as a parser does, except that each element of the top-level "objects" and
// "templates" lists goes to the scene builder once complete and is not kept. Templates read
// before the objects wait in the document, as objects are made before templates. Any fault or
// unexpected shape throws Retry or stops the parse.
class SceneReader final : public nlohmann::json_sax<Json> {
  public:
    SceneReader(SceneBuilder& b, SceneContext& ctx, StagedScene& out, bool wantIds)
        : builder_(b), ctx_(ctx), out_(out), wantIds_(wantIds) {}

    Json root;
    std::vector<LateField> late;

    /// After the parse: what waited in the document.
    void finish() {
        if (!root.is_object()) throw Retry{};
        if (!objectsDone_) objectsDone();
        if (auto it = root.find("templates"); it != root.end()) {
            for (const Json& t : *it) take(t, true);
            it->clear();
        }
        if (auto it = root.find("materials"); it != root.end() && !materialsDone_)
            loadMaterials(ctx_, *it);
        if (auto it = root.find("$schema"); it != root.end() && !it->is_string()) throw Retry{};
        if (auto it = root.find("name"); it != root.end()) {
            if (!it->is_string()) throw Retry{};
            out_.name = it->get<std::string>();
        }
    }

    bool null() override { return scalar(Json(nullptr)); }
    bool boolean(bool v) override { return scalar(Json(v)); }
    bool number_integer(number_integer_t v) override { return scalar(Json(v)); }
    bool number_unsigned(number_unsigned_t v) override { return scalar(Json(v)); }
    bool number_float(number_float_t v, const string_t&) override { return scalar(Json(v)); }
    bool string(string_t& v) override { return scalar(Json(std::move(v))); }
    bool binary(binary_t& v) override { return scalar(Json(std::move(v))); }

    bool start_object(std::size_t) override {
        if (!shape_.open()) return false;
        if (stack_.empty()) {
            root = Json::object();
            stack_.push_back(&root);
            return true;
        }
        if (atListKey()) throw Retry{}; // "objects" or "templates" that is no list
        stack_.push_back(place(Json::object()));
        return true;
    }
    bool key(string_t& k) override {
        if (!shape_.key(k)) return false;
        if (stack_.size() == 1) {
            if (k == "name")
                top_ = TopKey::Name;
            else if (k == "materials")
                top_ = TopKey::Materials;
            else if (k == "objects")
                top_ = TopKey::Objects;
            else if (k == "templates")
                top_ = TopKey::Templates;
            else if (k == "$schema")
                top_ = TopKey::Schema; // for editors; the document reader checks its value
            else
                throw Retry{}; // an unknown key of a scene
        }
        // Appended without a search for the key: the shape check has refused any key given twice.
        auto& members =
            static_cast<Json::object_t::Container&>(stack_.back()->get_ref<Json::object_t&>());
        members.emplace_back(k, Json());
        slot_ = &members.back().second;
        return true;
    }
    bool end_object() override {
        shape_.close();
        Json* done = stack_.back();
        stack_.pop_back();
        if (inElementList()) {
            // An element of "objects" or "templates" is complete.
            const bool templ = top_ == TopKey::Templates;
            if (templ && !objectsDone_) return true; // waits for the objects
            take(*done, templ);
            stack_.back()->get_ref<Json::array_t&>().pop_back();
        } else if (stack_.size() == 1 && top_ == TopKey::Materials) {
            loadMaterials(ctx_, *done);
            materialsDone_ = true;
        }
        return true;
    }
    bool start_array(std::size_t) override {
        if (!shape_.open()) return false;
        if (stack_.empty()) throw Retry{};  // a scene is an object
        if (inElementList()) throw Retry{}; // a list where an object belongs
        const bool list = atListKey();
        stack_.push_back(place(Json::array()));
        if (list) list_ = true;
        return true;
    }
    bool end_array() override {
        shape_.close();
        stack_.pop_back();
        if (stack_.size() == 1 && list_) {
            list_ = false;
            if (top_ == TopKey::Objects) objectsDone();
        }
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        return false;
    }

  private:
    bool atListKey() const {
        return stack_.size() == 1 && (top_ == TopKey::Objects || top_ == TopKey::Templates);
    }
    // The innermost open value is the list of "objects" or "templates".
    bool inElementList() const { return stack_.size() == 2 && list_; }

    bool scalar(Json v) {
        if (stack_.empty() || atListKey() || inElementList()) throw Retry{};
        place(std::move(v));
        return true;
    }
    Json* place(Json v) {
        Json& parent = *stack_.back();
        if (parent.is_array()) {
            auto& a = parent.get_ref<Json::array_t&>();
            a.push_back(std::move(v));
            return &a.back();
        }
        *slot_ = std::move(v);
        return slot_;
    }
    void take(const Json& j, bool templ) {
        GameObject& o = builder_.object(j, nullptr);
        (templ ? out_.templates : out_.roots).push_back(&o);
        builder_.loadFieldsNow(late);
    }
    // Every id known by now is a placed object's.
    void objectsDone() {
        objectsDone_ = true;
        if (wantIds_) out_.placedIds = knownIds(ctx_);
    }

    SceneBuilder& builder_;
    SceneContext& ctx_;
    StagedScene& out_;
    bool wantIds_;
    ShapeCheck shape_;
    std::vector<Json*> stack_;
    Json* slot_ = nullptr;
    TopKey top_ = TopKey::None;
    bool list_ = false;
    bool objectsDone_ = false;
    bool materialsDone_ = false;
};

} // namespace

bool streamScene(Engine& engine, const std::string& text, const std::string& file,
                 const std::string& fallbackName, bool wantIds, StagedScene& out) {
    out = StagedScene{};
    try {
        SceneContext ctx(file, true, engine.types());
        SceneBuilder builder(engine, ctx);
        SceneReader reader(builder, ctx, out, wantIds);
        if (!Json::sax_parse(text, &reader, nlohmann::detail::input_format_t::json, true, false))
            throw Retry{};
        reader.finish();
        for (const LateField& f : reader.late) loadLate(f, ctx);
        if (out.name.empty()) out.name = fallbackName;
        out.materials = std::move(ctx.materials_);
        return true;
    } catch (const Retry&) {
    } catch (const LoadError&) {
    } catch (const Json::exception&) {
    }
    engine.discardStaged();
    out = StagedScene{};
    return false;
}

} // namespace qt::scene
