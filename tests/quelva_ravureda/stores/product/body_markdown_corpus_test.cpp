// CommonMark's own examples as bodies other clients stored: read and written
// again, the storefront's CommonMark shows every word and character in their
// order, every picture and every hard break it showed before. The body's
// limits (raw HTML, link titles, image sizes) are listed in data/commonmark.

#include "quelva_ravureda/src/stores/views/product/body_markdown_reader.h"
#include "quelva_ravureda/src/stores/views/product/body_markdown_writer.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QStringList>

#include <cmark.h>

namespace ravureda {
namespace {

struct CorpusExample {
  int number = 0;
  QString markdown;
};

QList<CorpusExample> corpusExamples() {
  QFile file(QStringLiteral(QUELVA_SOURCE_DIR "/tests/quelva_ravureda/stores/product/data/commonmark/commonmark-0.31.2.md"));
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
  const QString fence(32, u'`');
  QList<CorpusExample> examples;
  for (qsizetype i = 0; i < lines.size(); ++i) {
    if (lines[i] != fence + QStringLiteral(" example")) continue;
    QStringList input;
    for (++i; i < lines.size() && lines[i] != QStringLiteral("."); ++i) input.append(lines[i]);
    while (i < lines.size() && lines[i] != fence) ++i;
    QString markdown = input.join(u'\n');
    if (!input.isEmpty()) markdown += u'\n';
    examples.append({int(examples.size()) + 1, markdown.replace(QStringLiteral("→"), QStringLiteral("\t"))});
  }
  return examples;
}

// What the storefront shows of a Markdown text, as its CommonMark reads it.
struct CorpusShown {
  QStringList words;
  QStringList pictures;  // address, then description
  int hardBreaks = 0;
  bool rawHtml = false;
};

CorpusShown corpusShown(const QString& markdown) {
  const QByteArray utf8 = markdown.toUtf8();
  cmark_node* root = cmark_parse_document(utf8.constData(), size_t(utf8.size()), CMARK_OPT_DEFAULT);
  CorpusShown shown;
  QString text;
  QString alt;
  int inImage = 0;
  cmark_iter* walk = cmark_iter_new(root);
  cmark_event_type event;
  while ((event = cmark_iter_next(walk)) != CMARK_EVENT_DONE) {
    cmark_node* node = cmark_iter_get_node(walk);
    const bool enter = event == CMARK_EVENT_ENTER;
    const char* literal = cmark_node_get_literal(node);
    QString& into = inImage > 0 ? alt : text;
    switch (cmark_node_get_type(node)) {
      case CMARK_NODE_HTML_BLOCK:
      case CMARK_NODE_HTML_INLINE: shown.rawHtml = true; break;
      case CMARK_NODE_TEXT:
      case CMARK_NODE_CODE:
      case CMARK_NODE_CODE_BLOCK: into += QString::fromUtf8(literal) + (cmark_node_get_type(node) == CMARK_NODE_CODE_BLOCK ? QStringLiteral(" ") : QString()); break;
      case CMARK_NODE_SOFTBREAK: into += u' '; break;
      case CMARK_NODE_LINEBREAK:
        into += u' ';
        if (inImage == 0) ++shown.hardBreaks;
        break;
      case CMARK_NODE_IMAGE:
        if (enter) {
          ++inImage;
        } else if (--inImage == 0) {
          shown.pictures.append(QString::fromUtf8(cmark_node_get_url(node)));
          shown.pictures.append(alt.simplified());
          alt.clear();
        }
        break;
      default:
        // Blocks stand apart on the page.
        if (cmark_node_get_type(node) < CMARK_NODE_FIRST_INLINE && inImage == 0) text += u' ';
        break;
    }
  }
  cmark_iter_free(walk);
  cmark_node_free(root);
  static const QRegularExpression space(QStringLiteral("\\s+"));
  shown.words = text.split(space, Qt::SkipEmptyParts);
  return shown;
}

TEST(BodyMarkdownCorpus, CommonMarksExamplesShowTheSameAfterASave) {
  const QList<CorpusExample> examples = corpusExamples();
  ASSERT_EQ(examples.size(), 655);
  int compared = 0;
  for (const CorpusExample& example : examples) {
    const CorpusShown before = corpusShown(example.markdown);
    if (before.rawHtml) continue;
    ++compared;
    const QString saved = serializeBodyDocumentToMarkdown(readMarkdownBodyNodes(example.markdown));
    const CorpusShown after = corpusShown(saved);
    const auto trace = [&] {
      return QStringLiteral("example %1:\n%2\nsaved as:\n%3").arg(example.number).arg(example.markdown, saved).toStdString();
    };
    EXPECT_EQ(after.words, before.words) << trace();
    EXPECT_EQ(after.pictures, before.pictures) << trace();
    // Parts of a quote are joined by hard breaks, so there may be more.
    EXPECT_GE(after.hardBreaks, before.hardBreaks) << trace();
  }
  EXPECT_GT(compared, 550);
}

}  // namespace
}  // namespace ravureda
