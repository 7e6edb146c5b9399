// Reading and writing a long product body (2,000 lines of headings, lists,
// quotes, images and paragraphs with markup): the body editor does both each
// time it opens and saves, so each should stay well under a frame (16 ms).

#include "quelva_ravureda/src/stores/views/product/body_markdown_writer.h"
#include "quelva_ravureda/src/stores/views/product/body_markdown_reader.h"

#include <benchmark/benchmark.h>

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

}  // namespace
