/*
 * Draws the stores list: a fixed heading over a content column that is rebuilt whole when the
 * source, the store being left, the language or the theme changes. A render shows one of three
 * faces: placeholders while loading, the empty state, or the create and partner cards above a card
 * per store. Actions go out through service callbacks, a signal or a Leave event to the membership
 * bloc, whose answer returns through onMembership and may reload the source. The source must be
 * set before construction, because the constructor connects to it and renders at once.
 */
#include "quelva_ravureda/src/stores/views/stores_section.h"

#include "quelva/stores/store_extensions.h"
#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_dashboard.h"
#include "quelva_ravureda/i18n/strings_app_general.h"
#include "quelva_ravureda/i18n/strings_app_stores.h"
#include "quelva_ravureda/i18n/strings_settings_view.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/src/config/theme/app_theme.h"
#include "quelva_ravureda/src/config/theme/theme_style_sheet.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/stores/bloc/store_membership_bloc.h"
#include "quelva_ravureda/src/core/network_image_cache.h"
#include "quelva_ravureda/src/stores/views/stores_view_kit.h"
#include "quelva_ravureda/src/stores/views/widgets/remote_picture.h"
#include "quelva_ravureda/src/stores/views/widgets/store_lor_chart.h"
#include "quelva_ravureda/src/widgets/effects.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/qr_code_dialog.h"
#include "quelva_ravureda/src/widgets/quelva_card.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/router/route_location.h"
#include "quelva_ravureda/src/widgets/snack_bar_queue.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"

#include <QCoro/QCoroTask>
#include <QEvent>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>


namespace ravureda {
namespace {

constexpr int kStorePlaceholderCount = 6;

// Asked anew at each call, so cards rebuilt after a language change get their texts in the new
// language.
const Translations& sectionTexts() { return LocaleSettings::instance().currentTranslations(); }

// A rounded block in the theme's highest surface colour, for the placeholders.
class StorePlaceholderBar final : public QWidget {
 public:
  // Sizes are given before zoom and scaled here. A width of 0 fixes the height alone and lets the
  // layout stretch the bar, as the placeholder's upper text line needs.
  StorePlaceholderBar(double width, double height, double opacity) : opacity_(opacity) {
    const UiScale& scale = UiScale::instance();
    setFixedHeight(scale.px(height));
    if (width > 0) setFixedWidth(scale.px(width));
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor color = currentTheme().colorScheme.surfaceContainerHighest;
    // Multiplies the theme colour's own alpha instead of replacing it: with an opacity of 0.8, an
    // opaque colour is painted at 0.8 and one of alpha 0.5 at 0.4.
    color.setAlphaF(color.alphaF() * opacity_);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawRoundedRect(rect(), 6, 6);
  }

 private:
  double opacity_;
};

// The trailing "open" arrow, pointing along the reading direction of the
// card it ends up in.
class StoreOpenArrow final : public QLabel {
 public:
  StoreOpenArrow(double opacity, const QColor& color) {
    setTextFormat(Qt::PlainText);
    QColor faded = color;
    faded.setAlphaF(opacity);
    QPalette shade = palette();
    // A faded arrow on a card reads as muted text does; a whole one keeps
    // its colour (white on the brand colour).
    shade.setColor(QPalette::WindowText, opacity < 1.0 ? currentTheme().readable(faded) : faded);
    setPalette(shade);
    setFont(scaledFont(font(), 1.6));
    point();
  }

 protected:
  // The arrow is built without a parent and so starts with the application's direction. Joining a
  // card that runs the other way sends LayoutDirectionChange, and the sign is turned then; without
  // this it would keep the direction it was built with.
  void changeEvent(QEvent* event) override {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::LayoutDirectionChange) point();
  }

