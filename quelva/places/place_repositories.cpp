/*
 * Compiles the four place repositories in one place. The explicit instantiations supply the
 * template code that the header's extern declarations keep other files from generating, and the
 * constructors differ only in the table name they pass on.
 */
#include "quelva/places/place_repositories.h"

#include "quelva/core/model_repository_impl.h"

namespace quelva {

// These four lines pair with the extern template lines in the header; dropping one leaves its
// members undefined at link time.
template class ModelRepository<Country, CountryCreate, CountryUpdate>;
template class ModelRepository<Currency, CurrencyCreate, CurrencyUpdate>;
template class ModelRepository<places::State, places::StateCreate, places::StateUpdate>;
template class ModelRepository<places::City, places::CityCreate, places::CityUpdate>;

CountryRepository::CountryRepository(HttpClient& client)
    : ReferenceTableRepository(QStringLiteral("countries"), client) {}
CountryRepository::~CountryRepository() = default;

CurrencyRepository::CurrencyRepository(HttpClient& client)
    : ReferenceTableRepository(QStringLiteral("currencies"), client) {}
CurrencyRepository::~CurrencyRepository() = default;

StateRepository::StateRepository(HttpClient& client) : ReferenceTableRepository(QStringLiteral("states"), client) {}
StateRepository::~StateRepository() = default;

CityRepository::CityRepository(HttpClient& client) : ReferenceTableRepository(QStringLiteral("cities"), client) {}
CityRepository::~CityRepository() = default;

}  // namespace quelva
