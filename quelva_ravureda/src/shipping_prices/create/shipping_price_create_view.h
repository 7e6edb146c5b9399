#pragma once
// The screen that creates or edits one shipping price table: its name and,
// per chosen country and state, the home, desk and pickup rates. It keeps
// the typed texts; its holder reads the table and saves it.

#include "quelva/places/country.h"
#include "quelva/places/state.h"
#include "quelva/shipping/shipping_price.h"
#include "quelva_ravureda/src/core/open_drafts.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class QComboBox;

namespace ravureda {

class PageRegistry;
class Router;
class ShippingPriceEditorBloc;
struct ShippingPriceCountryTexts;
struct ShippingPriceStatesOffer;

// The name to show for a country or state: the one of the interface's
// language, else the English one, else `name`.
[[nodiscard]] QString shippingPlaceLocalizedName(const QString& name,
                                                 const std::optional<QMap<QString, QString>>& locales);
// The name a row shows for the country or state `code` of `list` (countries
// or one country's states): its localized name, or the code itself while the
// list is not read or holds no such place.
template <typename Place>
[[nodiscard]] QString shippingPlaceShownName(const QString& code, const std::optional<QList<Place>>& list) {
  if (!list) return code;
  for (const Place& place : *list)
    if (place.code == code) return shippingPlaceLocalizedName(place.name, place.locales);
  return code;
}

class ShippingPriceCreateView final : public QWidget, public DraftHolder {
  Q_OBJECT

 public:
  // `leave` closes the screen after a successful save (the router's pop).
  ShippingPriceCreateView(QString storeId, std::optional<QString> shippingPriceId, std::function<void()> leave,
                          QWidget* parent = nullptr);
  ~ShippingPriceCreateView() override;

  [[nodiscard]] ShippingPriceEditorBloc& bloc() const { return *bloc_; }
  [[nodiscard]] QLineEdit* nameField() const { return name_; }
  [[nodiscard]] QPushButton* submitButton() const { return submit_; }
  // The merchant's choices, as the save reads them.
  [[nodiscard]] QList<ShippingPriceCountryTexts> countryTexts() const;

  void addCountry(const QString& countryCode);
  void removeCountry(const QString& countryCode);
  void addStates(const QString& countryCode, const QStringList& stateCodes);
  void removeState(const QString& countryCode, const QString& stateCode);
  // The rate field of a chosen state: "home", "desk" or "pickup".
  [[nodiscard]] QLineEdit* rateField(const QString& countryCode, const QString& stateCode, const QString& kind) const;
  void submit();
  // The name or a rate typed, a country or state added or removed, since
  // the table was read (or, for a new one, since the screen opened) or saved.
  [[nodiscard]] bool hasUnsavedEdits() const;
  [[nodiscard]] QString unsavedDraft() const override;

 private:
  struct StateInputs {
    QString code;
    QLineEdit* home = nullptr;
    QLineEdit* desk = nullptr;
    QLineEdit* pickup = nullptr;
  };
  struct CountryInputs {
    QString code;
    QList<StateInputs> states;
  };

  void render();
  void rebuildRegions();
  // Everything the merchant typed and chose, as one text to compare.
  [[nodiscard]] QString typed() const;
  void initializeFrom(const quelva::ShippingPrice& price);
  // Asks the holder for the country's states not chosen yet; the sheet
  // opens with its answer.
  void askForStates(const QString& countryCode);
  QCoro::Task<void> showAddStatesSheet(ShippingPriceStatesOffer offer);

  QString storeId_;
  std::function<void()> leave_;
  std::unique_ptr<ShippingPriceEditorBloc> bloc_;
  QWidget* loading_ = nullptr;
  QWidget* form_ = nullptr;
  QLabel* title_ = nullptr;
  QLabel* error_ = nullptr;
  QLineEdit* name_ = nullptr;
  QPushButton* submit_ = nullptr;
  QComboBox* countrySelector_ = nullptr;
  QVBoxLayout* regions_ = nullptr;
  QList<CountryInputs> countries_;
  // What the selector was last built from.
  std::optional<QList<quelva::Country>> shownCountries_;
  // The state lists the rows were last named from, and the countries whose
  // list was asked for.
  QMap<QString, QList<quelva::places::State>> shownStateLists_;
  QStringList askedStateLists_;
  std::exception_ptr shownCountriesError_;
  int handledOffer_ = 0;
  bool initialized_ = false;
  // typed() as last read or saved.
  QString savedTyped_;
  bool handledOutcome_ = false;
  // A failure after a press of Save is a save's; the one before it, the read's.
  bool submitted_ = false;
  std::exception_ptr reportedError_;
};

// Pushes the editor of `price`, or of a new table without one, onto `router`.
void showShippingPriceDialog(Router& router, const QString& storeId,
                             const std::optional<quelva::ShippingPrice>& price = std::nullopt);

// Registers "ShippingPriceCreateView" (arguments "storeId" and, to edit,
// "shippingPriceId").
void registerShippingPricePage(PageRegistry& pages);

}  // namespace ravureda
