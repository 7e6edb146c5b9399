/*
 * Draws a settings page from the open store and runs the saves its rows and dialogs start. A state
 * of the stores holder or a language change leads to render, which shows either the logo or the
 * page, clears the column and lets the subclass refill it through renderCardsAbove, renderStore
 * and renderCardsBelow. Saves go through the page to the shared saver: save lets a failure reach
 * the caller as an exception, saveReporting turns it into false. The free functions build the
 * rows' widgets and the delete confirmation, whose buttons stay disabled while its coroutine
 * waits.
 */
#include "quelva_ravureda/src/store_settings/sections/settings_page_frame.h"
#include "quelva_ravureda/src/widgets/data_text.h"

#include "quelva/stores/store.h"
#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_general.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/store_settings/sections/settings_row_list.h"
#include "quelva_ravureda/src/store_settings/store_settings_update.h"
#include "quelva_ravureda/src/stores/bloc/reravuza_stores_bloc.h"
#include "quelva_ravureda/src/widgets/icon_dialog.h"
#include "quelva_ravureda/src/widgets/layout_kit.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/quelva_animated_logo.h"
#include "quelva_ravureda/src/widgets/quelva_card.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMargins>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVariant>
#include <QVBoxLayout>

#include <algorithm>
#include <stdexcept>

namespace ravureda {

namespace {

// A row's subtitle: a wrapped label whose sizes come from one layout of its
// text. The toolkit's wrapped label works its preferred size out of up to
// three trial layouts of the whole text and its least size out of two more,
// for every row a page builds (the custom statuses' summaries held the
// page's opening for most of its time); here the preferred size is the
// height of the text at forty average characters, and the least size one
// line at the width of eight.
class SettingsRowSubtitle final : public QLabel {
 public:
  using QLabel::QLabel;

  // The cached size holds while text and font stay the same; the first call always computes, since
  // a default QSize is invalid. With an average character 7 wide the preferred width is 280, or
  // maximumWidth when that is smaller, and the height is what the text needs at that width.
  [[nodiscard]] QSize sizeHint() const override {
    if (hintText_ != text() || hintFont_ != font() || !hint_.isValid()) {
      hintText_ = text();
      hintFont_ = font();
      const int width = std::min(fontMetrics().averageCharWidth() * 40, maximumWidth());
      hint_ = QSize(width, heightForWidth(width));
    }
    return hint_;
  }
  // At an average character of 7 and no margins or frame the least width is 56. The height is one
  // line, capped by the preferred height so that the minimum never exceeds the hint.
  [[nodiscard]] QSize minimumSizeHint() const override {
    const QMargins margins = contentsMargins();
    const int around = 2 * (margin() + frameWidth());
    const int line = std::min(fontMetrics().height() + margins.top() + margins.bottom() + around, sizeHint().height());
    return {fontMetrics().averageCharWidth() * 8 + margins.left() + margins.right() + around, line};
  }

 private:
  // Mutable because sizeHint is const and fills them: the text and font the size was worked out
  // for, and the size itself.
  mutable QString hintText_;
  mutable QFont hintFont_;
  mutable QSize hint_;
};

// The whole row reacts to a tap, its buttons keep their own.
class SettingsTapRow final : public QWidget {
 public:
  // The hand cursor appears only with a callback, so a row without one does not look clickable.
  explicit SettingsTapRow(std::function<void()> onTap) : onTap_(std::move(onTap)) {
    if (onTap_) setCursor(Qt::PointingHandCursor);
  }

 protected:
  // The release goes to the widget that was pressed even when the pointer has since left it, so
  // the rect check drops a press that was dragged off the row. Buttons in the row accept their own
  // mouse events, which therefore do not arrive here.
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (onTap_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) onTap_();
    QWidget::mouseReleaseEvent(event);
  }

 private:
  std::function<void()> onTap_;
};

// Looks the translations up at each call, so a caller gets the language of that moment. A text
// that has to follow a later change is read inside bindTexts or in render.
const Translations& settingsFrameTexts() { return LocaleSettings::instance().currentTranslations(); }

}  // namespace

SettingsCentredColumn settingsCentredColumn() {
  const CentredColumn column = centredColumn(600, QMargins(16, 16, 16, 16));
  return {column.body, column.content};
}

