/*
 * Translates between a member's scope texts and areas that are absent, full or view only, and
 * shows those areas as checkboxes and switches. One table, kMemberAreas, drives reading, writing
 * and the order of the rows, so the three agree on the keys. A click in the picker builds a next
 * state from state_ and passes it to hand(), which calls the owner's callbacks. The owner answers
 * through setAreaState(), the one place that assigns state_ after construction and brings the
 * widgets in line with it.
 */
#include "quelva_ravureda/src/store_settings/member_scope_area_picker.h"

#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_integrations.h"
#include "quelva_ravureda/i18n/strings_app_orders.h"
#include "quelva_ravureda/i18n/strings_app_products.h"
#include "quelva_ravureda/i18n/strings_integrations.h"
#include "quelva_ravureda/i18n/strings_settings_view.h"
#include "quelva_ravureda/i18n/strings_shipping_prices.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/widgets/toggle_controls.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <array>

namespace ravureda {

namespace {

// One area: its key, the scope of full and of view-only access (none for
// the areas that are always full), and the older names read as each.
struct MemberAreaScopes {
  // Names the area in selections and flags and can differ from its scope: "cms_pages" is written
  // as "pages", "storeSettings" as "store.settings".
  const char* key;
  const char* full;
  // Null where an area has no view-only scope. memberAreaSupportsViewOnly() names the same areas
  // by hand, so the two must change together.
  const char* viewOnly;
  // Aliases are read but not written: "shipping" counts as full "shipping_prices", and writing
  // that selection gives "shipping_prices". Unused slots are null.
  std::array<const char*, 2> fullAliases;
  std::array<const char*, 2> viewOnlyAliases;
};

// The size is spelled out: a tenth entry does not compile until it is raised, but a removed entry
// without lowering it leaves a last one whose key is null.
constexpr std::array<MemberAreaScopes, 9> kMemberAreas{{
    {"orders", "orders", "orders.read", {}, {}},
    {"products", "products", "products.read", {}, {}},
    {"categories", "categories", "categories.read", {}, {}},
    {"cms_pages", "pages", "pages.read", {}, {}},
    // The site pages' scopes once covered the landing pages too.
    {"product_landing_pages", "product_landing_pages", "product_landing_pages.read", {"pages"}, {"pages.read"}},
    {"shipping_prices", "shipping_prices", "shipping_prices.read", {"shipping_methods", "shipping"},
     {"shipping_methods.read", "shipping.read"}},
    {"storeSettings", "store.settings", "store.read", {}, {}},
    {"integrations", "store.integrations", nullptr, {}, {}},
    {"team", "store.members", nullptr, {}, {}},
}};

// Null stands for a missing view-only scope or an unused alias slot. Without the test it would
// turn into an empty string and match an empty text in the list.
bool memberScopesHold(const QSet<QString>& scopes, const char* scope) {
  return scope != nullptr && scopes.contains(QString::fromLatin1(scope));
}

// Fetched on each call rather than kept, so titles and labels follow the language in use at that
// moment.
const Translations& memberAreaTexts() { return LocaleSettings::instance().currentTranslations(); }

}  // namespace

// Built from the table on first use and kept for the life of the program, so the returned
// reference stays valid.
const QStringList& memberScopeAreaKeys() {
  static const QStringList keys = [] {
    QStringList all;
    for (const MemberAreaScopes& area : kMemberAreas) all.append(QString::fromLatin1(area.key));
    return all;
  }();
  return keys;
}

// Goes through the table rather than the list, so the result is in area order whatever the order
// of the scopes. ["products", "orders.read"] gives orders as view only, then products in full.
MemberAreaScopeState memberAreaStateFromScopes(const QStringList& scopeList) {
  static const MemberAreaScopeState none;
  if (scopeList.isEmpty()) return none;
  const QSet<QString> scopes(scopeList.begin(), scopeList.end());
  MemberAreaScopeState state;
  // Either text settles the matter, so narrower scopes beside it change nothing: ["*",
  // "orders.read"] still gives orders in full.
  if (scopes.contains(QStringLiteral("*")) || scopes.contains(QStringLiteral("store"))) {
    state.selectedAreas = memberScopeAreaKeys();
    for (const QString& key : state.selectedAreas) state.readOnlyAreas.insert(key, false);
    return state;
  }
  // Once a list names the landing pages themselves, the older "pages" names stop speaking for
  // them. ["pages"] gives both page areas in full, while ["pages", "product_landing_pages.read"]
  // gives the site pages in full and the landing pages as view only.
  const bool ownLandingScopes = scopes.contains(QStringLiteral("product_landing_pages")) ||
                                scopes.contains(QStringLiteral("product_landing_pages.read"));
  for (const MemberAreaScopes& area : kMemberAreas) {
    const bool aliasesCount = QLatin1String(area.key) != QLatin1String("product_landing_pages") || !ownLandingScopes;
    bool full = memberScopesHold(scopes, area.full);
    bool read = memberScopesHold(scopes, area.viewOnly);
    if (aliasesCount) {
      for (const char* alias : area.fullAliases) full = full || memberScopesHold(scopes, alias);
      for (const char* alias : area.viewOnlyAliases) read = read || memberScopesHold(scopes, alias);
    }
    if (!full && !read) continue;
    const QString key = QString::fromLatin1(area.key);
    state.selectedAreas.append(key);
    // Full access wins when both scopes are present: ["orders", "orders.read"] stores false. An
    // area without a view-only scope gets false here too.
    state.readOnlyAreas.insert(key, read && !full);
  }
  return state;
}

// Walks the table, so the order in which areas were ticked does not matter: team and orders, with
// orders flagged view only, give ["orders.read", "store.members"]. A missing flag means full
// access.
QStringList memberScopesFromAreaSelection(const MemberAreaSelection& selected, const MemberAreaFlags& readOnly) {
  QStringList scopes;
  for (const MemberAreaScopes& area : kMemberAreas) {
    const QString key = QString::fromLatin1(area.key);
    if (!selected.contains(key)) continue;
    const bool viewOnly = readOnly.value(key, false);
    const char* scope = area.full;
    if (viewOnly && area.viewOnly != nullptr) scope = area.viewOnly;
    // The team has no view-only scope: view only there grants nothing.
    if (viewOnly && area.viewOnly == nullptr && QLatin1String(area.key) == QLatin1String("team")) continue;
    const QString text = QString::fromLatin1(scope);
    if (!scopes.contains(text)) scopes.append(text);
  }
  return scopes;
}

// Decides whether a picker row gets a switch or a line of explanation, and whether a newly ticked
// area gets a flag.
bool memberAreaSupportsViewOnly(const QString& key) {
  return key != QLatin1String("integrations") && key != QLatin1String("team");
}

// An area added to the table needs a line here as well, or its checkbox shows the bare key.
QString memberAreaTitle(const QString& key) {
  const auto& m = memberAreaTexts().settingsView().members();
  if (key == QLatin1String("orders")) return m.orders();
  if (key == QLatin1String("products")) return m.products();
  if (key == QLatin1String("categories")) return m.categories();
  if (key == QLatin1String("cms_pages")) return m.sitePagesStorefront();
  if (key == QLatin1String("product_landing_pages")) return m.productLandingPages();
  if (key == QLatin1String("shipping_prices")) return m.shippingPrices();
  if (key == QLatin1String("storeSettings")) return m.storeSettings();
  if (key == QLatin1String("integrations")) return m.integrations();
  if (key == QLatin1String("team")) return m.teamInvites();
  return key;
}

// Ticking an area that already has a flag keeps that flag, so a view-only area is not widened by a
// repeated tick. A newly ticked area starts with full access.
MemberAreaScopeState memberAreasToggled(const MemberAreaScopeState& state, const QString& key, bool ticked) {
  MemberAreaScopeState next = state;
  if (ticked) {
    if (!next.selectedAreas.contains(key)) next.selectedAreas.append(key);
    if (!memberAreaSupportsViewOnly(key))
      next.readOnlyAreas.remove(key);
    else if (!next.readOnlyAreas.contains(key))
      next.readOnlyAreas.insert(key, false);
  } else {
    next.selectedAreas.removeAll(key);
    // The flag goes with the area, so ticking it again later starts from full rather than from the
    // former view only.
    next.readOnlyAreas.remove(key);
  }
  return next;
}

// Areas without a view-only choice get no flag at all. Readers take absent as false, but the
// comparison of two states tells the two apart.
MemberAreaScopeState memberAreasAllSelected() {
  MemberAreaScopeState all;
  all.selectedAreas = memberScopeAreaKeys();
  for (const QString& key : all.selectedAreas)
    if (memberAreaSupportsViewOnly(key)) all.readOnlyAreas.insert(key, false);
  return all;
}

MemberScopeAreaPicker::MemberScopeAreaPicker(MemberAreaScopeState state, SelectionChanged onSelectedAreasChanged,
                                             FlagsChanged onReadOnlyAreasChanged, QWidget* parent)
    : QWidget(parent),
      state_(std::move(state)),
      onSelected_(std::move(onSelectedAreasChanged)),
      onFlags_(std::move(onReadOnlyAreasChanged)) {
  setObjectName(QStringLiteral("memberScopeAreaPicker"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(4);
  // Read once, so the muted labels keep the colour of the theme in use when the picker was built.
  const QString muted = currentTheme().roles.mutedText.name(QColor::HexArgb);

  title_ = new QLabel;
  QFont titleFont = title_->font();
  titleFont.setWeight(QFont::DemiBold);
  title_->setFont(titleFont);
  column->addWidget(title_);
  hint_ = new QLabel;
  hint_->setWordWrap(true);
  hint_->setStyleSheet(QStringLiteral("color: %1;").arg(muted));
  column->addWidget(hint_);

  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(8);
  selectAll_ = new QPushButton;
  selectAll_->setObjectName(QStringLiteral("memberAreasSelectAll"));
  selectAll_->setFlat(true);
  clearAll_ = new QPushButton;
  clearAll_->setObjectName(QStringLiteral("memberAreasClearAll"));
  clearAll_->setFlat(true);
  buttons->addWidget(selectAll_);
  buttons->addWidget(clearAll_);
  buttons->addStretch(1);
  column->addLayout(buttons);
  // Both buttons only propose a state through hand(); the checkboxes move when setAreaState()
  // runs.
  connect(selectAll_, &QPushButton::clicked, this, [this] { hand(memberAreasAllSelected(), true); });
  connect(clearAll_, &QPushButton::clicked, this, [this] { hand(MemberAreaScopeState{}, true); });

  for (const QString& key : memberScopeAreaKeys()) {
    AreaRow row;
    row.key = key;
    row.check = new QCheckBox;
    row.check->setObjectName(QStringLiteral("memberArea_") + key);
    column->addWidget(row.check);
    // Rows without a switch leave viewOnlyRow and viewOnly null, and rows with one leave subtitle
    // null. The code that walks rows_ relies on these nulls.
    if (!memberAreaSupportsViewOnly(key)) {
      row.subtitle = new QLabel;
      row.subtitle->setWordWrap(true);
      row.subtitle->setStyleSheet(QStringLiteral("color: %1;").arg(muted));
      row.subtitle->setContentsMargins(28, 0, 0, 0);
      column->addWidget(row.subtitle);
    } else {
      row.viewOnlyRow = new QWidget;
      auto* line = new QHBoxLayout(row.viewOnlyRow);
      line->setContentsMargins(40, 0, 0, 4);
      line->setSpacing(12);
      auto* texts = new QVBoxLayout;
      texts->setSpacing(0);
      row.viewOnlyTitle = new QLabel;
      row.viewOnlySubtitle = new QLabel;
      row.viewOnlySubtitle->setWordWrap(true);
      row.viewOnlySubtitle->setStyleSheet(QStringLiteral("color: %1;").arg(muted));
      texts->addWidget(row.viewOnlyTitle);
      texts->addWidget(row.viewOnlySubtitle);
      line->addLayout(texts, 1);
      row.viewOnly = new ToggleSwitch;
      row.viewOnly->setObjectName(QStringLiteral("memberAreaViewOnly_") + key);
      line->addWidget(row.viewOnly, 0, Qt::AlignVCenter);
      column->addWidget(row.viewOnlyRow);
      connect(row.viewOnly, &QAbstractButton::toggled, this, [this, key](bool on) {
        // Works on a copy, since state_ may change only through setAreaState(). The selection is
        // the same, so just the flags are reported.
        MemberAreaScopeState next = state_;
        next.readOnlyAreas.insert(key, on);
        hand(next, false);
      });
    }
    // Reports selection and flags together, because a tick can add a flag and an untick removes
    // one.
    connect(row.check, &QCheckBox::toggled, this,
            [this, key](bool ticked) { hand(memberAreasToggled(state_, key, ticked), true); });
    rows_.append(row);
  }
  // Comes after the loop because applyTexts() walks rows_ and needs the labels to exist.
  bindTexts(this, [this] { applyTexts(); });
  // The rows were built unticked; this applies the initial state to them without calling the
  // callbacks.
  setAreaState(state_);
}

void MemberScopeAreaPicker::applyTexts() {
  const auto& m = memberAreaTexts().settingsView().members();
  title_->setText(m.accessPermissions());
  hint_->setText(m.optionalLeaveNoneSelected());
  selectAll_->setText(m.selectAll());
  clearAll_->setText(m.clearAll());
  for (const AreaRow& row : rows_) {
    row.check->setText(memberAreaTitle(row.key));
    if (row.subtitle)
      row.subtitle->setText(row.key == QLatin1String("team") ? m.inviteRoleChangesRequire()
                                                               : m.integrationsUseSameAccess());
    if (row.viewOnlyTitle) {
      row.viewOnlyTitle->setText(m.viewOnly());
      row.viewOnlySubtitle->setText(m.readOnlyAccessArea());
    }
  }
}

// Takes the state by value, so passing state_ itself, as the constructor does, is fine. Calling it
// again with the same state puts back a widget that the user has moved.
void MemberScopeAreaPicker::setAreaState(MemberAreaScopeState state) {
  state_ = std::move(state);
  for (const AreaRow& row : rows_) {
    const bool ticked = state_.selectedAreas.contains(row.key);
    {
      // Without the blocker setChecked() would emit toggled, and the owner would be called back
      // for a value it had just handed over.
      const QSignalBlocker quiet(row.check);
      row.check->setChecked(ticked);
    }
    if (row.viewOnlyRow) {
      // The row already sits in the picker's layout, so showing it does not open a window of its
      // own.
      row.viewOnlyRow->setVisible(ticked);
      const QSignalBlocker quiet(row.viewOnly);
      row.viewOnly->setChecked(state_.readOnlyAreas.value(row.key, false));
    }
  }
}

// A clicked checkbox has already changed itself by the time this runs. If the owner refuses the
// change and hands nothing back, state_ still equals the copy and the last line returns the
// checkbox to its former state.
void MemberScopeAreaPicker::hand(const MemberAreaScopeState& next, bool selectionToo) {
  // The owner hands the values back through setAreaState(); until then the picker
  // shows the last values it was given.
  const MemberAreaScopeState shown = state_;
  // The owner may call setAreaState() inside this callback, before the flags arrive. The next
  // flags are unaffected, as they come from `next` and not from state_.
  if (selectionToo && onSelected_) onSelected_(next.selectedAreas);
  if (onFlags_) onFlags_(next.readOnlyAreas);
  if (state_ == shown) setAreaState(shown);
}

// Null for a key that is no area.
QCheckBox* MemberScopeAreaPicker::areaCheck(const QString& key) const {
  for (const AreaRow& row : rows_)
    if (row.key == key) return row.check;
  return nullptr;
}

// Null for an unknown key and also for "integrations" and "team", whose rows have no switch.
ToggleSwitch* MemberScopeAreaPicker::viewOnlySwitch(const QString& key) const {
  for (const AreaRow& row : rows_)
    if (row.key == key) return row.viewOnly;
  return nullptr;
}

}  // namespace ravureda

#include "moc_member_scope_area_picker.cpp"