 private:
  void point() { setText(layoutDirection() == Qt::RightToLeft ? QStringLiteral("‹") : QStringLiteral("›")); }
};

QLabel* storeOpenArrow(double opacity, const QColor& color) { return new StoreOpenArrow(opacity, color); }

QWidget* storeIconSquare(const QColor& color, const QColor& background) {
  auto* box = new QLabel;
  box->setFixedSize(UiScale::instance().size(40, 40));
  box->setAlignment(Qt::AlignCenter);
  box->setAutoFillBackground(false);
  // The alpha is written on the same 0 to 255 scale as the three colours, which Qt style sheets
  // accept: a tint of 0.1 comes out as about 25.
  box->setStyleSheet(QStringLiteral("background: rgba(%1,%2,%3,%4); border-radius: 8px;")
                         .arg(background.red())
                         .arg(background.green())
                         .arg(background.blue())
                         .arg(background.alpha()));
  auto* layout = new QVBoxLayout(box);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(new LineIconWidget(LineIcon::store, color, 24), 0, Qt::AlignCenter);
  return box;
}

}  // namespace

// A user may leave a store that lists them as a member unless they are the store's own `userId`,
// even if that id is listed too. With `userId` "a" and members "a" and "b", "b" may leave and "a"
// may not. No user, or one with an empty id, gives false.
bool storeIsLeftable(const std::optional<quelva::User>& user, const quelva::Store& store) {
  if (!user || user->id.isEmpty()) return false;
  return user->id != store.userId && store.members.contains(user->id);
}

