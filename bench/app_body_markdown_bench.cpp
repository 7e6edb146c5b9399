// Reading and writing a long product body (2,000 lines of headings, lists,
// quotes, images and paragraphs with markup): the body editor does both each
// time it opens and saves, so each should stay well under a frame (16 ms).
// And a body of quotes nested to any depth, read beside the parser alone on
// the same text: the reader's time grows with the text's length, as the
// parser's does.

#include "quelva_ravureda/src/stores/views/product/body_markdown_writer.h"
#include "quelva_ravureda/src/stores/views/product/body_markdown_reader.h"

#include <benchmark/benchmark.h>
#include <cmark.h>

#include <QString>

namespace {

QString bodyBenchMarkdown() {
  QString out;
  for (int i = 0; out.count(u'\n') < 2000; ++i) {
    out += QStringLiteral("## Section %1\n\n").arg(i);
    out += QStringLiteral("A **bold** claim with *italics*, `code` and [a link](https://q.dz/%1).\nSecond line.\n\n").arg(i);
    out += QStringLiteral("- first item\n  - nested item\n- second item\n\n1. one\n2. two\n\n");
    out += QStringLiteral("> quoted text\n> more\n\n![photo](https://cdn.q.dz/p/%1.png =300x200)\n\n---\n\n").arg(i);
  }
  return out;
}

void BM_ReadBody(benchmark::State& state) {
  const QString markdown = bodyBenchMarkdown();
  for (auto _ : state) benchmark::DoNotOptimize(ravureda::readMarkdownBodyNodes(markdown));
}
BENCHMARK(BM_ReadBody)->Unit(benchmark::kMillisecond);

void BM_WriteBody(benchmark::State& state) {
  const QList<ravureda::BodyNode> nodes = ravureda::readMarkdownBodyNodes(bodyBenchMarkdown());
  for (auto _ : state) benchmark::DoNotOptimize(ravureda::serializeBodyDocumentToMarkdown(nodes));
}
BENCHMARK(BM_WriteBody)->Unit(benchmark::kMillisecond);

// Two lines of `depth` nested quotes each, so the reader also steps over the
// markers of a continued line.
QString bodyBenchNestedQuotes(int depth) {
  return QStringLiteral("> ").repeated(depth) + QStringLiteral("Robe kabyle\n") + QStringLiteral("> ").repeated(depth) +
         QStringLiteral("brodée");
}

void BM_ReadNestedQuotes(benchmark::State& state) {
  const QString markdown = bodyBenchNestedQuotes(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(ravureda::readMarkdownBodyNodes(markdown));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ReadNestedQuotes)->Arg(50'000)->Arg(100'000)->Arg(200'000)->Unit(benchmark::kMillisecond)->Complexity();

// The floor: the parser alone on the same text, from the same QString.
void BM_CmarkNestedQuotes(benchmark::State& state) {
  const QString markdown = bodyBenchNestedQuotes(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    const QByteArray utf8 = markdown.toUtf8();
    cmark_node* root = cmark_parse_document(utf8.constData(), static_cast<size_t>(utf8.size()), CMARK_OPT_SOURCEPOS);
    benchmark::DoNotOptimize(root);
    cmark_node_free(root);
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_CmarkNestedQuotes)->Arg(50'000)->Arg(100'000)->Arg(200'000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
