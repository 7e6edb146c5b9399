#include "quelva_ravureda/src/store_settings/sections/domain_settings_view.h"

#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/core/url_launcher.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace ravureda {

namespace {

// One line of the tile: the text in monospace, cut at the end, and its copy
// button.
QToolButton* dnsRecordLine(QVBoxLayout* column, const QString& text, const QString& name) {
  auto* line = new QHBoxLayout;
  line->setSpacing(4);
  auto* label = new QLabel;
  label->setObjectName(name);
  label->setTextFormat(Qt::PlainText);
  QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  mono.setPointSizeF(9);
  label->setFont(mono);
  const QString shown = text.isEmpty() ? QStringLiteral("—") : text;
  label->setToolTip(text);
  label->setMinimumWidth(40);
  label->setText(label->fontMetrics().elidedText(shown, Qt::ElideRight, 260));
  line->addWidget(label, 1);
  auto* copy = new QToolButton;
  copy->setObjectName(name + QStringLiteral("Copy"));
  copy->setAutoRaise(true);
  copy->setMinimumSize(28, 28);
  copy->setIcon(lineIcon(LineIcon::copy, currentTheme().colorScheme.onSurface, 16));
  copy->setEnabled(!text.isEmpty());
  line->addWidget(copy);
  column->addLayout(line);
  return copy;
}

}  // namespace

DnsRecordTile::DnsRecordTile(DnsRecord record, ClipboardService& clipboard, QWidget* parent)
    : QWidget(parent), record_(std::move(record)), clipboard_(clipboard) {
  setObjectName(QStringLiteral("dnsRecordTile"));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(8, 6, 8, 6);
  row->setSpacing(10);
  auto* type = new QLabel(record_.type);
  type->setObjectName(QStringLiteral("dnsRecordType"));
  type->setTextFormat(Qt::PlainText);
  type->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  type->setStyleSheet(QStringLiteral("QLabel { border: 1px solid %1; border-radius: 6px; padding: 2px 6px; }")
                          .arg(currentTheme().colorScheme.outline.name(QColor::HexArgb)));
  row->addWidget(type, 0, Qt::AlignTop);
  auto* column = new QVBoxLayout;
  column->setSpacing(2);
  copyHost_ = dnsRecordLine(column, record_.host, QStringLiteral("dnsRecordHost"));
  auto* divider = new QFrame;
  divider->setFixedHeight(1);
  divider->setStyleSheet(QStringLiteral("background: %1;").arg(currentTheme().roles.divider.name(QColor::HexArgb)));
  column->addWidget(divider);
  copyValue_ = dnsRecordLine(column, record_.value, QStringLiteral("dnsRecordValue"));
  row->addLayout(column, 1);
  connect(copyHost_, &QToolButton::clicked, this, [this] { copy(record_.host); });
  connect(copyValue_, &QToolButton::clicked, this, [this] { copy(record_.value); });
}

void DnsRecordTile::copy(const QString& text) {
  if (text.isEmpty()) return;
  clipboard_.setText(text);
  const QString copied = LocaleSettings::instance().currentTranslations().app().general().copy();
  SnackbarContextX::showInfoSnackBar(this, copied + QStringLiteral(": ") + text);
}

}  // namespace ravureda

#include "moc_domain_settings_view.cpp"
