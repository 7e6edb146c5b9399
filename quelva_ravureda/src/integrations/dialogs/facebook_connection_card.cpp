/*
 * Draws the card that links an ad account to the pixel form, and the picker through which the
 * account's pixels enter that form. A press on the button runs connectAccount, then the
 * runConnection coroutine, whose outcome reaches handleOAuthSuccess, handleOAuthError or a silent
 * reset. A success hands the grant to the form, keeps the fetched pixels in the card and opens the
 * picker on a copy of them. The picker gathers ids in the order of ticking, and addSelected turns
 * them into form entries through pickedFacebookPixels. The form is the shared state: render asks
 * it for a grant, and the picker asks it which ids are taken.
 */
#include "quelva_ravureda/src/integrations/dialogs/facebook_connection_card.h"

#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_integrations.h"
#include "quelva_ravureda/i18n/strings_app_general.h"
#include "quelva_ravureda/i18n/strings_app_integrations.h"
#include "quelva_ravureda/src/config/theme/app_theme.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/config/theme/theme_style_sheet.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/integrations/dialogs/integration_form_rows.h"
#include "quelva_ravureda/src/integrations/dialogs/pixel_dialog_content.h"
#include "quelva_ravureda/src/stores/views/dialogs/product_pixel_rows.h"
#include "quelva_ravureda/src/widgets/icon_dialog.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/quelva_animated_logo.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace ravureda {
namespace {

const QColor kFacebookBlue(0x18, 0x77, 0xF2);
const QColor kFacebookConnectedGreen(0x2E, 0x7D, 0x32);

// Looked up at each call, so a redraw or a binding that runs after a change of language reads the
// new words.
const auto& facebookCardTexts() {
  return LocaleSettings::instance().currentTranslations().app().integrations().metaPixel();
}

// One benefit line: a small blue icon and its text.
QWidget* facebookBenefitItem(LineIcon icon, const QString& text) {
  const UiScale& scale = UiScale::instance();
  auto* row = new QWidget;
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(scale.px(8));
  layout->addWidget(new LineIconWidget(icon, kFacebookBlue, 16));
  // The stretch of 1 gives the text the width left beside the icon, so a long benefit wraps there.
  layout->addWidget(integrationTextLine(text, currentTheme().textTheme.bodySmall, currentTheme().colorScheme.onSurface), 1);
  return row;
}

}  // namespace

// `taken` starts as the form's ids and grows with each pick, so one check skips both the pixels
// already held and an id selected twice. With 1, 2 and 3 fetched, 1 in the form and 3, 1, 3, 2
// selected, the result is 3, 2.
QList<quelva::MetaPixel> pickedFacebookPixels(const QList<FacebookMarketingPixel>& fetched,
                                              const QStringList& selection, const QList<QString>& formIds,
                                              const QString& unnamed) {
  QList<quelva::MetaPixel> picked;
  QStringList taken = formIds;
  for (const QString& id : selection) {
    if (taken.contains(id)) continue;
    const auto first = std::find_if(fetched.begin(), fetched.end(),
                                    [&id](const FacebookMarketingPixel& pixel) { return pixel.id == id; });
    // An id that was not fetched has no name or token to copy, and the end iterator must not be
    // read below.
    if (first == fetched.end()) continue;
    quelva::MetaPixel pixel;
    // The fallback stands in for an absent name; a name that is present but empty is kept.
    pixel.name = first->name.value_or(unnamed);
    pixel.id = id;
    pixel.key = first->pixelAccessToken;
    picked.append(pixel);
    taken.append(id);
  }
  return picked;
}

// column_ is made once and kept; render empties and refills it, so it must exist before the first
// render.
FacebookConnectionCard::FacebookConnectionCard(PixelDialogContent& form, QString storeId,
                                               FacebookMarketingConnection* connection, QWidget* parent)
    : QWidget(parent), form_(form), storeId_(std::move(storeId)), connection_(connection) {
  setObjectName(QStringLiteral("facebookConnectionCard"));
  // A QWidget subclass paints no style sheet background by itself; without this attribute the tint
  // and border set in render would not show.
  setAttribute(Qt::WA_StyledBackground);
  column_ = new QVBoxLayout(this);
  column_->setContentsMargins(UiScale::instance().margins(12));
  column_->setSpacing(UiScale::instance().px(8));
  render();
  // The card holds nothing typed: it is drawn again in a new language.
  onLanguageChange(this, [this] { render(); });
}

