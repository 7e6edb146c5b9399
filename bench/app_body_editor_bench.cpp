// One keystroke in the body editor on a long body (2,000 nodes): the text
// change is read back into the document and the sheet writes its Markdown,
// which must fit in a frame (16 ms).

#include "quelva_ravureda/rich_text_editor/editor_configs/demo_mobile_editing_android/quelva_product_body_editor.h"
#include "quelva_ravureda/src/stores/views/product/product_body_editor/product_body_editor.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTextCursor>

namespace {

QList<ravureda::BodyNode> bodyEditorBenchNodes() {
  using namespace ravureda;
  QList<BodyNode> nodes;
  for (int i = 0; nodes.size() < 2000; ++i) {
    nodes.append(BodyNode::make(BodyParagraph{AttributedText(QStringLiteral("Section %1").arg(i)), BodyBlockType::Header2, {}}));
    AttributedText text(QStringLiteral("A bold claim with italics and more words %1.").arg(i));
    text.addSpan(BodyAttribution::Bold, 2, 6);
    text.addSpan(BodyAttribution::Italics, 18, 25);
    nodes.append(BodyNode::make(BodyParagraph{text}));
    nodes.append(BodyNode::make(BodyListItem{BodyListType::Unordered, AttributedText(QStringLiteral("item")), 0}));
    nodes.append(BodyNode::make(BodyHorizontalRule{}));
  }
  return nodes;
}

void BM_BodyEditorKeystroke(benchmark::State& state) {
  ravureda::BodyDocument document(bodyEditorBenchNodes());
  QString markdown;
  ravureda::QuelvaProductBodyEditor editor(&document, [&markdown](ravureda::BodyDocument& changed) {
    markdown = ravureda::productBodyMarkdown(changed);
  });
  editor.resize(800, 600);
  editor.show();
  QApplication::processEvents();
  editor.setSelection(ravureda::BodySelection::collapsed({document.nodes()[1001].id, 3}));
  for (auto _ : state) {
    QTextCursor cursor = editor.textEdit()->textCursor();
    cursor.insertText(QStringLiteral("x"));
    benchmark::DoNotOptimize(markdown);
  }
}
BENCHMARK(BM_BodyEditorKeystroke)->Unit(benchmark::kMillisecond);

}  // namespace
