// Trigger volumes that change materials and layers of listed objects.
#include "scripting/look_changers.hpp"

#include "platform/reflect.hpp"
#include "platform/tags.hpp"

namespace qt {

namespace {
// An unset material is a content error, raised by setMaterial at the first renderer.
void wear(const std::vector<Ref<MeshRenderer>>& renderers, const MaterialRef& m) {
    for (const Ref<MeshRenderer>& r : renderers) r->setMaterial(m.name);
}
} // namespace

void colorOnTrigger::onOverlapBegin(Collider& other) {
    if (hasTag(other, "Player")) wear(mat, col1);
}

void colorOnTrigger::onOverlapEnd(Collider& other) {
    if (hasTag(other, "Player")) wear(mat, col2);
}

QT_TYPE_INFO(colorOnTrigger)

void colorOnTrigger::reflect(TypeBuilder<colorOnTrigger>& t) {
    t.field(QT_FIELD(col1)).field(QT_FIELD(col2)).field(QT_FIELD(mat));
}

void LayerChanger::onOverlapBegin(Collider& other) {
    if (!hasTag(other, "Player")) return;
    for (const Ref<GameObject>& o : bodyC) o->layer = layerNum;
}

QT_TYPE_INFO(LayerChanger)

void LayerChanger::reflect(TypeBuilder<LayerChanger>& t) {
    t.field(QT_FIELD(layerNum)).field(QT_FIELD(bodyC));
}

} // namespace qt
