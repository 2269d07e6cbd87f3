// Pelkcard as a whole on files in a scratch folder: the data file is only
// written when everything could be read, never while Pelk holds the lock or a
// journal waits, and always through the journal and an atomic replace.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <sstream>

#include "card/run.h"
#include "card_fixture.h"
#include "platform/files.h"
#include "platform/instance_lock.h"
#include "platform/program_dir.h"
#include "store/data_file_codec.h"
#include "store/journal.h"

namespace {

using cardtest::Record;

// Each test gets its own scratch folder holding a config file and a data file with three
// addresses. The tests drive the whole program through RunPelkcard and judge it by the exit code,
// by what it printed on each stream and by the bytes of the data file.
class CardRun : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string templ = "/tmp/pelk-card-run-XXXXXX";
    // mkdtemp fills in the XXXXXX in place, so templ names the created folder afterwards. If it
    // fails, the test stops before any file is written.
    ASSERT_NE(::mkdtemp(templ.data()), nullptr);
    dir_ = templ + "/";
    ::setenv("XDG_CONFIG_HOME", (dir_ + "config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (dir_ + "data").c_str(), 1);
    // Both files sit directly in the scratch folder and are passed with -d and -c by Run, so a run
    // reads and writes only these copies.
    data_ = dir_ + "Pelk.DAT";
    config_ = dir_ + "Pelk.CFG";
    // The config names group 1. Export later writes that name as the CATEGORIES value.
    ASSERT_TRUE(platform::ReplaceFileAtomically(config_, "SPRACHE=1\nGRUPPENNAME1=Familie\nUSER1=Kunde\n"));
    // The three addresses are one in group 1 with an e-mail, one with an e-mail but no group, and
    // one in the same town as the second but without any e-mail. The query and export tests count
    // on exactly this mix.
    auto list = cardtest::List({Record({.name = "Müller", .vorname = "Hans", .ort = "München",
                                        .tel1 = "089 1", .email = "hans@example.org", .groups = 1}),
                                Record({.name = "Schulz", .vorname = "Uta", .ort = "Hamburg",
                                        .email = "uta@example.org"}),
                                Record({.name = "Ohne", .vorname = "Mail", .ort = "Hamburg"})});
    list->DataFileName = data_;
    ASSERT_TRUE(platform::ReplaceFileAtomically(data_, store::SerialiseAddresses(*list)));
  }
  void TearDown() override {
    // Clears the program folder setting so the next test starts from the empty value.
    platform::SetProgramDir("");
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of TearDown.
    std::filesystem::remove_all(dir_, ec);
  }

  // Every call addresses the scratch files. Both streams are emptied first, so after a call they
  // hold only that run's output.
  int Run(std::vector<std::string> args) {
    args.insert(args.begin(), {"-d", data_, "-c", config_});
    out_.str("");
    err_.str("");
    return card::RunPelkcard(args, out_, err_);
  }
  // Used to compare the data file byte for byte before and after a run that must change nothing.
  std::string DataBytes() {
    std::string bytes;
    platform::ReadWholeFile(data_, bytes);
    return bytes;
  }
  void Write(const std::string& name, const std::string& text) {
    ASSERT_TRUE(platform::ReplaceFileAtomically(dir_ + name, text));
  }

  std::string dir_, data_, config_;
  std::ostringstream out_, err_;
};

// A minimal 3.0 card without a UID whose family name sorts between two of the stored addresses.
const char kNewCard[] = "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Neumann;Nina;;;\r\nEMAIL:nina@example.org\r\nEND:VCARD\r\n";

// An import goes through the journal, and the data file is left read-only afterwards. Importing
// the same card a second time then counts it as unchanged instead of adding it again.
TEST_F(CardRun, ImportWritesThroughTheJournalAndLeavesTheFileReadOnly) {
  Write("new.vcf", kNewCard);
  ASSERT_EQ(Run({"import", dir_ + "new.vcf"}), card::kExitOk) << err_.str();
  EXPECT_NE(out_.str().find("new.vcf: 1 added, 0 updated"), std::string::npos) << out_.str();
  struct stat st {};
  ASSERT_EQ(::stat(data_.c_str(), &st), 0);
  // 0222 selects the write bits of owner, group and others. All three must be clear after a
  // successful import.
  EXPECT_EQ(st.st_mode & 0222, 0u) << "read-only between runs";
  // The ".$$$" file next to the data file is the journal (the lock test plants one by hand). After
  // a finished import it must be gone.
  EXPECT_FALSE(platform::FileExists(data_ + ".$$$"));
  // In the file, sorted: Müller, Neumann, Ohne, Schulz.
  auto list = std::make_unique<store::AddressList>();
  // Slots count from 1, so in the sorted order Müller, Neumann, Ohne, Schulz the new card lands in
  // slot 2.
  store::LoadAddresses(*list, DataBytes());
  ASSERT_EQ(list->AddressCount, 4);
  EXPECT_EQ(list->Slot(2).Name.view(), "Neumann");
  // The same card again changes nothing.
  ASSERT_EQ(Run({"import", dir_ + "new.vcf"}), card::kExitOk);
  // The card now matches the stored address by name, and nothing in it differs, so it is counted
  // as unchanged.
  EXPECT_NE(out_.str().find("0 added, 0 updated, 1 unchanged"), std::string::npos) << out_.str();
}

TEST_F(CardRun, AForeignUidIsKeptAndMatchesBeforeTheName) {
  Write("a.vcf", "BEGIN:VCARD\r\nVERSION:4.0\r\nUID:urn:uuid:abc-1\r\nN:Berg;Bea;;;\r\nTEL:1\r\nEND:VCARD\r\n");
  ASSERT_EQ(Run({"import", dir_ + "a.vcf"}), card::kExitOk) << err_.str();
  ASSERT_EQ(Run({"export"}), card::kExitOk);
  // Export writes the kept UID right before the N line, in the form it came in.
  EXPECT_NE(out_.str().find("UID:urn:uuid:abc-1\r\nN:Berg;Bea;;;\r\n"), std::string::npos) << out_.str();
  // Renamed elsewhere: the UID still finds the address.
  Write("a.vcf", "BEGIN:VCARD\r\nVERSION:4.0\r\nUID:urn:uuid:abc-1\r\nN:Berg-Ost;Bea;;;\r\nTEL:2\r\nEND:VCARD\r\n");
  ASSERT_EQ(Run({"import", dir_ + "a.vcf"}), card::kExitOk) << err_.str();
  // The changed name would not match, so only the UID can have found the address; it is updated,
  // not added.
  EXPECT_NE(out_.str().find("0 added, 1 updated"), std::string::npos) << out_.str();
  ASSERT_EQ(Run({"export"}), card::kExitOk);
  EXPECT_NE(out_.str().find("UID:urn:uuid:abc-1\r\nN:Berg-Ost;Bea;;;\r\n"), std::string::npos) << out_.str();
  // The old name has gone completely, which shows the record was changed in place rather than
  // doubled.
  EXPECT_EQ(out_.str().find("N:Berg;Bea"), std::string::npos);
}

TEST_F(CardRun, TwoPeopleOfTheSameNameStayTwo) {
  // Exported from a book that holds two Anna Kurz; a third card without UID
  // updates one of them by name.
  Write("two.vcf",
        "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:k-1\r\nN:Kurz;Anna;;;\r\nTEL:1\r\nEND:VCARD\r\n"
        "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:k-2\r\nN:Kurz;Anna;;;\r\nTEL:2\r\nEND:VCARD\r\n");
  ASSERT_EQ(Run({"import", dir_ + "two.vcf"}), card::kExitOk) << err_.str();
  // Both cards are added despite the equal names, because their UIDs differ.
  EXPECT_NE(out_.str().find("2 added, 0 updated"), std::string::npos) << out_.str();
  Write("three.vcf", "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Kurz;Anna;;;\r\nTEL:3\r\nEND:VCARD\r\n");
  // Without a UID the card can only match by name, and two addresses qualify; it updates one of
  // them and adds nothing.
  ASSERT_EQ(Run({"import", dir_ + "three.vcf"}), card::kExitOk) << err_.str();
  EXPECT_NE(out_.str().find("0 added, 1 updated"), std::string::npos) << out_.str();
  ASSERT_EQ(Run({"export"}), card::kExitOk);
  const std::string out = out_.str();
  auto has = [&](const std::string& s) { return out.find(s) != std::string::npos; };
  // Still two of them: one with its own number, the other one updated.
  size_t count = 0;
  // Counts every occurrence, starting each further search one character past the previous hit.
  for (size_t at = out.find("N:Kurz;Anna;;;"); at != std::string::npos; at = out.find("N:Kurz;Anna;;;", at + 1)) ++count;
  EXPECT_EQ(count, 2u);
  EXPECT_TRUE(has("TEL;TYPE=VOICE:3\r\n")) << out;
  // EXPECT_NE on two bools acts as an exclusive or: exactly one of the old numbers survives, and
  // the test does not fix which.
  EXPECT_NE(has("TEL;TYPE=VOICE:1\r\n"), has("TEL;TYPE=VOICE:2\r\n")) << out;
  // Updating an address by name must not drop the UID it already had.
  EXPECT_TRUE(has("UID:k-1\r\n") && has("UID:k-2\r\n")) << out;
}

TEST_F(CardRun, BadInputLeavesTheDataFileUntouched) {
  std::string many;
  // This makes 10000 cards, one more than the limit of 9999 the expected message names.
  for (int i = 0; i < 10000; ++i)
    many += "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Name" + std::to_string(i) + ";X;;;\r\nEND:VCARD\r\n";
  struct Case {
    std::string file, text, expect;
  } cases[] = {
      {"cut.vcf", std::string(kNewCard) + "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Hal", "the file ends inside a vCard"},
      {"many.vcf", many, "more than 9999 addresses"},
      {"missing.vcf", "", "cannot be read"},
      {"photo.vcf", "\x89PNG\r\n\x1a\n not a vcard", "no vCard in the file"},
  };
  // Taken once before the loop. Since every case fails, the same bytes must still be there after
  // each one.
  const std::string before = DataBytes();
  for (const Case& c : cases) {
    // missing.vcf is never written, so reading it has to fail.
    if (c.file != "missing.vcf") Write(c.file, c.text);
    EXPECT_EQ(Run({"import", dir_ + c.file}), card::kExitError) << c.file;
    // The reason may be printed on either stream, so both are searched.
    EXPECT_NE((out_.str() + err_.str()).find(c.expect), std::string::npos) << out_.str() << err_.str();
    EXPECT_NE(err_.str().find("the data file stays as it was"), std::string::npos);
    EXPECT_EQ(DataBytes(), before) << c.file;
  }
}

TEST_F(CardRun, WrongEncodingIsCountedNotRefused) {
  Write("latin1.vcf", "BEGIN:VCARD\r\nVERSION:3.0\r\nN:M\xFCller;Hans;;;\r\nTEL:089 5\r\nEND:VCARD\r\n");
  // The name bytes are not valid UTF-8, so they are read as Latin-1. The card then matches the
  // stored Müller Hans by name and updates it with the new number.
  ASSERT_EQ(Run({"import", dir_ + "latin1.vcf"}), card::kExitOk) << err_.str();
  EXPECT_NE(out_.str().find("0 added, 1 updated, 0 unchanged, 0 cut, 0 skipped, 0 characters replaced, "
                            "1 not in UTF-8 (read as Latin-1)"),
            std::string::npos)
      << out_.str();
  // ł and ę in the name and the two characters of the note have no form in the data file, so each
  // counts as replaced: 4 in all.
  Write("far.vcf", "BEGIN:VCARD\r\nVERSION:4.0\r\nN:Wałęsa;Lech;;;\r\nNOTE:日本\r\nEND:VCARD\r\n");
  ASSERT_EQ(Run({"import", dir_ + "far.vcf"}), card::kExitOk) << err_.str();
  EXPECT_NE(out_.str().find("1 added, 0 updated, 0 unchanged, 0 cut, 0 skipped, 4 characters replaced"),
            std::string::npos)
      << out_.str();
}

TEST_F(CardRun, RefusesToWriteWhilePelkHoldsTheLockOrAJournalWaits) {
  Write("new.vcf", kNewCard);
  const std::string before = DataBytes();
  {
    // Holding the same lock that Pelk takes on the data file makes every writing command fail,
    // while query can still read.
    platform::FileLock pelk;
    ASSERT_EQ(pelk.Acquire(data_), platform::LockResult::Acquired);
    EXPECT_EQ(Run({"import", dir_ + "new.vcf"}), card::kExitError);
    EXPECT_NE(err_.str().find("Pelk is working on"), std::string::npos) << err_.str();
    EXPECT_EQ(Run({"sync", dir_ + "vdir"}), card::kExitError);
    // Reading goes on.
    EXPECT_EQ(Run({"query", "hans"}), card::kExitOk);
  }
  // A journal of one record's length left beside the data file must make the import refuse rather
  // than write.
  Write("Pelk.DAT.$$$", std::string(store::kRecordSize, '\0'));
  EXPECT_EQ(Run({"import", dir_ + "new.vcf"}), card::kExitError);
  EXPECT_NE(err_.str().find("journal"), std::string::npos) << err_.str();
  // Neither refusal, the lock nor the journal, touched the data file.
  EXPECT_EQ(DataBytes(), before);
}

// Query output starts with one status line beginning "Pelkcard: ". It is followed by one
// tab-separated line per matching address that has an e-mail: the e-mail, first and family name,
// and town.
TEST_F(CardRun, QueryForMutt) {
  struct Case {
    const char* text;
    int code;
    std::string lines;
  } cases[] = {
      {"mueller", card::kExitOk, "hans@example.org\tHans Müller\tMünchen\n"},
      {"MÜNCHEN", card::kExitOk, "hans@example.org\tHans Müller\tMünchen\n"},
      {"hamburg", card::kExitOk, "uta@example.org\tUta Schulz\tHamburg\n"},  // "Ohne Mail" has no e-mail
      {"example.org", card::kExitOk, "hans@example.org\tHans Müller\tMünchen\nuta@example.org\tUta Schulz\tHamburg\n"},
      {"nobody", card::kExitNothingFound, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Run({"query", c.text}), c.code) << c.text;
    const std::string out = out_.str();
    const size_t nl = out.find('\n');
    ASSERT_NE(nl, std::string::npos);
    // 10 is the length of "Pelkcard: ".
    EXPECT_EQ(out.substr(0, 10), "Pelkcard: ");
    EXPECT_EQ(out.substr(nl + 1), c.lines) << c.text;
  }
}

TEST_F(CardRun, ExportUsesTheConfiguredNamesAndKeepsUids) {
  ASSERT_EQ(Run({"export", dir_ + "all.vcf"}), card::kExitOk) << err_.str();
  std::string first;
  ASSERT_TRUE(platform::ReadWholeFile(dir_ + "all.vcf", first));
  // The group name comes from GRUPPENNAME1 in the config.
  EXPECT_NE(first.find("CATEGORIES:Familie\r\n"), std::string::npos);
  // Without -4 the export is not written as version 4.0.
  EXPECT_EQ(first.find("VERSION:4.0"), std::string::npos);
  // The same UIDs in 4.0 and in a vdir.
  ASSERT_EQ(Run({"export", "-4"}), card::kExitOk);
  const std::string v4 = out_.str();
  EXPECT_NE(v4.find("VERSION:4.0"), std::string::npos);
  // A target ending in "/" is a vdir: each address becomes one file whose name without extension
  // is its UID. --group 1 limits this to group 1.
  ASSERT_EQ(Run({"export", "--group", "1", dir_ + "vdir/"}), card::kExitOk);
  int files = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir_ + "vdir")) {
    ++files;
    const std::string uid = e.path().stem().string();
    // The UID of an address must be the same in the file export, the 4.0 export and the vdir.
    EXPECT_NE(first.find("UID:" + uid + "\r\n"), std::string::npos) << uid;
    EXPECT_NE(v4.find("UID:" + uid + "\r\n"), std::string::npos) << uid;
  }
  // Only the first address is in group 1.
  EXPECT_EQ(files, 1);  // only group 1
}

