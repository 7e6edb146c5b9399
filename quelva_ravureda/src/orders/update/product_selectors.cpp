/*
 * Draws an order line's choices as rows of chips and turns each click into a new complete choice
 * for the caller's callback. The choosers keep no choice of their own: the click handlers work
 * from copies taken at construction, so a chooser shows and edits the choice it was built with
 * until the caller makes another. The rules for the next path, the next addon map and the colour
 * are free functions without widgets. Variants nest one chooser per tree level, and addons pass
 * through a quantity dialog before anything is reported.
 */
#include "quelva_ravureda/src/orders/update/product_selectors.h"

#include "quelva_ravureda/i18n/locale_format.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_general.h"
#include "quelva_ravureda/i18n/strings_create_or_update_order_form.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/widgets/icon_dialog.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace ravureda {

using quelva::Number;

namespace {

QPushButton* selectorChip(const QString& text, bool selected) {
  auto* chip = new QPushButton(text);
  chip->setCheckable(true);
  chip->setChecked(selected);
  chip->setObjectName(QStringLiteral("selectorChip"));
  QFont font = chip->font();
  font.setBold(selected);
  chip->setFont(font);
  return chip;
}

QLabel* selectorHeader(const QString& text, const QString& badge = {}) {
  auto* label = new QLabel(badge.isEmpty() ? text : text + QStringLiteral("  [") + badge + u']');
  label->setTextFormat(Qt::PlainText);
  QFont font = label->font();
  font.setBold(true);
  label->setFont(font);
  return label;
}

// A wrapping row would need a flow layout; lines are short, so chips go in
// rows of four.
QWidget* chipRows(const QList<QPushButton*>& chips) {
  auto* box = new QWidget;
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(UiScale::instance().px(8));
  QHBoxLayout* row = nullptr;
  for (int i = 0; i < chips.size(); ++i) {
    // Six chips give a row of four and a row of two. The stretch goes only after the very last
    // chip, which keeps a short last row to the left.
    if (i % 4 == 0) {
      row = new QHBoxLayout;
      row->setSpacing(UiScale::instance().px(8));
      column->addLayout(row);
    }
    row->addWidget(chips[i]);
    if (i == chips.size() - 1) row->addStretch(1);
  }
  return box;
}

}  // namespace

// With the path {Red, Large}, tapping Blue gives {Blue, Large} and tapping Red gives {}. The
// deeper names are kept without looking them up under the new option; one that its child lacks
// matches nothing when the child chooser is built, so no chip is marked there.
QStringList variantPathAfterTap(const quelva::ProductVariant& variant, const QStringList& path, int index) {
  int selected = -1;
  if (!path.isEmpty()) {
    for (int i = 0; i < variant.options.size(); ++i)
      if (variant.options[i].name == path.first()) {
        selected = i;
        break;
      }
  }
  // An empty path, or a first name the variant lacks, leaves selected at -1, which equals no
  // option's index, so the tap counts as a new choice.
  if (index == selected) return {};
  QStringList next{variant.options.value(index).name};
  if (path.size() >= 2) next += path.mid(1);
  return next;
}

QMap<QString, Number> addonsAfterQuantity(QMap<QString, Number> addons, const quelva::ProductAddon& addon,
                                          qint64 quantity) {
  if (quantity <= 0) {
    addons.remove(addon.title);
    return addons;
  }
  // The maximum comes first and the minimum second. With min 2 and max 5, 7 becomes 5 and 1
  // becomes 2; if min were above max, min would win. A max of 0 brings the quantity to 0, which
  // skips the minimum and removes the title below.
  if (addon.max) quantity = std::clamp<qint64>(quantity, 0, addon.max->toInt());
  if (addon.min && quantity > 0) quantity = std::max<qint64>(quantity, addon.min->toInt());
  if (quantity <= 0)
    addons.remove(addon.title);
  else
    addons.insert(addon.title, Number(quantity));
  return addons;
}