// A grant obtained while the form is open counts as well as one in the record the form was given,
// so the card can be drawn as connected before any connection is made here. givenMeta is tested
// first because there may be no record to look into.
bool FacebookConnectionCard::isConnected() const {
  return form_.oauth2().has_value() || (form_.givenMeta() && form_.givenMeta()->oauth2.has_value());
}

// Rebuilds the card's contents from connecting_, the form's grant and the current language. Code
// that changes one of these calls it afterwards. Child widgets do not outlive a render, so a
// pointer from connectButton is good until the next one.
void FacebookConnectionCard::render() {
  while (QLayoutItem* item = column_->takeAt(0)) {
    // Gone from the screen at once; deleted once the event that asked has ended.
    if (QWidget* widget = item->widget()) {
      widget->hide();
      // connectAccount renders from within the clicked signal of the old button; deleting that
      // button at once would destroy the sender while its signal is still running.
      widget->deleteLater();
    }
    // takeAt hands over the layout item, which is separate from the widget it held, so it is freed
    // here.
    delete item;
  }
  const Theme& theme = currentTheme();
  const UiScale& scale = UiScale::instance();
  const auto& texts = facebookCardTexts().facebookIntegrationCard();
  const bool connected = isConnected();
  const QColor tint = connected ? kFacebookConnectedGreen : kFacebookBlue;
  // The selector names this card, so the background and border do not spread to the labels and
  // rows inside it.
  setStyleSheet(QStringLiteral("#facebookConnectionCard { background: %1; border: 1px solid %2; border-radius: %3px; }")
                    .arg(cssColor(withOpacity(tint, 10)), cssColor(withOpacity(tint, 40)))
                    .arg(scale.px(12)));

  auto* top = new QWidget;
  auto* row = new QHBoxLayout(top);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(scale.px(12));
  auto* mark = new QLabel(connected ? QStringLiteral("✓") : QStringLiteral("f"));
  mark->setAlignment(Qt::AlignCenter);
  mark->setFixedSize(scale.px(40), scale.px(40));
  mark->setStyleSheet(QStringLiteral("background: %1; color: white; border-radius: %2px; font-weight: bold; font-size: %3px;")
                          .arg(cssColor(tint))
                          .arg(scale.px(10))
                          .arg(scale.px(20)));
  row->addWidget(mark);
  auto* titles = new QVBoxLayout;
  titles->setSpacing(scale.px(2));
  titles->addWidget(integrationTextLine(texts.metaBusiness(), theme.textTheme.titleSmall, theme.colorScheme.onSurface));
  auto* status = integrationTextLine(connected ? texts.adAccountConnected() : texts.connectAccountFetchPixels(),
                                   theme.textTheme.bodySmall, theme.colorScheme.onSurfaceVariant);
  status->setObjectName(QStringLiteral("facebookConnectionStatus"));
  titles->addWidget(status);
  row->addLayout(titles, 1);
  if (connected) {
    auto* badge = integrationTextLine(QStringLiteral("● ") + texts.connected(), theme.textTheme.labelSmall,
                                    theme.readable(kFacebookConnectedGreen, withOpacity(kFacebookConnectedGreen, 12)));
    badge->setObjectName(QStringLiteral("facebookConnectedBadge"));
    // The titles take the spare width and may wrap; the badge stays on one line.
    badge->setWordWrap(false);
    row->addWidget(badge);
  }
  column_->addWidget(top);

  auto* divider = new QFrame;
  divider->setFrameShape(QFrame::HLine);
  divider->setStyleSheet(QStringLiteral("color: %1;").arg(cssColor(withOpacity(tint, 30))));
  column_->addWidget(divider);
  column_->addWidget(facebookBenefitItem(LineIcon::download, texts.fetchAllPixelsAutomatically()));
  column_->addWidget(facebookBenefitItem(LineIcon::lock, texts.addCapiKeyEach()));
  column_->addWidget(facebookBenefitItem(LineIcon::refresh, texts.refreshDataOneTap()));

  // connecting_ decides the caption, the enabled state, the icon and the logo together, so a
  // button drawn during a connection cannot be pressed again.
  button_ = new QPushButton(connecting_ ? texts.connecting() : texts.connectAdAccount());
  button_->setObjectName(QStringLiteral("facebookConnectButton"));
  button_->setMinimumHeight(scale.px(40));
  button_->setEnabled(!connecting_);
  if (!connecting_) button_->setIcon(lineIcon(LineIcon::link, Qt::white, scale.px(18)));
  button_->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: %2px; "
                                        "padding: 0 %3px; } QPushButton:disabled { background: %4; }")
                             .arg(cssColor(kFacebookBlue))
                             .arg(scale.px(8))
                             .arg(scale.px(12))
                             .arg(cssColor(withOpacity(kFacebookBlue, 60))));
  // Connected anew at each render, because the button is a new object each time.
  connect(button_, &QPushButton::clicked, this, &FacebookConnectionCard::connectAccount);
  // The button gets a layout of its own to hold the moving logo at its leading edge, where the
  // link icon is left out while connecting. The stretch keeps the logo from being centred.
  if (connecting_) {
    auto* busy = new QHBoxLayout(button_);
    busy->setContentsMargins(scale.margins(12, 0, 12, 0));
    auto* logo = new QuelvaAnimatedLogo;
    logo->setFixedSize(scale.size(18, 18));
    busy->addWidget(logo, 0, Qt::AlignLeading | Qt::AlignVCenter);
    busy->addStretch(1);
  }
  column_->addWidget(button_);
}

