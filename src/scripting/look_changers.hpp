// Trigger volumes that change how listed objects look or collide: materials and layers.
#pragma once

#include "platform/behaviour.hpp"
#include "platform/render.hpp"

#include <vector>

namespace qt {

/// While "Player" is inside, the renderers in `mat` wear `col1`; on exit, `col2`.
class colorOnTrigger final : public Behaviour {
    QT_COMPONENT(colorOnTrigger)
    MaterialRef col1;
    MaterialRef col2;
    std::vector<Ref<MeshRenderer>> mat;

    void onOverlapBegin(Collider& other) override;
    void onOverlapEnd(Collider& other) override;
    static void reflect(TypeBuilder<colorOnTrigger>& t);
};

/// Entry of "Player" puts the objects in `bodyC` (not their children) on layer `layerNum`.
class LayerChanger final : public Behaviour {
    QT_COMPONENT(LayerChanger)
    int layerNum = 0;
    std::vector<Ref<GameObject>> bodyC;

    void onOverlapBegin(Collider& other) override;
    static void reflect(TypeBuilder<LayerChanger>& t);
};

} // namespace qt
