// KeyHint: a hint that speaks of keys only to a player who has pressed one.
#pragma once

#include "platform/behaviour.hpp"

#include <string>
#include <vector>

namespace qt {

/// Every frame, the Text on its own object shows `keys` once a key has gone down in this run of
/// the app (when `keys` is not empty), else `touch`; `keyOnly` objects show only then.
class KeyHint final : public Behaviour {
    QT_COMPONENT(KeyHint)
    std::string touch;
    std::string keys;
    std::vector<Ref<GameObject>> keyOnly;
    void onBegin() override;
    void onTick() override;
    static void reflect(TypeBuilder<KeyHint>& t);

  private:
    void show();
};

} // namespace qt
