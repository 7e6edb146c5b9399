/*
 * Builds the widgets that the regional pages are put together from, and the frame that shows them.
 * The row, chip, card and list functions return widgets without a parent; the layout they are
 * added to takes them over. RegionalPageFrame switches between one centred widget and a scrolling
 * column of cards, and drops the previous content with a deferred delete on each switch. Page rows
 * and sheet rows are filled by the same helper, so they differ only in the outer widget, the
 * avatar and what stands at the end. Texts and colours come from the current locale and theme.
 */
#include "quelva_ravureda/src/store_settings/sections/regional_page_parts.h"

#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_general.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/config/theme/theme_style_sheet.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/store_settings/sections/settings_page_frame.h"
#include "quelva_ravureda/src/widgets/data_text.h"
#include "quelva_ravureda/src/widgets/draggable_sheet.h"
#include "quelva_ravureda/src/widgets/icon_dialog.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/progress_spinner.h"
#include "quelva_ravureda/src/widgets/quelva_animated_logo.h"
#include "quelva_ravureda/src/widgets/quelva_card.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

namespace ravureda {

namespace {

// Looked up again on each call, so a widget gets the language that is current when it is built.
// Labels made earlier keep their text until the page builds them anew.
const auto& regionalPageTexts() { return LocaleSettings::instance().currentTranslations(); }

// A square of 40 with a radius of 20, half its side, comes out as a circle. The text is centred in
// it and does not change its size, so the names of all rows with an avatar start at the same
// place.
QLabel* regionalPageAvatar(const RegionalRowParts& parts) {
  auto* avatar = new QLabel(parts.avatar);
  avatar->setObjectName(QStringLiteral("regionalPageAvatar"));
  avatar->setTextFormat(Qt::PlainText);
  avatar->setAlignment(Qt::AlignCenter);
  avatar->setFixedSize(40, 40);
  // Copied out of `parts` so that the theme callback keeps no reference to the caller's struct,
  // which may be gone when the callback runs again.
  const bool strong = parts.strongAvatar;
  const bool flag = parts.flagAvatar;
  bindTheme(avatar, [avatar, strong, flag] {
    const auto& scheme = currentTheme().colorScheme;
    avatar->setStyleSheet(QStringLiteral("#regionalPageAvatar{background:%1;color:%2;border-radius:20px;%3}")
                              .arg(cssColor(strong ? scheme.primaryContainer : scheme.surfaceContainerHighest))
                              .arg(cssColor(strong ? scheme.onPrimaryContainer : scheme.onSurfaceVariant))
                              .arg(flag ? QStringLiteral("font-size:20px;")
                                        : QStringLiteral("font-size:12px;font-weight:bold;")));
  });
  return avatar;
}

// The title stands over a line with the subtitle and, for a right-to-left entry, the badge. Both
// texts are set as plain text, so markup characters in a name are shown as they are.
QWidget* regionalPageNames(const RegionalRowParts& parts) {
  auto* names = new QWidget;
  auto* column = new QVBoxLayout(names);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(2);
  auto* title = new QLabel(isolatedText(parts.title));
  title->setObjectName(QStringLiteral("regionalPageTitle"));
  title->setTextFormat(Qt::PlainText);
  placeDataTextAtStart(*title);
  column->addWidget(title);
  auto* line = new QHBoxLayout;
  line->setSpacing(6);
  auto* subtitle = new QLabel(isolatedText(parts.subtitle));
  subtitle->setObjectName(QStringLiteral("regionalPageSubtitle"));
  subtitle->setTextFormat(Qt::PlainText);
  bindTheme(subtitle, [subtitle] {
    subtitle->setStyleSheet(QStringLiteral("color:%1;").arg(cssColor(currentTheme().colorScheme.onSurfaceVariant)));
  });
  line->addWidget(subtitle);
  if (parts.rtl) {
    auto* rtl = new QLabel(QStringLiteral("RTL"));
    rtl->setObjectName(QStringLiteral("regionalRtlBadge"));
    // Fixed in both directions, so the badge stays as large as its text and padding need and is
    // not stretched by the line.
    rtl->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    bindTheme(rtl, [rtl] {
      rtl->setStyleSheet(QStringLiteral("#regionalRtlBadge{background:%1;border-radius:6px;padding:0 6px;font-size:10px;}")
                             .arg(cssColor(currentTheme().colorScheme.secondaryContainer)));
    });
    line->addWidget(rtl);
  }
  // Takes up the rest of the line, which keeps the subtitle and the badge together at the start.
  line->addStretch(1);
  column->addLayout(line);
  return names;
}

// A row that runs its action when tapped anywhere.
class RegionalTapRow final : public QWidget {
 public:
  explicit RegionalTapRow(std::function<void()> onTap) : onTap_(std::move(onTap)) { setCursor(Qt::PointingHandCursor); }

