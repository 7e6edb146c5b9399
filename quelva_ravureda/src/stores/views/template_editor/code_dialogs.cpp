/*
 * Provides two modal editors, one for a JSON props schema and one for component JavaScript, with
 * the highlighter and code font they need. Each has a coroutine that opens it, waits for its
 * closed signal and returns the answer, where nullopt means it was closed without applying. The
 * schema text must parse to a JSON object before its dialog closes with an answer, while the
 * JavaScript is handed over as typed. In both, the answer is stored before the dismissal, since
 * the waiting side reads it once closed arrives.
 */
#include "quelva_ravureda/src/stores/views/template_editor/code_dialogs.h"

#include "quelva/core/format_error.h"
#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_desktop_update.h"
#include "quelva_ravureda/i18n/strings_g.h"
#include "quelva_ravureda/i18n/strings_template_editor.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/widgets/side_panel.h"

#include <QFile>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextCharFormat>
#include <QVBoxLayout>

#include <memory>

#include <qcorosignal.h>

namespace ravureda {

namespace {

// Looked up on each call, so a dialog opened after a language change gets the new texts.
const auto& codeDialogTexts() { return LocaleSettings::instance().currentTranslations().templateEditor(); }

}  // namespace

// Sets either the schema or the problem, never both. The text {"a": 1} yields a schema, [1] parses
// but is notAnObject, and {"a": yields invalidJson with the reader's message. Only FormatException
// is turned into a result; other exceptions pass through.
PropsSchemaParse parsePropsSchemaText(const QString& text) {
  try {
    const quelva::Json value = quelva::Json::parse(text);
    if (!value.isObject()) return {std::nullopt, PropsSchemaParse::Problem::notAnObject, {}};
    return {value, std::nullopt, {}};
  } catch (const quelva::FormatException& failure) {
    return {std::nullopt, PropsSchemaParse::Problem::invalidJson, failure.message()};
  }
}

// Meant for a failed parse: whatever is not invalidJson, even a result with no problem, gets the
// "not an object" text.
QString propsSchemaProblemText(const PropsSchemaParse& parsed) {
  if (parsed.problem == PropsSchemaParse::Problem::invalidJson)
    return codeDialogTexts().invalidJson(parsed.readerMessage);
  return codeDialogTexts().schemaNotObject();
}

PropsSchemaEditorDialog::PropsSchemaEditorDialog(QWidget* context, const quelva::Json& schema)
    : ModalOverlay(context, false) {
  setObjectName(QStringLiteral("propsSchemaEditor"));
  const auto& texts = codeDialogTexts();
  card()->setFixedWidth(640);
  auto* column = new QVBoxLayout(card());
  column->setContentsMargins(24, 20, 24, 16);
  column->setSpacing(12);
  auto* title = new QLabel(texts.propsSchemaTitle());
  nameDraft(title);
  QFont titleFont = title->font();
  titleFont.setPixelSize(20);
  titleFont.setWeight(QFont::DemiBold);
  title->setFont(titleFont);
  column->addWidget(title);
  auto* note = new QLabel(texts.propsSchemaNote());
  note->setWordWrap(true);
  column->addWidget(note);
  editor_ = new QPlainTextEdit;
  editor_->setObjectName(QStringLiteral("propsSchemaText"));
  // Code reads left to right even when the interface is in Arabic.
  editor_->setLayoutDirection(Qt::LeftToRight);
  QFont mono = templateCodeFont(12);
  editor_->setFont(mono);
  const int line = QFontMetrics(mono).lineSpacing();
  // The height follows the font: with a line spacing of 16 pixels the field is between 208 and 272
  // pixels high, and longer text scrolls.
  editor_->setMinimumHeight(line * 12 + 16);
  editor_->setMaximumHeight(line * 16 + 16);
  // A schema that is not an object is shown as an empty one, so editing starts from text that
  // "Apply" would accept.
  editor_->setPlainText((schema.isObject() ? schema : quelva::Json::object()).dumpString(2));
  column->addWidget(editor_);
  error_ = new QLabel;
  error_->setObjectName(QStringLiteral("propsSchemaError"));
  error_->setWordWrap(true);
  // Left to guess the format, the label could render a message with tag-like characters as rich
  // text.
  error_->setTextFormat(Qt::PlainText);
  error_->setStyleSheet(QStringLiteral("color: %1;").arg(currentTheme().colorScheme.error.name()));
  error_->hide();
  column->addWidget(error_);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  cancel_ = new QPushButton(texts.propsSchemaCancel());
  cancel_->setObjectName(QStringLiteral("propsSchemaCancel"));
  cancel_->setFlat(true);
  // Leaves answer_ untouched, so the caller sees no new schema.
  connect(cancel_, &QPushButton::clicked, this, [this] { dismiss(); });
  buttons->addWidget(cancel_);
  apply_ = new QPushButton(texts.propsSchemaApply());
  apply_->setObjectName(QStringLiteral("propsSchemaApply"));
  connect(apply_, &QPushButton::clicked, this, [this] { apply(); });
  buttons->addWidget(apply_);
  column->addLayout(buttons);
  // The dialog shows itself, so a caller has only to construct it and wait for it to close.
  show();
  raise();
  editor_->setFocus();
}

void PropsSchemaEditorDialog::apply() {
  // The message stays until the next "Apply", whatever is typed meanwhile.
  PropsSchemaParse parsed = parsePropsSchemaText(editor_->toPlainText());
  if (!parsed.schema) {
    error_->setText(propsSchemaProblemText(parsed));
    error_->show();
    return;
  }
  // Stored before dismiss(), because the coroutine waiting on closed reads answer() as soon as it
  // resumes.
  answer_ = std::move(parsed.schema);
  dismiss();
}

// The schema is taken by value, as a coroutine may outlive its caller's arguments. The context is
// used only before the first wait.
QCoro::Task<std::optional<quelva::Json>> showPropsSchemaEditorDialog(QWidget* context, quelva::Json schema) {
  // A guarded pointer, since the dialog may be destroyed during the wait; that counts as no
  // answer.
  QPointer<PropsSchemaEditorDialog> dialog(new PropsSchemaEditorDialog(context, schema));
  // A dialog that has already closed will not emit again, so waiting for it could hang.
  if (dialog && !dialog->isClosed()) co_await qCoro(dialog.data(), &ModalOverlay::closed);
  std::optional<quelva::Json> answer = dialog ? dialog->answer() : std::nullopt;
  co_return answer;
}

// ---------------------------------------------------------------------------

namespace {

struct JavaScriptRule {
  QRegularExpression pattern;
  QTextCharFormat format;
};

QTextCharFormat javaScriptFormat(const QColor& color, bool bold = false, bool italic = false) {
  QTextCharFormat format;
  format.setForeground(color);
  if (bold) format.setFontWeight(QFont::Bold);
  format.setFontItalic(italic);
  return format;
}

// The order is a rule: a later match overwrites an earlier one, so a keyword inside quotes takes
// the string colour. The line comment rule must stay last, because highlightBlock() borrows its
// format for block comments. The list is built once, with colours picked for the theme in use at
// that first call.
const QList<JavaScriptRule>& javaScriptRules() {
  static const QList<JavaScriptRule> rules = [] {
    // Lightness runs from 0 to 255, so a surface in the lower half counts as dark.
    const bool dark = currentTheme().colorScheme.surface.lightness() < 128;
    QList<JavaScriptRule> out;
    const QString keywords = QStringLiteral(
        "\\b(?:async|await|break|case|catch|class|const|continue|debugger|default|delete|do|else|export|extends|"
        "finally|for|function|if|import|in|instanceof|let|new|of|return|static|super|switch|this|throw|try|typeof|"
        "var|void|while|with|yield|true|false|null|undefined)\\b");
    out.append({QRegularExpression(keywords), javaScriptFormat(dark ? QColor(0xC6, 0x78, 0xDD) : QColor(0x7C, 0x3A, 0xED), true)});
    // The word boundaries keep digits within names plain: 1.5e3 matches as a whole, the 2 in item2
    // does not.
    out.append({QRegularExpression(QStringLiteral("\\b(?:0x[0-9A-Fa-f]+|\\d+(?:\\.\\d+)?(?:[eE][+-]?\\d+)?)\\b")),
                javaScriptFormat(dark ? QColor(0xD1, 0x9A, 0x66) : QColor(0xB4, 0x53, 0x09))});
    // A backslash is consumed together with the character after it, so an escaped quote does not
    // end the string.
    out.append({QRegularExpression(QStringLiteral("\"(?:[^\"\\\\]|\\\\.)*\"|'(?:[^'\\\\]|\\\\.)*'|`(?:[^`\\\\]|\\\\.)*`")),
                javaScriptFormat(dark ? QColor(0x98, 0xC3, 0x79) : QColor(0x04, 0x78, 0x57))});
    out.append({QRegularExpression(QStringLiteral("//[^\n]*")),
                javaScriptFormat(dark ? QColor(0x7F, 0x84, 0x8E) : QColor(0x6B, 0x72, 0x80), false, true)});
    return out;
  }();
  return rules;
}

}  // namespace

JavaScriptHighlighter::JavaScriptHighlighter(QTextDocument* document) : QSyntaxHighlighter(document) {}

// Qt calls this for one line at a time and carries a single integer from each line to the next.
// The rules are applied first and block comments last, so a comment covers whatever was coloured
// inside it.
void JavaScriptHighlighter::highlightBlock(const QString& text) {
  for (const JavaScriptRule& rule : javaScriptRules()) {
    QRegularExpressionMatchIterator matches = rule.pattern.globalMatch(text);
    while (matches.hasNext()) {
      const QRegularExpressionMatch match = matches.next();
      setFormat(int(match.capturedStart()), int(match.capturedLength()), rule.format);
    }
  }
  // Block comments run across lines: state 1 is "inside one".
  static const QRegularExpression open(QStringLiteral("/\\*"));
  static const QRegularExpression close(QStringLiteral("\\*/"));
  const QTextCharFormat comment = javaScriptRules().last().format;
  // Reset on every run, so a line whose comment was closed or removed stops passing on state 1.
  // When the state changes, Qt highlights the following line again.
  setCurrentBlockState(0);
  // After an unfinished comment the line starts inside it, at column 0. The first line has a
  // previous state of -1 and so searches normally.
  qsizetype start = previousBlockState() == 1 ? 0 : text.indexOf(open);
  while (start >= 0) {
    const QRegularExpressionMatch end = close.match(text, start);
    qsizetype length = 0;
    if (end.hasMatch()) {
      length = end.capturedEnd() - start;
    } else {
      setCurrentBlockState(1);
      length = text.size() - start;
    }
    setFormat(int(start), int(length), comment);
    start = text.indexOf(open, start + length);
  }
}

// The family is settled once per run: the installed one, else the font file if it exists and
// loads, else an empty name that selects the system's fixed font. The size is set afterwards, so
// it holds for all three.
QFont templateCodeFont(int pixelSize) {
  static const QString family = [] {
    const QString file = QStringLiteral("/usr/share/fonts/truetype/jetbrains-mono/JetBrainsMono-Regular.ttf");
    if (QFontDatabase::families().contains(QStringLiteral("JetBrains Mono"))) return QStringLiteral("JetBrains Mono");
    const int id = QFile::exists(file) ? QFontDatabase::addApplicationFont(file) : -1;
    const QStringList added = id >= 0 ? QFontDatabase::applicationFontFamilies(id) : QStringList{};
    return added.isEmpty() ? QString() : added.first();
  }();
  QFont font = family.isEmpty() ? QFontDatabase::systemFont(QFontDatabase::FixedFont) : QFont(family);
  font.setStyleHint(QFont::Monospace);
  // No ligatures: "<!--", "=>" or "!==" stay the characters that were typed
  // (text whose script needs shaping, as Arabic, is still shaped).
  font.setStyleStrategy(QFont::PreferNoShaping);
  font.setPixelSize(pixelSize);
  return font;
}

// Calls onDone at most once: with the text on "Apply", or with nullopt when the panel closes in
// another way. An empty onDone is allowed.
PanelRoute* openComponentCodeEditor(QWidget* context, const QString& code, bool narrow,
                                    std::function<void(std::optional<QString>)> onDone) {
  auto done = std::make_shared<std::function<void(std::optional<QString>)>>(std::move(onDone));
  // Shared by the "Apply" and closed handlers, so whichever runs first answers and the other stays
  // silent.
  auto answered = std::make_shared<bool>(false);
  PanelRoute* opened = showPanel(context, [&](PanelRoute& route) -> QWidget* {
    route.nameDraftAs(&TranslationsAppDesktopUpdateUnsavedOnQuitAr::componentCode);
    auto* editor = new QPlainTextEdit;
    editor->setObjectName(QStringLiteral("componentCodeEditor"));
    editor->setLayoutDirection(Qt::LeftToRight);
    editor->setFont(templateCodeFont(13));
    editor->setTabChangesFocus(false);
    editor->document()->setDocumentMargin(8);
    editor->setPlainText(code);
    // The document becomes its parent and deletes it, so no pointer is kept.
    new JavaScriptHighlighter(editor->document());
    const auto& general = LocaleSettings::instance().currentTranslations().g();
    auto* cancel = new QPushButton(general.cancel());
    cancel->setObjectName(QStringLiteral("componentCodeCancel"));
    cancel->setFlat(true);
    QPointer<PanelRoute> routeHandle(&route);
    QObject::connect(cancel, &QPushButton::clicked, &route, [routeHandle] {
      if (routeHandle) routeHandle->dismiss();
    });
    auto* apply = new QPushButton(general.apply());
    apply->setObjectName(QStringLiteral("componentCodeApply"));
    QObject::connect(apply, &QPushButton::clicked, &route, [routeHandle, editor, done, answered] {
      // A second click, arriving before the panel is gone, must not answer twice.
      if (*answered) return;
      *answered = true;
      // The text is read before the callback runs, as the callback might close the panel and take
      // the editor with it. For the same reason the route is checked again before it is dismissed.
      const QString text = editor->toPlainText();
      if (*done) (*done)(text);
      if (routeHandle) routeHandle->dismiss();
    });
    StandardPanelContent::Options options;
    if (!narrow) options.width = 720;
    options.actions = {cancel, apply};
    return new StandardPanelContent(route, editor, options);
  });
  // Covers "Cancel" and every other way of closing. After "Apply" the flag is already set, so the
  // dismissal does not report nullopt on top of the text.
  QObject::connect(opened, &ModalOverlay::closed, opened, [done, answered] {
    if (*answered) return;
    *answered = true;
    if (*done) (*done)(std::nullopt);
  });
  return opened;
}

QCoro::Task<std::optional<QString>> showComponentCodeEditorDialog(QWidget* context, QString code, bool narrow) {
  // Held jointly with the callback, so the callback can write to it whatever has become of this
  // coroutine. It stays nullopt if the panel is destroyed without answering.
  auto answer = std::make_shared<std::optional<QString>>();
  QPointer<PanelRoute> route(
      openComponentCodeEditor(context, code, narrow, [answer](std::optional<QString> text) { *answer = std::move(text); }));
  if (route && !route->isClosed()) co_await qCoro(route.data(), &ModalOverlay::closed);
  std::optional<QString> result = *answer;
  co_return result;
}

}  // namespace ravureda

#include "moc_code_dialogs.cpp"
