#include <gtest/gtest.h>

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

// Texts made to keep a careless reader busy: one endless word, endless starts of each
// shape, endless codes.
TEST(RomCodeFinderBounds, TenMegabytesInBoundedMemory) {
  const struct {
    const char* name;
    std::u16string piece;
    bool codes;  // the text is full of codes
  } rows[] = {
      {"one word of digits", u"0", false},
      {"one line of bytes", u"28 ", false},
      {"bytes literals never closed", u"b'", false},
      {"brackets never closed", u"[ 40, ", false},
      {"kernel lines", u"[5.1] w1_bus_master1: Attaching one wire slave 28.02161f7444ee crc 9b\n",
       true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const std::u16string text = Repeated(row.piece);

    std::size_t found = 0;
    const std::size_t scan = PeakDuring([&] {
      orvik::ForEachRomCode(text, {}, [&found](const orvik::FoundRomCode&) {
        ++found;
        return true;
      });
    });
    EXPECT_LT(scan, kWorkingMemory);
    EXPECT_EQ(found > 0, row.codes);

    const std::size_t one = PeakDuring([&] { (void)orvik::ReadOneRomCode(text); });
    EXPECT_LT(one, kWorkingMemory);
  }
}

TEST(RomCodeFinderBounds, FoundCodesAreCapped) {
  const std::u16string text = Repeated(u"28.E33966040000 ");
  EXPECT_EQ(orvik::FindRomCodes(text).size(), orvik::kMaxFoundRomCodes);
}

// A million lines are read one by one: the reader's work per line must not include the heap,
// whether the line holds a code or is refused.
TEST(RomCodeFinderBounds, ReadingOneLineAllocatesNothing) {
  const struct {
    const char* name;
    std::u16string line;
    bool code;  // else refused
  } rows[] = {
      {"clean", u"28 1D 3C 6B 05 00 00 9B", true},
      {"wrong check byte", u"28 1D 3C 6B 05 00 00 9C", true},
      {"kernel line",
       u"w1_master_driver w1_bus_master1: Attaching one wire slave 28.02161f7444ee crc 9b", true},
      {"OWFS path", u"/uncached/bus.0/28.E33966040000/temperature", true},
      {"DigiTemp", u"28ECEDC7050000F6 : DS18B20 Temperature Sensor", true},
      {"a letter O for a zero", u"28 44 2O 82 3C FD E6 D0", false},
      {"a byte of three digits", u"28 44 200 82 3C FD E6 D0", false},
      {"separators mixed", u"28:44 20 82 3C FD E6 D0", false},
      {"too few bytes", u"28 44 20 82 3C", false},
      {"no code among words", u"hello world", false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const std::size_t before = allocations;
    const orvik::OneRomCodeResult read = orvik::ReadOneRomCode(row.line);
    const std::size_t made = allocations - before;
    EXPECT_EQ(std::holds_alternative<orvik::FoundRomCode>(read), row.code);
    EXPECT_EQ(made, 0u);
  }
}
