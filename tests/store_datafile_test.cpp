// The data file as bytes: loading (header, headerless, empty, torn, too
// many records) and the byte image that is written.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/cp850.h"
#include "platform/files.h"
#include "store/data_file_codec.h"

using namespace platform::literals;

namespace {

// Raw copy of the record's memory. The tests take sizeof to be 464, the on-disk record size.
std::string RecordBytes(const store::AddressRecord& r) {
  return std::string(reinterpret_cast<const char*>(&r), sizeof r);
}

// Value-initialised, so every field left unset is zero bytes, which the expected images below
// depend on.
store::AddressRecord Address(const std::string& name, const std::string& vorname = "") {
  store::AddressRecord r{};
  r.Name.set(name);
  r.Vorname.set(vorname);
  return r;
}

// The list is reset before and after each test, so no addresses or block leak between tests.
class DataFileTest : public ::testing::Test {
 protected:
  void SetUp() override { store::ResetList(list); }
  void TearDown() override { store::ResetList(list); }

  store::AddressList list;
};

// The header image written byte by byte from the record table.
std::string ExpectedHeaderImage() {
  // Each field is a length byte followed by its text. The header stores each field's width as
  // text, and each offset is the previous offset + 1 + width; for example, PLZ at 93 has width 10,
  // so Ort starts at 93 + 1 + 10 = 104.
  std::string h(464, '\0');
  auto put = [&](size_t offset, std::string_view text) {
    h[offset] = static_cast<char>(text.size());
    for (size_t i = 0; i < text.size(); ++i) h[offset + 1 + i] = text[i];
  };
  // The first field holds the version text, then byte 26, then "30", the Name width.
  std::string name = "PelkDatenVersion 1.80";
  name += char(26);
  name += "30";
  put(0, name);
  put(31, "30");   // Vorname
  put(62, "30");   // Strasse
  put(93, "10");   // PLZ
  put(104, "30");  // Ort
  put(135, "3");   // Land
  put(139, "20");
  put(160, "20");
  put(181, "20");
  put(202, "15");
  put(218, "15");
  put(234, "15");
  put(250, "20");  // Fax
  put(271, "10");  // Geboren
  put(282, "25");  // User1
  put(308, "25");  // User2
  put(334, "55");  // User0
  put(390, "55");  // eMail
  put(447, "12");  // MemoDatei
  return h;
}

TEST_F(DataFileTest, WrittenImageIsByteExact) {
  std::string file = RecordBytes(store::HeaderRecord());
  store::AddressRecord a = Address("Zander", "Udo");
  a.Land.set("D");
  a.eMail.set("udo@example.org");
  // Kennung sits at byte 446 of the record.
  a.Kennung = 0x05;
  // 0x103 appears at bytes 460 and 461 as 0x03, 0x01: low byte first.
  store::SetGruppen(a, 0x103);
  file += RecordBytes(a);
  file += RecordBytes(Address("Adler", "Karl"));
  ASSERT_EQ(store::LoadAddresses(list, file).status, store::LoadStatus::Ok);

  std::string expected = ExpectedHeaderImage();
  std::string adler(464, '\0');
  adler[0] = 5;
  std::memcpy(&adler[1], "Adler", 5);
  adler[31] = 4;
  std::memcpy(&adler[32], "Karl", 4);
  std::string zander(464, '\0');
  zander[0] = 6;
  std::memcpy(&zander[1], "Zander", 6);
  zander[31] = 3;
  std::memcpy(&zander[32], "Udo", 3);
  zander[135] = 1;
  zander[136] = 'D';
  zander[390] = 15;
  std::memcpy(&zander[391], "udo@example.org", 15);
  zander[446] = 0x05;
  zander[460] = 0x03;
  zander[461] = 0x01;
  // The file held Zander before Adler, but the written image is in sorted order.
  expected += adler + zander;
  EXPECT_EQ(store::SerialiseAddresses(list), expected);
}

// Only the version text marks a header. The old header's other contents (Telefon1 "99") are not
// written back.
TEST_F(DataFileTest, HeaderOfAnyOlderVersionIsRewrittenAs180) {
  store::AddressRecord old{};
  old.Name.set("PelkDatenVersion 1.70");
  old.Telefon1.set("99");
  std::string file = RecordBytes(old) + RecordBytes(Address("A"));
  auto result = store::LoadAddresses(list, file);
  EXPECT_TRUE(result.hadHeader);
  EXPECT_EQ(list.AddressCount, 1);
  EXPECT_EQ(store::SerialiseAddresses(list).substr(0, 464), ExpectedHeaderImage());
}

// Without a header, the first record is an address too. Slot 0 gets a fresh header, and the
// addresses are sorted: Adler, then Meier.
TEST_F(DataFileTest, HeaderlessFileTakesItsFirstRecordAsAddressOne) {
  std::string file = RecordBytes(Address("Meier")) + RecordBytes(Address("Adler"));
  auto result = store::LoadAddresses(list, file);
  EXPECT_EQ(result.status, store::LoadStatus::Ok);
  EXPECT_FALSE(result.hadHeader);
  ASSERT_EQ(list.AddressCount, 2);
  EXPECT_TRUE(store::IsHeader(list.Slot(0)));
  EXPECT_EQ(list.Slot(1).Name.get(), "Adler");
  EXPECT_EQ(list.Slot(2).Name.get(), "Meier");
  // The next write adds the header.
  std::string image = store::SerialiseAddresses(list);
  EXPECT_EQ(image.size(), 3u * 464);
  EXPECT_EQ(image.substr(0, 464), ExpectedHeaderImage());
}

TEST_F(DataFileTest, EmptyHeaderOnlyAndTornFiles) {
  EXPECT_EQ(store::LoadAddresses(list, "").status, store::LoadStatus::Empty);
  EXPECT_EQ(list.AddressCount, 0);

  auto only = store::LoadAddresses(list, RecordBytes(store::HeaderRecord()));
  EXPECT_EQ(only.status, store::LoadStatus::Ok);
  EXPECT_EQ(list.AddressCount, 0);

  // None of these sizes is a multiple of 464 (1028 = 2 × 464 + 100). Each gives ReadError and
  // leaves the list empty, even with whole records before the tear.
  for (size_t size : {1u, 463u, 465u, 928u + 100u}) {
    std::string bytes = RecordBytes(store::HeaderRecord()) + RecordBytes(Address("A")) + RecordBytes(Address("B"));
    bytes.resize(size);
    auto torn = store::LoadAddresses(list, bytes);
    EXPECT_EQ(torn.status, store::LoadStatus::ReadError) << size;
    EXPECT_EQ(list.AddressCount, 0) << size;
  }
}

TEST_F(DataFileTest, RecordsAreNormalisedOnLoad) {
  store::AddressRecord dirty = Address("Adler");
  // Bytes past the length inside the field's 30 bytes must be zeroed on load.
  std::memset(dirty.Name.data + 5, 'q', 25);  // garbage behind the text
  // A length above the field width is cut to the width, 10 for PLZ.
  dirty.PLZ.len = 255;
  std::string file = RecordBytes(store::HeaderRecord()) + RecordBytes(dirty);
  store::LoadAddresses(list, file);
  ASSERT_EQ(list.AddressCount, 1);
  const store::AddressRecord& r = list.Slot(1);
  EXPECT_EQ(r.Name.get(), "Adler");
  for (int i = 5; i < 30; ++i) EXPECT_EQ(r.Name.data[i], 0);
  EXPECT_EQ(r.PLZ.len, 10);
}

TEST_F(DataFileTest, SpinnerTurnsEveryTwentyRecords) {
  std::string file = RecordBytes(store::HeaderRecord());
  for (int i = 0; i < 44; ++i) file += RecordBytes(Address("N" + std::to_string(i)));
  int turns = 0;
  // The callback fires before records 0, 20 and 40, so 44 records give 3 calls.
  store::LoadAddresses(list, file, [&] { ++turns; });
  EXPECT_EQ(list.AddressCount, 44);
  EXPECT_EQ(turns, 3);  // before records 0, 20 and 40
}

// With a header, 9999 addresses make 10000 records. One more sets truncated, and recordsInFile
// counts the header too (10001).
TEST_F(DataFileTest, AtMost9999AddressesAndTheRestIsReported) {
  const std::string one = RecordBytes(Address("X"));
  const std::string header = RecordBytes(store::HeaderRecord());
  std::string file = header;
  for (int i = 0; i < 9999; ++i) file += one;
  auto full = store::LoadAddresses(list, file);
  EXPECT_EQ(list.AddressCount, 9999);
  EXPECT_FALSE(full.truncated);

  file += one;
  auto over = store::LoadAddresses(list, file);
  EXPECT_EQ(list.AddressCount, 9999);
  EXPECT_TRUE(over.truncated);
  EXPECT_EQ(over.recordsInFile, 10001);

  // Without a header the same limit applies to the addresses themselves.
  std::string headerless;
  for (int i = 0; i < 9999; ++i) headerless += one;
  EXPECT_FALSE(store::LoadAddresses(list, headerless).truncated);
  EXPECT_EQ(list.AddressCount, 9999);
  headerless += one;
  EXPECT_TRUE(store::LoadAddresses(list, headerless).truncated);
  EXPECT_EQ(list.AddressCount, 9999);
}

// The fourth argument is the whole file's size. Only its start is passed, and truncation and
// recordsInFile are taken from that size, not from the bytes given.
TEST_F(DataFileTest, TheStartOfALargeFileIsJudgedOnTheWholeFilesSize) {
  const std::string one = RecordBytes(Address("X"));
  std::string start = RecordBytes(store::HeaderRecord());
  for (size_t i = 1; i < store::kMaxFileRecords; ++i) start += one;  // what the reader reads at most
  auto over = store::LoadAddresses(list, start, {}, uint64_t{1000000} * 464);
  EXPECT_EQ(over.status, store::LoadStatus::Ok);
  EXPECT_TRUE(over.truncated);
  EXPECT_EQ(list.AddressCount, 9999);
  EXPECT_EQ(over.recordsInFile, 1000000);

  // The size equals the bytes given, so nothing is cut.
  auto exact = store::LoadAddresses(list, start, {}, uint64_t{start.size()});
  EXPECT_FALSE(exact.truncated);
  EXPECT_EQ(list.AddressCount, 9999);

  // Torn at its far end: a read error, nothing loaded.
  EXPECT_EQ(store::LoadAddresses(list, start, {}, uint64_t{1000000} * 464 + 3).status, store::LoadStatus::ReadError);
  EXPECT_EQ(list.AddressCount, 0);
  // Fewer bytes than the size promises (the file shrank while read).
  const std::string few = RecordBytes(store::HeaderRecord()) + one + one;
  // 3 records were given but the size promises 4, so the load fails. A size of 3 records loads the
  // 2 addresses.
  EXPECT_EQ(store::LoadAddresses(list, few, {}, uint64_t{4} * 464).status, store::LoadStatus::ReadError);
  EXPECT_EQ(list.AddressCount, 0);
  EXPECT_EQ(store::LoadAddresses(list, few, {}, uint64_t{3} * 464).status, store::LoadStatus::Ok);
  EXPECT_EQ(list.AddressCount, 2);
}

// Ä sorts after Z here, so "Ärger" lands in slot 2. Its jump mark 2 is rebuilt to point there, and
// the stale mark 4 is cleared.
TEST_F(DataFileTest, LoadSortsAndRebuildsJumpMarks) {
  store::AddressRecord z = Address(std::string("Ärger"_cp));
  store::SetJumpMark(z, 2);
  std::string file = RecordBytes(store::HeaderRecord()) + RecordBytes(z) + RecordBytes(Address("Zander"));
  list.JumpMarks[4] = 9;
  store::LoadAddresses(list, file);
  EXPECT_EQ(list.Slot(1).Name.get(), "Zander");
  EXPECT_EQ(list.JumpMarks[2], 2);
  EXPECT_EQ(list.JumpMarks[4], 0);
}

// The sample is marked modified, so it counts as unsaved from the start.
TEST_F(DataFileTest, NewListHoldsOneSampleAddress) {
  store::StartNewList(list);
  EXPECT_EQ(list.AddressCount, 1);
  EXPECT_TRUE(list.DataModified);
  EXPECT_EQ(list.Slot(1).Land.get(), "D");
  EXPECT_FALSE(list.Slot(1).Name.empty());
  EXPECT_TRUE(list.Slot(1).Telefon2.empty());
  EXPECT_TRUE(list.Slot(1).Fax.empty());
  EXPECT_TRUE(list.Slot(1).User2.empty());
  EXPECT_TRUE(store::IsHeader(list.Slot(0)));
}

}  // namespace