// The membership bloc is kept by reference and read again at each render of a leavable card, so it
// must outlive the section. The content widget starts without a parent and gets this section as
// parent when it is added to the column.
StoresSection::StoresSection(StoresViewServices services, StoreMembershipBloc& membership, QWidget* parent)
    : QWidget(parent), services_(std::move(services)), membership_(membership), content_(new QWidget) {
  setObjectName(QStringLiteral("storesSection"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(UiScale::instance().px(6));
  column->addWidget(heading());
  auto* contentColumn = new QVBoxLayout(content_);
  contentColumn->setContentsMargins(0, 0, 0, 0);
  contentColumn->setSpacing(UiScale::instance().px(6));
  column->addWidget(content_);
  connect(services_.source, &StoresViewSource::stateChanged, this, &StoresSection::render);
  connect(&membership_, &BlocBase::stateChanged, this, &StoresSection::onMembership);
  // The cards set their texts as they are built: a new language builds them again.
  onLanguageChange(this, [this] { render(); });
  // And their colours: a new theme builds them again too.
  onThemeChanged(this, [this] { render(); });
  // Draws what the source holds already; a change signalled before the connections above were made
  // would otherwise stay unseen until the next one.
  render();
}

// Runs at each change of the bloc's state and looks at two separate things: which store is being
// left, and a notice to act on once. `shownLeaving_` and `toldNotice_` remember what was dealt
// with last, so a change in one neither rebuilds the cards needlessly nor repeats a message.
void StoresSection::onMembership() {
  const StoreMembershipState& state = membership_.state();
  if (state.leaving != shownLeaving_) {
    shownLeaving_ = state.leaving;
    // The rebuild is what greys out the menu button of the store being left, and what frees it
    // again once `leaving` changes.
    render();
  }
  // Notices are told apart by serial, not by kind: after serial 3 was handled, a state that still
  // carries it is ignored, while another failure with serial 4 is shown.
  if (!state.notice || state.notice->serial == toldNotice_) return;
  // Recorded before acting, so a state change that arrives during the reload or the message finds
  // this notice already handled.
  toldNotice_ = state.notice->serial;
  const MembershipNotice& notice = *state.notice;
  if (notice.kind == MembershipNotice::Kind::left) {
    // The platform no longer lists the store for this member.
    services_.source->reload();
  } else if (notice.kind == MembershipNotice::Kind::leaveFailed) {
    SnackbarContextX::showErrorSnackBar(this, errorText(notice.failure));
  }
}

// Asks before leaving, in one of two ways. If the services supply `leaveStore`, the whole matter
// is handed to it with the window, the store and the user id. Otherwise a confirm dialog is shown
// here, and a yes sends the Leave event to the bloc.
void StoresSection::confirmLeave(const QString& storeId, const QString& userId) {
  if (services_.leaveStore) {
    // The card passed on just an id, so the store is looked up in the source's present list. If a
    // reload has dropped it meanwhile, nothing is found and the request ends here, without falling
    // through to the dialog below.
    for (const quelva::Store& store : services_.source->stores())
      if (store.id == storeId) return services_.leaveStore(window(), store, userId);
    return;
  }
  // The dialog may be answered after the bloc is gone; the weak pointer turns a late yes into
  // nothing.
  QPointer<StoreMembershipBloc> holder(&membership_);
  SnackbarContextX::showConfirmDialog(this, sectionTexts().settingsView().members().leaveStoreLoseAccess(),
                                      [holder, storeId, userId] {
                                        if (holder) holder->add(membership_event::Leave{storeId, userId});
                                      });
}

// Built once by the constructor and placed outside `content_`, so renders do not replace it. That
// is why its text and colours are bound to the language and the theme, where the cards simply set
// theirs.
QWidget* StoresSection::heading() {
  const Theme theme = currentTheme();
  auto* row = new QWidget;
  row->setFixedHeight(UiScale::instance().px(40));
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* icon = new LineIconWidget(LineIcon::store, theme.colorScheme.onSurface, 20);
  layout->addWidget(icon);
  QLabel* title = storesLabel(QString(), theme.textTheme.titleSmall, 600, 15);
  title->setObjectName(QStringLiteral("storesHeading"));
  bindTexts(title, [title] { title->setText(sectionTexts().app().stores().views().allStores()); });
  layout->addWidget(title, 1);
  auto* reload = new QToolButton;
  reload->setObjectName(QStringLiteral("storesReload"));
  setThemeRole(reload, ThemeRole::iconButton);
  bindTheme(row, [icon, reload] {
    const QColor onSurface = currentTheme().colorScheme.onSurface;
    icon->setColor(onSurface);
    QColor faded = onSurface;
    faded.setAlphaF(0.5);
    reload->setIcon(lineIcon(LineIcon::systemUpdate, faded, UiScale::instance().px(20)));
  });
  connect(reload, &QToolButton::clicked, this, [this] { services_.source->reload(); });
  layout->addWidget(reload);
  return row;
}

// Replaces all that stands below the heading. The status is tested before the list, so an empty
// list during a first load shows placeholders and not the invitation to create a store.
void StoresSection::render() {
  clearStoresLayout(content_);
  QLayout* column = content_->layout();
  StoresViewSource& source = *services_.source;
  // A reload shows the placeholders even while the old stores are still held.
  if (source.status() == StoresViewSource::Status::loading) {
    for (int index = 0; index < kStorePlaceholderCount; ++index) column->addWidget(storeCard(nullptr));
    return;
  }
  const QList<quelva::Store> stores = source.stores();
  // Any status other than loading comes this far, and from here the list alone decides.
  if (stores.isEmpty()) {
    column->addWidget(emptyState());
    return;
  }
  auto* top = new QWidget;
  auto* topRow = new QHBoxLayout(top);
  topRow->setContentsMargins(0, 0, 0, 0);
  topRow->setSpacing(UiScale::instance().px(6));
  topRow->addWidget(createStoreCard(), 1);
  // The partner card is often absent; the create card then has the row to itself, and otherwise
  // the two share it with equal stretch.
  if (QWidget* partner = partnerCard()) topRow->addWidget(partner, 1);
  column->addWidget(top);
  for (const quelva::Store& store : stores) column->addWidget(storeCard(&store));
}

// Builds one row of the list, or for a null store a placeholder with bars and no tap action.
// `store` points into a list that render holds for its own duration, so whatever a handler needs
// later is copied into it and the pointer itself is never captured.
QWidget* StoresSection::storeCard(const quelva::Store* store) {
  const Theme theme = currentTheme();
  const UiScale& scale = UiScale::instance();
  QuelvaCard::Options options;
  // The card keeps its tap handler as a plain function, which Qt does not cut off when the section
  // goes, as it would a connection with a context. The weak pointer covers that case.
  QPointer<StoresSection> self(this);
  if (store != nullptr) {
    options.onTap = [self, id = store->id] {
      // After the tap's own frame, and only while the list is still shown.
      QTimer::singleShot(0, self, [self, id] {
        if (self && self->services_.go) self->services_.go(storeLocation(id));
      });
    };
  }
  auto* card = new QuelvaCard(nullptr, options);
  card->contentLayout()->setContentsMargins(scale.margins(12, 10, 12, 10));
  auto* rowWidget = new QWidget;
  auto* row = new QHBoxLayout(rowWidget);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(scale.px(12));
  card->contentLayout()->addWidget(rowWidget);

  if (store == nullptr) {
    card->setObjectName(QStringLiteral("storePlaceholder"));
    row->addWidget(new StorePlaceholderBar(40, 40, 1.0));
    auto* bars = new QWidget;
    auto* barColumn = new QVBoxLayout(bars);
    barColumn->setContentsMargins(0, 0, 0, 0);
    barColumn->setSpacing(scale.px(3));
    barColumn->addWidget(new StorePlaceholderBar(0, 16, 1.0));
    barColumn->addWidget(new StorePlaceholderBar(120, 12, 0.8));
    row->addWidget(bars, 1);
    return card;
  }

  card->setObjectName(QStringLiteral("storeCard_") + store->id);
  if (const std::optional<QString> picture = quelva::iconOrLogoONull(*store)) {
    auto* square = new RemotePicture(*picture, 40, 8);
    square->setObjectName(QStringLiteral("storePicture"));
    row->addWidget(withDarkModeFilter(square, theme.brightness == Brightness::dark));
  } else {
    // Without a picture the store icon stands on the primary colour at a tenth of full alpha, 40
    // by 40 like the block in the loading placeholder, so the names keep their place when loading
    // ends.
    QColor tint = theme.colorScheme.primary;
    tint.setAlphaF(0.1);
    row->addWidget(storeIconSquare(theme.colorScheme.primary, tint));
  }

  auto* names = new QWidget;
  auto* nameColumn = new QVBoxLayout(names);
  nameColumn->setContentsMargins(0, 0, 0, 0);
  nameColumn->setSpacing(0);
  auto* nameLine = new QWidget;
  auto* nameRow = new QHBoxLayout(nameLine);
  nameRow->setContentsMargins(0, 0, 0, 0);
  nameRow->setSpacing(scale.px(4));
  QLabel* name = storesElidedLabel(store->name, theme.textTheme.titleSmall, 600, 15);
  name->setObjectName(QStringLiteral("storeName"));
  nameRow->addWidget(name);
  if (store->verifiedAt) {
    auto* badge = new LineIconWidget(LineIcon::checkCircleOutline, currentTheme().roles.info, 16);
    badge->setObjectName(QStringLiteral("storeVerified"));
    nameRow->addWidget(badge);
  }
  // Takes up the spare width, which keeps the verified badge beside the name instead of at the far
  // end of the line.
  nameRow->addStretch(1);
  nameColumn->addWidget(nameLine);
  QLabel* slug = storesElidedLabel(store->slug, theme.textTheme.bodySmall, 0, 0, 0.5);
  nameColumn->addWidget(slug);
  // The names give way first (they shrink to nothing), so the controls after
  // them stay in reach.
  row->addWidget(names, 1);
  if (services_.activity != nullptr)
    row->addWidget(new StoreLorChart(*services_.activity, store->id, store->name, store->slug));

  QColor iconColor = theme.colorScheme.onSurface;
  iconColor.setAlphaF(0.5);
  // Passing this test also means that there is a signed-in user, on which the `signedInUser()->id`
  // in the capture below depends. Keep that read inside this branch.
  if (storeIsLeftable(services_.source->signedInUser(), *store)) {
    auto* more = new QToolButton;
    more->setObjectName(QStringLiteral("storeMore"));
    setThemeRole(more, ThemeRole::iconButton);
    more->setText(QStringLiteral("⋮"));
    more->setToolTip(sectionTexts().app().general().more());
    more->setPopupMode(QToolButton::InstantPopup);
    // A tool button with a menu draws a small arrow of its own; this hides it and leaves the three
    // dots alone.
    more->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; width: 0; }"));
    // `setMenu` does not take ownership, so the menu is made a child of the button and is deleted
    // along with it.
    auto* menu = new QMenu(more);
    QAction* leave = menu->addAction(lineIcon(LineIcon::close, theme.colorScheme.error, scale.px(18)),
                                     sectionTexts().settingsView().members().leaveStore());
    leave->setData(QStringLiteral("leave"));
    // Off while this very store is being left, so its card cannot start the same leave twice;
    // other cards stay usable. The state is read once here and is refreshed by the render that
    // onMembership starts.
    more->setEnabled(membership_.state().leaving != store->id);
    // The user's id is fixed when the card is built, so the question concerns the user for whom
    // the menu was offered, whoever is signed in at the click.
    connect(leave, &QAction::triggered, this,
            [this, id = store->id, user = services_.source->signedInUser()->id] { confirmLeave(id, user); });
    more->setMenu(menu);
    row->addWidget(more);
  }
  auto* qr = new QToolButton;
  qr->setObjectName(QStringLiteral("storeQr"));
  setThemeRole(qr, ThemeRole::iconButton);
  qr->setIcon(lineIcon(LineIcon::qrCode, iconColor, scale.px(20)));
  qr->setToolTip(sectionTexts().app().stores().dashboard().showStoreQrCode());
  // Holds a full copy of the store, because the click comes long after the list behind `store` is
  // gone. The dialog thus shows the name and slug that the card shows.
  connect(qr, &QToolButton::clicked, this, [this, value = *store] { showQrCode(value); });
  row->addWidget(qr);
  row->addWidget(storeOpenArrow(0.3, theme.colorScheme.onSurface));
  return card;
}

// Filled with the primary colour to stand out from the store cards. A tap just emits
// `createStoreRequested`, the signal that the empty state's button sends too, so one connection by
// the section's owner serves both.
QWidget* StoresSection::createStoreCard() {
  const Theme theme = currentTheme();
  const UiScale& scale = UiScale::instance();
  QuelvaCard::Options options;
  options.color = theme.colorScheme.primary;
  QPointer<StoresSection> self(this);
  options.onTap = [self] {
    if (self) emit self->createStoreRequested();
  };
  auto* card = new QuelvaCard(nullptr, options);
  card->setObjectName(QStringLiteral("createStoreCard"));
  card->contentLayout()->setContentsMargins(scale.margins(12, 10, 12, 10));
  auto* rowWidget = new QWidget;
  card->contentLayout()->addWidget(rowWidget);
  auto* row = new QHBoxLayout(rowWidget);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(scale.px(12));
  const QColor on = theme.colorScheme.onPrimary;
  row->addWidget(new LineIconWidget(LineIcon::edit, on, 40));
  auto* texts = new QWidget;
  auto* column = new QVBoxLayout(texts);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  const auto& views = sectionTexts().app().stores().views();
  for (QLabel* label : {storesLabel(views.createStore(), theme.textTheme.titleSmall, 600),
                        storesLabel(views.startSellingToday(), theme.textTheme.bodySmall)}) {
    // The texts lie on the primary colour, so each label's own colour gives way to onPrimary, the
    // theme's colour for that ground.
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, on);
    label->setPalette(palette);
    column->addWidget(label);
  }
  row->addWidget(texts, 1);
  row->addWidget(storeOpenArrow(1.0, on));
  return card;
}