 protected:
  // Acts on release, and only with the left button inside the row: a press that is dragged off the
  // row and let go there does nothing. The labels in the row leave mouse events unhandled, so a
  // tap on them arrives here too. An empty `onTap_` is skipped.
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onTap_) onTap_();
  }

 private:
  std::function<void()> onTap_;
};

// Fills a widget given by the caller, so a plain row and a tappable one get the same content.
// `row` must not have a layout yet, as a widget takes only one.
QWidget* regionalRowInto(QWidget* row, const QString& code, const RegionalRowParts& parts) {
  row->setObjectName(QStringLiteral("regionalPageRow"));
  row->setProperty("regionalCode", code);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(12, 8, 8, 8);
  layout->setSpacing(12);
  // An icon wins over the avatar; the avatar text and its two flags then have no effect.
  if (parts.icon)
    layout->addWidget(new LineIconWidget(*parts.icon, currentTheme().colorScheme.primary, 28));
  else
    layout->addWidget(regionalPageAvatar(parts));
  // The names are the only part with a stretch, so they take the spare width and push the trailing
  // widgets to the end.
  layout->addWidget(regionalPageNames(parts), 1);
  // The layout makes these widgets children of the row, so one `parts` with trailing widgets
  // serves for one row only.
  for (QWidget* widget : parts.trailing) layout->addWidget(widget, 0, Qt::AlignVCenter);
  return row;
}

}  // namespace

// Builds both display areas once; the show methods later only swap what is in them and which one
// is visible.
RegionalPageFrame::RegionalPageFrame(QWidget* parent) : QWidget(parent) {
  column_ = new QVBoxLayout(this);
  column_->setContentsMargins(0, 0, 0, 0);
  column_->setSpacing(0);
  titleBar_ = new QWidget;
  titleBar_->setObjectName(QStringLiteral("regionalTitleBar"));
  auto* bar = new QHBoxLayout(titleBar_);
  bar->setContentsMargins(16, 8, 8, 8);
  title_ = new QLabel;
  title_->setObjectName(QStringLiteral("regionalPageTitleText"));
  QFont big = title_->font();
  big = scaledFont(big, 1.4);
  big.setWeight(QFont::DemiBold);
  title_->setFont(big);
  bar->addWidget(title_, 1);
  add_ = new QPushButton;
  add_->setObjectName(QStringLiteral("regionalAddButton"));
  setThemeRole(add_, ThemeRole::textButton);
  add_->setIcon(lineIcon(LineIcon::plus, currentTheme().colorScheme.primary, 18));
  bar->addWidget(add_);
  column_->addWidget(titleBar_);
  centre_ = new QWidget;
  // replaceBody() casts this layout back to QVBoxLayout, so its type has to change in both places.
  auto* centreBox = new QVBoxLayout(centre_);
  centreBox->setContentsMargins(16, 16, 16, 16);
  // The centre and the scroll area have the same stretch, but one of them is hidden at a time, so
  // the visible one gets all the height under the title bar.
  column_->addWidget(centre_, 1);
  scroll_ = new QScrollArea;
  scroll_->setObjectName(QStringLiteral("regionalPageScroll"));
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setWidgetResizable(true);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  column_->addWidget(scroll_, 1);
  // Has to come last: it uses the title bar, the centre and the scroll area, which must exist by
  // then. It also hides the scroll area, so a new frame starts with the logo alone.
  showLoading();
}

