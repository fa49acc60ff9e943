#include <QTest>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include <orvik/core/rom_code_reader.h>

// Every allocation of this program is counted, so a test can see how often a call allocates
// and how much memory it held at its peak: a search of 10 MB must not hold anything like
// 10 MB, and reading one line must not allocate at all.
namespace {

std::atomic<std::size_t> live_bytes{0};
std::atomic<std::size_t> peak_bytes{0};
std::atomic<std::size_t> allocations{0};

void* Allocate(std::size_t size) {
  // The size is kept in front of the block, so that delete knows what to subtract.
  auto* block = static_cast<std::max_align_t*>(std::malloc(size + sizeof(std::max_align_t)));
  if (!block) throw std::bad_alloc();
  *reinterpret_cast<std::size_t*>(block) = size;
  ++allocations;
  const std::size_t now = live_bytes += size;
  std::size_t peak = peak_bytes;
  while (now > peak && !peak_bytes.compare_exchange_weak(peak, now)) {
  }
  return block + 1;
}

void Release(void* pointer) {
  if (!pointer) return;
  auto* block = static_cast<std::max_align_t*>(pointer) - 1;
  live_bytes -= *reinterpret_cast<std::size_t*>(block);
  std::free(block);
}

}  // namespace

void* operator new(std::size_t size) {
  return Allocate(size);
}
void* operator new[](std::size_t size) {
  return Allocate(size);
}
void operator delete(void* pointer) noexcept {
  Release(pointer);
}
void operator delete[](void* pointer) noexcept {
  Release(pointer);
}
void operator delete(void* pointer, std::size_t) noexcept {
  Release(pointer);
}
void operator delete[](void* pointer, std::size_t) noexcept {
  Release(pointer);
}

namespace {

constexpr std::size_t kTextLength = 10'000'000;
// What a search may hold beyond the text, whatever its length.
constexpr std::size_t kWorkingMemory = 64 * 1024;

std::u16string Repeated(std::u16string_view piece) {
  std::u16string text;
  text.reserve(kTextLength + piece.size());
  while (text.size() < kTextLength) text += piece;
  return text;
}

// The peak of memory held while `work` ran, beyond what was held before it.
template <typename Work>
std::size_t PeakDuring(Work&& work) {
  const std::size_t before = live_bytes;
  peak_bytes = before;
  work();
  return peak_bytes - before;
}

}  // namespace

class TestRomCodeFinderBounds : public QObject {
  Q_OBJECT

 private slots:
  void tenMegabytesInBoundedMemory_data();
  void tenMegabytesInBoundedMemory();
  void foundCodesAreCapped();
  void readingOneLineAllocatesNothing_data();
  void readingOneLineAllocatesNothing();
};

// Texts made to keep a careless reader busy: one endless word, endless starts of each
// shape, endless codes.
void TestRomCodeFinderBounds::tenMegabytesInBoundedMemory_data() {
  QTest::addColumn<QString>("piece");
  QTest::addColumn<bool>("codes");  // the text is full of codes

  QTest::newRow("one word of digits") << "0" << false;
  QTest::newRow("one line of bytes") << "28 " << false;
  QTest::newRow("bytes literals never closed") << "b'" << false;
  QTest::newRow("brackets never closed") << "[ 40, " << false;
  QTest::newRow("kernel lines")
      << "[5.1] w1_bus_master1: Attaching one wire slave 28.02161f7444ee crc 9b\n"
      << true;
}

void TestRomCodeFinderBounds::tenMegabytesInBoundedMemory() {
  QFETCH(QString, piece);
  QFETCH(bool, codes);
  const std::u16string text = Repeated(piece.toStdU16String());

  std::size_t found = 0;
  const std::size_t scan = PeakDuring([&] {
    orvik::ForEachRomCode(text, {}, [&found](const orvik::FoundRomCode&) {
      ++found;
      return true;
    });
  });
  QVERIFY2(scan < kWorkingMemory, qPrintable(QString::number(scan)));
  QCOMPARE(found > 0, codes);

  const std::size_t one = PeakDuring([&] { (void)orvik::ReadOneRomCode(text); });
  QVERIFY2(one < kWorkingMemory, qPrintable(QString::number(one)));
}

void TestRomCodeFinderBounds::foundCodesAreCapped() {
  const std::u16string text = Repeated(u"28.E33966040000 ");
  QCOMPARE(orvik::FindRomCodes(text).size(), orvik::kMaxFoundRomCodes);
}

// A million lines are read one by one: the reader's work per line must not include the heap,
// whether the line holds a code or is refused.
void TestRomCodeFinderBounds::readingOneLineAllocatesNothing_data() {
  QTest::addColumn<QString>("line");
  QTest::addColumn<bool>("code");  // else refused
  QTest::newRow("clean") << "28 1D 3C 6B 05 00 00 9B" << true;
  QTest::newRow("wrong check byte") << "28 1D 3C 6B 05 00 00 9C" << true;
  QTest::newRow("kernel line")
      << "w1_master_driver w1_bus_master1: Attaching one wire slave 28.02161f7444ee crc 9b" << true;
  QTest::newRow("OWFS path") << "/uncached/bus.0/28.E33966040000/temperature" << true;
  QTest::newRow("DigiTemp") << "28ECEDC7050000F6 : DS18B20 Temperature Sensor" << true;
  QTest::newRow("a letter O for a zero") << "28 44 2O 82 3C FD E6 D0" << false;
  QTest::newRow("a byte of three digits") << "28 44 200 82 3C FD E6 D0" << false;
  QTest::newRow("separators mixed") << "28:44 20 82 3C FD E6 D0" << false;
  QTest::newRow("too few bytes") << "28 44 20 82 3C" << false;
  QTest::newRow("no code among words") << "hello world" << false;
}

void TestRomCodeFinderBounds::readingOneLineAllocatesNothing() {
  QFETCH(QString, line);
  QFETCH(bool, code);
  const std::u16string text = line.toStdU16String();
  const std::size_t before = allocations;
  const orvik::OneRomCodeResult read = orvik::ReadOneRomCode(text);
  const std::size_t made = allocations - before;
  QCOMPARE(std::holds_alternative<orvik::FoundRomCode>(read), code);
  QCOMPARE(made, 0u);
}

QTEST_GUILESS_MAIN(TestRomCodeFinderBounds)
#include "tst_rom_code_finder_bounds.moc"
