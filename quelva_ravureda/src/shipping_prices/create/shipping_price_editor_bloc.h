#pragma once
// The holder of the shipping price editor: the read of the table in edit
// mode, the countries and states it offers, and its save. The screen keeps the typed texts and hands them over
// with each save, so a failed save loses nothing the merchant typed.

#include "quelva/places/country.h"
#include "quelva/places/state.h"
#include "quelva/shipping/shipping_price.h"
#include "quelva_ravureda/src/core/bloc.h"

#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>

#include <exception>
#include <optional>
#include <variant>

namespace quelva {
class ShippingPriceRepository;
}

namespace ravureda {

// The three typed rates of one state, as the screen holds them.
struct ShippingStateRateTexts {
  QString home;
  QString desk;
  QString pickup;
};

// One chosen country with its chosen states, in the merchant's order.
struct ShippingPriceCountryTexts {
  QString countryCode;
  QList<QPair<QString, ShippingStateRateTexts>> states;
};

// A typed rate: trimmed, a whole number when it is one, else a decimal, else
// absent (empty or not a number).
[[nodiscard]] std::optional<quelva::Number> shippingPriceRateFromText(const QString& text);
// The table's prices: every chosen country, also one without states. Each
// state's rates are those of `stored` (the table as read) with the three
// texts written over them, so that what else an entry holds stays; a new
// state starts empty.
[[nodiscard]] quelva::ShippingPrices shippingPricesFromTexts(const QList<ShippingPriceCountryTexts>& countries,
                                                             const quelva::ShippingPrices& stored = {});
// A rate as the editor shows it: its digits, or its decimals; empty when absent.
[[nodiscard]] QString shippingPriceRateText(const std::optional<quelva::Number>& rate);
// The screen's texts for a stored table, in the table's order.
[[nodiscard]] QList<ShippingPriceCountryTexts> shippingPriceTextsOf(const quelva::ShippingPrice& price);

// The states of one country asked for by the states sheet. Each ask gets a
// new serial, so the screen opens one sheet per ask, also for the same
// country twice.
struct ShippingPriceStatesOffer {
  int serial = 0;
  QString countryCode;
  QList<quelva::places::State> states;
  // The read failed; `states` is empty.
  std::exception_ptr error;

  bool operator==(const ShippingPriceStatesOffer& other) const;
};

struct ShippingPriceEditorState {
  enum class Outcome { none, created, updated };

  // Absent in create mode.
  std::optional<QString> shippingPriceId;
  bool busy = false;
  std::exception_ptr error;
  std::optional<quelva::ShippingPrice> record;
  // Set once a save went through; the screen then leaves.
  Outcome outcome = Outcome::none;
  // The country selector's choices; absent until read (or when the read failed).
  std::optional<QList<quelva::Country>> countries;
  std::exception_ptr countriesError;
  std::optional<ShippingPriceStatesOffer> statesOffer;
  // Each chosen country's states, by country code, once read: the rows name
  // their states with them. A country still reading, or whose read failed, is
  // absent and its rows show the codes.
  QMap<QString, QList<quelva::places::State>> stateLists;

  [[nodiscard]] bool isUpdate() const { return shippingPriceId.has_value(); }
  // An edit whose table never arrived has nothing to save over it: saving
  // the empty form would wipe the table's name and rates.
  [[nodiscard]] bool canSave() const { return !busy && (!isUpdate() || record.has_value()); }
  bool operator==(const ShippingPriceEditorState& other) const;
};

namespace shipping_price_editor_event {
struct Load {};
struct LoadCountries {};
// The states of `countryCode` that are not among `chosen`.
struct OfferStates {
  QString countryCode;
  QStringList chosen;
};
// The states of `countryCode`, read once for the names of its rows.
struct LoadStates {
  QString countryCode;
};
struct Submit {
  QString name;
  QList<ShippingPriceCountryTexts> countries;
};
}  // namespace shipping_price_editor_event
using ShippingPriceEditorEvent =
    std::variant<shipping_price_editor_event::Load, shipping_price_editor_event::LoadCountries,
                 shipping_price_editor_event::OfferStates, shipping_price_editor_event::LoadStates,
                 shipping_price_editor_event::Submit>;

class ShippingPriceEditorBloc final : public Bloc<ShippingPriceEditorState, ShippingPriceEditorEvent> {
  Q_OBJECT

 public:
  // Reads the table (in edit mode) and the countries at once.
  ShippingPriceEditorBloc(QString storeId, std::optional<QString> shippingPriceId,
                          quelva::ShippingPriceRepository* repository = nullptr, QObject* parent = nullptr);

  [[nodiscard]] const QString& storeId() const { return storeId_; }

 protected:
  QCoro::Task<void> handle(ShippingPriceEditorEvent event, Run run) override;
  // A press while a save runs, or with nothing loaded to save over, is ignored.
  bool admit(const ShippingPriceEditorEvent& event) override;

 private:
  QCoro::Task<void> load(Run run);
  // The state without busy, holding `failure`, unless the run was dropped.
  void keepFailure(const Run& run, std::exception_ptr failure);
  QCoro::Task<void> submit(shipping_price_editor_event::Submit submit, Run run);
  QCoro::Task<void> loadCountries(Run run);
  QCoro::Task<void> offerStates(shipping_price_editor_event::OfferStates offer, Run run);
  QCoro::Task<void> loadStates(QString countryCode, Run run);

  QString storeId_;
  quelva::ShippingPriceRepository* repository_;
  int offers_ = 0;
  // A save was admitted and has not started yet.
  bool submitQueued_ = false;
};

}  // namespace ravureda
