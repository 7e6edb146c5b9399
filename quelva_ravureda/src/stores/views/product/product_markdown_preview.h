#pragma once
// A light preview of a product body: the Markdown text line by line, with
// headings, bullets, rules and gaps told apart and everything else shown as
// it is written. It reads no inline Markdown, so "**", links and image lines
// show unchanged, and every text is plain text from data; line breaks it
// reads as the body's model does (bodyMarkdownLineShown), and a run of lines
// underlined with "=" or "-" is a heading, as the storefront shows it.

#include <QString>
#include <QWidget>

namespace ravureda {

class ProductMarkdownPreview final : public QWidget {
  Q_OBJECT

 public:
  explicit ProductMarkdownPreview(const QString& markdown = {}, QWidget* parent = nullptr);

  void setMarkdown(const QString& markdown);
  [[nodiscard]] const QString& markdown() const noexcept { return markdown_; }

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void rebuild();

  QString markdown_;
};

}  // namespace ravureda