// The returned area has no parent yet; the caller puts it into a layout. A resizable widget makes
// the body follow the viewport's width; otherwise it would keep its own size and the column would
// not be centred in the window. The area owns the body from setWidget on.
SettingsScrollColumn settingsScrollColumn() {
  auto* scroll = new QScrollArea;
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  const SettingsCentredColumn column = settingsCentredColumn();
  scroll->setWidget(column.body);
  return {scroll, column.content};
}

// Builds the logo and the page side by side in one layout, and render picks which of them is
// visible. The constructor does not call render itself: renderStore is pure virtual here, so the
// rows can be drawn only once the subclass is constructed.
SettingsPageFrame::SettingsPageFrame(SettingsPageServices services, QString storeId, std::function<QString()> title,
                                     QWidget* parent)
    : QWidget(parent), services_(std::move(services)), storeId_(std::move(storeId)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  loading_ = new QuelvaAnimatedLogo;
  layout->addWidget(loading_, 1, Qt::AlignCenter);

  page_ = new QWidget;
  auto* column = new QVBoxLayout(page_);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  // Kept as a member so that setBarAction can append its button after the title.
  bar_ = new QHBoxLayout;
  QHBoxLayout* bar = bar_;
  bar->setContentsMargins(8, 8, 16, 8);
  bar->setSpacing(8);
  auto* back = new QToolButton;
  back->setObjectName(QStringLiteral("settingsBack"));
  back->setAutoRaise(true);
  back->setIcon(lineIcon(LineIcon::chevron, currentTheme().colorScheme.onSurface, 20));
  // The chevron points ahead; back points the other way.
  bindTexts(back, [back] {
    back->setToolTip(settingsFrameTexts().app().general().back());
    const bool rtl = back->layoutDirection() == Qt::RightToLeft;
    QImage arrow = lineIcon(LineIcon::chevron, currentTheme().colorScheme.onSurface, 20).pixmap(20, 20).toImage();
    // The image is used as drawn for right to left, where back is to the right, and flipped for
    // left to right. The flip needs a QImage, hence the way through the pixmap. It sits in the
    // binding because a change of language can change the direction too.
    back->setIcon(QIcon(QPixmap::fromImage(rtl ? arrow : arrow.mirrored(true, false))));
  });
  connect(back, &QToolButton::clicked, this, [this] {
    // The callback is optional, and calling an empty std::function would throw.
    if (services_.back) services_.back();
  });
  bar->addWidget(back);
  title_ = new QLabel;
  title_->setObjectName(QStringLiteral("settingsTitle"));
  title_->setTextFormat(Qt::PlainText);
  QFont font = title_->font();
  font = scaledFont(font, 1.3);
  font.setWeight(QFont::DemiBold);
  title_->setFont(font);
  // A long title ("Étiquettes de commande personnalisées") takes a second
  // line on a narrow window rather than being cut or pushing the bar's action.
  title_->setWordWrap(true);
  bindTexts(title_, [this, title = std::move(title)] { title_->setText(title()); });
  // The stretch gives the title all the spare width, which keeps a later action button at the
  // bar's far end.
  bar->addWidget(title_, 1);
  column->addLayout(bar);

  const SettingsScrollColumn scroll = settingsScrollColumn();
  scroll.scroll->setObjectName(QStringLiteral("settingsScroll"));
  // The layout render empties and refills; the bar and the scroll area around it stay for the
  // page's lifetime.
  cardHolder_ = scroll.content;
  column->addWidget(scroll.scroll, 1);
  layout->addWidget(page_, 1);

  // The holder emits for more than the open store (its list, the figures):
  // the rows are drawn again only when the store changed.
  connect(services_.stores, &BlocBase::stateChanged, this, [this] { render(false); });
  // Rows carry texts of the current language: they are drawn again.
  onLanguageChange(this, [this] { render(); });
}

// Defined here because the header only declares quelva::Store, and deleting the unique_ptr's store
// needs the complete type.
SettingsPageFrame::~SettingsPageFrame() = default;

// Returned by value, so render works on its own copy for the whole drawing.
std::optional<quelva::Store> SettingsPageFrame::openStore() const { return services_.stores->state().store; }

