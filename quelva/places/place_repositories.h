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

extern template class ModelRepository<Country, CountryCreate, CountryUpdate>;
extern template class ModelRepository<Currency, CurrencyCreate, CurrencyUpdate>;
extern template class ModelRepository<places::State, places::StateCreate, places::StateUpdate>;
extern template class ModelRepository<places::City, places::CityCreate, places::CityUpdate>;

template <typename M, typename C, typename U>
class ReferenceTableRepository
    : public Compose<ModelRepository<M, C, U>, ModelCreateMixin, ModelListMixin, ModelUpdateMixin, ModelDeleteMixin> {
  using Base = Compose<ModelRepository<M, C, U>, ModelCreateMixin, ModelListMixin, ModelUpdateMixin, ModelDeleteMixin>;

 public:
  using Base::Base;

  [[nodiscard]] M modelFromJson(const Json& json) const override { return M::fromJson(json); }
};

// Constructor and destructor are defined in place_repositories.cpp, so the
// classes' vtables are made there alone.

// Listed without parameters.
class CountryRepository final : public ReferenceTableRepository<Country, CountryCreate, CountryUpdate> {
 public:
  explicit CountryRepository(HttpClient& client);
  ~CountryRepository() override;
};

// Listed without parameters.
class CurrencyRepository final : public ReferenceTableRepository<Currency, CurrencyCreate, CurrencyUpdate> {
 public:
  explicit CurrencyRepository(HttpClient& client);
  ~CurrencyRepository() override;
};

// Listed with "countryCode" (upper case, "DZ"), and "code" to ask for one.
class StateRepository final
    : public ReferenceTableRepository<places::State, places::StateCreate, places::StateUpdate> {
 public:
  explicit StateRepository(HttpClient& client);
  ~StateRepository() override;
};

// Listed with "countryCode" and "stateCode".
class CityRepository final : public ReferenceTableRepository<places::City, places::CityCreate, places::CityUpdate> {
 public:
  explicit CityRepository(HttpClient& client);
  ~CityRepository() override;
};

}  // namespace quelva