void FacebookConnectionCard::connectAccount() {
  // Besides a missing connection, this stops a second exchange when a caller other than the
  // disabled button asks.
  if (connecting_ || !connection_) return;
  // Set before the coroutine starts: a QCoro task runs at once up to its first suspension, so an
  // exchange that is already finished would clear the flag within the call below. Setting it
  // afterwards would leave the card connecting for good.
  connecting_ = true;
  render();
  runConnection(this, connection_, storeId_);
}

// Static, with its arguments by value, so the coroutine's frame holds what it needs and does not
// lean on the card while it waits. The returned task is dropped by connectAccount; the coroutine
// still runs to its end.
QCoro::Task<void> FacebookConnectionCard::runConnection(QPointer<FacebookConnectionCard> self,
                                                        FacebookMarketingConnection* connection, QString storeId) {
  // The raw pointer is used here, before the wait, and not after it.
  auto exchange = connection->connect(storeId);
  const FacebookMarketingOutcome outcome = co_await std::move(exchange);
  // The form may have been closed during the wait, taking the card with it; the QPointer is then
  // null and the outcome is dropped.
  if (!self) co_return;
  switch (outcome.kind) {
    case FacebookMarketingOutcome::Kind::connected:
      self->handleOAuthSuccess(outcome.result);
      break;
    case FacebookMarketingOutcome::Kind::failed:
      self->handleOAuthError(facebookOutcomeText(outcome));
      break;
    // Each of the three outcomes must clear connecting_, or the button would stay disabled. The
    // two handlers do it themselves; a cancelled connection does it here and shows no message.
    case FacebookMarketingOutcome::Kind::cancelled:
      self->connecting_ = false;
      self->render();
      break;
  }
}

void FacebookConnectionCard::handleOAuthSuccess(const FacebookMarketingResult& result) {
  connecting_ = false;
  // The form gets the grant before render, which asks isConnected for the colour, status and
  // badge. A result without a grant leaves the form's as it was.
  if (result.oauth2) form_.setOAuth2(result.oauth2);
  // A result with no list keeps the pixels of an earlier connection, while an empty list replaces
  // them and leads to the message below.
  if (result.pixels) fetched_ = *result.pixels;
  render();
  if (!fetched_.isEmpty())
    showSelectPixelsDialog();
  else
    SnackbarContextX::showInfoSnackBar(this, facebookCardTexts().oauth().noPixelsWereFound());
}

