#pragma once
// The pure rules of the send-money dialog: what kind of recipient a typed
// text is, how another user's name, e-mail and phone are shown (masked), what
// the amount field keeps, how much may leave the wallet, and which message a
// refused transfer shows.

#include <QString>

#include <optional>

namespace ravureda {

enum class UserInputType { id, email, phone, unknown };

// Every transfer must leave this much in the sender's wallet (DZD).
inline constexpr double kWalletMinimumBalance = 500;

// "@" and "." anywhere: e-mail; otherwise, once white space, "-", "(" and ")"
// are gone: letters make an id, anything but ASCII digits (a "+") is unknown,
// an Algerian mobile (0[5-7] and eight digits) or fixed line (02 and seven)
// is a phone, any other run of digits an id.
[[nodiscard]] UserInputType detectUserInputType(const QString& text);
// The text without white space, "-", "(" and ")": a phone as the platform
// stores it.
[[nodiscard]] QString cleanedPhoneText(const QString& text);

// One rule for the three masks, on the length L in UTF-16 units: "**" up to
// 2; the first 2, L - 2 asterisks and the last 1 for 3 and 4; the first 4,
// L - 4 asterisks and the last 2 from 5 on.
[[nodiscard]] QString maskText(const QString& text);
// "**" for none or empty; else the trimmed name masked.
[[nodiscard]] QString maskName(const std::optional<QString>& name);
// "**" for empty; else the cleaned phone masked.
[[nodiscard]] QString maskPhone(const QString& phone);
// "**" for empty; the local part masked when the address has exactly one
// "@", else the address unchanged.
[[nodiscard]] QString maskEmail(const QString& email);

// What the amount field keeps of `text`: the start that "^\d+\.?\d{0,2}"
// matches, empty when it does not begin with a digit.
[[nodiscard]] QString filterAmountText(const QString& text);
// What may be sent from `balance`: the balance less the minimum, never below 0.
[[nodiscard]] double availableAmount(double balance);

// The message (in the current language) of a refusal whose text form holds
// one of the platform's known phrases; none for any other text.
[[nodiscard]] std::optional<QString> knownTransferRefusal(const QString& text);
// knownTransferRefusal, else the text with every "Exception: " taken out.
[[nodiscard]] QString mapTransferError(const QString& text);

}  // namespace ravureda