// Meant for one call per page: each call appends another button, and barAction would then give
// only the newest. `onPressed` is called without a check and must not be empty. `label` is a
// function so that the text can be read again in a new language.
void SettingsPageFrame::setBarAction(LineIcon icon, std::function<QString()> label, std::function<void()> onPressed) {
  action_ = new QPushButton;
  action_->setObjectName(QStringLiteral("settingsBarAction"));
  action_->setFlat(true);
  action_->setIcon(lineIcon(icon, currentTheme().colorScheme.primary, 18));
  bindTexts(action_, [this, label = std::move(label)] { action_->setText(label()); });
  connect(action_, &QPushButton::clicked, this, [onPressed = std::move(onPressed)] { onPressed(); });
  bar_->addWidget(action_);
}

void SettingsPageFrame::render(bool force) {
  const std::optional<quelva::Store> store = openStore();
  loading_->setVisible(!store);
  page_->setVisible(store.has_value());
  if (!store) {
    // Forgets the drawn store, so the next open store is drawn even when it equals the one shown
    // before.
    drawn_.reset();
    return;
  }
  // A state that changed something other than the open store ends here and leaves the existing
  // rows in place. A language change comes in forced, because the store is equal then but the
  // texts are not.
  if (!force && drawn_ && *drawn_ == *store) return;
  drawn_ = std::make_unique<quelva::Store>(*store);
  // The rows are built anew: the old card and its rows go at once, so the
  // page never shows two of them.
  while (QLayoutItem* item = cardHolder_->takeAt(0)) {
    // takeAt hands over only the layout item; its widget still belongs to the parent and has to be
    // deleted separately. Deleting a null widget does nothing. A nested layout added to the column
    // would lose its item here but leave its widgets behind, so the hooks should add widgets.
    delete item->widget();
    delete item;
  }
  // The order of the calls is the order on the page: the subclass's upper cards, the main card,
  // then the views below it.
  renderCardsAbove(*store, *cardHolder_);
  cardContent_ = new QWidget;
  cardContent_->setObjectName(QStringLiteral("settingsCardContent"));
  auto* rows = new QVBoxLayout(cardContent_);
  rows->setContentsMargins(0, 4, 0, 4);
  rows->setSpacing(0);
  renderStore(*store, *rows);
  QuelvaCard::Options cardOptions;
  // Without a colour function the options keep their default fill.
  if (cardColor_) cardOptions.color = cardColor_();
  auto* card = new QuelvaCard(cardContent_, cardOptions);
  card->setObjectName(QStringLiteral("settingsCard"));
  cardHolder_->addWidget(card);
  renderCardsBelow(*store, *cardHolder_);
}

// Needs services_.saver to be set. An exception from the update passes through the co_await to
// whoever awaits this task. After the await only the result is used and no member, since the page
// can be gone by then.
QCoro::Task<quelva::Store> SettingsPageFrame::save(IntegrationSaver::UpdateBuilder build) {
  auto request = updateStore(QPointer<QWidget>(this), *services_.saver, storeId_, std::move(build));
  quelva::Store saved = co_await std::move(request);
  co_return saved;
}

QCoro::Task<bool> SettingsPageFrame::saveReporting(IntegrationSaver::UpdateBuilder build) {
  auto request = updateStoreReporting(QPointer<QWidget>(this), *services_.saver, storeId_, std::move(build));
  const std::optional<quelva::Store> saved = co_await std::move(request);
  // An empty result means the update failed; the caller learns only that, not the reason.
  const bool ok = saved.has_value();
  co_return ok;
}

SettingsListPage::SettingsListPage(SettingsPageServices services, QString storeId, std::function<QString()> title,
                                   QWidget* parent)
    : SettingsPageFrame(std::move(services), std::move(storeId), std::move(title), parent) {
  // The lambda calls the virtual openEntryDialog on a click, long after construction, so it
  // reaches the subclass's version. No row means a new entry.
  setBarAction(LineIcon::add, [] { return settingsFrameTexts().app().general().add(); },
               [this] { openEntryDialog(std::nullopt); });
}

