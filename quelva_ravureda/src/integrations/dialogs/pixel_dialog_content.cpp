/*
 * Builds the settings form for the pixels of either Meta or TikTok, and the list widget that shows
 * them. Each public constructor copies the stored pixels into pixels_ and then calls start(),
 * which builds the widgets from that state. pixels_ is the working copy: the list model holds a
 * parallel row for each entry in the same order, so savePixel() and removePixel() change both. The
 * chosen events and report mode live in plain fields, and renderMenus() writes them onto the menu
 * buttons after a choice or a change of language. metaIntegration() and tiktokIntegration() turn
 * the current state back into a record without changing the form.
 */
#include "quelva_ravureda/src/integrations/dialogs/pixel_dialog_content.h"

#include "quelva/core/record.h"
#include "quelva/integrations/pixel_settings.h"
#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_integrations.h"
#include "quelva_ravureda/i18n/strings_app_general.h"
#include "quelva_ravureda/i18n/strings_app_integrations.h"
#include "quelva_ravureda/src/config/theme/app_theme.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/core/helpers/validators.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/integrations/dialogs/integration_form_rows.h"
#include "quelva_ravureda/src/integrations/pixel_event_labels.h"
#include "quelva_ravureda/src/integrations/widgets/integration_card.h"
#include "quelva_ravureda/src/widgets/data_text.h"
#include "quelva_ravureda/src/widgets/form_dialog.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/core/record_list_model.h"
#include "quelva_ravureda/src/widgets/menu.h"
#include "quelva_ravureda/src/widgets/quelva_card.h"
#include "quelva_ravureda/src/widgets/record_card_delegate.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"
#include "quelva_ravureda/src/widgets/toggle_controls.h"

#include <QCoro/QCoroTask>
#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <utility>

namespace ravureda {
namespace {

// Looked up anew on each call, so a lambda that calls it while rewording a widget gets the
// language of that moment.
const auto& pixelFormTexts() { return LocaleSettings::instance().currentTranslations(); }

// The texts that differ between the two platforms' forms.
struct PixelFormWords {
  // The order of these fields is a contract: pixelFormWords() fills them by position. They are
  // nearly all plain strings of one type, so two swapped entries would still compile and only show
  // up as wrong captions.
  QString title;
  QString empty;
  QString addPixel;
  QString editPixel;
  QString nameLabel;
  QString nameHint;
  QString idLabel;
  QString idHint;
  QString secretLabel;
  QString secretHint;
  QString orderEvent;
  QString draftEvent;
  QString reportMode;
  QString reportNote;
  // The text for a report mode that is not set; the three after it belong to the values of
  // PixelReportMode. modeText() makes the choice.
  QString modeDefault;
  QString modeServer;
  QString modeClient;
  QString modeBoth;
  QString active;
  QString activeNote;
  // Drawn before the chosen event on both event fields. It is a fixed character for each platform,
  // not a translation.
  QString eventGlyph;
};

// Makes a fresh copy of the words in the current language. Callers that must follow a change of
// language keep a lambda calling this function, not the struct it returned. A field added to
// PixelFormWords has to be added at the same position in both lists below.
PixelFormWords pixelFormWords(PixelPlatform platform) {
  const auto& texts = pixelFormTexts().app();
  PixelFormWords words;
  if (platform == PixelPlatform::meta) {
    const auto& meta = texts.integrations().metaPixel();
    const auto& settings = meta.settings();
    words = {settings.metaPixelSettings(), meta.noPixelsConfiguredYet(), meta.addPixel(), meta.editPixel(),
             meta.pixelName(), meta.eGMainWebsite(), meta.pixelId(), meta.pixelIdHint(), texts.general().optional(),
             meta.accessTokenHint(), meta.orderEvent(), meta.draftOrderEvent(), settings.reportMode(),
             settings.whereSendConversionEvents(), settings.defaultAuto(), settings.serverOnlyCapi(),
             settings.clientOnlyStoreFrontend(), settings.bothServerClient(), settings.active(),
             settings.enableDisableIntegrationAcross(), QStringLiteral("ⓕ")};
  } else {
    // Any platform other than meta takes this branch.
    const auto& tiktok = texts.integrations().tiktokPixel();
    const auto& settings = tiktok.settings();
    words = {settings.tiktokPixelSettings(), tiktok.noPixelsConfiguredYet(), tiktok.addPixel(), tiktok.editPixel(),
             tiktok.tiktokPixel(), tiktok.eGMainWebsite(), tiktok.pixelId(), tiktok.pixelIdHint(), tiktok.accessToken(),
             tiktok.accessTokenHint(), tiktok.orderEventLabel(), tiktok.draftEventLabel(), settings.reportMode(),
             settings.whereSendConversionEvents(), settings.defaultAuto(), settings.serverOnly(),
             settings.clientOnlyStoreFrontend(), settings.bothServerClient(), settings.active(),
             settings.enableDisableIntegrationAcross(), QStringLiteral("♪")};
  }
  return words;
}

}  // namespace

// ---- the pixel list ----

namespace {

// Lengths in logical pixels, as the widget cards had them.
constexpr double kPixelEntryHeight = 64;
// The gap belongs to the row, below its card: at scale 1 a row is 72 high, 64 of card and 8 of
// gap. Code that is given a row's rectangle must take the gap off before it places anything on the
// card.
constexpr double kPixelEntryGap = 8;
constexpr double kPixelEntryStart = 12;
constexpr double kPixelEntryEnd = 8;
constexpr double kPixelEntryButton = 36;
constexpr double kPixelEntryRadius = 19;

// The edit and delete buttons of a row, edit first, at the row's end as if
// left to right.
std::pair<QRect, QRect> pixelEntryButtons(const QRect& card, const UiScale& scale) {
  // Example at scale 1, for a card at x 0, 300 wide and 64 high: side is 36 and top is (64 - 36) /
  // 2 = 14. Delete starts at 300 - 8 - 36 = 256, and edit 44 further left, at 212.
  const int side = scale.px(kPixelEntryButton);
  const int top = card.top() + (card.height() - side) / 2;
  // QRect::right() is left + width - 1, so the 1 is added back to get the card's real edge.
  const QRect remove(card.right() + 1 - scale.px(kPixelEntryEnd) - side, top, side, side);
  return {remove.translated(-side - scale.px(8), 0), remove};
}

}  // namespace

// Paints the rows of the pixel list and handles the mouse on them. The buttons are drawn, not
// widgets: painting, clicks, tooltips and actionRect() all derive their places from
// pixelEntryButtons(), so what is seen and what reacts stay together when that function changes.
class PixelEntryDelegate final : public RecordCardDelegateBase {
 public:
  explicit PixelEntryDelegate(QObject* parent)
      : RecordCardDelegateBase(Metrics{kPixelEntryHeight, kPixelEntryGap, 0}, parent) {}

