// The call-remark record and its file: the 823 bytes byte for byte, the packed
// date-time, the 999 limit, and the file read and replaced whole.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "notes/call_remark.h"
#include "notes/call_remark_file.h"
#include "platform/clock.h"

namespace notes {
namespace {

namespace fs = std::filesystem;

// Sets only the six date and time fields the tests use.
platform::LocalTime At(int year, int month, int day, int hour, int minute, int second) {
  platform::LocalTime t;
  t.year = year;
  t.month = month;
  t.day = day;
  t.hour = hour;
  t.minute = minute;
  t.second = second;
  return t;
}

// The remark's in-memory image, sizeof bytes long, so the layout test checks the struct itself at
// fixed offsets; the assertion below pins that size at 823.
std::string Bytes(const CallRemark& r) { return std::string(reinterpret_cast<const char*>(&r), sizeof r); }

// A remark whose partner names it, created at a given minute.
CallRemark Remark(const std::string& partner, int minute = 0) {
  // Every remark made here shares 6.12.2001 at 9:minute:00, so remarks differ only in partner and
  // minute.
  CallRemark r = NewCallRemark(At(2001, 12, 6, 9, minute, 0));
  r.partner.set(partner);
  return r;
}

TEST(CallRemarkRecord, IsWrittenByteForByte) {
  CallRemark r = NewCallRemark(At(2001, 12, 6, 10, 15, 37));
  r.partner.set("Meier Hans");
  r.lines[0].set("Angebot");
  r.lines[13].set("Ende");
  SetFlags(r, kRemarkDone | kRemarkCallBack);
  const std::string b = Bytes(r);
  ASSERT_EQ(b.size(), 823u);

  // 10:15:36 on 6.12.2001: seconds/2 = 18, minutes 15, hours 10, day 6,
  // month 12, year 2001 - 1980 = 21.
  const uint32_t packed = 18u | 15u << 5 | 10u << 11 | 6u << 16 | 12u << 21 | 21u << 25;
  // The packed date-time takes the first four bytes, low byte first.
  EXPECT_EQ(b.substr(0, 4), std::string({char(packed & 0xFF), char(packed >> 8 & 0xFF), char(packed >> 16 & 0xFF),
                                         char(packed >> 24)}));
  // Offset 4 is the partner's length byte (10 for "Meier Hans"), then 30 text bytes from offset 5:
  // 10 of text and 20 zeros up to offset 35.
  EXPECT_EQ(b[4], 10);
  EXPECT_EQ(b.substr(5, 10), "Meier Hans");
  EXPECT_EQ(b.substr(15, 20), std::string(20, '\0'));
  // Bytes 35 to 38 hold the flags, low byte first; done with call-back is expected to give 6.
  EXPECT_EQ(b.substr(35, 4), std::string("\x06\0\0\0", 4));
  EXPECT_EQ(b[39], 7);
  EXPECT_EQ(b.substr(40, 7), "Angebot");
  EXPECT_EQ(b.substr(47, 48), std::string(48, '\0'));
  // Unused lines are zero throughout, length byte included.
  for (int line = 1; line < 13; ++line) EXPECT_EQ(b.substr(39 + 56 * line, 56), std::string(56, '\0')) << line;
  EXPECT_EQ(b[39 + 56 * 13], 4);
  EXPECT_EQ(b.substr(40 + 56 * 13, 4), "Ende");
  // "Ende" ends at 772, so the last 823 - 772 = 51 bytes are zero.
  EXPECT_EQ(b.substr(44 + 56 * 13), std::string(51, '\0'));
}

TEST(CallRemarkRecord, DateTimePacksAsDosDoes) {
  struct Case {
    platform::LocalTime t;
    DosDateTime want;
  } cases[] = {
      {At(2001, 12, 6, 10, 15, 37), {2001, 12, 6, 10, 15, 36}},  // odd second: the even one below
      {At(2001, 12, 6, 10, 15, 36), {2001, 12, 6, 10, 15, 36}},
      {At(1980, 1, 1, 0, 0, 1), {1980, 1, 1, 0, 0, 0}},
      {At(2107, 12, 31, 23, 59, 59), {2107, 12, 31, 23, 59, 58}},
      {At(2024, 2, 29, 12, 30, 0), {2024, 2, 29, 12, 30, 0}},
      {At(1975, 6, 1, 8, 0, 0), {1980, 6, 1, 8, 0, 0}},    // before the format's first year
      {At(2200, 6, 1, 8, 0, 0), {2107, 6, 1, 8, 0, 0}},    // after its last
  };
  for (const Case& c : cases) {
    // A round trip through packing shows what the format keeps: seconds lose their low bit (37
    // becomes 36), and years outside 1980 to 2107 are clamped to the nearest end.
    DosDateTime d = UnpackDosDateTime(PackDosDateTime(c.t));
    EXPECT_EQ(d.year, c.want.year);
    EXPECT_EQ(d.month, c.want.month);
    EXPECT_EQ(d.day, c.want.day);
    EXPECT_EQ(d.hour, c.want.hour);
    EXPECT_EQ(d.minute, c.want.minute);
    EXPECT_EQ(d.second, c.want.second) << c.t.hour << ":" << c.t.minute << ":" << c.t.second;
  }
  // Every bit of a value from elsewhere unpacks within the field widths.
  DosDateTime all = UnpackDosDateTime(0xFFFFFFFFu);
  EXPECT_EQ(all.year, 1980 + 127);
  EXPECT_EQ(all.month, 15);
  EXPECT_EQ(all.day, 31);
  EXPECT_EQ(all.hour, 31);
  EXPECT_EQ(all.minute, 63);
  EXPECT_EQ(all.second, 62);
}

TEST(CallRemarkRecord, MarksToggleAndTwiceIsNoChange) {
  CallRemark r = Remark("x");
  const std::string before = Bytes(r);
  for (uint32_t mark : {kRemarkDeleted, kRemarkDone, kRemarkCallBack}) {
    ToggleMark(r, mark);
    EXPECT_TRUE(HasMark(r, mark));
    // With only this mark set the flags equal it, so a toggle touches just its own bit.
    EXPECT_EQ(GetFlags(r), mark);
    ToggleMark(r, mark);
    EXPECT_FALSE(HasMark(r, mark));
  }
  // After each mark has been toggled twice, every byte is back as it was.
  EXPECT_EQ(Bytes(r), before);
}

TEST(CallRemarkRecord, EncodeDropsDeletedAndDecodeNeedsWholeRecords) {
  std::vector<CallRemark> list = {Remark("a"), Remark("b"), Remark("c")};
  ToggleMark(list[1], kRemarkDeleted);
  // The deleted middle remark is not encoded, leaving two records.
  const std::string bytes = EncodeCallRemarks(list);
  ASSERT_EQ(bytes.size(), 2 * 823u);
  EXPECT_EQ(bytes.substr(0, 823), Bytes(list[0]));
  EXPECT_EQ(bytes.substr(823), Bytes(list[2]));

  std::vector<CallRemark> back;
  ASSERT_TRUE(DecodeCallRemarks(bytes, back));
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[1].partner.get(), "c");
  EXPECT_TRUE(DecodeCallRemarks("", back));
  EXPECT_TRUE(back.empty());
  // Any length that is not a whole number of 823-byte records is refused.
  for (size_t len : {1u, 822u, 824u, 2 * 823u - 1}) {
    // The vector holds remarks before each failed decode, so the check below shows that failing
    // empties it.
    back = list;
    EXPECT_FALSE(DecodeCallRemarks(std::string(len, 'x'), back)) << len;
    EXPECT_TRUE(back.empty());
  }
}

TEST(CallRemarkRecord, AddingKeepsAtMost999DroppingTheOldest) {
  struct Case {
    int before;
    int after;
    int firstKept;  // number in the name of the first remaining old remark
  } cases[] = {{0, 1, -1}, {998, 999, 0}, {999, 999, 1}, {1500, 999, 502}};
  for (const Case& c : cases) {
    std::vector<CallRemark> list;
    for (int i = 0; i < c.before; ++i) list.push_back(Remark(std::to_string(i)));
    AddCallRemark(list, Remark("new"));
    ASSERT_EQ(int(list.size()), c.after) << c.before;
    EXPECT_EQ(list.back().partner.get(), "new");
    if (c.firstKept >= 0) {
      EXPECT_EQ(list.front().partner.get(), std::to_string(c.firstKept));
      EXPECT_EQ(list[list.size() - 2].partner.get(), std::to_string(c.before - 1));
    }
  }
}

class RemarkFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A directory per process id; removing it first clears anything left by an earlier run.
    dir = fs::temp_directory_path() / ("pelk_remarks_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    path = (dir / "gNotiz.PLK").string();
  }
  void TearDown() override { fs::remove_all(dir); }
  // Put writes the raw bytes, and Get reads the whole file back unchanged.
  void Put(const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }
  std::string Get() {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  fs::path dir;
  std::string path;
};

TEST_F(RemarkFileTest, MissingFileIsCreatedEmpty) {
  std::vector<CallRemark> list = {Remark("stale")};
  // A missing file reads as Ok and empties the list, even though it held a stale remark, and the
  // file is created with zero bytes.
  RemarkFileRead r = ReadCallRemarks(path, list);
  EXPECT_EQ(r.status, RemarkFileStatus::Ok);
  EXPECT_TRUE(list.empty());
  EXPECT_TRUE(fs::exists(path));
  EXPECT_EQ(fs::file_size(path), 0u);
}

TEST_F(RemarkFileTest, MissingFileThatCannotBeCreatedEndsSilently) {
  std::vector<CallRemark> list;
  RemarkFileRead r = ReadCallRemarks((dir / "no" / "gNotiz.PLK").string(), list);
  // The parent directory does not exist, so creating fails and the errno value is reported.
  EXPECT_EQ(r.status, RemarkFileStatus::CannotCreate);
  EXPECT_EQ(r.error, 2);  // ENOENT
}

TEST_F(RemarkFileTest, BadLengthIsAReadErrorAndTheFileStaysAsItWas) {
  const std::string odd = EncodeCallRemarks({Remark("a"), Remark("b")}) + "xyz";
  Put(odd);
  std::vector<CallRemark> list;
  RemarkFileRead r = ReadCallRemarks(path, list);
  EXPECT_EQ(r.status, RemarkFileStatus::ReadError);
  // A length that is no multiple of 823 reports error 100 and leaves the file's bytes untouched.
  EXPECT_EQ(r.error, 100);
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(Get(), odd);
}

TEST_F(RemarkFileTest, AFolderInPlaceOfTheFileIsAReadError) {
  fs::create_directory(path);
  std::vector<CallRemark> list;
  EXPECT_EQ(ReadCallRemarks(path, list).status, RemarkFileStatus::ReadError);
  EXPECT_TRUE(fs::is_directory(path));
}

TEST_F(RemarkFileTest, MoreThan999AreReadAndWrittenBackWhole) {
  std::vector<CallRemark> many;
  for (int i = 0; i < 1200; ++i) many.push_back(Remark(std::to_string(i), i % 60));
  const std::string bytes = EncodeCallRemarks(many);
  Put(bytes);
  std::vector<CallRemark> list;
  // Reading applies no 999 limit: all 1200 come in, and writing them back gives the same bytes.
  ASSERT_EQ(ReadCallRemarks(path, list).status, RemarkFileStatus::Ok);
  ASSERT_EQ(list.size(), 1200u);
  EXPECT_EQ(list[1199].partner.get(), "1199");
  ASSERT_TRUE(WriteCallRemarks(path, list));
  EXPECT_EQ(Get(), bytes);
}

TEST_F(RemarkFileTest, WriteReplacesTheFileAndLeavesNoTemporaryFile) {
  Put(EncodeCallRemarks({Remark("old1"), Remark("old2"), Remark("old3")}));
  std::vector<CallRemark> list;
  ASSERT_EQ(ReadCallRemarks(path, list).status, RemarkFileStatus::Ok);
  ToggleMark(list[0], kRemarkDeleted);
  // Writing drops the remark marked deleted.
  ASSERT_TRUE(WriteCallRemarks(path, list));
  ASSERT_EQ(ReadCallRemarks(path, list).status, RemarkFileStatus::Ok);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].partner.get(), "old2");
  int files = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir)) ++files;
  // A single entry in the directory means no temporary file was left behind.
  EXPECT_EQ(files, 1);
}

TEST_F(RemarkFileTest, FailedWriteKeepsTheOldFile) {
  // A folder in the file's place cannot be replaced by a file.
  const std::string target = (dir / "sub").string();
  fs::create_directory(target);
  fs::create_directory(target + "/keep");
  int error = 0;
  // The target is a directory that is not empty, so it cannot be replaced; the write must fail
  // with a nonzero error and leave the directory with its contents.
  EXPECT_FALSE(WriteCallRemarks(target, {Remark("a")}, &error));
  EXPECT_NE(error, 0);
  EXPECT_TRUE(fs::is_directory(target + "/keep"));
}

}  // namespace
}  // namespace notes