// The list has no parent until the caller adds it to the card. Actions are matched by the names
// entryActions gives them, so the two must change together; any other name is ignored.
SettingsRowList* SettingsListPage::entryRows(QList<SettingsListRow> rows, const QString& objectName) {
  auto* list = new SettingsRowList;
  list->setObjectName(objectName);
  list->setRows(std::move(rows));
  connect(list, &SettingsRowList::actionPressed, this, [this](int row, const QString& action) {
    if (action == u"edit") openEntryDialog(row);
    else if (action == u"delete") confirmEntryDeletion(row);
  });
  return list;
}

// The names are fixed keys and are not translated; only the texts follow the language. They are
// read once per call, and the forced render after a language change builds the rows with new ones.
QList<SettingsRowAction> SettingsListPage::entryActions(ActionOrder order) {
  const Translations& texts = settingsFrameTexts();
  const SettingsRowAction edit{QStringLiteral("edit"), LineIcon::edit, texts.app().general().edit()};
  const SettingsRowAction remove{QStringLiteral("delete"), LineIcon::trash, texts.app().general().delete_()};
  if (order == ActionOrder::deleteFirst) return {remove, edit};
  return {edit, remove};
}

QCoro::Task<QVariant> saveSettingsDialog(QPointer<SettingsPageFrame> page, IntegrationSaver::UpdateBuilder build) {
  // The dialog outlives a page that closed behind it: nothing to save then.
  if (!page) throw std::runtime_error("The settings page has closed");
  auto request = page->save(std::move(build));
  // A failed save throws here, which skips the success value and hands the failure to the dialog.
  // On success the dialog gets a plain true, not the saved store.
  co_await std::move(request);
  QVariant saved(true);
  co_return saved;
}

QCoro::Task<bool> deleteSettingsRow(QPointer<SettingsPageFrame> page, IntegrationSaver::UpdateBuilder build) {
  // A closed page counts as not saved and, unlike in saveSettingsDialog, does not throw, because
  // the caller expects a plain answer.
  if (!page) co_return false;
  auto request = page->saveReporting(std::move(build));
  const bool saved = co_await std::move(request);
  co_return saved;
}

// `leading` may be null and an empty subtitle adds no label, but `title` is required. The leading
// and trailing views are centred vertically beside the text, which can grow to several lines.
QWidget* settingsRow(QWidget* leading, QWidget* title, const QString& subtitle, QList<QWidget*> trailing,
                     std::function<void()> onTap) {
  auto* row = new SettingsTapRow(std::move(onTap));
  row->setObjectName(QStringLiteral("settingsRow"));
  auto* line = new QHBoxLayout(row);
  line->setContentsMargins(16, 10, 8, 10);
  line->setSpacing(16);
  if (leading) line->addWidget(leading, 0, Qt::AlignVCenter);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(2);
  // A label takes the whole width, so its lines wrap to it and it gets the
  // height they need (an aligned item keeps its first guess of both); it
  // sets its text at its own side. Anything else, a badge, keeps its size.
  // A title or a subtitle from data (a key's name, a label's) starts at the
  // row's start whatever its first letter.
  if (auto* label = qobject_cast<QLabel*>(title)) {
    placeDataTextAtStart(*label);
    texts->addWidget(title);
  } else
    texts->addWidget(title, 0, Qt::AlignLeading);
  if (!subtitle.isEmpty()) {
    auto* sub = new SettingsRowSubtitle(subtitle);
    sub->setObjectName(QStringLiteral("settingsRowSubtitle"));
    sub->setTextFormat(Qt::PlainText);
    sub->setWordWrap(true);
    placeDataTextAtStart(*sub);
    // HexArgb keeps the colour's alpha, which the default form of name() would drop.
    sub->setStyleSheet(QStringLiteral("color: %1;").arg(currentTheme().roles.mutedText.name(QColor::HexArgb)));
    texts->addWidget(sub);
  }
  // The stretch gives the text column the width the icon and the trailing views leave, which is
  // the width its labels wrap to.
  line->addLayout(texts, 1);
  for (QWidget* view : trailing) line->addWidget(view, 0, Qt::AlignVCenter);
  return row;
}

// The indent is a margin of the holder's layout, so the line itself needs no offset: in a card 500
// wide it is 452 long.
QWidget* settingsRowDivider() {
  auto* holder = new QWidget;
  auto* line = new QHBoxLayout(holder);
  line->setContentsMargins(48, 0, 0, 0);
  auto* divider = new QFrame;
  divider->setFixedHeight(1);
  divider->setStyleSheet(QStringLiteral("background: %1;").arg(currentTheme().roles.divider.name(QColor::HexArgb)));
  line->addWidget(divider);
  return holder;
}