void RegionalPageFrame::setTitle(const QString& title) { title_->setText(title); }

// Takes ownership of `body` and makes the centre the visible area. The cards stay in the hidden
// scroll area until showCards() replaces them.
void RegionalPageFrame::replaceBody(QWidget* body) {
  if (body_) {
    // Hidden at once, because deleteLater() leaves the old widget alive until the event loop runs
    // and it would otherwise share the centre with the new one. The deferred delete also lets a
    // button inside the old body finish the click that led here.
    body_->hide();
    body_->deleteLater();
  }
  body_ = body;
  static_cast<QVBoxLayout*>(centre_->layout())->addWidget(body_, 0, Qt::AlignCenter);
  scroll_->hide();
  centre_->show();
}

// With the title bar hidden, "Add" cannot be pressed during loading; showCentred() and showCards()
// bring it back.
void RegionalPageFrame::showLoading() {
  titleBar_->hide();
  auto* logo = new QuelvaAnimatedLogo;
  logo->setObjectName(QStringLiteral("regionalPageLoading"));
  replaceBody(logo);
}

void RegionalPageFrame::showCentred(QWidget* content) {
  titleBar_->show();
  replaceBody(content);
}

// Takes ownership of the cards through the new column. An empty list gives an empty page under the
// title bar.
void RegionalPageFrame::showCards(const QList<QWidget*>& cards) {
  titleBar_->show();
  if (body_) {
    body_->hide();
    body_->deleteLater();
    // Cleared so that the next replaceBody() does not touch a widget already due for deletion.
    body_ = nullptr;
  }
  centre_->hide();
  // Read before the old column is taken out, since the scroll bar's range belongs to the widget it
  // scrolls. When it is set again below, the bar limits it to its range, so a shorter page ends up
  // at its end.
  const int position = scroll_->verticalScrollBar()->value();
  const SettingsCentredColumn column = settingsCentredColumn();
  column.content->setSpacing(16);
  for (QWidget* card : cards) column.content->addWidget(card);
  // Keeps the cards at the top when they are shorter than the page.
  column.content->addStretch(1);
  // The old column may hold the button whose press redraws the page.
  if (QWidget* old = scroll_->takeWidget()) {
    // takeWidget() hands the old column over to us, so it must be deleted here. Left in place,
    // setWidget() would delete it immediately, in the middle of that button's click.
    old->hide();
    old->deleteLater();
  }
  scroll_->setWidget(column.body);
  scroll_->show();
  scroll_->verticalScrollBar()->setValue(position);
}

QWidget* regionalPageCard(QWidget* child) {
  auto* card = new QuelvaCard(nullptr);
  card->setObjectName(QStringLiteral("regionalPageCard"));
  card->contentLayout()->setContentsMargins(16, 16, 16, 16);
  card->contentLayout()->addWidget(child);
  return card;
}

QWidget* regionalPageRow(const QString& code, const RegionalRowParts& parts) {
  return regionalRowInto(new QWidget, code, parts);
}

QLabel* regionalPageChip(const QString& text) {
  auto* chip = new QLabel(text);
  chip->setObjectName(QStringLiteral("regionalDefaultChip"));
  // Keeps the chip at the size of its text and padding, also when the row has room to spare.
  chip->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  bindTheme(chip, [chip] {
    const auto& scheme = currentTheme().colorScheme;
    chip->setStyleSheet(QStringLiteral("#regionalDefaultChip{background:%1;color:%2;border-radius:8px;padding:2px 8px;"
                                       "font-size:12px;}")
                            .arg(cssColor(scheme.primaryContainer), cssColor(scheme.onPrimaryContainer)));
  });
  return chip;
}

