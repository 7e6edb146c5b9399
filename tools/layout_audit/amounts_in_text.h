#pragma once
// Where a text shown on a screen holds an amount of money. Whether each is
// written in a recognised form is the program's money formatting's to say
// (isRecognisedAmountText): the audit keeps no forms of its own.

#include <QString>

#include <vector>

namespace layout_audit {

// One amount seen in a text: its characters as shown, sign and symbol included.
struct AmountInText {
  QString text;
  qsizetype position = 0;
};

// The amounts of `text`: numbers written next to a currency mark (DA, DZD,
// the Arabic دج and د.ج), on either side.
[[nodiscard]] std::vector<AmountInText> amountsIn(const QString& text);

}  // namespace layout_audit
