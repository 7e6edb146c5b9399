/*
 * Makes the sign-in holder's states, each a shared pointer to constant data that equality compares
 * by address. A factory that allocates therefore gives a new state on each call, while one that
 * returns a static gives the same state again.
 */
#include "quelva_ravureda/src/auth/auth_state.h"

namespace ravureda {

AuthState AuthState::session(std::optional<quelva::AuthResponse> auth, bool offline) {
  Data data;
  data.kind = AuthStateKind::session;
  data.auth = std::move(auth);
  data.offline = offline;
  return AuthState(std::make_shared<const Data>(std::move(data)));
}

AuthState AuthState::initial() { return AuthState(std::make_shared<const Data>()); }

// Neither value carries a session, so isSignedIn() is false while one of them stands, even if a
// session came just before.
AuthState AuthState::loading(bool on) {
  static const AuthState kOn = [] {
    Data data;
    data.kind = AuthStateKind::loading;
    data.loading = true;
    return AuthState(std::make_shared<const Data>(std::move(data)));
  }();
  static const AuthState kOff = [] {
    Data data;
    data.kind = AuthStateKind::loading;
    return AuthState(std::make_shared<const Data>(std::move(data)));
  }();
  return on ? kOn : kOff;
}

// The wording runs on each message() call, so whatever it captures must stay valid as long as a
// copy of the state lives.
AuthState AuthState::error(Wording wording) {
  Data data;
  data.kind = AuthStateKind::error;
  data.wording = std::move(wording);
  return AuthState(std::make_shared<const Data>(std::move(data)));
}

AuthState AuthState::validationError(quelva::QuelvaValidationException exception) {
  Data data;
  data.kind = AuthStateKind::validationError;
  data.exception = std::move(exception);
  return AuthState(std::make_shared<const Data>(std::move(data)));
}

AuthState AuthState::unauthenticated() {
  static const AuthState kSignedOut = [] {
    Data data;
    data.kind = AuthStateKind::unauthenticated;
    return AuthState(std::make_shared<const Data>(std::move(data)));
  }();
  return kSignedOut;
}

// Two validation messages "A" and "B" give "A", a line break, then "B".
QString AuthState::errorText() const {
  if (kind() == AuthStateKind::error) return message();
  if (kind() == AuthStateKind::validationError && exception()) return exception()->messages().join(u'\n');
  return {};
}

}  // namespace ravureda
