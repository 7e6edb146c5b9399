/*
 * Shows the store's four theme colours, two for the light and two for the dark mode, and edits one
 * at a time as hex text. The table in storeColorRows ties each slot to its texts and names, and
 * both the page and the dialog read from it. An edit button passes its slot to openColorDialog,
 * which starts from the stored colour. The save then puts the new colour into the decoration of
 * the fresh store, so it does not write back the decoration the dialog was opened on.
 */
#include "quelva_ravureda/src/store_settings/sections/colors_settings_view.h"

#include "quelva/stores/store.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_general.h"
#include "quelva_ravureda/i18n/strings_settings_view.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/store_settings/sections/settings_form_fields.h"
#include "quelva_ravureda/src/store_settings/store_settings_edits.h"
#include "quelva_ravureda/src/widgets/color_picker_dialog.h"
#include "quelva_ravureda/src/widgets/form_dialog.h"
#include "quelva_ravureda/src/widgets/line_icon.h"

#include <QAction>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace ravureda {

namespace {

const Translations& colorsTexts() { return LocaleSettings::instance().currentTranslations(); }

// The filled circle of a colour row, in the stored colour (alpha kept).
class StoreColorCircle final : public QWidget {
 public:
  // Only the low 32 bits count, read as alpha, red, green, blue. 4278190080 is 0xFF000000, opaque
  // black, and -16777216 gives the same colour because the mask drops the sign bits.
  // QColor::fromRgba is needed to keep the alpha, which the QColor constructor taking a QRgb
  // ignores.
  explicit StoreColorCircle(qint64 argb) : color_(QColor::fromRgba(QRgb(quint32(quint64(argb) & 0xFFFFFFFFu)))) {
    setFixedSize(32, 32);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(currentTheme().colorScheme.outline, 1));
    painter.setBrush(color_);
    // The 1 wide pen is drawn centred on the edge, half of it outside. Moving each side in by 1
    // makes a 30 by 30 circle in the 32 by 32 widget, so the outline is not cut off.
    painter.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
  }

 private:
  QColor color_;
};

// Texts are held as functions and not as strings, because the table is built once while the
// language can change; they are looked up when a row or dialog is made. `name` ends the edit
// button's object name, as in colorEdit_primary, and `serverField` names the dialog's form field.
struct StoreColorRow {
  StoreColorSlot slot;
  const char* name;
  QString (*title)(const Translations&);
  QString (*subtitle)(const Translations&);
  QString (*field)(const Translations&);
  const char* serverField;
};

// The order matters: renderStore takes the rows by index, 0 and 1 above the dark mode heading, 2
// and 3 below it. The list is static and never changed, so references to its rows stay valid after
// the caller returns.
const QList<StoreColorRow>& storeColorRows() {
  static const QList<StoreColorRow> rows{
      {StoreColorSlot::primary, "primary", [](const Translations& t) { return t.settingsView().colors().primaryColor(); },
       [](const Translations& t) { return t.settingsView().colors().usedMainElementsButtons(); },
       [](const Translations& t) { return t.settingsView().colors().primaryField(); }, "primaryColor"},
      {StoreColorSlot::secondary, "secondary",
       [](const Translations& t) { return t.settingsView().colors().secondaryColor(); },
       [](const Translations& t) { return t.settingsView().colors().usedSecondaryElementsImportant(); },
       [](const Translations& t) { return t.settingsView().colors().secondaryField(); }, "secondaryColor"},
      {StoreColorSlot::primaryDark, "primaryDark",
       [](const Translations& t) { return t.settingsView().colors().primaryColorDarkMode(); },
       [](const Translations& t) { return t.settingsView().colors().usedMainElementsDark(); },
       [](const Translations& t) { return t.settingsView().colors().primaryDarkField(); }, "primaryDarkColor"},
      {StoreColorSlot::secondaryDark, "secondaryDark",
       [](const Translations& t) { return t.settingsView().colors().secondaryColorDarkMode(); },
       [](const Translations& t) { return t.settingsView().colors().usedSecondaryElementsDark(); },
       [](const Translations& t) { return t.settingsView().colors().secondaryDarkField(); }, "secondaryDarkColor"},
  };
  return rows;
}

const StoreColorRow& storeColorRow(StoreColorSlot slot) {
  for (const StoreColorRow& row : storeColorRows())
    if (row.slot == slot) return row;
  // A slot without a row of its own falls back to the primary colour's row.
  return storeColorRows().first();
}

QLabel* storeColorTitle(const QString& text) {
  auto* label = new QLabel(text);
  label->setTextFormat(Qt::PlainText);
  return label;
}

