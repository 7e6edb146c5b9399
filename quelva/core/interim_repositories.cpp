/*
 * Defines AppRepository's constructor and destructor through one macro, which hands the word
 * "apps" to the JsonRepository base.
 */
#include "quelva/core/interim_repositories.h"

namespace quelva {

#define QUELVA_DEFINE_INTERIM_REPOSITORY(Name, word) \
  Name::Name(HttpClient& client) : JsonRepository(word, client) {} \
  Name::~Name() = default;

QUELVA_DEFINE_INTERIM_REPOSITORY(AppRepository, QStringLiteral("apps"))

#undef QUELVA_DEFINE_INTERIM_REPOSITORY

}  // namespace quelva