// The button is itself the context of the connection, so the callback lives exactly as long as the
// button. `onPressed` is called without a check and must not be empty.
QToolButton* regionalIconButton(const QString& objectName, LineIcon icon, const QColor& color, const QString& tooltip,
                                std::function<void()> onPressed) {
  auto* button = new QToolButton;
  button->setObjectName(objectName);
  setThemeRole(button, ThemeRole::iconButton);
  button->setAutoRaise(true);
  button->setIcon(lineIcon(icon, color, 20));
  button->setIconSize(QSize(20, 20));
  if (!tooltip.isEmpty()) button->setToolTip(tooltip);
  QObject::connect(button, &QToolButton::clicked, button, [onPressed = std::move(onPressed)] { onPressed(); });
  return button;
}

// The line is the background of a frame one pixel high; no frame shape is drawn.
QWidget* regionalDivider() {
  auto* line = new QFrame;
  line->setObjectName(QStringLiteral("regionalDivider"));
  line->setFixedHeight(1);
  bindTheme(line, [line] {
    line->setStyleSheet(QStringLiteral("#regionalDivider{background:%1;}")
                            .arg(cssColor(currentTheme().colorScheme.outlineVariant)));
  });
  return line;
}

QWidget* regionalRowList(const QList<QWidget*>& rows) {
  auto* list = new QWidget;
  list->setObjectName(QStringLiteral("regionalRowList"));
  auto* layout = new QVBoxLayout(list);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  for (qsizetype i = 0; i < rows.size(); ++i) {
    // A divider goes before each row but the first, so three rows get two dividers and none stands
    // at the top or the bottom. No rows give an empty widget.
    if (i > 0) layout->addWidget(regionalDivider());
    layout->addWidget(rows[i]);
  }
  return list;
}

// `button`, when given, becomes a child of the returned box. An empty `hint` adds no label, so no
// gap is left for it.
QWidget* regionalPageEmptyState(LineIcon icon, const QString& message, const QString& hint, QPushButton* button) {
  auto* box = new QWidget;
  box->setObjectName(QStringLiteral("regionalPageEmpty"));
  auto* layout = new QVBoxLayout(box);
  layout->setContentsMargins(16, 24, 16, 24);
  layout->setSpacing(8);
  const auto& scheme = currentTheme().colorScheme;
  layout->addWidget(new LineIconWidget(icon, scheme.onSurfaceVariant, 40), 0, Qt::AlignHCenter);
  auto* text = new QLabel(message);
  text->setObjectName(QStringLiteral("regionalPageEmptyText"));
  text->setAlignment(Qt::AlignCenter);
  text->setWordWrap(true);
  layout->addWidget(text);
  if (!hint.isEmpty()) {
    auto* muted = new QLabel(hint);
    muted->setAlignment(Qt::AlignCenter);
    muted->setWordWrap(true);
    muted->setStyleSheet(QStringLiteral("color:%1;").arg(cssColor(scheme.onSurfaceVariant)));
    layout->addWidget(muted);
  }
  if (button) layout->addWidget(button, 0, Qt::AlignHCenter);
  return box;
}

// Both flags are read only here and no method changes them later: going from idle to saving, or
// back, takes a new button.
RegionalSaveButton::RegionalSaveButton(bool filled, bool saving, QWidget* parent) : FittedButton(parent) {
  setObjectName(QStringLiteral("regionalSaveButton"));
  setThemeRole(this, filled ? ThemeRole::filledButton : ThemeRole::outlinedButton);
  setText(regionalPageTexts().app().general().save());
  // Disabled while saving, so a second click cannot start another save.
  setEnabled(!saving);
  const auto& scheme = currentTheme().colorScheme;
  if (!saving) {
    setIcon(lineIcon(LineIcon::check, filled ? scheme.onPrimary : scheme.primary, 18));
    return;
  }
  // The spinner sits where the icon would be, a gap before the centred
  // text: the row is centred, so the room after the spinner holds the gap,
  // the text and, past it, as much again as the spinner and its gap take.
  constexpr int kSpinner = 20;
  constexpr int kGap = 8;
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(16, 0, 16, 0);
  row->setSpacing(0);
  spinner_ = new ProgressSpinner(kSpinner);
  spinner_->setObjectName(QStringLiteral("regionalSaveSpinner"));
  spinner_->setColor(filled ? scheme.onPrimary : scheme.primary);
  row->addStretch(1);
  row->addWidget(spinner_);
  // With a text 40 wide this is 8 + 40 + 8 + 20 = 76, and the row is 20 + 76 = 96 wide. Its middle
  // is at 48, so the centred text runs from 28 to 68 and starts 8 after the spinner's end at 20.
  // The text must be set before this, as its width is measured here.
  row->addSpacing(kGap + fontMetrics().horizontalAdvance(text()) + kGap + kSpinner);
  row->addStretch(1);
}

