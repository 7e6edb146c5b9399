#pragma once
// Repositories and services of `Quelva` whose records and operations are not
// declared yet. Each is replaced by its own class in quelva/<resource>/ as
// its records arrive; the endpoint words and operation groups here are the
// final ones.
#include "quelva/core/cancel_token.h"
#include "quelva/core/resource_repository.h"

namespace quelva {

class HttpClient;

// Holds nothing; none of its operations is used.
class OAuthRepository {};

// Constructor and destructor are defined in interim_repositories.cpp, so
// the classes' vtables are made there alone.
#define QUELVA_INTERIM_REPOSITORY(Name, ...)          \
  class Name final : public JsonRepository<__VA_ARGS__> { \
   public:                                            \
    explicit Name(HttpClient& client);                \
    ~Name() override;                                 \
  };

QUELVA_INTERIM_REPOSITORY(AppRepository, ModelCreateMixin, ModelFindMixin, ModelListMixin, ModelUpdateMixin,
                          ModelDeleteMixin)

#undef QUELVA_INTERIM_REPOSITORY

}  // namespace quelva
