#pragma once
// The pieces the order form's panels share: the collapsible section card,
// the row that turns into a column when narrow, a text field bound to the
// form's holder, and small helpers for the address menus and lists.

#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/src/widgets/quelva_card.h"
#include "quelva_ravureda/src/widgets/form_dialog.h"

#include <QLabel>
#include <QStringList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <utility>

class QBoxLayout;
class QComboBox;
class QToolButton;
class QVBoxLayout;

namespace ravureda {

class DataLabel;
class OrderFormBloc;
struct OrderFormState;
class Translations;
struct Theme;

// The texts and the theme as they are now: the panels are built before they
// join the window's tree.
[[nodiscard]] const Translations& orderFormTexts();
[[nodiscard]] Theme orderFormTheme();

// A text of the tables, read now and again on every language change.
using OrderFormText = std::function<QString(const Translations&)>;

// A word-wrapped plain-text label.
[[nodiscard]] QLabel* orderFormLabel(const QString& text, const QString& name = {});
[[nodiscard]] QLabel* orderFormLabel(OrderFormText text, const QString& name = {});
// Sets the text of `widget` (a label or a button) from the tables, now and
// on every language change.
template <typename W>
W* withOrderFormText(W* widget, OrderFormText text) {
  bindTexts(widget, [widget, text = std::move(text)] { widget->setText(text(orderFormTexts())); });
  return widget;
}
// The whole number a text reads as, blanks around allowed.
[[nodiscard]] std::optional<int> orderFormInteger(const QString& text);

// A row from 500 logical pixels of its own width, a column below: the
// pricing tiles and the status choosers arrange themselves by the room the
// form gives them, not by the window.
class OrderFormFlexRow final : public QWidget {
 public:
  OrderFormFlexRow();
  [[nodiscard]] QBoxLayout* box() const { return box_; }
  // Only the column's needs count, so the row never widens its parent.
  [[nodiscard]] QSize minimumSizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  QBoxLayout* box_;
};

// One collapsible card of the form: a head with the title and a one-line
// summary, and the body that the head opens and closes.
class OrderFormSection final : public QuelvaCard {
 public:
  OrderFormSection(const QString& name, OrderFormText title, bool open, QWidget* headEnd = nullptr);
  void setOpen(bool open);
  [[nodiscard]] bool isOpen() const;
  void setSummary(const QString& text, bool italic);
  // Parts joined by " • ", each a text of its own (a name, a number).
  void setSummaryParts(const QStringList& parts, bool italic);
  [[nodiscard]] QString summary() const;
  [[nodiscard]] QVBoxLayout* body() const { return bodyLayout_; }

 private:
  DataLabel* summary_;
  QToolButton* toggle_;
  QWidget* body_;
  QVBoxLayout* bodyLayout_;
};

// A text field of the working copy: what is typed goes to the holder, and
// the field takes the state's text only when the state's texts were
// replaced from outside (see OrderFormState::textsRevision).
class OrderFormTextField {
 public:
  OrderFormTextField(FormKey& key, OrderFormBloc& bloc, const QString& field, OrderFormText label,
                     QString OrderFormState::*member, FormTextField::Validator validator = {});
  [[nodiscard]] FormTextField* widget() const { return widget_; }
  void render(const OrderFormState& state);

 private:
  FormTextField* widget_;
  QString OrderFormState::*member_;
  int revision_ = -1;
};

// Fills one address menu: "Cancel Selection" and a divider first while a
// value is chosen, then the entries (label, value); a chosen value the
// entries lack stands as itself when `keepUnknown`.
void fillOrderFormAddressMenu(QComboBox* box, const QList<std::pair<QString, QString>>& entries, const QString& chosen,
                              const QString& cancelText, bool keepUnknown);
// A chooser whose list failed takes free entry instead.
void makeOrderFormFreeEntry(QComboBox* box, const QString& text);
// Takes widgets out of a list now (their owner may be one of them, in the
// middle of its own signal) and deletes them on a later turn.
void clearOrderFormList(QVBoxLayout* list);

}  // namespace ravureda
