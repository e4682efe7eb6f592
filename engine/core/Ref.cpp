/*
 * Builds the messages for Ref's two failures and throws them out of line, so the templates in
 * Ref.h need no type-name code. The type named is the Ref's own T, not the object's dynamic type.
 */
#include "engine/core/Ref.h"

#include "engine/core/TypeName.h"

namespace engine::detail {

void ThrowMissingReference(const std::type_info& type)
{
    throw MissingReferenceException("The object of type '" + DemangledName(type) +
                                    "' has been destroyed but you are still trying to access it.");
}

void ThrowNotAnObject(const std::type_info& type)
{
    throw ArgumentException("Ref<" + DemangledName(type) +
                            "> made from a pointer that is not an engine object.");
}

} // namespace engine::detail
