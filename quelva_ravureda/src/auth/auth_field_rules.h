#pragma once
// The checks of the sign-in and sign-up fields, with the messages of the
// current language. A rule set runs its checks in order (required, e-mail
// form, length) and reports the first that fails; an empty text that is not
// required passes.

#include "quelva_ravureda/src/widgets/form_dialog.h"

namespace ravureda {

struct AuthFieldRules {
  bool required = false;
  bool email = false;
  int minLength = 0;
  int maxLength = 0;  // 0: no limit
};

[[nodiscard]] FormTextField::Validator authFieldValidator(AuthFieldRules rules);

// The limits of the forms. The sign-in form takes whatever the sign-up form
// lets an account have, so no account can be locked out of signing in.
inline constexpr int kEmailMaxLength = 255;
inline constexpr int kPasswordMinLength = 8;
inline constexpr int kPasswordMaxLength = 32;
inline constexpr int kNameMaxLength = 32;
inline constexpr int kPhoneMaxLength = 10;

}  // namespace ravureda
