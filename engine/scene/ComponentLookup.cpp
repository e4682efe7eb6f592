/*
 * Walks an object, its subtree or its chain of parents and offers each component to a callback,
 * stopping as soon as the callback returns true. The callback and its untyped context come from
 * the ComponentLookup templates, so the walks themselves are written once for all component types.
 */
#include "engine/scene/ComponentLookup.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine::detail {

namespace {
using Take = bool (*)(Component&, void*);

bool OfferComponents(const GameObject& object, Take take, void* context)
{
    for (const std::unique_ptr<Component>& component : object.components())
        if (take(*component, context)) return true;
    return false;
}

bool OfferSubtree(const GameObject& object, bool includeInactive, Take take, void* context)
{
    // Leaving here prunes the whole subtree, not just this object's components.
    if (!includeInactive && !object.activeInHierarchy()) return false;
    if (OfferComponents(object, take, context)) return true;
    // A true result passes up through every level of the recursion, so no further sibling is
    // visited.
    for (Transform* child : object.transform()->children())
        if (OfferSubtree(*child->gameObject(), includeInactive, take, context)) return true;
    return false;
}

void OfferParents(const GameObject& origin, bool includeInactive, Take take, void* context)
{
    for (const Transform* t = origin.transform(); t != nullptr; t = t->parent()) {
        const GameObject& object = *t->gameObject();
        // Goes on upwards instead of stopping, because an inactive object can have an active
        // parent.
        if (!includeInactive && !object.activeInHierarchy()) continue;
        if (OfferComponents(object, take, context)) return;
    }
}
} // namespace

void VisitComponents(const GameObject& origin, LookupScope scope, bool includeInactive, Take take,
                     void* context)
{
    switch (scope) {
    case LookupScope::Object:
        OfferComponents(origin, take, context);
        break;
    case LookupScope::Children:
        OfferSubtree(origin, includeInactive, take, context);
        break;
    case LookupScope::Parents:
        OfferParents(origin, includeInactive, take, context);
        break;
    }
}

} // namespace engine::detail
