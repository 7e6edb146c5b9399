/*
 * Builds a store's navigation, either as a vertical sidebar or as a horizontal bottom bar, from
 * entry lists filtered by the member's gates. The free functions turn gates, store id and route
 * pattern into NavigationEntry lists; NavigationSidebar::rebuild picks the layout, and each entry
 * becomes a NavigationSidebarItem that paints itself. A click goes to a route, pushes one, or
 * opens a sheet whose rows come from the same kind of list. Gates, store id and pattern are copied
 * into the click handlers while building, so the entries and their selection stay as they are
 * until the next rebuild. Without a current store, only a progress indicator is shown.
 */
#include "quelva_ravureda/src/stores/views/widgets/navigation_sidebar.h"

#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_dashboard.h"
#include "quelva_ravureda/i18n/strings_app_general.h"
#include "quelva_ravureda/i18n/strings_app_integrations.h"
#include "quelva_ravureda/i18n/strings_app_orders.h"
#include "quelva_ravureda/i18n/strings_app_products.h"
#include "quelva_ravureda/i18n/strings_integrations.h"
#include "quelva_ravureda/i18n/strings_app_media.h"
#include "quelva_ravureda/i18n/strings_leaderboard.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/i18n/strings_templates.h"
#include "quelva_ravureda/src/config/theme/app_theme.h"
#include "quelva_ravureda/src/router/router.h"
#include "quelva_ravureda/src/stores/bloc/reravuza_stores_bloc.h"
#include "quelva_ravureda/src/stores/views/store_shell_context.h"
#include "quelva_ravureda/src/stores/views/widgets/store_header.h"
#include "quelva_ravureda/src/widgets/data_text.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/quelva_animated_logo.h"
#include "quelva_ravureda/src/widgets/quelva_card.h"
#include "quelva_ravureda/src/widgets/side_panel.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/widgets/snack_bar_queue.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace ravureda {

namespace {

using Action = NavigationEntry::Action;

// Asked anew on each call, so a list built after a language change carries the new names.
const Translations& navTexts() { return LocaleSettings::instance().currentTranslations(); }

QString storeRoute(const QString& storeId, const char* suffix = "") {
  return storeLocation(storeId) + QString::fromLatin1(suffix);
}

// Patterns keep the placeholder, so storePattern("/orders") is "/stores/:storeId/orders" for every
// store, while storeRoute fills in a real id. Selection compares patterns with patterns; only
// bottomBarEntries also compares the filled-in path.
QString storePattern(const char* suffix = "") { return QStringLiteral("/stores/:storeId") + QString::fromLatin1(suffix); }

// The icon font's code points drawn with the application's line icons; the
// same code point always gives the same picture.
LineIcon navigationLineIcon(int glyph) {
  // Entries that change their code point with the selection (57520 and 59748 for orders, 58626 and
  // 57346 for landing pages) get the same picture here, so selection shows by colour, background
  // and indicator alone. A code point without a case falls back to the info icon, so a new entry
  // needs its own case.
  switch (glyph) {
    case 58920: case 58480: return LineIcon::infoOutline;         // overview
    case 58256: case 57818: return LineIcon::image;               // products
    case 58400: case 57520: case 59748: return LineIcon::file;    // orders
    case 58626: case 57346: return LineIcon::copy;                // landing pages
    case 59080: return LineIcon::edit;                            // templates
    case 58548: return LineIcon::upload;                          // shipping
    case 58774: return LineIcon::attachFile;                      // integrations
    case 57968: return LineIcon::systemUpdate;                    // settings
    case 59559: return LineIcon::folder;                          // media library
    case 59006: return LineIcon::checkCircleOutline;              // leaderboard
    case 58344: return LineIcon::download;                        // insights
    case 57860: case 57854: return LineIcon::qrCode;              // more
    case 58468: return LineIcon::feedback;                        // category
    case 58562: return LineIcon::lock;                            // member
    case 58058: return LineIcon::image;                           // image
    case 57432: return LineIcon::store;                           // brand
    case 61822: return LineIcon::store;                           // point of sale
    case 60452: return LineIcon::close;                           // collapse, back
    default: return LineIcon::infoOutline;
  }
}

QColor withAlphaOf(QColor color, int alpha) {
  color.setAlpha(alpha);
  return color;
}

}  // namespace

QString navigationSidebarItemModeName(NavigationSidebarItemMode mode) {
  switch (mode) {
    case NavigationSidebarItemMode::full: return QStringLiteral("NavigationSidebarItemMode.full");
    case NavigationSidebarItemMode::square: return QStringLiteral("NavigationSidebarItemMode.square");
    case NavigationSidebarItemMode::squareWithTitle: return QStringLiteral("NavigationSidebarItemMode.squareWithTitle");
  }
  // Reached only by a value outside the enum. The switch has no default, which lets a compiler
  // warn when a new mode lacks its name.
  return {};
}

