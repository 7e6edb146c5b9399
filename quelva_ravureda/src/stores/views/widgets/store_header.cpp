/*
 * Shows the current store, lets the merchant move to another one, and opens or copies shop
 * addresses. The switcher builds its whole body from the bloc's state and replaces it on every
 * state or theme change, and on a language change when the texts differ. Choosing a store only
 * changes the route; the new state then comes back through the bloc and causes the next build. The
 * wide header is a plain button whose icon and text are bound, so it needs no rebuilding.
 */
#include "quelva_ravureda/src/stores/views/widgets/store_header.h"

#include "quelva/stores/store_extensions.h"
#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_stores.h"
#include "quelva_ravureda/i18n/strings_g.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/src/config/theme/app_theme.h"
#include "quelva_ravureda/src/core/native_facilities.h"
#include "quelva_ravureda/src/core/url_launcher.h"
#include "quelva_ravureda/src/router/router.h"
#include "quelva_ravureda/src/stores/bloc/reravuza_stores_bloc.h"
#include "quelva_ravureda/src/stores/views/store_shell_context.h"
#include "quelva_ravureda/src/widgets/copy_action.h"
#include "quelva_ravureda/src/widgets/data_text.h"
#include "quelva_ravureda/src/widgets/fitted_button.h"
#include "quelva_ravureda/src/stores/views/widgets/remote_picture.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/menu.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/widgets/snack_bar_queue.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace ravureda {

namespace {

// Returned by reference, since the switcher also compares the object's address to tell which texts
// its body was built with.
const Translations& headerTexts() { return LocaleSettings::instance().currentTranslations(); }

// Store names and addresses come from data: shown as text, isolated and cut.
DataLabel* switcherText(const QString& text, bool strong, bool secondary) {
  auto* label = new DataLabel(text);
  label->setFont(storeViewFont(secondary ? 12 : 15, strong ? 900 : 400));
  if (secondary) {
    label->setStyleSheet(QStringLiteral("color: %1;").arg(currentTheme().colorScheme.onSurfaceVariant.name()));
  }
  return label;
}

// The store's picture is a remote image; until the image cache shows it the
// store icon stands in, in a round avatar.
QWidget* storeAvatar(int size, const quelva::Store& store) {
  // The icon is either handed to the picture as its fallback or returned as the avatar itself, so
  // it is owned by whatever takes the result.
  auto* icon = new LineIconWidget(LineIcon::store, currentTheme().colorScheme.primary, size);
  const std::optional<QString> picture = quelva::iconOrLogoONull(store);
  // The cast gives both branches one type, which the conditional operator needs.
  return picture ? new RemotePicture(*picture, size, 8, icon) : static_cast<QWidget*>(icon);
}

}  // namespace

QString storeDisplayAddress(const quelva::Store& store) {
  QString address = quelva::getPublicUrl(store);
  // Eight is the length of the prefix tested for. An address with another scheme is shown whole,
  // so the difference stays visible.
  if (address.startsWith(QLatin1String("https://"))) address.remove(0, 8);
  return address;
}

QString switchedStoreLocation(const QString& pattern, const QString& storeId) {
  QString location = pattern;
  // With id "42", "/stores/:storeId/products" becomes "/stores/42/products". A pattern without the
  // placeholder comes back unchanged.
  location.replace(QLatin1String(":storeId"), storeId);
  return location;
}

bool openWebAddress(const QString& address) {
  const QUrl url(address);
  // The check comes first, so the launcher is not even called for an address that is refused.
  return isWebAddress(url) && nativeUrlLauncher().open(url);
}