// An empty text falls back to the general message, so the snack bar is not blank. The form's grant
// and the fetched pixels are left as they were.
void FacebookConnectionCard::handleOAuthError(const QString& error) {
  connecting_ = false;
  render();
  SnackbarContextX::showErrorSnackBar(this,
                                      error.isEmpty() ? facebookCardTexts().oauth().couldNotConnectFacebook() : error);
}

IconDialog* FacebookConnectionCard::showSelectPixelsDialog() {
  auto* picker = new FacebookPixelPicker(form_, fetched_);
  // 400 wide where the window allows it, else the window less the dialog's
  // margins (40 each side) and the card's padding (24 each side).
  const UiScale& scale = UiScale::instance();
  // At a scale of 1, a window 1000 wide gives 400 and one 500 wide gives 500 - 128 = 372. One 300
  // wide would leave 172, so the floor of 200 applies.
  picker->setFixedWidth(std::min(scale.px(400), std::max(scale.px(200), window()->width() - scale.px(2 * (40 + 24)))));
  auto* title = integrationTextLine([] { return facebookCardTexts().selectPixelsDialog().selectPixels(); },
                                    currentTheme().textTheme.titleMedium, currentTheme().colorScheme.onSurface);
  IconDialog* dialog = SnackbarContextX::showIconDialog(this, title, picker, {picker->cancelButton(), picker->addButton()});
  dialog->setObjectName(QStringLiteral("facebookPixelPicker"));
  // Cancel closes the dialog directly; Add closes it through done, which addSelected emits after
  // the form has the pixels.
  connect(picker->cancelButton(), &QPushButton::clicked, dialog, &ModalOverlay::dismiss);
  connect(picker, &FacebookPixelPicker::done, dialog, &ModalOverlay::dismiss);
  return dialog;
}

FacebookPixelPicker::FacebookPixelPicker(PixelDialogContent& form, QList<FacebookMarketingPixel> fetched,
                                         QWidget* parent)
    : QWidget(parent), form_(form), fetched_(std::move(fetched)) {
  setObjectName(QStringLiteral("facebookPixelPickerContent"));
  const Theme& theme = currentTheme();
  const UiScale& scale = UiScale::instance();
  // Every text follows a change of language; the ticks stay as they are.
  const auto words = []() -> const auto& { return facebookCardTexts().selectPixelsDialog(); };
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  // Captured by value below, because the binding runs again after this constructor has ended.
  // fetched_ does not change once the picker is made.
  const QString found = QString::number(fetched_.size());
  column->addWidget(integrationTextLine([words, found] { return words().foundPixelSAd(found); },
                                        theme.textTheme.bodyMedium, theme.colorScheme.onSurface));
  column->addSpacing(scale.px(8));
  auto* note = new QWidget;
  note->setObjectName(QStringLiteral("facebookPickerNote"));
  note->setAttribute(Qt::WA_StyledBackground);
  note->setStyleSheet(QStringLiteral("#facebookPickerNote { background: %1; border-radius: %2px; }")
                          .arg(cssColor(withOpacity(kFacebookConnectedGreen, 12)))
                          .arg(scale.px(8)));
  auto* noteRow = new QHBoxLayout(note);
  noteRow->setContentsMargins(scale.margins(10, 8, 10, 8));
  noteRow->setSpacing(scale.px(8));
  noteRow->addWidget(new LineIconWidget(LineIcon::lock, kFacebookConnectedGreen, 16));
  noteRow->addWidget(
      integrationTextLine([words] { return words().capiKeyAddedAutomatically(); }, theme.textTheme.bodySmall,
                          theme.readable(kFacebookConnectedGreen, withOpacity(kFacebookConnectedGreen, 12))),
      1);
  column->addWidget(note);
  column->addSpacing(scale.px(16));
  rows_ = new ProductPixelRowList;
  rows_->setObjectName(QStringLiteral("facebookPickerRows"));
  column->addWidget(rows_);
  connect(rows_, &ProductPixelRowList::toggled, this, &FacebookPixelPicker::toggle);

  // Neither button joins the picker's column: showSelectPixelsDialog passes both to the dialog as
  // its actions.
  cancel_ = new QPushButton;
  cancel_->setObjectName(QStringLiteral("facebookPickerCancel"));
  setThemeRole(cancel_, ThemeRole::textButton);
  add_ = new QPushButton;
  add_->setObjectName(QStringLiteral("facebookPickerAdd"));
  setThemeRole(add_, ThemeRole::filledButton);
  connect(add_, &QPushButton::clicked, this, [this] { addSelected(); });

  fillRows();
  rows_->fitHeight(0, 300);
  // Both buttons are made without a text and get it here. refresh also disables Add while nothing
  // is ticked.
  bindTexts(this, [this] {
    cancel_->setText(LocaleSettings::instance().currentTranslations().app().general().cancel());
    refresh();
  });
  // Rows hold finished texts, not bindings, so a new language needs them built again.
  onLanguageChange(this, [this] { fillRows(); });
}