// "0xFF00FF00", "4278255360" and the integer 4278255360 all give opaque green. Parsing is done in
// 64 bits because such values do not fit a signed int. The prefix must be a lower-case "0x"; a
// text like "#00FF00" does not parse and gives 0.
quint32 variantOptionArgb(const quelva::Json& value) {
  QString text;
  if (value.isString())
    text = value.toString();
  else if (value.isInteger())
    return static_cast<quint32>(value.toInt() & 0xFFFFFFFF);
  else
    return 0;
  bool ok = false;
  const qint64 number = text.startsWith(QLatin1String("0x")) ? text.mid(2).toLongLong(&ok, 16) : text.toLongLong(&ok);
  return ok ? static_cast<quint32>(number & 0xFFFFFFFF) : 0;
}

ProductVariantSelector::ProductVariantSelector(const quelva::ProductVariant& variant, const QStringList& path,
                                               std::function<void(QStringList)> onChanged, QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("productVariantSelector"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  int selected = -1;
  if (!path.isEmpty())
    for (int i = 0; i < variant.options.size() && selected < 0; ++i)
      if (variant.options[i].name == path.first()) selected = i;
  // The header's badge names the chosen option and stays away when the path matches none.
  column->addWidget(selectorHeader(variant.name, selected >= 0 ? variant.options[selected].name : QString()));
  QList<QPushButton*> chips;
  for (int i = 0; i < variant.options.size(); ++i) {
    const quelva::ProductVariantOption& option = variant.options[i];
    QPushButton* chip = selectorChip(option.name, i == selected);
    if (option.type == quelva::VariantOptionType::color) {
      QPixmap dot(14, 14);
      // A new pixmap's contents are undefined until filled; a value that is no colour fills it
      // with full transparency, so the chip has a blank icon.
      dot.fill(QColor::fromRgba(variantOptionArgb(option.value)));
      chip->setIcon(QIcon(dot));
    }
    // Everything is captured by value, since the constructor's references may be gone by the time
    // of a click.
    connect(chip, &QPushButton::clicked, this, [variant, path, i, onChanged] {
      onChanged(variantPathAfterTap(variant, path, i));
    });
    chips << chip;
  }
  column->addWidget(chipRows(chips));
  if (selected >= 0 && variant.options[selected].child) {
    const QString name = variant.options[selected].name;
    // Each level sees only its own part of the path. For {Red, Large, Cotton} the child gets
    // {Large, Cotton}; if Small is tapped there it reports {Small, Cotton}, and the name put in
    // front makes {Red, Small, Cotton}.
    const QStringList childPath = path.size() >= 2 ? path.mid(1) : QStringList{};
    auto* child = new ProductVariantSelector(*variant.options[selected].child, childPath,
                                             [name, onChanged](QStringList sub) {
                                               // Clearing any level clears the whole path.
                                               if (sub.isEmpty()) return onChanged({});
                                               sub.prepend(name);
                                               onChanged(sub);
                                             });
    // Replaces the object name set by the child's own constructor, so nested choosers can be told
    // apart by option.
    child->setObjectName(QStringLiteral("child-") + name);
    column->addWidget(child);
  }
}

ProductOfferSelector::ProductOfferSelector(const QList<quelva::ProductOffer>& offers,
                                           const std::optional<quelva::ProductOffer>& selected,
                                           std::function<void(quelva::ProductOffer)> onChanged, QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("productOfferSelector"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->addWidget(selectorHeader(LocaleSettings::instance().currentTranslations().createOrUpdateOrderForm().items().offers(), selected ? selected->title : QString()));
  QList<QPushButton*> chips;
  for (const quelva::ProductOffer& offer : offers) {
    // Offers are compared by code, so two offers with the same title are still told apart.
    const bool isSelected = selected && selected->code == offer.code;
    QPushButton* chip = selectorChip(offer.title, isSelected);
    connect(chip, &QPushButton::clicked, this, [offer, isSelected, onChanged] {
      onChanged(isSelected ? quelva::ProductOffer{} : offer);
    });
    chips << chip;
  }
  column->addWidget(chipRows(chips));
}

ProductAddonSelector::ProductAddonSelector(const QList<quelva::ProductAddon>& addons,
                                           const std::optional<QMap<QString, Number>>& selected,
                                           std::function<void(QMap<QString, Number>)> onChanged, QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("productAddonSelector"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  // Without addons the widget stays empty, with no header either.
  if (addons.isEmpty()) return;
  const QMap<QString, Number> working = selected.value_or(QMap<QString, Number>{});
  double total = 0;
  for (auto it = working.cbegin(); it != working.cend(); ++it) {
    const auto addon = std::find_if(addons.cbegin(), addons.cend(),
                                    [&](const quelva::ProductAddon& a) { return a.title == it.key(); });
    // Two of an addon at 2.50 and three at 1.00 make 8.00. A chosen title that is no longer among
    // the addons, or has no price, adds nothing here but still counts in the badge's number of
    // selections.
    if (addon != addons.cend() && addon->price) total += addon->price->toDouble() * it.value().toDouble();
  }
  QString badge;
  if (!working.isEmpty()) badge = LocaleSettings::instance().currentTranslations().createOrUpdateOrderForm().items().selectedCount(QString::number(working.size()));
  if (total > 0) badge += QStringLiteral("  ") + signedMoneyText(MoneyForm::orderFormAmount, u'+', total);
  column->addWidget(selectorHeader(LocaleSettings::instance().currentTranslations().createOrUpdateOrderForm().items().addons(), badge));
  QList<QPushButton*> chips;
  for (const quelva::ProductAddon& addon : addons) {
    const qint64 quantity = working.value(addon.title, Number(0)).toInt();
    QPushButton* chip =
        selectorChip(quantity > 0 ? addon.title + QStringLiteral(" x") + QString::number(quantity) : addon.title,
                     quantity > 0);
    connect(chip, &QPushButton::clicked, this, [this, addon, quantity, working, onChanged] {
      // The quantity dialog: minus and plus within 0..max, min applied on save.
      auto shown = std::make_shared<qint64>(quantity);
      auto* content = new QWidget;
      auto* row = new QHBoxLayout(content);
      auto* minus = new QPushButton(QStringLiteral("−"));
      auto* value = new QLabel(QString::number(*shown));
      auto* plus = new QPushButton(QStringLiteral("+"));
      value->setObjectName(QStringLiteral("addonQuantity"));
      row->addWidget(minus);
      row->addWidget(value, 1, Qt::AlignCenter);
      row->addWidget(plus);
      const auto refresh = [=] {
        value->setText(QString::number(*shown));
        minus->setEnabled(*shown > 0);
        // A quantity already at or above the maximum disables plus; without a maximum there is no
        // upper stop.
        plus->setEnabled(!addon.max || *shown < addon.max->toInt());
      };
      refresh();
      connect(minus, &QPushButton::clicked, content, [=] {
        *shown = std::max<qint64>(0, *shown - 1);
        refresh();
      });
      connect(plus, &QPushButton::clicked, content, [=] {
        *shown = *shown + 1;
        if (addon.max) *shown = std::min<qint64>(*shown, addon.max->toInt());
        refresh();
      });
      const Translations& texts = LocaleSettings::instance().currentTranslations();
      auto* cancel = new QPushButton(texts.app().general().cancel());
      auto* save = new QPushButton(texts.app().general().save());
      auto* title = new QLabel(addon.title);
      IconDialog* dialog = SnackbarContextX::showIconDialog(this, title, content, {cancel, save});
      connect(cancel, &QPushButton::clicked, dialog, &ModalOverlay::dismiss);
      connect(save, &QPushButton::clicked, dialog, [=] {
        // The dialog goes first because the callback may make the caller replace this chooser. The
        // reported map starts from the whole earlier choice, so the other addons keep their
        // quantities.
        dialog->dismiss();
        onChanged(addonsAfterQuantity(working, addon, *shown));
      });
    });
    chips << chip;
  }
  column->addWidget(chipRows(chips));
}

}  // namespace ravureda

#include "moc_product_selectors.cpp"