QList<NavigationEntry> sidebarSectionEntries(const StoreGates& gates, const QString& storeId, const QString& pattern) {
  const auto& sections = navTexts().app().dashboard().sections();
  QList<NavigationEntry> out;
  // The overview needs the whole pattern to match: every store page begins with
  // "/stores/:storeId", so a prefix test would select it on all of them.
  if (gates.storeRead)
    out.append({QStringLiteral("overview"), sections.overview().overview(), storeRoute(storeId), 58920,
                pattern == storePattern()});
  // A prefix test keeps the entry selected on the pages below it, for example on
  // "/stores/:storeId/products/create". Orders does the same; the till and the landing pages want
  // an exact match.
  if (gates.productsRead)
    out.append({QStringLiteral("products"), sections.products().products(), storeRoute(storeId, "/products"), 58256,
                pattern.startsWith(storePattern("/products"))});
  if (gates.ordersRead)
    out.append({QStringLiteral("orders"), sections.orders().orders(), storeRoute(storeId, "/orders"), 58400,
                pattern.startsWith(storePattern("/orders"))});
  if (gates.orders)
    out.append({QStringLiteral("pos"), sections.pointOfSale(), storeRoute(storeId, "/pos"), 61822,
                pattern == storePattern("/pos")});
  if (gates.landingPagesRead)
    out.append({QStringLiteral("landingPages"), sections.productLandingPages().landingPages(),
                storeRoute(storeId, "/productLandingPages"), 58626, pattern == storePattern("/productLandingPages")});
  return out;
}

// The sidebar's lower group and the More menu both read this list, so an entry added here appears
// in both. The bottom bar does not read it: its More entry names its routes one by one in
// bottomBarEntries, and a new route has to be added there as well to select More.
QList<NavigationEntry> sidebarBottomEntries(const StoreGates& gates, const QString& storeId, const QString& pattern) {
  const auto& texts = navTexts();
  const auto& sections = texts.app().dashboard().sections();
  QList<NavigationEntry> out;
  if (gates.storeRead) {
    NavigationEntry templates{QStringLiteral("templates"), texts.templates().templates(),
                              storeRoute(storeId, "/templates"), 59080, pattern == storePattern("/templates")};
    templates.newBadge = true;
    out.append(templates);
  }
  if (gates.shippingPricesRead)
    out.append({QStringLiteral("shipping"), sections.shipping().shipping(), storeRoute(storeId, "/shipping_rates"),
                58548, pattern == storePattern("/shipping_rates")});
  if (gates.integrations) {
    NavigationEntry integrations{QStringLiteral("integrations"), sections.integrations().integrations(),
                                 storeRoute(storeId, "/integrations"), 58774, pattern == storePattern("/integrations")};
    integrations.masked = true;
    out.append(integrations);
  }
  // The media library is the store's too, and asks no scope of its own.
  out.append({QStringLiteral("media"), texts.app().media().browser().root(), storeRoute(storeId, "/media"), 59559,
              pattern == storePattern("/media")});
  if (gates.settings)
    out.append({QStringLiteral("settings"), sections.settings().settings(), storeRoute(storeId, "/settings"), 57968,
                pattern == storePattern("/settings")});
  return out;
}

QList<NavigationEntry> bottomBarEntries(const StoreGates& gates, const QString& storeId, const QString& pattern,
                                        const QString& path) {
  const auto& texts = navTexts();
  const auto& sections = texts.app().dashboard().sections();
  // The bar also takes the path with the store id filled in.
  const auto is = [&](const char* suffix) { return pattern == storePattern(suffix) || path == storeRoute(storeId, suffix); };
  // The prefix form of `is`, for entries with pages below them. Either match is enough: with store
  // "s1", a path that begins with storeRoute("s1", "/orders") selects Orders even when the pattern
  // says nothing of it.
  const auto under = [&](const char* suffix) {
    return pattern.startsWith(storePattern(suffix)) || path.startsWith(storeRoute(storeId, suffix));
  };
  QList<NavigationEntry> out;
  if (gates.storeRead)
    out.append({QStringLiteral("overview"), sections.overview().overview(), storeRoute(storeId), 58480, is("")});
  if (gates.productsRead)
    out.append({QStringLiteral("products"), sections.products().products(), storeRoute(storeId, "/products"), 57818,
                under("/products")});
  // This entry has no name, route or glyph: buildHorizontal recognises it by its action and puts
  // the logo in its place. It is never selected.
  if (gates.owner || gates.editor)
    out.append({QStringLiteral("create"), QString(), QString(), 0, false, Action::createMenu});
  if (gates.ordersRead) {
    // Worked out first because it decides both the glyph and the selected flag.
    const bool selected = under("/orders");
    out.append({QStringLiteral("orders"), sections.orders().orders(), storeRoute(storeId, "/orders"),
                selected ? 57520 : 59748, selected});
  }
  // Always: the media library is in the More menu for every member.
  {
    // More is selected while a page its menu leads to is open, since such a page has no entry of
    // its own in the bar. The leaderboard is left out because a confirmer has a separate entry for
    // it below. The till, integrations and settings count only with the gate that also puts them
    // in the menu.
    const bool selected = (gates.orders && is("/pos")) || is("/analytics") || is("/templates") || is("/shipping_rates") ||
                          is("/media") || (gates.integrations && is("/integrations")) ||
                          (gates.settings && is("/settings"));
    out.append({QStringLiteral("more"), texts.app().general().more(), QString(), selected ? 57860 : 57854, selected,
                Action::moreMenu});
  }
  if (gates.confirmer)
    out.append({QStringLiteral("leaderboard"), texts.leaderboard().title(), storeRoute(storeId, "/leaderboard"), 59006,
                is("/leaderboard")});
  return out;
}