// Returns the open dialog. Cancelling only closes it; `onDelete` runs from the delete button alone
// and must not be empty.
IconDialog* showRegionalRemovalDialog(QWidget* context, const QString& text, std::function<void()> onDelete) {
  const auto& general = regionalPageTexts().app().general();
  auto* title = new QLabel(general.delete_());
  QFont bold = title->font();
  bold.setWeight(QFont::DemiBold);
  bold = scaledFont(bold, 1.2);
  title->setFont(bold);
  auto* body = new QLabel(text);
  body->setObjectName(QStringLiteral("regionalRemovalText"));
  // The text may hold a name out of the data, which plain text keeps from being read as markup.
  body->setTextFormat(Qt::PlainText);
  body->setWordWrap(true);
  auto* cancel = new QPushButton(general.cancel());
  cancel->setObjectName(QStringLiteral("regionalRemovalCancel"));
  setThemeRole(cancel, ThemeRole::textButton);
  auto* remove = new QPushButton(general.delete_());
  remove->setObjectName(QStringLiteral("regionalRemovalDelete"));
  const auto& scheme = currentTheme().colorScheme;
  remove->setStyleSheet(QStringLiteral("QPushButton{background:%1;color:%2;border:none;border-radius:18px;"
                                       "padding:8px 20px;}")
                            .arg(cssColor(scheme.error), cssColor(scheme.onError)));
  IconDialog* dialog = SnackbarContextX::showIconDialog(context, title, body, {cancel, remove});
  // The callbacks hold a guarded pointer, which turns null when the dialog is destroyed, so a late
  // click does not reach a deleted dialog.
  QPointer<IconDialog> open(dialog);
  QObject::connect(cancel, &QPushButton::clicked, dialog, [open] {
    if (open) open->dismiss();
  });
  QObject::connect(remove, &QPushButton::clicked, dialog, [open, onDelete = std::move(onDelete)] {
    // A dialog that is already closed ignores further clicks, so a double click on "Delete" runs
    // `onDelete` once.
    if (!open || open->isClosed()) return;
    // Closed before the action runs, so whatever `onDelete` redraws or opens does not meet a
    // dialog still waiting for an answer.
    open->dismiss();
    onDelete();
  });
  return dialog;
}

// The route is returned so that the caller can close the sheet after a pick. The body is set
// before the sheet is shown, and raise() puts it above its sibling widgets.
DraggableSheetRoute* showRegionalSheet(QWidget* context, QWidget* body) {
  auto* route = new DraggableSheetRoute(context);
  // A language, country or currency picked goes to its page at once, which
  // names its draft; the sheet's search is no draft.
  route->holdsNoDraft();
  route->setBody(body);
  route->show();
  route->raise();
  return route;
}

QWidget* regionalSheetRow(const QString& code, const RegionalRowParts& parts, std::function<void()> onTap) {
  // Works on a copy, because the strong avatar and the plus replace what the caller set; trailing
  // widgets passed in are not shown.
  RegionalRowParts shown = parts;
  shown.strongAvatar = true;
  shown.trailing = {new LineIconWidget(LineIcon::plus, currentTheme().colorScheme.primary, 20)};
  QWidget* row = regionalRowInto(new RegionalTapRow(std::move(onTap)), code, shown);
  // Set after regionalRowInto(), which gives every row the page row's name; the other way round
  // this name would be lost.
  row->setObjectName(QStringLiteral("regionalSheetRow"));
  return row;
}

}  // namespace ravureda

#include "moc_regional_page_parts.cpp"
