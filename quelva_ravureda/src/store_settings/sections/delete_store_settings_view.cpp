/*
 * Draws a warning card with one button, and a faded contact note under it. The frame hands over
 * the card and the column through the two render overrides, which take just their layout from the
 * caller and ignore the store. A click builds a mail link with subject and body in the current
 * language and gives it to the URL launcher, so the request leaves through the user's own mail
 * program. No state is kept between draws.
 */
#include "quelva_ravureda/src/store_settings/sections/delete_store_settings_view.h"

#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_settings_view.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/core/url_launcher.h"
#include "quelva_ravureda/src/widgets/line_icon.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace ravureda {

namespace {

const Translations& deleteStoreTexts() { return LocaleSettings::instance().currentTranslations(); }

}  // namespace

// Subject and body are read at the call, and the call happens on the click, so the mail follows
// the language in use at that moment.
QUrl storeDeletionMailLink(const QString& address) {
  const auto& texts = deleteStoreTexts().settingsView().deleteStore();
  return mailLink(address, texts.mailSubject(), texts.mailBody());
}

DeleteStoreSettingsView::DeleteStoreSettingsView(SettingsPageServices services, QString storeId, QWidget* parent)
    : SettingsPageFrame(std::move(services), std::move(storeId),
                        [] { return deleteStoreTexts().settingsView().deleteStore().title(); }, parent) {
  setObjectName(QStringLiteral("DeleteStoreSettingsView"));
  // Passed as a callable, so the colour can be read when it is needed instead of being fixed at
  // construction.
  setCardColor([] { return currentTheme().colorScheme.errorContainer; });
  // Virtual calls made in the base constructor would not reach the overrides below, so the first
  // draw is asked for here.
  render();
}

void DeleteStoreSettingsView::renderStore(const quelva::Store& store, QVBoxLayout& card) {
  Q_UNUSED(store);
  const auto& texts = deleteStoreTexts().settingsView().deleteStore();
  const QColor error = currentTheme().colorScheme.error;
  card.setContentsMargins(16, 20, 16, 20);
  card.setSpacing(12);
  card.addWidget(new LineIconWidget(LineIcon::warning, error, 48), 0, Qt::AlignHCenter);
  auto* heading = new QLabel(texts.title());
  heading->setTextFormat(Qt::PlainText);
  heading->setAlignment(Qt::AlignCenter);
  QFont font = heading->font();
  font.setWeight(QFont::Bold);
  font = scaledFont(font, 1.2);
  heading->setFont(font);
  heading->setStyleSheet(QStringLiteral("color: %1;").arg(error.name(QColor::HexArgb)));
  card.addWidget(heading);
  auto* warning = new QLabel(texts.warning());
  warning->setObjectName(QStringLiteral("deleteStoreWarning"));
  warning->setTextFormat(Qt::PlainText);
  warning->setWordWrap(true);
  warning->setAlignment(Qt::AlignCenter);
  warning->setStyleSheet(
      QStringLiteral("color: %1;").arg(currentTheme().colorScheme.onErrorContainer.name(QColor::HexArgb)));
  card.addWidget(warning);
  auto* button = new QPushButton(texts.button());
  button->setObjectName(QStringLiteral("deleteStoreButton"));
  button->setCursor(Qt::PointingHandCursor);
  // One arg() call fills both %1 places, so text and border share the error colour.
  button->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: 1px solid %1; border-radius: 18px;"
                                       " padding: 8px 16px; background: transparent; }")
                            .arg(error.name(QColor::HexArgb)));
  // The result of the launch is not looked at: nothing else happens here.
  connect(button, &QPushButton::clicked, this, [this] {
    // Without a launcher the click does nothing.
    if (services().urls) services().urls->open(storeDeletionMailLink(platformContactAddress()));
  });
  card.addWidget(button);
}

void DeleteStoreSettingsView::renderCardsBelow(const quelva::Store& store, QVBoxLayout& column) {
  Q_UNUSED(store);
  auto* note = new QLabel(deleteStoreTexts().settingsView().deleteStore().contactNote());
  note->setObjectName(QStringLiteral("deleteStoreNote"));
  note->setTextFormat(Qt::PlainText);
  note->setWordWrap(true);
  note->setAlignment(Qt::AlignCenter);
  QFont font = note->font();
  font = scaledFont(font, 0.9);
  note->setFont(font);
  // Opacity fades the note whatever its text colour is, so no separate muted colour is needed. The
  // label takes ownership of the effect.
  auto* faded = new QGraphicsOpacityEffect(note);
  faded->setOpacity(0.6);
  note->setGraphicsEffect(faded);
  column.addSpacing(12);
  column.addWidget(note);
}

}  // namespace ravureda

#include "moc_delete_store_settings_view.cpp"