// These entries ask for `products` and `orders`, not the `productsRead` and `ordersRead` of the
// navigation lists, so a member may see a list and still have no row to create in it. The image
// row asks for no gate and its route names no store, so the menu has at least one row.
QList<NavigationEntry> createMenuEntries(const StoreGates& gates, const QString& storeId) {
  const auto& menu = navTexts().app().dashboard().sections().createMenu();
  QList<NavigationEntry> out;
  if (gates.products)
    out.append({QStringLiteral("createProduct"), menu.createProduct(), storeRoute(storeId, "/products/create"), 57818,
                false, Action::push});
  if (gates.orders)
    out.append({QStringLiteral("createOrder"), menu.createOrder(), storeRoute(storeId, "/orders/create"), 57520, false,
                Action::push});
  if (gates.categories)
    out.append({QStringLiteral("createCategory"), menu.createCategory(), storeRoute(storeId, "/settings/categories"),
                58468, false, Action::push});
  if (gates.members)
    out.append({QStringLiteral("createMember"), menu.createMember(), storeRoute(storeId, "/settings/members"), 58562,
                false, Action::push});
  out.append({QStringLiteral("createImage"), menu.createImage(), QStringLiteral("/tools/imageGen"), 58058, false,
              Action::push});
  return out;
}

QList<NavigationEntry> moreMenuEntries(const StoreGates& gates, const QString& storeId, const QString& pattern) {
  const auto& texts = navTexts();
  const auto& sections = texts.app().dashboard().sections();
  QList<NavigationEntry> out;
  // The bottom bar has no room for the till: it opens from here.
  if (gates.orders)
    out.append({QStringLiteral("pos"), sections.pointOfSale(), storeRoute(storeId, "/pos"), 61822,
                pattern == storePattern("/pos")});
  if (gates.landingPagesRead) {
    const bool selected = pattern == storePattern("/productLandingPages");
    out.append({QStringLiteral("landingPages"), sections.productLandingPages().landingPages(),
                storeRoute(storeId, "/productLandingPages"), selected ? 58626 : 57346, selected});
  }
  if (gates.confirmer)
    out.append({QStringLiteral("leaderboard"), texts.leaderboard().title(), storeRoute(storeId, "/leaderboard"), 59006,
                pattern == storePattern("/leaderboard")});
  if (gates.storeRead)
    out.append({QStringLiteral("insights"), sections.statistics().insights().insights(),
                storeRoute(storeId, "/analytics"), 58344, pattern == storePattern("/analytics")});
  // Then the sidebar's lower group, where Templates has no "NEW" badge.
  for (NavigationEntry entry : sidebarBottomEntries(gates, storeId, pattern)) {
    entry.newBadge = false;
    out.append(entry);
  }
  return out;
}

// ---- NavigationSidebarItem --------------------------------------------------

namespace {

// The narrow sidebar is 68 wide; its entries keep 2 of it on each side.
constexpr int kNarrowSidebarGap = 2;
// 64, the width assumed for a label until the first resize has stored the real one in laidWidth_.
constexpr int kNarrowSidebarItemWidth = 68 - 2 * kNarrowSidebarGap;

// The label under the icon of the narrow sidebar, broken between words into
// at most two lines of `width`; what the second cannot hold ends in an
// ellipsis, as does a word longer than a line.
QStringList narrowSidebarLabelLines(const QString& label, const QFont& font, int width) {
  // Example: if the width holds "Product landing" but not "Product landing pages", the label
  // "Product landing pages list" gives "Product landing" and "pages list". An empty label gives no
  // lines. sizeHint and paintEvent both depend on this split, so they must pass the same font.
  const QFontMetrics metrics(font);
  QStringList lines;
  // Single spaces and no outer ones, so the split below yields no empty words.
  QString rest = label.simplified();
  while (!rest.isEmpty() && lines.size() < 2) {
    // The second line takes all that is left without being measured, which caps the result at two;
    // cutting it to the width is left to the drawing.
    if (lines.size() == 1 || metrics.horizontalAdvance(rest) <= width) {
      lines.append(rest);
      break;
    }
    const QStringList words = rest.split(u' ');
    // The first word is taken unmeasured. A word wider than the line therefore stands alone, and
    // each round uses up at least one word, so the loop ends.
    QString line = words.first();
    qsizetype used = 1;
    while (used < words.size() && metrics.horizontalAdvance(line + u' ' + words[used]) <= width) line += u' ' + words[used++];
    lines.append(line);
    rest = words.mid(used).join(u' ');
  }
  return lines;
}

}  // namespace