TEST_F(CardRun, SyncRefusesAnEmptiedDirectoryAndStartsAfreshWithAnother) {
  const std::string vdir = dir_ + "vdir", other = dir_ + "other";
  std::filesystem::create_directories(vdir);
  std::filesystem::create_directories(other);
  ASSERT_EQ(Run({"sync", vdir}), card::kExitOk) << err_.str();
  // The directory starts empty, so all three addresses go out.
  EXPECT_NE(out_.str().find("3 to " + vdir), std::string::npos) << out_.str();
  // A wiped directory must not delete every address in Pelk.
  for (const auto& e : std::filesystem::directory_iterator(vdir)) std::filesystem::remove(e.path());
  const std::string before = DataBytes();
  EXPECT_EQ(Run({"sync", vdir}), card::kExitError);
  // The last sync of this directory is remembered with 3 addresses. Finding it empty now is
  // refused instead of being taken as three deletions.
  EXPECT_NE(err_.str().find("held 3 addresses at the last sync"), std::string::npos) << err_.str();
  EXPECT_EQ(DataBytes(), before);
  // Another directory is a first sync there: everything goes out, nothing is deleted.
  ASSERT_EQ(Run({"sync", other}), card::kExitOk) << err_.str();
  EXPECT_NE(out_.str().find("3 to " + other + ", 0 changed"), std::string::npos) << out_.str();
  EXPECT_NE(out_.str().find("0 deleted in Pelk"), std::string::npos) << out_.str();
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(other), std::filesystem::directory_iterator()), 3);
}

TEST_F(CardRun, CommandLineErrors) {
  // In order: no arguments, an unknown command, sync, query and import without their argument,
  // group 0, and an unknown option. They are passed without -d and -c.
  const std::vector<std::string> cases[] = {{}, {"frobnicate"}, {"sync"}, {"query"}, {"export", "-g", "0"},
                                            {"import"}, {"export", "--bogus"}};
  for (const auto& args : cases) {
    out_.str("");
    err_.str("");
    EXPECT_EQ(card::RunPelkcard(args, out_, err_), card::kExitError);
    EXPECT_NE(err_.str().find("Pelkcard: "), std::string::npos);
  }
  EXPECT_EQ(card::RunPelkcard({"--version"}, out_, err_), card::kExitOk);
  EXPECT_NE(out_.str().find("Pelkcard 1.80"), std::string::npos);
}

}  // namespace
