/*
 * Instantiates once the raw JSON repository that the header declares extern.
 */
#include "quelva/core/resource_repository.h"

#include "quelva/core/model_repository_impl.h"

namespace quelva {

template class ModelRepository<Json, JsonPayload, JsonPayload>;

}  // namespace quelva
