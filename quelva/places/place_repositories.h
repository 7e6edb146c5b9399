#pragma once
// The four reference-table repositories of the client. The system only lists
// them (no page or page size: the tables come whole); the platform offers no
// find.
#include "quelva/core/model_repository.h"
#include "quelva/mixins/model_create_mixin.h"
#include "quelva/mixins/model_delete_mixin.h"
#include "quelva/mixins/model_list_mixin.h"
#include "quelva/mixins/model_update_mixin.h"
#include "quelva/places/country.h"
#include "quelva/places/state.h"

namespace quelva {

template <typename M, typename C, typename U>
class ReferenceTableRepository
    : public Compose<ModelRepository<M, C, U>, ModelCreateMixin, ModelListMixin, ModelUpdateMixin, ModelDeleteMixin> {
  using Base = Compose<ModelRepository<M, C, U>, ModelCreateMixin, ModelListMixin, ModelUpdateMixin, ModelDeleteMixin>;

 public:
  using Base::Base;

  [[nodiscard]] M modelFromJson(const Json& json) const override { return M::fromJson(json); }
};

// Listed without parameters.
class CountryRepository final : public ReferenceTableRepository<Country, CountryCreate, CountryUpdate> {
 public:
  explicit CountryRepository(HttpClient& client) : ReferenceTableRepository(QStringLiteral("countries"), client) {}
};

// Listed without parameters.
class CurrencyRepository final : public ReferenceTableRepository<Currency, CurrencyCreate, CurrencyUpdate> {
 public:
  explicit CurrencyRepository(HttpClient& client) : ReferenceTableRepository(QStringLiteral("currencies"), client) {}
};

// Listed with "countryCode" (upper case, "DZ"), and "code" to ask for one.
class StateRepository final
    : public ReferenceTableRepository<places::State, places::StateCreate, places::StateUpdate> {
 public:
  explicit StateRepository(HttpClient& client) : ReferenceTableRepository(QStringLiteral("states"), client) {}
};

// Listed with "countryCode" and "stateCode".
class CityRepository final : public ReferenceTableRepository<places::City, places::CityCreate, places::CityUpdate> {
 public:
  explicit CityRepository(HttpClient& client) : ReferenceTableRepository(QStringLiteral("cities"), client) {}
};

}  // namespace quelva
