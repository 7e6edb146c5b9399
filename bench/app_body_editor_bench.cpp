// One keystroke in the body editor on a long body (2,000 nodes): the key
// pressed, the text change read back into the document and the sheet's
// Markdown written, until the event loop is quiet, which must fit in a
// frame (16 ms). The floor beside it, in the same iterations: a bare
// QTextEdit over the same body, the same key pressed, its document written
// as Markdown on every change.

#include "bench/bench_quiet.h"
#include "quelva_ravureda/rich_text_editor/editor_configs/demo_mobile_editing_android/quelva_product_body_editor.h"
#include "quelva_ravureda/src/stores/views/product/product_body_editor/product_body_editor.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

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
  // The floor: a bare text field over the same body, which writes its
  // Markdown on every change.
  QTextEdit floor;
  QString floorMarkdown;
  floor.setMarkdown(ravureda::productBodyMarkdown(document));
  QObject::connect(&floor, &QTextEdit::textChanged, &floor,
                   [&] { floorMarkdown = floor.document()->toMarkdown(); });
  floor.resize(800, 600);
  floor.show();
  bench_support::untilQuiet();
  editor.setSelection(ravureda::BodySelection::collapsed({document.nodes()[1001].id, 3}));
  QTextCursor middle(floor.document()->findBlockByNumber(floor.document()->blockCount() / 2));
  middle.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, 3);
  floor.setTextCursor(middle);
  bench_support::untilQuiet();
  bench_support::timeBesideFloor(state, {[&] { QTest::keyClick(editor.textEdit(), Qt::Key_X); }, {}, {}},
                                 {[&] { QTest::keyClick(&floor, Qt::Key_X); }, {}, {}});
  if (markdown.isEmpty() || floorMarkdown.isEmpty()) state.SkipWithError("a key wrote no Markdown");
}
BENCHMARK(BM_BodyEditorKeystroke)->Unit(benchmark::kMillisecond);

}  // namespace
