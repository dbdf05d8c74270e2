// Field tables of the path-condition records.
#include "navigation/path_condition.hpp"

#include "navigation/walkable.hpp"
#include "platform/reflect.hpp"

namespace qt {

// Registers the fields of three nested records with the reflection builder: a PathCondition holds
// a list of Condition entries (object and angle) and a list of SinglePath entries (block and
// index). Nothing is evaluated here; the functions only name and document members.
void Condition::reflect(TypeBuilder<Condition>& t) {
    t.doc("An object standing at one rotation");
    t.field(QT_FIELD(conditionObject))
        .doc("The turning object whose world rotation is tested")
        .field(QT_FIELD(eulerAngle))
        .doc("World Euler angles at which it holds, each in 0 to 360 (270, not -90)");
}

void SinglePath::reflect(TypeBuilder<SinglePath>& t) {
    // The index is a position in possiblePaths, so inserting or reordering entries there makes an
    // existing record name a different connection.
    t.doc("One connection, as a block and an index into its list");
    t.field(QT_FIELD(block))
        .doc("The block that owns the connection")
        .field(QT_FIELD(index))
        .doc("Index into the block's possiblePaths");
}

void PathCondition::reflect(TypeBuilder<PathCondition>& t) {
    t.doc("Connections that are open exactly while every condition holds");
    t.field(QT_FIELD(pathConditionName))
        .doc("A label for the designer; nothing reads it")
        .field(QT_FIELD(conditions))
        .doc("Rotations that must all hold")
        .field(QT_FIELD(paths))
        .doc("The connections it opens and closes");
}

} // namespace qt