// Widgets handed in through the options are laid out here; a glyph or label without a widget is
// painted by paintEvent instead. The margins and spacings below therefore have to agree with
// iconBox and with the text offsets in paintEvent, or widgets and painted parts drift apart.
NavigationSidebarItem::NavigationSidebarItem(Options options, QWidget* parent)
    : QAbstractButton(parent), options_(std::move(options)) {
  setCursor(Qt::PointingHandCursor);
  setText(options_.label);
  // The label can be a store's name: its tooltip shows it as text.
  setToolTip(options_.mode == NavigationSidebarItemMode::full ? QString() : dataToolTip(options_.label));
  auto* layout = new QHBoxLayout(this);
  const bool full = options_.mode == NavigationSidebarItemMode::full && options_.direction == Qt::Vertical;
  // A trailing widget counts only in a vertical item in full mode, the one form with room for it.
  // With nothing to lay out, the item drops its layout and paints everything itself.
  const bool hasWidgets = options_.icon || options_.title || (full && options_.trailing);
  if (!hasWidgets) {
    delete layout;
    if (options_.trailing) options_.trailing->hide();
    return;
  }
  // In the narrow sidebar the icon stands in its box at the top, the label
  // (painted) under it.
  const bool narrow = options_.mode == NavigationSidebarItemMode::squareWithTitle && options_.direction == Qt::Vertical;
  if (narrow) {
    // The same 4 above the icon that iconBox uses in this mode, so an icon widget and a painted
    // glyph start at the same height.
    layout->setContentsMargins(0, 4, 0, 0);
  } else {
    layout->setContentsMargins(options_.mode == NavigationSidebarItemMode::squareWithTitle ? 4 : 0, 0, 0, 0);
  }
  layout->setSpacing(0);
  if (options_.icon) {
    options_.icon->setParent(this);
    // The icon covers part of the button; letting the mouse through makes a click on it a click on
    // the item.
    options_.icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(options_.icon, 0, narrow ? Qt::AlignHCenter | Qt::AlignTop : Qt::AlignCenter);
  } else {
    // Leaves room for the painted glyph: 40, the width of iconBox in full and square mode, so a
    // title starts beside it.
    layout->addSpacing(40);
  }
  if (full) {
    if (options_.title) {
      // The title passes clicks on to the item. The trailing widget does not get this attribute,
      // because the sidebar's collapse button sits there and has to take its own clicks.
      options_.title->setAttribute(Qt::WA_TransparentForMouseEvents);
      layout->addWidget(options_.title, 1);
    } else {
      layout->addStretch(1);
    }
    if (options_.trailing) {
      auto* box = new QWidget(this);
      // 40 square, wider for a badge whose word is longer ("NOUVEAU").
      options_.trailing->ensurePolished();
      // The hint counts the badge's padding and font only after the style sheet has been applied,
      // which is why the widget is polished first. paintEvent later reads the width of this box,
      // as the trailing widget's parent, to know where the label must end.
      box->setFixedSize(std::max(40, options_.trailing->sizeHint().width()), 40);
      auto* boxLayout = new QHBoxLayout(box);
      boxLayout->setContentsMargins(0, 0, 0, 0);
      boxLayout->addWidget(options_.trailing, 0, Qt::AlignCenter);
      layout->addWidget(box);
    }
  } else {
    if (options_.title) options_.title->hide();
    if (options_.trailing) options_.trailing->hide();
  }
}

QSize NavigationSidebarItem::sizeHint() const {
  // 67 is also the fixed height buildHorizontal gives the bar.
  if (options_.direction == Qt::Horizontal) return {64, 67};
  switch (options_.mode) {
    case NavigationSidebarItemMode::full: return {234, 44};
    case NavigationSidebarItemMode::square: return {48, 44};
    case NavigationSidebarItemMode::squareWithTitle: {
      // The icon's box and 4 below the label: 56 for a label of one line.
      // Not wider than the icon's box: the entry takes the sidebar's width.
      const int lines = narrowLabelLines(laidWidth_ > 0 ? laidWidth_ : kNarrowSidebarItemWidth);
      // 37 is where paintEvent starts the label: 4 above the icon, its 32, and 1 between. With a
      // font 14 high, one line needs 37 + 14 + 4 = 55 and gets the minimum of 56; two lines need
      // 69. If iconBox or the label's font changes, this sum has to follow.
      return {40, std::max(56, 37 + lines * QFontMetrics(storeViewFont(10, 600)).height() + 4)};
    }
  }
  return {48, 44};
}

int NavigationSidebarItem::narrowLabelLines(int width) const {
  // At least one line is counted, so an item with an empty label is as tall as its neighbours.
  return int(std::max<qsizetype>(1, narrowSidebarLabelLines(options_.label, storeViewFont(10, 600), width).size()));
}

void NavigationSidebarItem::resizeEvent(QResizeEvent* event) {
  QAbstractButton::resizeEvent(event);
  if (options_.direction != Qt::Vertical || options_.mode != NavigationSidebarItemMode::squareWithTitle) return;
  // The height depends on the width, which a size hint alone cannot express. The old line count is
  // taken before laidWidth_ is overwritten, and the layout is asked again only if the count
  // changes: a label that took one line at 64 and needs two at 50 triggers it, while other resizes
  // cost no new layout pass.
  const int before = narrowLabelLines(laidWidth_ > 0 ? laidWidth_ : kNarrowSidebarItemWidth);
  laidWidth_ = width();
  if (narrowLabelLines(laidWidth_) != before) updateGeometry();
}