QWidget* settingsRowIcon(LineIcon icon) { return new LineIconWidget(icon, currentTheme().colorScheme.onSurface, 24); }

// `onPressed` must not be empty. The tooltip is fixed when the button is made, so a new language
// needs a new button, which a redraw of the rows provides.
QToolButton* settingsRowButton(LineIcon icon, const QString& objectName, const QString& tooltip,
                               std::function<void()> onPressed) {
  auto* button = new QToolButton;
  button->setObjectName(objectName);
  button->setAutoRaise(true);
  button->setToolTip(tooltip);
  button->setIcon(lineIcon(icon, currentTheme().colorScheme.onSurface, 20));
  QObject::connect(button, &QToolButton::clicked, button, [onPressed = std::move(onPressed)] { onPressed(); });
  return button;
}

namespace {

// The dialog and buttons are guarded pointers because they can be destroyed during the await.
// `remove` is taken by value so that the coroutine keeps the callable, and the captures its own
// coroutine may read, alive until the save ends. It must report a failure as false: after an
// exception the lines that give the buttons back would not run.
QCoro::Task<void> runSettingsDeletion(QPointer<IconDialog> dialog, QPointer<QPushButton> cancel,
                                      QPointer<QPushButton> confirm, std::function<QCoro::Task<bool>()> remove) {
  if (cancel) cancel->setEnabled(false);
  if (confirm) confirm->setEnabled(false);
  // A tap outside must not close the dialog while the outcome is still open.
  if (dialog) dialog->setDismissOnTapOutside(false);
  auto running = remove();
  const bool removed = co_await std::move(running);
  if (!dialog) co_return;
  if (removed) {
    dialog->dismiss();
    co_return;
  }
  // After a failure the dialog is usable again, so the user can retry or cancel.
  dialog->setDismissOnTapOutside(true);
  if (cancel) cancel->setEnabled(true);
  if (confirm) confirm->setEnabled(true);
}

}  // namespace

void confirmSettingsDeletion(QWidget* context, const QString& title, const QString& text,
                             std::function<QCoro::Task<bool>()> remove) {
  const Translations& texts = settingsFrameTexts();
  auto* heading = new QLabel(title);
  // Plain text shows markup characters in an entry's name as they are instead of interpreting
  // them.
  heading->setTextFormat(Qt::PlainText);
  QFont font = heading->font();
  font.setWeight(QFont::DemiBold);
  font = scaledFont(font, 1.2);
  heading->setFont(font);
  auto* body = new QLabel(text);
  body->setTextFormat(Qt::PlainText);
  body->setWordWrap(true);
  auto* cancel = new QPushButton(texts.app().general().cancel());
  cancel->setObjectName(QStringLiteral("settingsDeleteCancel"));
  cancel->setFlat(true);
  auto* confirm = new QPushButton(texts.app().general().delete_());
  confirm->setObjectName(QStringLiteral("settingsDeleteConfirm"));
  confirm->setFlat(true);
  confirm->setStyleSheet(QStringLiteral("color: %1;").arg(currentTheme().colorScheme.error.name(QColor::HexArgb)));
  auto* dialog = new IconDialog(context, heading, body, {cancel, confirm});
  dialog->setObjectName(QStringLiteral("settingsDeleteDialog"));
  QObject::connect(cancel, &QPushButton::clicked, dialog, [dialog] { dialog->dismiss(); });
  // Each press passes a copy of `remove`, so a retry after a failure still has it. The returned
  // task is dropped on purpose: a QCoro coroutine runs on without its task object. With the dialog
  // as context the connection ends together with it.
  QObject::connect(confirm, &QPushButton::clicked, dialog, [dialog, cancel, confirm, remove = std::move(remove)] {
    runSettingsDeletion(QPointer<IconDialog>(dialog), QPointer<QPushButton>(cancel), QPointer<QPushButton>(confirm),
                        remove);
  });
  dialog->show();
}

}  // namespace ravureda

#include "moc_settings_page_frame.cpp"