// Null, and so no card, unless a user is signed in with `partnerApprovedAt` set and the feature
// check exists and says yes to "partnersProgram". An approved partner with the feature off gets
// none, and a missing check counts as off. The order of the tests matters: the user is tested
// before its field is read, and the function before it is called.
QWidget* StoresSection::partnerCard() {
  const std::optional<quelva::User> user = services_.source->signedInUser();
  if (!user || !user->partnerApprovedAt || !services_.isFeatureActive ||
      !services_.isFeatureActive(QStringLiteral("partnersProgram")))
    return nullptr;
  const Theme theme = currentTheme();
  QuelvaCard::Options options;
  QPointer<StoresSection> self(this);
  options.onTap = [self] {
    if (self && self->services_.go) self->services_.go(QStringLiteral("/partner"));
  };
  auto* card = new QuelvaCard(nullptr, options);
  card->setObjectName(QStringLiteral("partnerCard"));
  const auto& partner = sectionTexts().app().stores().views().partnerProgram();
  QLabel* title = storesLabel(partner.partnerProgram(), theme.textTheme.titleSmall, 600);
  QPalette palette = title->palette();
  palette.setColor(QPalette::WindowText, theme.colorScheme.primary);
  title->setPalette(palette);
  card->contentLayout()->addWidget(title);
  QLabel* description = storesLabel(partner.subscribePartnerProgramGet(), theme.textTheme.bodySmall);
  description->setMaximumWidth(UiScale::instance().px(180));
  card->contentLayout()->addWidget(description);
  return card;
}

