#pragma once
// Every copy button goes through here: the text goes to the clipboard, and
// the merchant hears "copied" only when the clipboard really holds it; a
// machine without a clipboard (or one that refused the text) gets the
// failure text instead.

#include <QString>

class QWidget;

namespace ravureda {

class ClipboardService;

// Puts `text` on `clipboard`; true when the clipboard then holds it.
[[nodiscard]] bool copyToClipboard(ClipboardService& clipboard, const QString& text);

// Copies, then tells it over `context`: `copiedText` as a success, or the
// common failure text. True when the text was copied.
bool copyAndTell(QWidget* context, ClipboardService& clipboard, const QString& text, const QString& copiedText);

// The common failure text, for a screen that tells a copy its own way.
[[nodiscard]] QString copyFailedText();

}  // namespace ravureda