// The slot's colour laid over the decoration the platform holds.
IntegrationSaver::UpdateBuilder storeColorUpdate(StoreColorSlot slot, qint64 argb) {
  // The slot and colour are captured by value, since the update is built after the dialog's submit
  // handler has returned.
  return [slot, argb](const quelva::Store& fresh) {
    return decorationUpdate(decorationWithColor(fresh.decoration, slot, argb));
  };
}

}  // namespace

ColorsSettingsView::ColorsSettingsView(SettingsPageServices services, QString storeId, QWidget* parent)
    : SettingsPageFrame(std::move(services), std::move(storeId),
                        [] { return colorsTexts().settingsView().colors().primaryColor(); }, parent) {
  setObjectName(QStringLiteral("ColorsSettingsView"));
  // The first render waits for this constructor, as the base's constructor could not reach the
  // renderStore defined here.
  render();
}

void ColorsSettingsView::renderStore(const quelva::Store& store, QVBoxLayout& card) {
  const Translations& texts = colorsTexts();
  const auto colorRow = [&](const StoreColorRow& row) {
    // The click handler takes the slot by value: it outlives this call, while the lambda around it
    // captures by reference and is used only within it.
    QWidget* edit = settingsRowButton(LineIcon::edit, QStringLiteral("colorEdit_") + QString::fromLatin1(row.name),
                                      texts.app().general().edit(), [this, slot = row.slot] { openColorDialog(slot); });
    card.addWidget(settingsRow(new StoreColorCircle(storeColor(store.decoration, row.slot)),
                               storeColorTitle(row.title(texts)), row.subtitle(texts), {edit}));
  };
  colorRow(storeColorRows()[0]);
  card.addWidget(settingsRowDivider());
  colorRow(storeColorRows()[1]);
  card.addWidget(settingsRowDivider());
  QWidget* heading = settingsRow(settingsRowIcon(LineIcon::palette),
                                 storeColorTitle(texts.settingsView().colors().darkModeColors()),
                                 texts.settingsView().colors().customizeColorsDarkMode());
  // The heading shares the look of a row but has no action, and disabling it keeps it from taking
  // input.
  heading->setEnabled(false);
  card.addWidget(heading);
  colorRow(storeColorRows()[2]);
  card.addWidget(settingsRowDivider());
  colorRow(storeColorRows()[3]);
}

FormDialog* ColorsSettingsView::openColorDialog(StoreColorSlot slot) {
  const std::optional<quelva::Store> store = openStore();
  // With no store open there is no colour to start from, so no dialog is made.
  if (!store) return nullptr;
  const StoreColorRow& row = storeColorRow(slot);
  const QString start = colorHexText(storeColor(store->decoration, slot));
  // A shared cell for the field pointer: the builder writes it later and onSubmit reads it, each
  // through its own copy of the shared_ptr.
  auto field = std::make_shared<FormTextField*>(nullptr);

  FormDialog::Options options;
  options.form.showHeader = false;
  // Not shown above the field, which says it: the dialog's draft is named by it.
  options.form.title = row.title(colorsTexts());
  // Capturing `row` by reference is sound only because it points into the static table; a
  // reference to a local would dangle once this function returns.
  options.form.builder = [field, start, &row](FormKey& key) {
    FormTextField* input = settingsTextField(key, row.field(colorsTexts()), QString::fromLatin1(row.serverField),
                                             {requiredCheck(), colorHexCheck()}, start);
    input->setObjectName(QStringLiteral("colorValue"));
    QAction* pick = input->edit()->addAction(lineIcon(LineIcon::palette, currentTheme().colorScheme.primary, 18),
                                             QLineEdit::TrailingPosition);
    pick->setObjectName(QStringLiteral("colorPick"));
    // The field is the connection's context, so the handler goes with it, and the line edit is
    // passed on as a guarded pointer.
    QObject::connect(pick, &QAction::triggered, input, [edit = QPointer<QLineEdit>(input->edit())] {
      pickColorIntoField(edit);
    });
    *field = input;
    return input;
  };
  options.form.onSubmit = [page = QPointer<ColorsSettingsView>(this), field, slot] {
    // The form checked the text before the submit runs.
    const qint64 argb = readColorHex((*field)->text()).value_or(0);
    // If the page has been destroyed in the meantime, page.data() is null and a null frame is
    // handed on.
    return saveSettingsDialog(QPointer<SettingsPageFrame>(page.data()), storeColorUpdate(slot, argb));
  };
  auto* dialog = new FormDialog(window(), std::move(options));
  dialog->setObjectName(QStringLiteral("colorDialog"));
  dialog->show();
  return dialog;
}

}  // namespace ravureda

#include "moc_colors_settings_view.cpp"
