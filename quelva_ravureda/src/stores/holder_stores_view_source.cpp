/*
 * Answers the stores screens from the application-wide stores holder without keeping any data of
 * its own. Each query reads the holder's state at the moment of the call, each command turns into
 * one event added to the holder, and the holder's change signal is passed on so that a screen
 * knows when to ask again.
 */
#include "quelva_ravureda/src/stores/holder_stores_view_source.h"

#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/src/stores/bloc/reravuza_stores_bloc.h"

namespace ravureda {

HolderStoresViewSource::HolderStoresViewSource(ReravuzaStoresBloc& stores, SignedInUser user, QObject* parent)
    : StoresViewSource(parent), stores_(stores), user_(std::move(user)) {
  // Signal chained to signal: Qt drops the connection when either object is destroyed.
  connect(&stores_, &BlocBase::stateChanged, this, &StoresViewSource::stateChanged);
}

// Six statuses map by name and the rest read as loaded, so a status newly added to the holder
// shows the list until it gets a case here.
StoresViewSource::Status HolderStoresViewSource::status() const {
  switch (stores_.state().status) {
    case ReravuzaStoresStatus::initial: return Status::initial;
    case ReravuzaStoresStatus::loading: return Status::loading;
    case ReravuzaStoresStatus::loadError: return Status::loadError;
    case ReravuzaStoresStatus::finding: return Status::finding;
    case ReravuzaStoresStatus::found: return Status::found;
    case ReravuzaStoresStatus::findError: return Status::findError;
    // What other screens did to a loaded list leaves it loaded.
    default: return Status::loaded;
  }
}

QList<quelva::Store> HolderStoresViewSource::stores() const { return stores_.state().stores; }

QList<quelva::StoreInvite> HolderStoresViewSource::pendingInvites() const { return stores_.state().pendingInvites; }

std::optional<QString> HolderStoresViewSource::errorMessage() const {
  // Worded in the language current at the call; a text kept by the caller does not follow a later
  // change.
  return stores_.state().errorMessage(LocaleSettings::instance().currentTranslations());
}

std::optional<quelva::Store> HolderStoresViewSource::currentStore() const { return stores_.state().store; }

std::optional<quelva::StoreSummary> HolderStoresViewSource::summary() const { return stores_.state().summary; }

// Without a user function nobody is signed in; calling an empty std::function would throw.
std::optional<quelva::User> HolderStoresViewSource::signedInUser() const { return user_ ? user_() : std::nullopt; }

void HolderStoresViewSource::load() { stores_.add(stores_event::Load{}); }

void HolderStoresViewSource::reload() { stores_.add(stores_event::Reload{}); }

void HolderStoresViewSource::reset() { stores_.add(stores_event::Reset{}); }

void HolderStoresViewSource::find(const QString& storeId) { stores_.add(stores_event::Find{storeId}); }

void HolderStoresViewSource::setSummary(const quelva::StoreSummary& summary) {
  stores_.add(stores_event::LoadSummary{summary});
}

}  // namespace ravureda

#include "moc_holder_stores_view_source.cpp"
