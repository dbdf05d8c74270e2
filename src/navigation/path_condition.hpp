// Path conditions: connections that are open exactly while rotating objects stand at given angles.
#pragma once

#include "platform/reflect_decl.hpp"
#include "platform/transform.hpp"

#include <string>
#include <vector>

namespace qt {

class Walkable;

/// One object and the world Euler angles (as the platform reads them out: 270, not -90) at which
/// it holds.
struct Condition {
    QT_RECORD(Condition)
    Ref<Transform> conditionObject;
    Vec3 eulerAngle{0, 0, 0};
    static void reflect(TypeBuilder<Condition>& t);
};

/// Connection `index` of `block`'s possiblePaths.
struct SinglePath {
    QT_RECORD(SinglePath)
    Ref<Walkable> block;
    int index = 0;
    static void reflect(TypeBuilder<SinglePath>& t);
};

struct PathCondition {
    QT_RECORD(PathCondition)
    std::string pathConditionName;
    std::vector<Condition> conditions;
    std::vector<SinglePath> paths;
    static void reflect(TypeBuilder<PathCondition>& t);
};

} // namespace qt
