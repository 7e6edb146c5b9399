#pragma once
// The store overview's Ecotrack card: the account's collected, pending and
// payable amounts and its parcel figures, with the rates made from them. Its
// holder loads them once when the card is made (and again from "Refresh"
// after a failure); switching between the two views cross-fades over 350 ms.
// A store without an Ecotrack entry shows nothing.

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace quelva {
struct Store;
}

namespace ravureda {

// The card's figure: the whole part towards zero, plain digits.
[[nodiscard]] QString ecotrackSummaryFigure(double figure);
// `part` over `whole` (0 when `whole` is 0) times 100, one decimal, "%";
// not capped.
[[nodiscard]] QString ecotrackRatioText(double part, double whole);

// `open` opens a location of the program (the integrations page).
[[nodiscard]] QWidget* ecotrackSummaryCard(const std::optional<quelva::Store>& store,
                                           std::function<void(const QString&)> open);

}  // namespace ravureda