// The controller is a child of the switcher and not of the body, so it lives on while bodies are
// replaced, and the pointer menu() returns stays the same.
StoreSwitcher::StoreSwitcher(StoreShellContext& context, NavigationSidebarItemMode mode, QWidget* parent)
    : QWidget(parent), context_(context), mode_(mode), controller_(new MenuController(this)) {
  setObjectName(QStringLiteral("storeSwitcher"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  // Any change of the bloc's state rebuilds the body, also one that does not touch the current
  // store.
  connect(&context_.stores, &BlocBase::stateChanged, this, &StoreSwitcher::render);
  // The address's colour, the icons and the menu's texts are set as they are
  // built: a new theme or language builds them again.
  onThemeChanged(this, [this] { render(); });
  // A switcher built while a language change goes through (its sidebar
  // builds itself again then) is already in the new language when that
  // change reaches it.
  onLanguageChange(this, [this] {
    // Compares which translations object is in use, not the wording inside it.
    if (builtWith_ != &headerTexts()) render();
  });
  render();
}

// Replaces the body as a whole: a busy bar while there is no store, otherwise a sidebar item with
// its menu. Nothing is updated in place, so widgets inside an old body must not be kept across
// calls.
void StoreSwitcher::render() {
  // The menu closes before its anchor and content are replaced, so a state change that arrives
  // while it is open also closes it.
  controller_->close();
  // Deleted later and not at once, because a rebuild may be reached from a signal of a widget
  // inside this very body. The old body lives until control is back in the event loop.
  if (body_) body_->deleteLater();
  // Set before the early return, so the busy bar counts as built with these texts too.
  builtWith_ = &headerTexts();
  const auto& store = context_.stores.state().store;
  // A store with an empty id is treated like no store. Past this check the store is present, which
  // buildMenuContent relies on.
  if (!store || store->id.isEmpty()) {
    auto* busy = new QProgressBar;
    // An equal minimum and maximum of 0 makes Qt show a moving busy indicator instead of a
    // percentage.
    busy->setRange(0, 0);
    busy->setTextVisible(false);
    busy->setMaximumWidth(40);
    body_ = busy;
    layout()->addWidget(busy);
    return;
  }
  NavigationSidebarItem::Options options;
  options.mode = mode_;
  options.label = store->name;
  options.icon = storeAvatar(mode_ == NavigationSidebarItemMode::square ? 30 : 32, *store);
  // Just the full mode gets a title with name, mark and address; the others are given the label,
  // the icon and the trailing mark.
  if (mode_ == NavigationSidebarItemMode::full) {
    auto* title = new QWidget;
    auto* column = new QVBoxLayout(title);
    column->setContentsMargins(8, 0, 0, 0);
    column->setSpacing(0);
    auto* nameRow = new QHBoxLayout;
    nameRow->setSpacing(4);
    DataLabel* name = switcherText(store->name, true, false);
    name->setObjectName(QStringLiteral("storeSwitcherName"));
    // The stretch gives the spare width to the name, which leaves the verified mark at the end of
    // the row.
    nameRow->addWidget(name, 1);
    if (store->verifiedAt) nameRow->addWidget(new LineIconWidget(LineIcon::checkCircleOutline, currentTheme().roles.info, 14));
    column->addLayout(nameRow);
    DataLabel* address = switcherText(storeDisplayAddress(*store), false, true);
    address->setMaximumWidth(150);
    column->addWidget(address);
    options.title = title;
  }
  auto* trailing = new LineIconWidget(LineIcon::download, currentTheme().colorScheme.onSurfaceVariant, 16);
  options.trailing = trailing;
  auto* anchor = new NavigationSidebarItem(std::move(options));
  anchor->setObjectName(QStringLiteral("storeSwitcherAnchor"));
  connect(anchor, &QAbstractButton::clicked, controller_, &MenuController::toggle);
  auto* menu = new Menu(anchor, buildMenuContent(), controller_,
                        mode_ == NavigationSidebarItemMode::full ? MenuAlignment::bottomLeft : MenuAlignment::topLeft);
  body_ = menu;
  layout()->addWidget(menu);
}

// Builds the popup: a panel for the current store, then one row for each other store. It also
// refills offered_, so that list matches the rows of the latest build.
QWidget* StoreSwitcher::buildMenuContent() {
  const ReravuzaStoresState& state = context_.stores.state();
  const auto& texts = headerTexts().app().stores().views().storeSwitcher();
  auto* content = new QWidget;
  content->setObjectName(QStringLiteral("storeSwitcherMenu"));
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(0, 4, 0, 4);
  column->setSpacing(2);
  // Cleared before the loading return, so no ids are offered while the list is empty.
  offered_.clear();
  // An empty list is shown as still loading, even when the current store is known.
  if (state.stores.isEmpty()) {
    auto* loading = switcherText(headerTexts().g().loading(), false, true);
    loading->setContentsMargins(12, 12, 12, 12);
    column->addWidget(loading);
    return content;
  }
  // Dereferenced without a check: render calls this only once it has found a store.
  const quelva::Store current = *state.store;
  auto* panel = new QWidget;
  auto* panelColumn = new QVBoxLayout(panel);
  panelColumn->setContentsMargins(12, 12, 12, 12);
  panelColumn->setSpacing(12);
  auto* row = new QHBoxLayout;
  row->setSpacing(12);
  row->addWidget(storeAvatar(40, current));
  auto* names = new QVBoxLayout;
  names->setSpacing(2);
  auto* nameRow = new QHBoxLayout;
  DataLabel* currentName = switcherText(current.name, true, false);
  currentName->setObjectName(QStringLiteral("storeSwitcherMenuName"));
  nameRow->addWidget(currentName, 1);
  if (current.verifiedAt) nameRow->addWidget(new LineIconWidget(LineIcon::checkCircleOutline, currentTheme().roles.info, 16));
  names->addLayout(nameRow);
  names->addWidget(switcherText(storeDisplayAddress(current), false, true));
  row->addLayout(names, 1);
  panelColumn->addLayout(row);
  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(8);
  auto* open = new QPushButton(texts.openStore());
  open->setObjectName(QStringLiteral("openStore"));
  open->setMinimumHeight(40);
  // The address is captured as it is at this build; a state change builds the button again with
  // the new one. copyLink differs, as it reads the state at the time of the click.
  const QString address = quelva::getPublicUrl(current);
  connect(open, &QPushButton::clicked, this, [address] { openWebAddress(address); });
  auto* copy = new QPushButton(lineIcon(LineIcon::copy, palette().color(QPalette::ButtonText), 16), texts.copyLink());
  copy->setObjectName(QStringLiteral("copyStoreLink"));
  copy->setMinimumHeight(40);
  connect(copy, &QPushButton::clicked, this, &StoreSwitcher::copyLink);
  // Each as wide as its label at least (equal stretches would cut the
  // longer one, "Ouvrir la boutique"); what is left is shared.
  buttons->addWidget(open);
  buttons->addWidget(copy);
  panelColumn->addLayout(buttons);
  column->addWidget(panel);

  for (const quelva::Store& store : state.stores) {
    // The current store already has the panel above. With stores a, b, c and b current, the rows
    // and offered_ are a, c.
    if (store.id == current.id) continue;
    offered_.append(store.id);
    // A row of its own picture, name, address and open button: as wide as
    // they need, so the menu's card never squeezes the name under the
    // picture or past its edge (the name is cut with an ellipsis first).
    auto* entry = new FittedButton;
    entry->setObjectName(QStringLiteral("switchStore_") + store.id);
    entry->setFlat(true);
    entry->setCursor(Qt::PointingHandCursor);
    auto* entryRow = new QHBoxLayout(entry);
    entryRow->setContentsMargins(12, 6, 6, 6);
    entryRow->setSpacing(10);
    entryRow->addWidget(storeAvatar(24, store));
    auto* texts2 = new QVBoxLayout;
    texts2->setSpacing(0);
    DataLabel* name = switcherText(store.name, false, false);
    name->setMinimumWidth(190);
    name->setMaximumWidth(240);
    texts2->addWidget(name);
    texts2->addWidget(switcherText(storeDisplayAddress(store), false, true));
    entryRow->addLayout(texts2, 1);
    // A button inside the row's button: it takes its own left clicks, so opening a shop does not
    // also switch to it.
    auto* openOther = new QToolButton;
    openOther->setAutoRaise(true);
    openOther->setIcon(lineIcon(LineIcon::upload, palette().color(QPalette::ButtonText), 16));
    const QString otherAddress = quelva::getPublicUrl(store);
    connect(openOther, &QToolButton::clicked, this, [otherAddress] { openWebAddress(otherAddress); });
    entryRow->addWidget(openOther);
    entry->setMinimumHeight(52);
    // Copied for the lambda, which runs long after the loop's reference has ended.
    const QString id = store.id;
    connect(entry, &QPushButton::clicked, this, [this, id] {
      // Closed before the route changes, as the change may replace the widgets the menu belongs
      // to.
      controller_->close();
      switchTo(id);
    });
    column->addWidget(entry);
  }
  return content;
}

void StoreSwitcher::switchTo(const QString& storeId) {
  // Ignored while the switcher or one of its parents is hidden. The id is not checked against
  // offered_; the caller has to pass a real one.
  if (!isVisible()) return;
  // The shell of the new store makes it current; the switcher sends nothing.
  context_.router.go(switchedStoreLocation(context_.routePattern(), storeId));
}

void StoreSwitcher::copyLink() {
  // Read at the time of the call, and without a store nothing is copied or reported.
  const auto& store = context_.stores.state().store;
  if (!store) return;
  const bool copied = copyToClipboard(nativeClipboard(), quelva::getPublicUrl(*store));
  // The clipboard is already written by now; a hidden switcher only leaves out the message about
  // it.
  if (!isVisible()) return;
  if (copied) {
    SnackbarContextX::showSuccessSnackBar(this, headerTexts().app().stores().views().storeSwitcher().storeLinkCopied());
  } else {
    SnackbarContextX::showErrorSnackBar(this, copyFailedText());
  }
}

StoreHeader::StoreHeader(StoreShellContext& context, const quelva::Store& store, bool narrow, QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("storeHeader"));
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  // Only this branch sets switcher_, so switcher() returns null for a wide header and callers have
  // to check.
  if (narrow) {
    switcher_ = new StoreSwitcher(context, NavigationSidebarItemMode::full);
    layout->addWidget(switcher_);
    return;
  }
  auto* open = new QPushButton;
  open->setObjectName(QStringLiteral("openMyStore"));
  bindTheme(open, [open] { open->setIcon(lineIcon(LineIcon::store, currentTheme().colorScheme.onSurface, 22)); });
  bindTexts(open, [open] { open->setText(headerTexts().app().stores().views().openMyStore()); });
  open->setFixedHeight(40);
  // Taken once from the store passed in. The header keeps neither the store nor a connection to
  // the bloc, so a changed address needs a new header.
  const QString address = quelva::getPublicUrl(store);
  connect(open, &QPushButton::clicked, this, [address] { openWebAddress(address); });
  layout->addWidget(open);
  // Takes up the free width, which keeps the button at the start side.
  layout->addStretch(1);
}

}  // namespace ravureda

#include "moc_store_header.cpp"