// Takes the place of the whole list, the create and partner cards included, which is why it has a
// create button of its own.
QWidget* StoresSection::emptyState() {
  const Theme theme = currentTheme();
  const UiScale& scale = UiScale::instance();
  const auto& views = sectionTexts().app().stores().views();
  auto* box = new QWidget;
  box->setObjectName(QStringLiteral("storesEmptyState"));
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(scale.margins(16, 24, 16, 24));
  column->setSpacing(scale.px(12));
  column->addWidget(new LineIconWidget(LineIcon::store, theme.colorScheme.primary, 40), 0, Qt::AlignHCenter);
  QLabel* title = storesLabel(views.createFirstStore(), theme.textTheme.headlineSmall, 700);
  title->setAlignment(Qt::AlignCenter);
  column->addWidget(title);
  QLabel* text = storesLabel(views.startECommerceJourney(), theme.textTheme.bodyMedium, 0, 0, 0.7);
  text->setAlignment(Qt::AlignCenter);
  text->setWordWrap(true);
  column->addWidget(text);
  QPushButton* create = storesFilledButton(sectionTexts().app().stores().form().createStore());
  create->setObjectName(QStringLiteral("emptyCreateStore"));
  create->setMaximumWidth(scale.px(200));
  connect(create, &QPushButton::clicked, this, &StoresSection::createStoreRequested);
  column->addWidget(create, 0, Qt::AlignHCenter);
  QPushButton* video = storesTextButton(views.watchTutorialVideo());
  connect(video, &QPushButton::clicked, this, [this] {
    // `openUrl` is optional, and calling an empty std::function would throw; without it the click
    // does nothing.
    if (services_.openUrl) services_.openUrl(QString::fromLatin1(kTutorialVideoUrl));
  });
  column->addWidget(video, 0, Qt::AlignHCenter);
  return box;
}

void StoresSection::showQrCode(const quelva::Store& store) {
  // The storefront address is the slug as a subdomain of the storefront domain. The same string
  // goes in as both value and data below, so the two cannot differ.
  const QString address = QStringLiteral("https://") + store.slug + u'.' + services_.storefrontDomain;
  QRCodeDialogOptions options;
  options.valueIcon = LineIcon::copy;
  options.value = address;
  options.data = address;
  options.title = store.name;
  options.subtitle = sectionTexts().app().stores().dashboard().storeLinkQrCode();
  // The parent is the section and not the card that was clicked, so a render that replaces the
  // cards while the dialog is open does not take it away. `show()` returns at once, hence the
  // dialog is made on the heap.
  auto* dialog = new QRCodeDialog(this, std::move(options));
  dialog->show();
}

}  // namespace ravureda

#include "moc_stores_section.cpp"