namespace {

// The records of a loaded file lie in the list's one block, whatever the
// file held (header or none); records added later are the slots' own, and
// removing and sorting move slots, not records.
TEST_F(DataFileTest, LoadedRecordsLieInTheListsBlock) {
  // Runs once with a header and once without. In both cases all four records must lie in the
  // block.
  for (bool header : {true, false}) {
    SCOPED_TRACE(header);
    std::string file = header ? RecordBytes(store::HeaderRecord()) : "";
    for (const char* n : {"Meier", "Abel", "Zorn", "Huber"}) file += RecordBytes(Address(n));
    ASSERT_EQ(store::LoadAddresses(list, file).status, store::LoadStatus::Ok);
    ASSERT_EQ(list.AddressCount, 4);
    ASSERT_NE(list.Block, nullptr);
    const unsigned char* begin = list.Block.get();
    const unsigned char* end = begin + file.size();
    auto inBlock = [&](int32_t i) {
      auto* p = reinterpret_cast<const unsigned char*>(list.Slots[static_cast<size_t>(i)].get());
      return p >= begin && p < end;
    };
    for (int32_t i = 1; i <= 4; ++i) EXPECT_TRUE(inBlock(i)) << i;
    EXPECT_EQ(list.Slot(1).Name.get(), "Abel");
    EXPECT_EQ(list.Slot(4).Name.get(), "Zorn");
    EXPECT_TRUE(store::IsHeader(list.Slot(0)));

    // A new address: its own record, sorted in among the lent ones.
    ++list.AddressCount;
    list.Slots[static_cast<size_t>(list.AddressCount)] = std::make_unique<store::AddressRecord>(Address("Kunz"));
    // The new record has its own allocation. Sorted among Abel, Huber, Meier and Zorn, it lands at
    // 3.
    const int32_t at = store::InsertSorted(list);
    EXPECT_EQ(at, 3);
    EXPECT_EQ(list.Slot(3).Name.get(), "Kunz");
    list.CurrentIndex = 1;
    // Removes Abel, which is slot 1. The remaining order shows that slots moved without the
    // records being reordered.
    ASSERT_TRUE(store::RemoveCurrentAddress(list));
    std::vector<std::string> names;
    for (int32_t i = 1; i <= list.AddressCount; ++i) names.push_back(list.Slot(i).Name.get());
    EXPECT_EQ(names, (std::vector<std::string>{"Huber", "Kunz", "Meier", "Zorn"}));
    store::ResetList(list);
    EXPECT_EQ(list.Block, nullptr);
  }
}

TEST(DataFileBytes, ReadInOneBlockOfTheFilesSize) {
  char tmpl[] = "/tmp/pelk_datafile_XXXXXX";
  ASSERT_NE(::mkdtemp(tmpl), nullptr);
  const std::string dir = std::string(tmpl) + "/";
  std::string file = RecordBytes(store::HeaderRecord());
  for (int i = 0; i < 50; ++i) file += RecordBytes(Address("N" + std::to_string(i)));
  ASSERT_TRUE(platform::ReplaceFileAtomically(dir + "Pelk.DAT", file));

  struct Case {
    std::string path;
    size_t maxBytes;
    bool ok;
    int error;
    std::string bytes;
  };
  // Error 2 is ENOENT for the missing file, and a directory reports 5. In both cases the bytes
  // stay empty. maxBytes cuts the read to its first 10 records.
  const Case cases[] = {
      {dir + "Pelk.DAT", SIZE_MAX, true, 0, file},
      {dir + "Pelk.DAT", 10 * 464, true, 0, file.substr(0, 10 * 464)},
      {dir + "missing.DAT", SIZE_MAX, false, 2, ""},
      {dir, SIZE_MAX, false, 5, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path + " " + std::to_string(c.maxBytes));
    store::DataFileBytes b;
    int error = 0;
    EXPECT_EQ(store::ReadDataFileBytes(c.path, c.maxBytes, b, &error), c.ok);
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(b.view(), c.bytes);
  }
  store::AddressList list;
  store::DataFileBytes b;
  ASSERT_TRUE(store::ReadDataFileBytes(dir + "Pelk.DAT", SIZE_MAX, b, nullptr));
  // Taken before the move, so the test can check that the list adopts this very block rather than
  // a copy.
  const unsigned char* block = b.data.get();
  ASSERT_EQ(store::LoadAddresses(list, std::move(b)).status, store::LoadStatus::Ok);
  EXPECT_EQ(list.AddressCount, 50);
  EXPECT_EQ(list.Block.get(), block) << "the list keeps the block it was given";
  store::ResetList(list);
  std::filesystem::remove_all(dir);
}

}  // namespace