  // Gives the title for a row. When it is not set, the name held in the row itself is drawn.
  std::function<QString(int row)> title;
  // Both actions may be unset; a click on the card is then still consumed but does nothing.
  std::function<void(int row)> onEdit;
  std::function<void(int row)> onRemove;

  // The buttons of the row drawn in `rowRect` (the row with its gap), in
  // the view's direction.
  [[nodiscard]] static std::pair<QRect, QRect> buttons(const QRect& rowRect, Qt::LayoutDirection direction) {
    // Works from the full row, as the view reports it, and mirrors within the card and not the
    // row. paintRow() gets the card without its gap, so it calls pixelEntryButtons() directly and
    // mirrors by itself.
    const UiScale& scale = UiScale::instance();
    const QRect card = rowRect.adjusted(0, 0, 0, -scale.px(kPixelEntryGap));
    auto [edit, remove] = pixelEntryButtons(card, scale);
    return {QStyle::visualRect(direction, card, edit), QStyle::visualRect(direction, card, remove)};
  }

 protected:
  // The card as the form's other cards: the theme's card colour inside a
  // faint outline.
  void paintSurface(QPainter* painter, const RecordCardPaint& card) const override {
    const Theme& theme = currentTheme();
    const double border = card.scale->scaled(1);
    // A pen draws half its width on each side of the path. Moving the path in by half the border
    // keeps the whole outline inside the card.
    const QRectF outer = QRectF(card.card).adjusted(border / 2, border / 2, -border / 2, -border / 2);
    const double radius = card.scale->scaled(kPixelEntryRadius);
    QPainterPath path;
    path.addRoundedRect(outer, radius, radius);
    painter->fillPath(path, theme.cardColor);
    painter->setPen(QPen(withAlpha(theme.colorScheme.outline, 50), border));
    painter->setBrush(Qt::NoBrush);
    painter->drawPath(path);
  }

  void paintRow(QPainter* painter, const RecordCardPaint& card, const QModelIndex& index) const override {
    // The record role hands out a pointer to the row, so nothing is copied for painting. It is
    // null when the index has no record, and then nothing is drawn over the surface.
    const auto* row = index.data(RecordListModelBase::RecordRole).value<const PixelEntryRow*>();
    if (!row) return;
    const Theme& theme = currentTheme();
    const UiScale& scale = *card.scale;
    const auto [edit, remove] = pixelEntryButtons(card.card, scale);
    const int start = card.card.left() + card.px(kPixelEntryStart);
    // The text ends 8 before the edit button. For a 300 wide card at scale 1 it runs from 12 to
    // 212 - 8 = 204, so it is 192 wide; on a card too narrow for that the width stops at 0 instead
    // of going negative.
    const int end = edit.left() - card.px(8);
    const QRect text(start, card.card.top(), std::max(0, end - start), card.card.height());
    const QFont titleFont = scale.font(theme.textTheme.titleSmall);
    const QFont idFont = scale.font(theme.textTheme.bodySmall);
    const int titleHeight = QFontMetrics(titleFont).height();
    const int idHeight = QFontMetrics(idFont).height();
    // The two lines sit in the card's middle.
    const int top = card.card.top() + std::max(0, (card.card.height() - titleHeight - idHeight - card.px(2)) / 2);
    // The card's rectangles are placed left to right; visual() mirrors them.
    const auto place = [&card](const QRect& logical) {
      // Everything above is computed as if left to right, so each rectangle must pass through here
      // exactly once before it is drawn. Mirroring one twice would put it back on the
      // left-to-right side.
      return QStyle::visualRect(card.direction, card.card, logical);
    };
    painter->setFont(titleFont);
    painter->setPen(theme.colorScheme.onSurface);
    // The title is asked for by row number and not read from the record, because the title of an
    // unnamed pixel contains its position, which changes when a row before it is removed.
    drawDataText(*painter, place(QRect(text.left(), top, text.width(), titleHeight)),
                 static_cast<int>(Qt::AlignLeading | Qt::AlignVCenter), title ? title(index.row()) : row->name);
    painter->setFont(idFont);
    painter->setPen(theme.colorScheme.onSurfaceVariant);
    drawDataText(*painter, place(QRect(text.left(), top + titleHeight + card.px(2), text.width(), idHeight)),
                 static_cast<int>(Qt::AlignLeading | Qt::AlignVCenter), row->id);
    painter->setFont(scale.font(theme.textTheme.titleMedium));
    painter->setPen(theme.colorScheme.onSurfaceVariant);
    painter->drawText(place(edit), Qt::AlignCenter, QStringLiteral("✎"));
    painter->setPen(theme.colorScheme.error);
    painter->drawText(place(remove), Qt::AlignCenter, QStringLiteral("🗑"));
  }