void FacebookPixelPicker::fillRows() {
  const auto& texts = facebookCardTexts().selectPixelsDialog();
  // Added pixels keep their rows, ticked and locked.
  QList<ProductPixelRow> list;
  QStringList listed;
  QList<QString> held;
  for (const PixelFormEntry& entry : form_.pixels()) held.append(entry.id);
  for (const FacebookMarketingPixel& pixel : fetched_) {
    if (listed.contains(pixel.id)) continue;  // one row per id: the first one's
    listed.append(pixel.id);
    ProductPixelRow row;
    row.id = pixel.id;
    row.name = pixel.name.value_or(facebookCardTexts().unnamedPixel());
    const QString account = pixel.adAccountName.value_or(QString());
    row.locked = held.contains(pixel.id);
    // Here `ticked` speaks for the selection alone: a pixel the form holds is marked by `locked`,
    // and its `ticked` is false even if its id was selected.
    row.ticked = !row.locked && selection_.contains(pixel.id);
    row.subtitle = row.locked ? texts.alreadyAddedSubtitle(account) : texts.pixelSubtitle(pixel.id, account);
    row.hasKey = pixel.pixelAccessToken.has_value();
    list.append(row);
  }
  // Worded again in place: the list stays where it was scrolled to.
  const int scrolled = rows_->verticalScrollBar()->value();
  rows_->setRows(list, false);
  rows_->verticalScrollBar()->setValue(scrolled);
}

void FacebookPixelPicker::toggle(const QString& id, bool ticked) {
  const ProductPixelRow* row = rows_->rows().recordById(id);
  // Ids with no row and pixels already in the form are ignored, so neither can enter the
  // selection.
  if (!row || row->locked) return;
  // Ticking twice adds the id once. Unticking drops its place: tick A, tick B, untick A, tick A
  // gives B, A, which is the order of adding.
  if (ticked && !selection_.contains(id)) selection_.append(id);
  if (!ticked) selection_.removeAll(id);
  rows_->setTicked(id, ticked);
  refresh();
}

void FacebookPixelPicker::refresh() {
  add_->setText(facebookCardTexts().selectPixelsDialog().addCount(QString::number(selection_.size())));
  add_->setEnabled(!selection_.isEmpty());
}

bool FacebookPixelPicker::addSelected() {
  if (selection_.isEmpty()) return false;
  QList<QString> held;
  // Read again at the press, not taken from the rows' locks, so a pixel that joined the form after
  // the rows were drawn is not added twice.
  for (const PixelFormEntry& entry : form_.pixels()) held.append(entry.id);
  const QList<quelva::MetaPixel> picked =
      pickedFacebookPixels(fetched_, selection_, held, facebookCardTexts().unnamedPixel());
  for (const quelva::MetaPixel& pixel : picked) form_.savePixel({pixel.name, pixel.id, pixel.key}, std::nullopt);
  const QString added = facebookCardTexts().selectPixelsDialog().addedPixelSCapi(QString::number(selection_.size()));
  // The message goes over the form because done dismisses the dialog around this picker. The text
  // and target are locals taken beforehand, so no member is read after the signal.
  QWidget* over = &form_;
  emit done();
  SnackbarContextX::showSuccessSnackBar(over, added);
  return true;
}

}  // namespace ravureda

#include "moc_facebook_connection_card.cpp"