// The one place that says where the icon goes. paintEvent takes both the glyph and the top of a
// label under it from here, so a box moved here moves the label too, and the height in sizeHint
// must be adjusted with it.
QRectF NavigationSidebarItem::iconBox() const {
  const QRectF area = rect();
  if (options_.direction == Qt::Horizontal) return QRectF(area.center().x() - 12, area.top() + 12, 24, 24);
  switch (options_.mode) {
    case NavigationSidebarItemMode::full:
    case NavigationSidebarItemMode::square: {
      // In a right-to-left layout the icon's box lies at the right edge, and paintEvent mirrors
      // the indicator and the label to match.
      const double x = layoutDirection() == Qt::RightToLeft ? area.right() - 40 : area.left();
      return QRectF(x, area.center().y() - 20, 40, 40);
    }
    case NavigationSidebarItemMode::squareWithTitle: return QRectF(area.center().x() - 16, area.top() + 4, 32, 32);
  }
  return {};
}

void NavigationSidebarItem::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const Theme theme = currentTheme();
  const auto& scheme = theme.colorScheme;
  // The option has three states: unset draws no indicator at all (the header and the rows of the
  // create menu), false draws the small mark, and true the long one. value_or folds unset into
  // false only for the colours and the background.
  const bool selected = options_.selected.value_or(false);
  const bool rtl = layoutDirection() == Qt::RightToLeft;
  const QColor iconColor = selected ? scheme.onSurface : scheme.onSurfaceVariant;
  const QRectF area = rect();

  if (options_.direction == Qt::Vertical) {
    if (selected) {
      QPainterPath background;
      background.addRoundedRect(area.adjusted(0, 1, 0, -1), 10, 10);
      painter.fillPath(background, withAlphaOf(scheme.surfaceContainerHighest, 130));
    }
    if (options_.selected) {
      // A bar 2 x 25 when selected, a dot 4 x 4 otherwise, 3 in from the start.
      const QSizeF size = selected ? QSizeF(2, 25) : QSizeF(4, 4);
      const double x = rtl ? area.right() - 3 - size.width() : area.left() + 3;
      const QRectF indicator(x, area.center().y() - size.height() / 2, size.width(), size.height());
      QPainterPath path;
      path.addRoundedRect(indicator, size.width() / 2, size.width() / 2);
      painter.fillPath(path, iconColor);
    }
  } else if (options_.selected) {
    // In the bottom bar the mark lies along the top edge, 3 high and centred: 40 wide for the
    // selected entry and 4 for the others.
    const double width = selected ? 40 : 4;
    QPainterPath path;
    path.addRoundedRect(QRectF(area.center().x() - width / 2, area.top(), width, 3), 1.5, 1.5);
    painter.fillPath(path, scheme.primary);
  }

  if (!options_.icon) {
    const QRectF box = iconBox();
    // A fifth is cut from each side, so the 40 box holds a glyph of 24 and the 32 box one of 19.2.
    const QRectF glyph = box.adjusted(box.width() * 0.2, box.height() * 0.2, -box.width() * 0.2, -box.height() * 0.2);
    paintLineIcon(painter, glyph, navigationLineIcon(options_.glyph), iconColor);
  }
  // A title widget stands in for the label, so painting both would put one over the other.
  if (options_.label.isEmpty() || options_.title) return;
  painter.setPen(options_.mode == NavigationSidebarItemMode::squareWithTitle || options_.direction == Qt::Horizontal
                     ? (selected ? scheme.onSurface : scheme.onSurfaceVariant)
                     : scheme.onSurfaceVariant);
  if (options_.direction == Qt::Vertical && options_.mode == NavigationSidebarItemMode::squareWithTitle) {
    // Under the icon, whole in up to two lines (the sidebar is too narrow
    // for most labels on one).
    painter.setFont(storeViewFont(10, 600));
    const int lineHeight = painter.fontMetrics().height();
    int top = int(iconBox().bottom()) + 1;
    for (const QString& line : narrowSidebarLabelLines(options_.label, painter.font(), int(area.width()))) {
      drawDataText(painter, QRect(int(area.left()), top, int(area.width()), lineHeight), Qt::AlignHCenter | Qt::AlignTop,
                   line);
      top += lineHeight;
    }
  } else if (options_.direction == Qt::Horizontal) {
    painter.setFont(storeViewFont(10, 600));
    const QRectF below(area.left(), iconBox().bottom() + 1, area.width(), area.bottom() - iconBox().bottom() - 1);
    drawDataText(painter, below.toRect(), Qt::AlignHCenter | Qt::AlignTop, options_.label);
  } else if (options_.mode == NavigationSidebarItemMode::full) {
    painter.setFont(storeViewFont(14, 600));
    // The end keeps room for a trailing badge only where there is one: a
    // long label ("Pages de destination") has the rest of the row.
    const QWidget* trailingBox = options_.trailing ? options_.trailing->parentWidget() : nullptr;
    // Without a trailing widget 8 is kept free, with a 40 box 44. In a row 234 wide the label thus
    // has 234 - 48 - 8 = 178, or 142 beside a badge. The 48 at the start is the icon's 40 and a
    // gap of 8.
    const double end = trailingBox ? std::max(40, trailingBox->width()) + 4 : 8;
    const QRectF text = rtl ? QRectF(area.left() + end, area.top(), area.width() - 48 - end, area.height())
                            : QRectF(area.left() + 48, area.top(), area.width() - 48 - end, area.height());
    // A fixed side: the painter would mirror the right edge back to the left, away from the icon.
    drawDataText(painter, text.toRect(), int(Qt::AlignVCenter | startSide(*this)), options_.label);
  }
}

