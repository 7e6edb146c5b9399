/*
 * Lists the order labels kept in a store's metadata and opens the dialogs that add, edit or delete
 * one. The page writes nothing itself: it hands the dialogs its stores holder and saver through
 * dialogServices. Rows are built from the labels read at that render, and their buttons keep a
 * copy of the label they were made for.
 */
#include "quelva_ravureda/src/store_settings/sections/custom_labels_settings_view.h"

#include "quelva/orders/order.h"
#include "quelva/stores/store.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_general.h"
#include "quelva_ravureda/i18n/strings_settings_view.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/store_settings/dialogs.h"
#include "quelva_ravureda/src/store_settings/sections/settings_form_fields.h"
#include "quelva_ravureda/src/widgets/data_text.h"
#include "quelva_ravureda/src/widgets/line_icon.h"

#include <QLabel>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace ravureda {

namespace {

const Translations& customLabelsTexts() { return LocaleSettings::instance().currentTranslations(); }

class CustomLabelCircle final : public QWidget {
 public:
  // Keeps the low 32 bits as alpha, red, green and blue. The step through unsigned types gives
  // negative numbers a defined result too: -1 becomes 0xFFFFFFFF, an opaque white.
  explicit CustomLabelCircle(qint64 argb) : color_(QColor::fromRgba(QRgb(quint32(quint64(argb) & 0xFFFFFFFFu)))) {
    setFixedSize(24, 24);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color_);
    // The inset of 2 on each side leaves a circle 20 across in the 24 wide widget, so its smoothed
    // edge is not cut off.
    painter.drawEllipse(QRectF(rect()).adjusted(2, 2, -2, -2));
  }

 private:
  QColor color_;
};

}  // namespace

CustomLabelsSettingsView::CustomLabelsSettingsView(SettingsPageServices services, QString storeId, QWidget* parent)
    : SettingsPageFrame(std::move(services), std::move(storeId),
                        [] { return customLabelsTexts().settingsView().customLabels().customOrderLabels(); }, parent) {
  setObjectName(QStringLiteral("CustomLabelsSettingsView"));
  setBarAction(LineIcon::add, [] { return customLabelsTexts().app().general().add(); },
               [this] { showAddCustomTagDialog(window(), dialogServices()); });
  render();
}

CustomTagDialogServices CustomLabelsSettingsView::dialogServices() const {
  return CustomTagDialogServices{services().stores, services().saver};
}

void CustomLabelsSettingsView::renderStore(const quelva::Store& store, QVBoxLayout& card) {
  const Translations& texts = customLabelsTexts();
  const QList<quelva::CustomOrderTag> tags = quelva::customOrderTags(store.metadata);
  if (tags.isEmpty()) {
    card.addWidget(settingsEmptyCard(LineIcon::label, texts.settingsView().customLabels().noLabelsAddedYet()));
    return;
  }
  for (qsizetype i = 0; i < tags.size(); ++i) {
    const quelva::CustomOrderTag& tag = tags.at(i);
    const QString index = QString::number(i);
    // The label is captured by value, because the list it comes from is local to this function and
    // is gone by the time a button is clicked.
    QWidget* remove = settingsRowButton(LineIcon::trash, QStringLiteral("customTagDelete_") + index,
                                        texts.app().general().delete_(),
                                        [this, tag] { showDeleteCustomTagDialog(window(), dialogServices(), tag); });
    QWidget* edit = settingsRowButton(LineIcon::edit, QStringLiteral("customTagEdit_") + index,
                                      texts.app().general().edit(),
                                      [this, tag] { showEditCustomTagDialog(window(), dialogServices(), tag); });
    // The name is typed by the store's staff, so it is shown as plain text; otherwise QLabel could
    // read markup in it as formatting.
    auto* title = new QLabel(isolatedText(tag.name));
    title->setTextFormat(Qt::PlainText);
    QWidget* row = settingsRow(new CustomLabelCircle(tag.color), title, QString(), {remove, edit});
    row->setObjectName(QStringLiteral("customTagRow_") + index);
    card.addWidget(row);
    card.addWidget(settingsRowDivider());
  }
}

}  // namespace ravureda

#include "moc_custom_labels_settings_view.cpp"