  bool editorEvent(QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override {
    // Acts on the release of the button, so one click gives one action. Every other event is
    // reported as not handled.
    if (event->type() != QEvent::MouseButtonRelease) return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    const QRect card = option.rect.adjusted(0, 0, 0, -UiScale::instance().px(kPixelEntryGap));
    // A click in the gap below the card belongs to no pixel and is left unhandled, as is any
    // button but the left one.
    if (mouse->button() != Qt::LeftButton || !card.contains(mouse->position().toPoint())) return false;
    // These rectangles are already mirrored for the view's direction, so they compare directly
    // with the mouse position.
    const auto [edit, remove] = buttons(option.rect, option.direction);
    // The delete button removes; anywhere else on the card edits.
    if (remove.contains(mouse->position().toPoint())) {
      if (onRemove) onRemove(index.row());
    } else if (onEdit) {
      onEdit(index.row());
    }
    return true;
  }

  bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                 const QModelIndex&) override {
    if (event->type() != QEvent::ToolTip) return false;
    const auto& general = pixelFormTexts().app().general();
    // Only the two buttons have a tooltip. Elsewhere on the row the event is reported as not
    // handled.
    const auto [edit, remove] = buttons(option.rect, option.direction);
    if (edit.contains(event->pos())) QToolTip::showText(event->globalPos(), general.edit(), view);
    else if (remove.contains(event->pos())) QToolTip::showText(event->globalPos(), general.delete_(), view);
    else return false;
    return true;
  }
};

PixelEntryList::PixelEntryList(QWidget* parent)
    : QListView(parent),
      model_(new RecordListModel<PixelEntryRow>([](const PixelEntryRow& row) { return row.key; }, this)),
      delegate_(new PixelEntryDelegate(this)) {
  // The model identifies a row by its key, not by the pixel's id, so two pixels with the same id
  // can both be listed.
  setObjectName(QStringLiteral("pixelList"));
  model_->setDisplayText([](const PixelEntryRow& row) { return row.name; });
  setModel(model_);
  // The form is the list's background.
  delegate_->installInPage(this);
  viewport()->setCursor(Qt::PointingHandCursor);
  // The height follows the rows at once, not at the view's next layout.
  for (const auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
    connect(model_, signal, this, [this] { updateGeometries(); });
  connect(model_, &QAbstractItemModel::modelReset, this, [this] { updateGeometries(); });
}

PixelEntryList::~PixelEntryList() = default;

void PixelEntryList::setTitles(std::function<QString(int row)> title) { delegate_->title = std::move(title); }

void PixelEntryList::setActions(std::function<void(int row)> edit, std::function<void(int row)> remove) {
  delegate_->onEdit = std::move(edit);
  delegate_->onRemove = std::move(remove);
}

// The place of a row's button in the viewport, as drawn and clicked. The actions known are "edit"
// and "delete"; another action or a row out of range gives an empty rectangle.
QRect PixelEntryList::actionRect(int row, const QString& action) const {
  if (row < 0 || row >= model_->rowCount()) return {};
  const auto [edit, remove] = PixelEntryDelegate::buttons(visualRect(model_->index(row, 0)), layoutDirection());
  if (action == u"edit") return edit;
  if (action == u"delete") return remove;
  return {};
}

// The same choice of title as paintRow() makes: the title function when there is one, otherwise
// the row's own name.
QString PixelEntryList::titleAt(int row) const {
  if (row < 0 || row >= model_->rowCount()) return {};
  return delegate_->title ? delegate_->title(row) : model_->recordAt(row).name;
}

// Rows of one height: the height is known without laying them out.
int PixelEntryList::rowsHeight() const {
  // Card and gap are scaled as one sum, 72, and not rounded separately. Three rows at scale 1 give
  // 216, which includes the gap below the last card.
  return model_->rowCount() * UiScale::instance().px(kPixelEntryHeight + kPixelEntryGap);
}

QSize PixelEntryList::sizeHint() const { return {QListView::sizeHint().width(), rowsHeight()}; }

// The minimum height equals the full height, so a layout that respects it shows all rows without
// the list scrolling by itself. The width may shrink to nothing.
QSize PixelEntryList::minimumSizeHint() const { return {0, rowsHeight()}; }

void PixelEntryList::updateGeometries() {
  QListView::updateGeometries();
  // updateGeometry() makes the parent lay out again, which can resize this list and lead back
  // here. Comparing with the height announced last ends that circle and skips the request when
  // nothing changed.
  if (rowsHeight() == laidOutHeight_) return;
  laidOutHeight_ = rowsHeight();
  updateGeometry();
}

void PixelEntryList::keyPressEvent(QKeyEvent* event) {
  // No current row gives -1, and the key then goes to the base class. It also goes there when the
  // action for it is not set.
  const int row = currentIndex().isValid() ? currentIndex().row() : -1;
  if (row >= 0 && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && delegate_->onEdit) {
    delegate_->onEdit(row);
    return;
  }
  if (row >= 0 && event->key() == Qt::Key_Delete && delegate_->onRemove) {
    delegate_->onRemove(row);
    return;
  }
  QListView::keyPressEvent(event);
}

// ---- the form ----

PixelDialogContent::PixelDialogContent(PixelPlatform platform, QWidget* parent)
    : QWidget(parent),
      platform_(platform),
      objectiveMenu_(new MenuController(this)),
      draftMenu_(new MenuController(this)),
      modeMenu_(new MenuController(this)) {
  // The shared constructor only sets the platform, the menu controllers and the name. The widgets
  // do not exist until the calling constructor has filled pixels_ and run start().
  setObjectName(platform == PixelPlatform::meta ? QStringLiteral("metaPixelDialogContent")
                                                : QStringLiteral("tiktokPixelDialogContent"));
}

PixelDialogContent::PixelDialogContent(const std::optional<quelva::MetaPixelIntegration>& integration, QWidget* parent)
    : PixelDialogContent(PixelPlatform::meta, parent) {
  const quelva::MetaPixelSettingsDraft draft = quelva::metaPixelSettingsDraft(integration);
  // The platform's own pixel type is flattened into the form's common entry: Meta's key and
  // TikTok's access token both become the secret. unknownMembers is carried along, so
  // metaIntegration() can put it back on the pixel.
  for (const quelva::MetaPixel& pixel : draft.pixels)
    pixels_.append({pixel.name, pixel.id, pixel.key, pixel.unknownMembers});
  // Kept because metaPixelIntegrationFromDraft() takes the integration the form was opened with
  // beside the draft. The TikTok counterpart takes the draft alone.
  givenMeta_ = integration;
  start(draft);
}

PixelDialogContent::PixelDialogContent(const std::optional<quelva::TiktokPixelIntegration>& integration,
                                       QWidget* parent)
    : PixelDialogContent(PixelPlatform::tiktok, parent) {
  const quelva::TiktokPixelSettingsDraft draft = quelva::tiktokPixelSettingsDraft(integration);
  for (const quelva::TiktokPixel& pixel : draft.pixels)
    pixels_.append({pixel.name, pixel.id, pixel.accessToken, pixel.unknownMembers});
  // Must come after the loop: build() makes the list rows and decides on the empty text from
  // pixels_.
  start(draft);
}

template <typename Draft>
void PixelDialogContent::start(const Draft& draft) {
  activeAtStart_ = draft.active;
  // Events are held as plain numbers so both platforms share the same fields. The number is the
  // enum's value and also the index into eventLabels(), so that list has to keep the enum's order;
  // the integration getters cast it back.
  objective_ = static_cast<int>(draft.objective);
  draftObjective_ = static_cast<int>(draft.draftObjective);
  mode_ = draft.mode;
  build();
}

PixelDialogContent::~PixelDialogContent() {
  // The menus close before their controllers go.
  objectiveMenu_->close();
  draftMenu_->close();
  modeMenu_->close();
}

// Reads the form as it stands, so it can be called repeatedly and before any change. The switch is
// read from its widget; the events and the mode come from the fields the menus write.
quelva::MetaPixelIntegration PixelDialogContent::metaIntegration() const {
  quelva::MetaPixelSettingsDraft draft;
  for (const PixelFormEntry& entry : pixels_) {
    quelva::MetaPixel pixel;
    pixel.name = entry.name;
    pixel.id = entry.id;
    pixel.key = entry.secret;
    pixel.unknownMembers = entry.unknownMembers;
    draft.pixels.append(pixel);
  }
  draft.active = active_->isChecked();
  draft.objective = static_cast<quelva::MetaPixelEvent>(objective_);
  draft.draftObjective = static_cast<quelva::MetaPixelEvent>(draftObjective_);
  draft.mode = mode_;
  // Belongs to Meta only; the TikTok draft below is built without it.
  draft.oauth2 = oauth2_;
  return quelva::metaPixelIntegrationFromDraft(draft, givenMeta_);
}

quelva::TiktokPixelIntegration PixelDialogContent::tiktokIntegration() const {
  quelva::TiktokPixelSettingsDraft draft;
  for (const PixelFormEntry& entry : pixels_) {
    quelva::TiktokPixel pixel;
    pixel.name = entry.name;
    pixel.id = entry.id;
    pixel.accessToken = entry.secret;
    pixel.unknownMembers = entry.unknownMembers;
    draft.pixels.append(pixel);
  }
  draft.active = active_->isChecked();
  draft.objective = static_cast<quelva::TiktokPixelEvent>(objective_);
  draft.draftObjective = static_cast<quelva::TiktokPixelEvent>(draftObjective_);
  draft.mode = mode_;
  return quelva::tiktokPixelIntegrationFromDraft(draft);
}

// Takes ownership of the card in every case. Only the Meta form has a slot for it, so on a TikTok
// form the card is deleted at once. A null card changes nothing, and a card shown before stays.
void PixelDialogContent::setConnectionCard(QWidget* card) {
  if (!connectionSlot_ || !card) {
    delete card;
    return;
  }
  // Deleting a widget also takes it out of its layout, so the slot holds one card at a time.
  delete connectionCard_;
  connectionCard_ = card;
  connectionSlot_->addWidget(card);
  connectionHost_->show();
}

QStringList PixelDialogContent::eventLabels() const {
  return platform_ == PixelPlatform::meta ? pixelEventLabels<quelva::MetaPixelEvent>()
                                          : pixelEventLabels<quelva::TiktokPixelEvent>();
}

// An unnamed pixel is titled by its place, counted from 1: index 0 gives "1" in the translated
// text. The index must be valid, as at() does not accept another.
QString PixelDialogContent::pixelTitle(int index) const {
  const PixelFormEntry& entry = pixels_.at(index);
  if (!entry.name.isEmpty()) return entry.name;
  const QString place = QString::number(index + 1);
  return platform_ == PixelPlatform::meta ? pixelFormTexts().app().integrations().metaPixel().pixel(place)
                                          : pixelFormTexts().app().integrations().tiktokPixel().pixel(place);
}

void PixelDialogContent::build() {
  // Every text of the form follows a change of language in place (each
  // widget binds its own through bindTexts): the pixels, the events and the
  // mode chosen stay as they are.
  const auto words = [platform = platform_] { return pixelFormWords(platform); };
  const Theme& theme = currentTheme();
  const UiScale& scale = UiScale::instance();
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(scale.px(12));

  // The slot for the connection card stays hidden until setConnectionCard() fills it, so it takes
  // no room or spacing in the column before that.
  if (platform_ == PixelPlatform::meta) {
    connectionHost_ = new QWidget;
    connectionHost_->setObjectName(QStringLiteral("metaPixelConnectionSlot"));
    connectionSlot_ = new QVBoxLayout(connectionHost_);
    connectionSlot_->setContentsMargins(0, 0, 0, 0);
    connectionHost_->hide();
    column->addWidget(connectionHost_);
  }

  empty_ = integrationTextLine([words] { return words().empty; }, theme.textTheme.bodyMedium,
                               theme.colorScheme.onSurfaceVariant);
  empty_->setObjectName(QStringLiteral("pixelListEmpty"));
  empty_->setAlignment(Qt::AlignCenter);
  empty_->setContentsMargins(0, scale.px(16), 0, scale.px(16));
  column->addWidget(empty_);

  auto* add = new QPushButton(lineIcon(LineIcon::add, theme.colorScheme.primary, scale.px(20)), QString());
  add->setObjectName(QStringLiteral("pixelListAdd"));
  add->setFlat(true);
  add->setCursor(Qt::PointingHandCursor);
  add->setMinimumHeight(scale.px(44));
  // At the start of the row, which a new language may move to the other side.
  bindTexts(add, [add, words] {
    add->setText(words().addPixel);
    // The alignment is part of the style sheet, which does not follow the layout direction by
    // itself. It is therefore written again together with the text.
    add->setStyleSheet(QStringLiteral("QPushButton { text-align: %1; padding: 0 %2px; }")
                           .arg(QGuiApplication::layoutDirection() == Qt::RightToLeft ? QStringLiteral("right")
                                                                                       : QStringLiteral("left"))
                           .arg(UiScale::instance().px(12)));
  });
  connect(add, &QPushButton::clicked, this, [this] { showPixelDialog(); });
  column->addWidget(add);

  list_ = new PixelEntryList;
  // removePixel() shortens pixels_ before the model drops its row. In between, the view could ask
  // for a row that has no entry any more, and the check answers with an empty title.
  list_->setTitles([this](int row) { return row < pixels_.size() ? pixelTitle(row) : QString(); });
  list_->setActions([this](int row) { showPixelDialog(row); }, [this](int row) { showDeleteConfirmation(row); });
  QList<PixelEntryRow> rows;
  rows.reserve(pixels_.size());
  for (int i = 0; i < pixels_.size(); ++i) rows.append(pixelRow(i));
  // The rows may be given as unique because pixelRow() takes a new key from the counter for each
  // one.
  list_->rows().setUniqueRecords(std::move(rows));
  column->addWidget(list_);
  refreshEmptyText();

  auto* settings = new QuelvaCard(nullptr);
  settings->setObjectName(QStringLiteral("pixelSettingsCard"));
  settings->contentLayout()->setContentsMargins(scale.px(8), scale.px(8), scale.px(8), 0);
  auto* menusHost = new QWidget;
  menus_ = new QVBoxLayout(menusHost);
  menus_->setContentsMargins(0, 0, 0, 0);
  menus_->setSpacing(scale.px(8));
  settings->contentLayout()->addWidget(menusHost);
  active_ = new ToggleSwitch;
  active_->setObjectName(QStringLiteral("pixelActive"));
  active_->setChecked(activeAtStart_);
  settings->contentLayout()->addWidget(
      integrationSwitchRow(active_, [words] { return words().active; }, [words] { return words().activeNote; }));
  column->addWidget(settings);
  column->addStretch(1);
  // Runs last since it fills menus_, which was made above.
  buildMenus();
}

PixelEntryRow PixelDialogContent::pixelRow(int index) {
  const PixelFormEntry& entry = pixels_.at(index);
  // Each call uses up a key, so it is for new rows only. Calling it for a row already listed would
  // give that pixel a second identity in the model.
  return {QString::number(nextRowKey_++), entry.name, entry.id};
}

void PixelDialogContent::refreshEmptyText() { empty_->setVisible(pixels_.isEmpty()); }

// Replaces the entry at the index, or appends when there is no index or it is out of range.
// pixels_ is written first in both cases, so that a title asked for while the model announces the
// change already finds the new entry.
void PixelDialogContent::savePixel(PixelFormEntry pixel, std::optional<int> index) {
  RecordListModel<PixelEntryRow>& rows = list_->rows();
  if (index && *index >= 0 && *index < pixels_.size()) {
    // The row keeps its key: one row changes.
    const int at = *index;
    pixels_[at] = std::move(pixel);
    // The row is copied from the model, not made anew, to keep its key; that key is how update()
    // finds the row to change.
    PixelEntryRow row = rows.recordAt(at);
    row.name = pixels_[at].name;
    row.id = pixels_[at].id;
    rows.update(std::move(row));
  } else {
    pixels_.append(std::move(pixel));
    // The new entry is already in pixels_, so its index is size - 1, while rowCount() still counts
    // the old rows and therefore means the place after the last one.
    rows.upsert(pixelRow(int(pixels_.size() - 1)), rows.rowCount());
  }
  refreshEmptyText();
}

void PixelDialogContent::removePixel(int index) {
  // The index may come from a confirmation answered some time after it was asked, so it is checked
  // again here.
  if (index < 0 || index >= pixels_.size()) return;
  pixels_.removeAt(index);
  // The rows after it move up; an unnamed one's title follows its place.
  list_->rows().removeRowRange(index, 1);
  refreshEmptyText();
}

FormDialog* PixelDialogContent::showPixelDialog(std::optional<int> index) {
  // An index out of range turns the dialog into one that adds. This is done before anything
  // captures the index, so title, button and saving agree.
  if (index && (*index < 0 || *index >= pixels_.size())) index.reset();
  const auto words = [platform = platform_] { return pixelFormWords(platform); };
  const bool editing = index.has_value();
  // A copy, so typing in the dialog does not touch the form. Cancelling needs no undoing.
  const PixelFormEntry working = index ? pixels_.at(*index) : PixelFormEntry{};
  // Shared by the builder, which creates the fields later, and the submit handler, which reads
  // them. The dialog's widgets own the fields, so the pointers here only watch them and become
  // null when the fields go.
  struct Fields {
    QPointer<FormTextField> name, id, secret;
  };
  auto fields = std::make_shared<Fields>();
  FormDialog::Options options;
  options.form.title = FormText([words, editing] { return editing ? words().editPixel : words().addPixel; });
  options.form.submitLabel = FormText([editing] {
    const auto& general = pixelFormTexts().app().general();
    return editing ? general.update() : general.add();
  });
  options.form.builder = [fields, words, working](FormKey& key) -> QWidget* {
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(UiScale::instance().px(16));
    // Name and id must be filled in; the secret is created without a check and may stay empty.
    const auto required = [](const QString& text) { return runFieldChecks({requiredCheck()}, text); };
    fields->name = new FormTextField(key, QString(), QStringLiteral("name"), required);
    fields->name->setObjectName(QStringLiteral("pixelName"));
    fields->name->edit()->setText(working.name);
    fields->id = new FormTextField(key, QString(), QStringLiteral("id"), required);
    fields->id->setObjectName(QStringLiteral("pixelId"));
    fields->id->edit()->setText(working.id);
    fields->secret = new FormTextField(key, QString(), QStringLiteral("secret"));
    fields->secret->setObjectName(QStringLiteral("pixelSecret"));
    fields->secret->makeSecret();
    // A secret that is not set is shown as an empty field.
    fields->secret->edit()->setText(working.secret.value_or(QString()));
    for (FormTextField* field : {fields->name.data(), fields->id.data(), fields->secret.data()}) column->addWidget(field);
    // The captions follow a change of language; the fields keep what was typed.
    bindTexts(body, [fields, words] {
      // Rewording can be asked for while the dialog is being taken down, when one of the fields
      // may already be gone.
      if (!fields->name || !fields->id || !fields->secret) return;
      const PixelFormWords now = words();
      fields->name->setLabel(now.nameLabel);
      fields->name->edit()->setPlaceholderText(now.nameHint);
      fields->id->setLabel(now.idLabel);
      fields->id->edit()->setPlaceholderText(now.idHint);
      fields->secret->setLabel(now.secretLabel);
      fields->secret->edit()->setPlaceholderText(now.secretHint);
    });
    return body;
  };
  const QPointer<PixelDialogContent> self(this);
  // The values as typed: an empty secret field gives an empty secret.
  options.form.onSubmit = [self, fields, index, working]() -> QCoro::Task<QVariant> {
    // The form or the fields may have been destroyed before the submission arrives. Nothing is
    // saved then, but the result is still true. There is no co_await inside, so the captures are
    // read before the handler returns to its caller.
    if (self && fields->name && fields->id && fields->secret) {
      // Starts from the entry as it was opened, so unknownMembers survives an edit that only
      // replaces the three visible values.
      PixelFormEntry edited = working;
      edited.name = fields->name->text();
      edited.id = fields->id->text();
      edited.secret = fields->secret->text();
      self->savePixel(std::move(edited), index);
    }
    co_return QVariant(true);
  };
  auto* dialog = new FormDialog(this, std::move(options));
  dialog->setObjectName(QStringLiteral("pixelDialog"));
  dialog->show();
  return dialog;
}

namespace {

// The parameters are taken by value because a coroutine keeps them in its frame: references could
// dangle once the caller has returned while the question is still open.
QCoro::Task<void> askPixelRemoval(QPointer<PixelDialogContent> self, int index, SnackbarContextX::ConfirmTexts texts) {
  auto asked = SnackbarContextX::confirm(self, std::move(texts));
  const bool yes = co_await std::move(asked);
  // The form may be closed while the question is shown; the pointer is then null and the answer is
  // dropped.
  if (yes && self) self->removePixel(index);
}

}  // namespace

// Returns as soon as the question is on its way. The pixel is removed later, by askPixelRemoval(),
// if the answer is yes.
void PixelDialogContent::showDeleteConfirmation(int index) {
  if (index < 0 || index >= pixels_.size()) return;
  const auto& general = pixelFormTexts().app().general();
  const PixelFormEntry& entry = pixels_.at(index);
  // TikTok names an unnamed pixel by its id.
  const QString name =
      platform_ == PixelPlatform::tiktok && entry.name.isEmpty() ? entry.id : entry.name;
  SnackbarContextX::ConfirmTexts texts;
  texts.title = general.delete_();
  texts.text = platform_ == PixelPlatform::meta
                   ? pixelFormTexts().app().integrations().metaPixel().sureWantDeletePixel(isolatedText(name))
                   : pixelFormTexts().app().integrations().tiktokPixel().sureWantDeletePixel(isolatedText(name));
  texts.cancel = general.cancel();
  texts.confirm = general.delete_();
  askPixelRemoval(this, index, std::move(texts));
}

// Sets the order event, or the draft order event when draft is true. A number without a label is
// ignored, so the value always has a text to show and can be cast back to the platform's enum.
void PixelDialogContent::setObjective(int event, bool draft) {
  const int count = int(eventLabels().size());
  if (event < 0 || event >= count) return;
  (draft ? draftObjective_ : objective_) = event;
  (draft ? draftMenu_ : objectiveMenu_)->close();
  renderMenus();
}

// No value is a valid choice here: it means the default and is passed on as such in the record.
void PixelDialogContent::setMode(std::optional<quelva::PixelReportMode> mode) {
  mode_ = mode;
  modeMenu_->close();
  renderMenus();
}

QString PixelDialogContent::modeText(const std::optional<quelva::PixelReportMode>& mode) const {
  const PixelFormWords words = pixelFormWords(platform_);
  if (!mode) return words.modeDefault;
  switch (*mode) {
    case quelva::PixelReportMode::server:
      return words.modeServer;
    case quelva::PixelReportMode::client:
      return words.modeClient;
    case quelva::PixelReportMode::both:
      return words.modeBoth;
  }
  // Reached only by a value outside the enum's three cases, which is shown as the default.
  return words.modeDefault;
}

namespace {

// A read-only field that opens its menu: the label over a button with the
// field's icon, the chosen entry's text and a drop-down arrow.
struct PixelMenuField {
  // The caller places field in its layout, adds the choices to entries and keeps anchor, the
  // button whose text renderMenus() rewrites.
  QWidget* field;
  QVBoxLayout* entries;
  QPushButton* anchor;
};

// Builds the field with an empty menu. The label rewords itself, but shown is only the starting
// text: a later choice or language reaches the button through renderMenus(), which has to use the
// same pattern of glyph, text and arrow.
PixelMenuField pixelMenuField(Wording label, const QString& glyph, const QString& shown,
                              const QString& objectName, MenuController* controller) {
  const Theme& theme = currentTheme();
  const UiScale& scale = UiScale::instance();
  auto* field = new QWidget;
  auto* column = new QVBoxLayout(field);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(scale.px(4));
  column->addWidget(
      integrationTextLine(std::move(label), theme.textTheme.labelMedium, theme.colorScheme.onSurfaceVariant));
  auto* anchor = new QPushButton(QStringLiteral("%1  %2  ▾").arg(glyph, shown));
  anchor->setObjectName(objectName);
  anchor->setMinimumHeight(scale.px(40));
  anchor->setMinimumWidth(0);
  // With the width ignored and no minimum, a long event name cannot widen the form; the button may
  // cut it off, and the tooltip holds the full text.
  anchor->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  anchor->setToolTip(shown);
  auto* content = new QWidget;
  auto* entries = new QVBoxLayout(content);
  entries->setContentsMargins(scale.margins(4));
  entries->setSpacing(0);
  // TikTok's ten events are taller than the room a small window leaves above
  // or below the field: the list scrolls rather than being lifted over its
  // own field.
  auto* list = new QScrollArea;
  list->setFrameShape(QFrame::NoFrame);
  list->setWidgetResizable(true);
  list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  list->setWidget(content);
  list->setMaximumHeight(scale.px(360));
  // The card paints the ground.
  list->viewport()->setAutoFillBackground(false);
  // Must come after setWidget(), which turns the automatic background of the widget it is given
  // on.
  content->setAutoFillBackground(false);
  column->addWidget(new Menu(anchor, list, controller));
  // The field opens its menu, hanging from it over the form at least as wide
  // as itself (as the other integration forms' lists do) and wider where an
  // entry needs it, and closes it when pressed again.
  QObject::connect(anchor, &QPushButton::clicked, controller, [controller, anchor, list, content] {
    // The width is measured only when the menu is about to open, since the field's width and the
    // entries' texts may have changed since the last time.
    if (!controller->isOpen()) {
      const QSize natural = content->sizeHint();
      // The vertical bar takes its room from the entries, and sideways scrolling is off. So its
      // width is added when the content is taller than the limit: a field of 200, entries of 240
      // and a bar of 12 give max(200, 252) = 252.
      const int bar = natural.height() > list->maximumHeight() ? list->verticalScrollBar()->sizeHint().width() : 0;
      list->setFixedWidth(std::max(anchor->width(), natural.width() + bar));
    }
    controller->toggle();
  });
  return {field, entries, anchor};
}

// An entry of a menu, worded anew on every change of language.
QPushButton* pixelMenuEntry(QVBoxLayout* entries, Wording text, const QString& objectName) {
  auto* entry = new QPushButton;
  entry->setFlat(true);
  entry->setObjectName(objectName);
  // The button is created without a text; this binding is what words it.
  bindTexts(entry, [entry, text = std::move(text)] { entry->setText(text()); });
  entries->addWidget(entry);
  return entry;
}

}  // namespace

// Makes the field for one of the two events, with one entry per label. The entries are named by
// prefix and number, for example pixelOrderEvent:0 for the first.
QWidget* PixelDialogContent::eventMenu(bool draft) {
  const PixelFormWords words = pixelFormWords(platform_);
  const QStringList labels = eventLabels();
  // value() is used on the labels below, so a stored number without a label shows an empty text
  // instead of failing.
  const int value = draft ? draftObjective_ : objective_;
  const QString prefix = draft ? QStringLiteral("pixelDraftEvent") : QStringLiteral("pixelOrderEvent");
  const Wording label = [platform = platform_, draft] {
    const PixelFormWords now = pixelFormWords(platform);
    return draft ? now.draftEvent : now.orderEvent;
  };
  PixelMenuField menu =
      pixelMenuField(label, words.eventGlyph, labels.value(value), prefix, draft ? draftMenu_ : objectiveMenu_);
  (draft ? draftAnchor_ : objectiveAnchor_) = menu.anchor;
  for (int i = 0; i < labels.size(); ++i)
    connect(pixelMenuEntry(menu.entries, [this, i] { return eventLabels().value(i); },
                           prefix + QStringLiteral(":") + QString::number(i)),
            &QPushButton::clicked, this, [this, i, draft] { setObjective(i, draft); });
  return menu.field;
}

QWidget* PixelDialogContent::modeMenu() {
  const auto words = [platform = platform_] { return pixelFormWords(platform); };
  const Theme& theme = currentTheme();
  PixelMenuField menu = pixelMenuField([words] { return words().reportMode; }, QStringLiteral("➤"), modeText(mode_),
                                       QStringLiteral("pixelReportMode"), modeMenu_);
  modeAnchor_ = menu.anchor;
  using Mode = quelva::PixelReportMode;
  // The missing value comes first, so the default is the top entry. The object name ends in the
  // mode's enum text, or in "default" for it.
  const std::optional<Mode> modes[] = {std::nullopt, Mode::server, Mode::client, Mode::both};
  for (const std::optional<Mode>& mode : modes)
    connect(pixelMenuEntry(menu.entries, [this, mode] { return modeText(mode); },
                           QStringLiteral("pixelReportMode:") + (mode ? quelva::enumText(*mode) : QStringLiteral("default"))),
            &QPushButton::clicked, this, [this, mode] { setMode(mode); });
  auto* note = integrationTextLine([words] { return words().reportNote; }, theme.textTheme.bodySmall,
                                   theme.colorScheme.onSurfaceVariant);
  note->setObjectName(QStringLiteral("pixelReportModeNote"));
  // The cast relies on pixelMenuField() giving its field a QVBoxLayout. The note lands under the
  // button, as the last item of the field.
  static_cast<QVBoxLayout*>(menu.field->layout())->addWidget(note);
  return menu.field;
}

void PixelDialogContent::buildMenus() {
  const UiScale& scale = UiScale::instance();
  auto* events = new QWidget;
  auto* row = new QHBoxLayout(events);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(scale.px(8));
  // Equal stretch gives both event fields the same share of the row, which works because their
  // buttons ask for no width of their own.
  row->addWidget(eventMenu(false), 1);
  row->addWidget(eventMenu(true), 1);
  menus_->addWidget(events);
  menus_->addWidget(modeMenu());
  // The fields show the chosen values in the new language.
  onLanguageChange(this, [this] { renderMenus(); });
}

// The menus' fields show the values chosen.
void PixelDialogContent::renderMenus() {
  const PixelFormWords words = pixelFormWords(platform_);
  const QStringList labels = eventLabels();
  const auto show = [](QPushButton* anchor, const QString& glyph, const QString& text) {
    // Both values go into one arg() call, which fills the places in a single pass; a percent sign
    // in a translated text is not taken for a place.
    anchor->setText(QStringLiteral("%1  %2  ▾").arg(glyph, text));
    anchor->setToolTip(text);
  };
  show(objectiveAnchor_, words.eventGlyph, labels.value(objective_));
  show(draftAnchor_, words.eventGlyph, labels.value(draftObjective_));
  show(modeAnchor_, QStringLiteral("➤"), modeText(mode_));
}

}  // namespace ravureda

#include "moc_pixel_dialog_content.cpp"
