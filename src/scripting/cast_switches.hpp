// Animation-event targets that make cutscene characters vanish or appear.
#pragma once

#include "platform/audio.hpp"
#include "platform/behaviour.hpp"
#include "platform/render.hpp"

#include <vector>

namespace qt {

/// disappearIng: particles and a sound per particle system, then the group `go` vanishes
/// `timeToInvoke` seconds later (DisAppear).
class PeopleDisappearing final : public Behaviour {
    QT_COMPONENT(PeopleDisappearing)
    std::vector<Ref<GameObject>> go;
    std::vector<Ref<ParticleSystem>> pat;
    float timeToInvoke = 1.5f;
    Ref<AudioSource> aud;

    void disappearIng();
    void DisAppear();
    static void reflect(TypeBuilder<PeopleDisappearing>& t);
};

/// The objects in `go` are hidden from onBegin until ONplayers shows them.
class TurnPlayersOn final : public Behaviour {
    QT_COMPONENT(TurnPlayersOn)
    std::vector<Ref<GameObject>> go;

    void onBegin() override;
    void ONplayers();
    static void reflect(TypeBuilder<TurnPlayersOn>& t);
};

/// ACtivatePlayer shows `Player`.
class activatePlayer final : public Behaviour {
    QT_COMPONENT(activatePlayer)
    Ref<GameObject> Player;

    void ACtivatePlayer();
    static void reflect(TypeBuilder<activatePlayer>& t);
};

} // namespace qt
