#pragma once
// The states of the sign-in holder. A state is a shared immutable value that
// compares by identity: two states made apart are different even when they
// hold the same session, so every session announcement reaches the views.
// The loading pair and the signed-out state are single shared values, so
// repeating one of them emits nothing.

#include "quelva/core/quelva_validation_exception.h"
#include "quelva/users/user.h"

#include <functional>
#include <memory>
#include <optional>

namespace ravureda {

enum class AuthStateKind {
  session,          // the plain state: the session as it now stands (or none)
  initial,          // nothing happened yet, or cleared
  loading,          // an operation started (loading true) or ended (false)
  error,            // an operation failed; message() words it when shown
  validationError,  // the server rejected the input; exception() per field
  unauthenticated,  // signed out, or the server rejected the session
};

class AuthState {
 public:
  // A plain state carrying `auth` (none when the repository dropped it).
  [[nodiscard]] static AuthState session(std::optional<quelva::AuthResponse> auth, bool offline);
  [[nodiscard]] static AuthState initial();
  [[nodiscard]] static AuthState loading(bool on);
  // A failure kept as its wording (it reads the tables of the moment it is
  // asked), never as a text: message() words it when shown, so that a card
  // on screen says it again in a new language.
  using Wording = std::function<QString()>;
  [[nodiscard]] static AuthState error(Wording wording);
  [[nodiscard]] static AuthState validationError(quelva::QuelvaValidationException exception);
  [[nodiscard]] static AuthState unauthenticated();

  [[nodiscard]] AuthStateKind kind() const { return data_->kind; }
  // Only the plain kind carries a session.
  [[nodiscard]] const std::optional<quelva::AuthResponse>& auth() const { return data_->auth; }
  [[nodiscard]] bool isSignedIn() const { return data_->auth.has_value(); }
  [[nodiscard]] bool offline() const { return data_->offline; }
  [[nodiscard]] bool isLoading() const { return data_->kind == AuthStateKind::loading; }
  [[nodiscard]] bool loadingOn() const { return data_->loading; }
  // The failure of the error kind, worded now; empty for other kinds.
  [[nodiscard]] QString message() const { return data_->wording ? data_->wording() : QString(); }
  [[nodiscard]] const std::optional<quelva::QuelvaValidationException>& exception() const { return data_->exception; }
  // The text a form's error card shows: the error's message, or every
  // message of the validation error, one per line; empty for other kinds.
  [[nodiscard]] QString errorText() const;

  // Identity: the same state object.
  bool operator==(const AuthState& other) const { return data_ == other.data_; }

 private:
  struct Data {
    AuthStateKind kind = AuthStateKind::initial;
    std::optional<quelva::AuthResponse> auth;
    bool offline = false;
    bool loading = false;
    Wording wording;
    std::optional<quelva::QuelvaValidationException> exception;
  };
  explicit AuthState(std::shared_ptr<const Data> data) : data_(std::move(data)) {}

  std::shared_ptr<const Data> data_;
};

}  // namespace ravureda
