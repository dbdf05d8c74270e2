// Trigger volumes that change materials and layers of listed objects.
#include "scripting/look_changers.hpp"

#include "platform/reflect.hpp"
#include "platform/tags.hpp"

namespace qt {

namespace {
// An unset material is a content error, raised by setMaterial at the first renderer.
void wear(const std::vector<Ref<MeshRenderer>>& renderers, const MaterialRef& m) {
    // The material is handed over by name, and each renderer in the list gets the same one.
    for (const Ref<MeshRenderer>& r : renderers) r->setMaterial(m.name);
}
} // namespace

// Until the first entry the renderers keep the material the scene gave them; neither `col1` nor
// `col2` is applied at the start.
void colorOnTrigger::onOverlapBegin(Collider& other) {
    if (hasTag(other, "Player")) wear(mat, col1);
}

// Leaving puts on `col2`, not the material worn before the entry. To get the original look back,
// `col2` has to name it.
void colorOnTrigger::onOverlapEnd(Collider& other) {
    if (hasTag(other, "Player")) wear(mat, col2);
}

QT_TYPE_INFO(colorOnTrigger)

void colorOnTrigger::reflect(TypeBuilder<colorOnTrigger>& t) {
    t.doc("Gives renderers one material while the heroine is inside, another when she leaves");
    t.field(QT_FIELD(col1))
        .doc("Material while she is inside")
        .field(QT_FIELD(col2))
        .doc("Material once she leaves")
        .field(QT_FIELD(mat))
        .doc("The renderers");
}

void LayerChanger::onOverlapBegin(Collider& other) {
    if (!hasTag(other, "Player")) return;
    // The old layer is not remembered and there is no exit handler, so the move lasts; a second
    // entry just writes the same number.
    for (const Ref<GameObject>& o : bodyC) o->layer = layerNum;
}

QT_TYPE_INFO(LayerChanger)

void LayerChanger::reflect(TypeBuilder<LayerChanger>& t) {
    t.doc("Moves objects to another layer when the heroine enters");
    t.field(QT_FIELD(layerNum))
        .doc("The layer")
        .field(QT_FIELD(bodyC))
        .doc("Objects moved (their children keep theirs)");
}

} // namespace qt