// ---- NavigationSidebar ------------------------------------------------------

NavigationSidebar::NavigationSidebar(StoreShellContext& context, NavigationSidebarItemMode mode,
                                     Qt::Orientation direction, std::function<void(bool)> onCollapsedChanged,
                                     QWidget* parent)
    : QWidget(parent),
      context_(context),
      mode_(mode),
      direction_(direction),
      onCollapsedChanged_(std::move(onCollapsedChanged)) {
  setObjectName(direction == Qt::Vertical ? QStringLiteral("navigationSidebar") : QStringLiteral("bottomNavigationBar"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  // The entries' names follow the language: the bar is built again.
  bindTexts(this, [this] { rebuild(); });
}

QList<NavigationSidebarItem*> NavigationSidebar::items() const {
  // The search also finds the vertical sidebar's header, which is an item too, whereas shownKeys_
  // holds entries only. Before the first body exists the list is empty.
  return body_ ? body_->findChildren<NavigationSidebarItem*>() : QList<NavigationSidebarItem*>{};
}

QStringList NavigationSidebar::selectedKeys() const {
  QStringList out;
  for (NavigationSidebarItem* item : items())
    if (item->options().selected.value_or(false)) out.append(item->property("entryKey").toString());
  return out;
}

void NavigationSidebar::rebuild() {
  // At once, not later: the language change that builds the bar again goes
  // on to the bar's children, and the old body would build its parts (the
  // store switcher among them) in the new language only to be dropped.
  delete body_;
  // The keys are collected again, in the order shown, as the items are made. Each way through this
  // method also sets body_ to a new widget, so the deleted one is not used again; a new branch
  // must do the same.
  shownKeys_.clear();
  const auto& store = context_.stores.state().store;
  if (!store) {
    // No current store: a progress indicator in place of the whole navigation.
    auto* busy = new QProgressBar(this);
    // An equal minimum and maximum of 0 make the bar a busy indicator without a percentage.
    busy->setRange(0, 0);
    busy->setTextVisible(false);
    busy->setMaximumWidth(40);
    body_ = busy;
    static_cast<QVBoxLayout*>(layout())->addWidget(busy, 0, Qt::AlignCenter);
    // Without a store the bottom bar takes no height; buildHorizontal sets it again once there is
    // one.
    if (direction_ == Qt::Horizontal) setFixedHeight(0);
    return;
  }
  const StoreGates gates = StoreGates::of(*store, context_.userId());
  const QString storeId = store->id;
  const QString pattern = context_.routePattern();
  if (direction_ == Qt::Vertical)
    buildVertical(gates, storeId, pattern);
  else
    buildHorizontal(gates, storeId, pattern, context_.routePath());
}

NavigationSidebarItem* NavigationSidebar::entryItem(const NavigationEntry& entry, NavigationSidebarItemMode mode,
                                                    const StoreGates& gates, const QString& storeId,
                                                    const QString& pattern) {
  NavigationSidebarItem::Options options;
  options.glyph = entry.glyph;
  options.label = entry.label;
  options.selected = entry.selected;
  options.mode = mode;
  options.direction = direction_;
  if (entry.newBadge) {
    // Made without a parent, because the item's constructor puts it into its own box. Only full
    // mode shows it; in the narrow sidebar the constructor hides it.
    auto* badge = new QLabel(navTexts().app().general().badges().new_());
    badge->setObjectName(QStringLiteral("newBadge"));
    badge->setFont(storeViewFont(9, 700));
    badge->setStyleSheet(QStringLiteral("QLabel#newBadge { color: black; "
                                        "padding: 2px 3px; border-radius: 8px; background: qlineargradient(x1:0, "
                                        "y1:0, x2:1, y2:1, stop:0 #7ee0a0, stop:1 #f0d060); }"));
    options.trailing = badge;
  }
  auto* item = new NavigationSidebarItem(std::move(options));
  item->setProperty("entryKey", entry.key);
  // Everything is captured by value: `entry` belongs to a list that is gone once the build ends,
  // while the click may come much later.
  connect(item, &QAbstractButton::clicked, this,
          [this, entry, gates, storeId, pattern] { run(entry, gates, storeId, pattern); });
  shownKeys_.append(entry.key);
  return item;
}

void NavigationSidebar::run(const NavigationEntry& entry, const StoreGates& gates, const QString& storeId,
                            const QString& pattern) {
  // Only the first two actions read the route. The menu entries leave it empty and use the gates,
  // store id and pattern to build their sheet.
  switch (entry.action) {
    case Action::go: context_.router.go(entry.route); break;
    case Action::push: context_.router.push(entry.route); break;
    case Action::createMenu: showCreateMenu(gates, storeId); break;
    case Action::moreMenu: showMoreMenu(gates, storeId, pattern); break;
  }
}

// Stacks four parts: the header, the upper entries, a divider, and the lower entries with the
// store switcher. Only the upper entries scroll and take the spare height, so in a low window the
// lower group and the switcher remain in reach.
void NavigationSidebar::buildVertical(const StoreGates& gates, const QString& storeId, const QString& pattern) {
  auto* body = new QWidget(this);
  body_ = body;
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  const bool full = mode_ == NavigationSidebarItemMode::full;

  // The header: in full mode the brand, with the collapse button on wide
  // windows; otherwise "Back", which asks to expand again.
  NavigationSidebarItem::Options header;
  header.mode = mode_;
  header.glyph = full ? 57432 : 60452;
  if (full) {
    auto* brand = new QLabel(QStringLiteral("quelva"));
    brand->setObjectName(QStringLiteral("sidebarBrand"));
    brand->setAlignment(Qt::AlignCenter);
    brand->setFont(storeViewFont(20, 800));
    // With a title the header's label stays empty, and the item lays the brand out between the
    // painted icon and the collapse button.
    header.title = brand;
    // The shell gives the full mode only to windows 960 wide or more, where
    // the sidebar collapses.
    auto* collapse = new QToolButton;
    collapse->setObjectName(QStringLiteral("sidebarCollapse"));
    collapse->setAutoRaise(true);
    bindTheme(collapse, [collapse] {
      collapse->setIcon(lineIcon(navigationLineIcon(60452), currentTheme().colorScheme.onSurfaceVariant, 18));
    });
    connect(collapse, &QToolButton::clicked, this, [this] {
      // The callback may be empty, and calling an empty std::function throws, so each use tests it
      // first. True asks to collapse and false to expand; the sidebar itself does not change mode_
      // here.
      if (onCollapsedChanged_) onCollapsedChanged_(mode_ == NavigationSidebarItemMode::full);
    });
    header.trailing = collapse;
  } else {
    header.label = navTexts().app().general().back();
  }
  auto* headerItem = new NavigationSidebarItem(std::move(header));
  headerItem->setObjectName(QStringLiteral("sidebarHeader"));
  headerItem->setFixedHeight(56);
  connect(headerItem, &QAbstractButton::clicked, this, [this, full] {
    // In full mode a click on the brand opens the store list and also asks to collapse. In the
    // narrow sidebar it only asks to expand and leaves the route alone. A click on the collapse
    // button is taken by that button and does not reach this handler.
    if (full) {
      context_.router.go(QStringLiteral("/stores"));
      if (onCollapsedChanged_) onCollapsedChanged_(true);
    } else if (onCollapsedChanged_) {
      onCollapsedChanged_(false);
    }
  });
  column->addWidget(headerItem);

  auto* scroll = new QScrollArea(body);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // In the narrow sidebar a scroll bar would take a seventh of the entries'
  // width, and their labels with it: the group scrolls by the wheel there.
  if (!full) scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
  auto* sections = new QWidget;
  sections->setAttribute(Qt::WA_TranslucentBackground);
  auto* sectionColumn = new QVBoxLayout(sections);
  // The narrow sidebar's entries take nearly all of its 68: their labels
  // need the room.
  const int side = full ? 8 : kNarrowSidebarGap;
  sectionColumn->setContentsMargins(side, 0, side, 0);
  sectionColumn->setSpacing(2);
  for (const NavigationEntry& entry : sidebarSectionEntries(gates, storeId, pattern))
    sectionColumn->addWidget(entryItem(entry, mode_, gates, storeId, pattern));
  // The scroll area stretches its content to the full height; this takes up the rest, so a short
  // list stays at the top.
  sectionColumn->addStretch(1);
  // The scroll area becomes the owner of `sections`. Its layout is already in place by now, which
  // QScrollArea needs to size the content.
  scroll->setWidget(sections);
  // Together with the transparent style sheet above, this lets the sidebar's own background show
  // behind the entries.
  scroll->viewport()->setAutoFillBackground(false);
  column->addWidget(scroll, 1);

  auto* divider = new QFrame(body);
  divider->setFrameShape(QFrame::HLine);
  divider->setFixedHeight(1);
  column->addWidget(divider);

  auto* bottom = new QWidget(body);
  auto* bottomColumn = new QVBoxLayout(bottom);
  // The same side margin as in the upper group, so the entries of both line up and, in the narrow
  // sidebar, have the same width for their labels.
  bottomColumn->setContentsMargins(side, 8, side, 8);
  bottomColumn->setSpacing(2);
  for (const NavigationEntry& entry : sidebarBottomEntries(gates, storeId, pattern))
    bottomColumn->addWidget(entryItem(entry, mode_, gates, storeId, pattern));
  bottomColumn->addSpacing(8);
  QuelvaCard::Options card;
  card.blur = 10;
  card.radius = 13;
  bottomColumn->addWidget(new QuelvaCard(new StoreSwitcher(context_, mode_), card));
  column->addWidget(bottom);
  static_cast<QVBoxLayout*>(layout())->addWidget(body);
}

void NavigationSidebar::buildHorizontal(const StoreGates& gates, const QString& storeId, const QString& pattern,
                                        const QString& path) {
  const QList<NavigationEntry> entries = bottomBarEntries(gates, storeId, pattern, path);
  auto* body = new QWidget(this);
  body_ = body;
  static_cast<QVBoxLayout*>(layout())->addWidget(body);
  // One entry or none: the bar is not shown at all.
  if (entries.size() <= 1) {
    // More is in the list for every member, so a single entry means the gates allowed nothing
    // else. The hidden body is still kept in body_ for the next rebuild to delete.
    body->hide();
    setFixedHeight(0);
    return;
  }
  setFixedHeight(67);
  const Theme theme = currentTheme();
  body->setObjectName(QStringLiteral("bottomBarBody"));
  // The selector names this one widget, so the border is not repeated on the items inside it. The
  // colour is written with its alpha (51 of 255, a fifth), which the plain form of name() would
  // drop.
  body->setStyleSheet(QStringLiteral("QWidget#bottomBarBody { border-top: 1px solid %1; }")
                          .arg(withAlphaOf(theme.colorScheme.outline, 51).name(QColor::HexArgb)));
  auto* row = new QHBoxLayout(body);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  for (const NavigationEntry& entry : entries) {
    NavigationSidebarItem* item = nullptr;
    // Built by hand, not by entryItem, because it shows the logo widget in place of a glyph. Its
    // `selected` stays unset, so it has no mark on the top edge.
    if (entry.action == Action::createMenu) {
      NavigationSidebarItem::Options options;
      options.mode = NavigationSidebarItemMode::squareWithTitle;
      options.direction = Qt::Horizontal;
      auto* logo = new QuelvaAnimatedLogo;
      logo->setFixedSize(48, 48);
      logo->setColor(theme.colorScheme.onPrimary);
      logo->setStyleSheet(QStringLiteral("background: %1; border-radius: 14px;").arg(theme.colorScheme.primary.name()));
      options.icon = logo;
      item = new NavigationSidebarItem(std::move(options));
      item->setProperty("entryKey", entry.key);
      connect(item, &QAbstractButton::clicked, this, [this, gates, storeId] { showCreateMenu(gates, storeId); });
      // entryItem does this for the other entries; here it has to be done separately to keep
      // shownKeys_ complete.
      shownKeys_.append(entry.key);
    } else {
      item = entryItem(entry, NavigationSidebarItemMode::squareWithTitle, gates, storeId, pattern);
    }
    // With the same policy and a stretch of 1 each, the entries share the bar's width evenly
    // however many the gates allow.
    item->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    row->addWidget(item, 1);
  }
}

namespace {

// A sheet of menu rows; every row first closes the sheet and then runs.
void showNavigationSheet(QWidget* context, const QList<NavigationEntry>& entries, bool createRows,
                         const std::function<void(const NavigationEntry&)>& onChosen) {
  showPanel(
      context,
      [&](PanelRoute& route) -> QWidget* {
        // A menu: each row closes it and goes.
        route.holdsNoDraft();
        auto* body = new QWidget;
        body->setObjectName(createRows ? QStringLiteral("createMenu") : QStringLiteral("moreMenu"));
        auto* column = new QVBoxLayout(body);
        column->setContentsMargins(createRows ? 16 : 6, 10, createRows ? 16 : 6, 16);
        column->setSpacing(createRows ? 12 : 2);
        for (const NavigationEntry& entry : entries) {
          NavigationSidebarItem::Options options;
          options.glyph = entry.glyph;
          options.label = entry.label;
          // Left unset for the create rows, which are actions and not places, so they show neither
          // dot nor bar. The rows of the More menu show where the user is.
          if (!createRows) options.selected = entry.selected;
          options.mode = NavigationSidebarItemMode::full;
          auto* item = new NavigationSidebarItem(std::move(options));
          item->setProperty("entryKey", entry.key);
          // The handler holds its own copies of the entry and of onChosen, since a row is clicked
          // after this function has returned.
          QObject::connect(item, &QAbstractButton::clicked, body, [&route, entry, onChosen] {
            route.dismiss();
            onChosen(entry);
          });
          column->addWidget(item);
        }
        return panelCard(body);
      },
      PanelMode::sheet);
}

}  // namespace

void NavigationSidebar::showCreateMenu(const StoreGates& gates, const QString& storeId) {
  // The sheet may still be open when the sidebar is gone, so the handler checks that it exists
  // before using its router. A rebuild in between does no harm: the handler depends on the sidebar
  // and not on the item that opened the sheet.
  QPointer<NavigationSidebar> self(this);
  showNavigationSheet(this, createMenuEntries(gates, storeId), true, [self](const NavigationEntry& entry) {
    if (self) self->context_.router.push(entry.route);
  });
}

void NavigationSidebar::showMoreMenu(const StoreGates& gates, const QString& storeId, const QString& pattern) {
  QPointer<NavigationSidebar> self(this);
  showNavigationSheet(this, moreMenuEntries(gates, storeId, pattern), false, [self](const NavigationEntry& entry) {
    // Every row goes to its route without a look at its action, as none of the entries from
    // moreMenuEntries opens a menu. An entry with another action added there would need run
    // instead.
    if (self) self->context_.router.go(entry.route);
  });
}

}  // namespace ravureda

#include "moc_navigation_sidebar.cpp"
