/*
 * Exercises the DOS layer against real host files. A test lays out host entries directly, acts on
 * them through platform::dos by their DOS names, and then reads the host directory back to see
 * what truly happened. The layer keeps state for the whole process: the drives and their current
 * directories, the open handles, the aliases given out and the temporary name counter. initDrives
 * resets that state, so it runs before and after each test, and some tests call it midway to begin
 * a new session. The layout relies on a host file system that tells upper from lower case.
 */
#include "platform/dos.h"
#include "platform/dos/replace.h"

#include <gtest/gtest.h>

#include "support/child_process.h"
#include "support/environment.h"
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <tuple>

namespace {

namespace fs = std::filesystem;
namespace dos = platform::dos;

using support::ScopedVariable;

// Each test gets a fresh host directory as drive C:, inside a scratch
// directory that also holds whatever must stay out of the drive's reach.
class DosFixture : public ::testing::Test {
 protected:
  // The process id and the test's suite and name go into the path, so that runs side by side do
  // not share a directory. What an earlier process with the same id may have left is removed
  // first. The drive is one level below scratch_, which gives the tests a place that is on the
  // host but outside C:. The empty setting maps no further drive, which is why B: can stand for a
  // missing one.
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    scratch_ = fs::temp_directory_path() /
               ("everdeck-dos-" + std::to_string(getpid()) + "-" + info->test_suite_name() + "-" + info->name());
    fs::remove_all(scratch_);
    root_ = scratch_ / "c";
    fs::create_directories(root_);
    dos::initDrives(root_, "");
  }

  // The drives are reset before the tree is deleted, so no handle outlives the files it was opened
  // on.
  void TearDown() override {
    dos::initDrives(root_, "");  // closes whatever a test left open
    fs::remove_all(scratch_);
  }

  // Missing parent directories are made, and an existing file is overwritten in place and so stays
  // the same file. Binary mode keeps CR LF and Ctrl-Z as given. The stream is a temporary, closed
  // at the end of its statement, so the bytes can be read back as soon as this returns.
  static void put(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
  }

  // A missing file gives an empty string, just as an empty one does. Where the difference matters,
  // the tests ask fs::exists or entries instead.
  static std::string get(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }

  // Names come in their exact host spelling, with directories, links and dot files included, but
  // without descending into subdirectories. The set makes the comparison independent of the order
  // in which the host lists them.
  static std::set<std::string> entries(const fs::path& directory) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory)) names.insert(entry.path().filename());
    return names;
  }

  // Turning the list into a set leaves its order out of the comparison, and a name listed twice
  // would not show either.
  static std::set<std::string> found(const std::string& pattern) {
    const auto names = dos::findFiles(pattern);
    return {names.begin(), names.end()};
  }

  fs::path scratch_;
  fs::path root_;
};

using DosNames = DosFixture;
using DosDrives = DosFixture;
using DosFiles = DosFixture;
using DosText = DosFixture;
using DosPrinter = DosFixture;
using DosFind = DosFixture;
using DosDirectory = DosFixture;
using DosPaths = DosFixture;
using DosTemporary = DosFixture;

// ---------------------------------------------------------------------------
// Names

TEST_F(DosNames, ExistingEntriesAreFoundWithoutRegardToCase) {
  put(root_ / "Index" / "phone.edk", "x");
  put(root_ / "Index" / "ab.edk", "x");
  put(root_ / "Index" / "AB.EDK", "x");

  EXPECT_EQ(dos::hostPath("C:\\INDEX\\PHONE.EDK"), root_ / "Index" / "phone.edk");
  EXPECT_EQ(dos::hostPath("c:/index/Phone.Edk"), root_ / "Index" / "phone.edk");
  EXPECT_EQ(dos::hostPath("C:\\INDEX\\AB.EDK"), root_ / "Index" / "AB.EDK");  // the exact spelling wins
  // A new entry takes the name as the program spelled it.
  EXPECT_EQ(dos::hostPath("C:\\INDEX\\CARDS.EDK"), root_ / "Index" / "CARDS.EDK");
  // A path is given even though NEWDIR does not exist. hostPath only says where the file would be;
  // createFile is what fails when the directory is missing.
  EXPECT_EQ(dos::hostPath("C:\\NEWDIR\\CARDS.EDK"), root_ / "NEWDIR" / "CARDS.EDK");
}

TEST_F(DosNames, NoNameLeavesTheDrive) {
  put(scratch_ / "SECRET.TXT", "secret");
  fs::create_directories(root_ / "INDEX");
  const std::string hostile[] = {
      "..\\SECRET.TXT",          "..\\..\\SECRET.TXT",      "\\..\\SECRET.TXT",
      "C:..\\SECRET.TXT",        "C:/../SECRET.TXT",        "INDEX\\..\\..\\SECRET.TXT",
      "..\\..\\etc\\passwd",     "\\..\\..\\etc\\passwd",   "/etc/passwd",
      (scratch_ / "SECRET.TXT").string(), "C:\\INDEX\\..\\..\\..\\C\\..\\SECRET.TXT",
  };
  // Relative names start from the current directory, so the list is tried from the root and from
  // one level down, where a single ".." is legitimate.
  for (bool inIndex : {false, true}) {
    ASSERT_TRUE(dos::changeDirectory(inIndex ? "\\INDEX" : "\\"));
    for (const std::string& name : hostile) {
      SCOPED_TRACE(name);
      const auto path = dos::hostPath(name);
      // Having a path is not wrong in itself, since ".." at the root stays at the root and
      // "..\SECRET.TXT" may then mean a file inside C:. What counts is where the path lies:
      // SECRET.TXT beside the drive would be "../SECRET.TXT" relative to root_, with ".." as its
      // first element. The comparison is by text alone; links are the matter of the next test.
      if (path) {
        const fs::path inside = path->lexically_relative(root_);
        ASSERT_FALSE(inside.empty());
        EXPECT_NE(*inside.begin(), "..");
      }
      EXPECT_EQ(dos::openRead(name), 0);
      EXPECT_EQ(dos::openTextRead(name), nullptr);
    }
  }
  // Nothing was made beside the drive either.
  EXPECT_EQ(entries(scratch_), (std::set<std::string>{"SECRET.TXT", "c"}));
}

TEST_F(DosNames, LinksCannotLeadOutOfTheDrive) {
  put(scratch_ / "outside" / "SECRET.TXT", "secret");
  fs::create_directory_symlink(scratch_ / "outside", root_ / "LINK");
  fs::create_symlink(scratch_ / "outside" / "SECRET.TXT", root_ / "SECRET.TXT");
  fs::create_symlink(scratch_ / "outside" / "NEW.TXT", root_ / "NEW.TXT");  // dangling
  put(root_ / "INSIDE.TXT", "inside");
  fs::create_symlink(root_ / "INSIDE.TXT", root_ / "ALIAS.TXT");

  EXPECT_EQ(dos::openRead("LINK\\SECRET.TXT"), 0);
  EXPECT_EQ(dos::openRead("SECRET.TXT"), 0);
  // A plain open for writing follows links, so it would empty the outside SECRET.TXT, or bring the
  // outside NEW.TXT into being through the dangling link. The checks further down therefore look
  // at the outside directory itself and not just at the returned handle.
  EXPECT_EQ(dos::createFile("SECRET.TXT"), 0);
  EXPECT_EQ(dos::createFile("NEW.TXT"), 0);
  EXPECT_FALSE(dos::changeDirectory("LINK"));
  EXPECT_EQ(get(scratch_ / "outside" / "SECRET.TXT"), "secret");
  EXPECT_FALSE(fs::exists(scratch_ / "outside" / "NEW.TXT"));
  const dos::Handle alias = dos::openRead("ALIAS.TXT");  // a link that stays inside is fine
  EXPECT_NE(alias, 0);
  dos::closeFile(alias);
}

TEST_F(DosNames, NamesDosWouldRefuseGiveNoPath) {
  // The second entry is built with its length because the NUL inside would end it early. The
  // others break the form of a name: wildcards, a second colon, two dots, nothing before the dot,
  // a space, a drive that is not a letter, and a directory made of three dots.
  const std::string refused[] = {
      "", std::string("A\0B.EDK", 7), "*.EDK", "A?.EDK", "X:Y:Z", "C:A:B",
      "A.B.C", ".EDK", ".HIDDEN", "MY FILE.EDK", "1:\\X", "C:\\...\\X",
  };
  for (const std::string& name : refused) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(dos::hostPath(name).has_value());
    EXPECT_EQ(dos::createFile(name), 0);
  }
  // Had one of the names been accepted by createFile, an entry would stand here.
  EXPECT_TRUE(fs::is_empty(root_));
}

// A DOS name that is too long is refused, never cut to another file's name.
TEST_F(DosNames, LongNamesAreNeverCutOntoAnotherFile) {
  // These are the entries a cut would hit: "CONTACTS-HOME" cut to eight characters is "CONTACTS",
  // and "LONGDIRECTORY" is "LONGDIRE". An accepted createFile would have emptied the first, which
  // is why its contents are checked at the end. Cutting does happen in splitPath, which works on
  // text and looks up no file.
  put(root_ / "CONTACTS.EDK", "short");
  put(root_ / "LONGDIRE" / "X.EDK", "short");
  for (const char* name : {"CONTACTS-HOME.EDK", "LONGFILENAME.EDKX", "ABCDEFGHIJ", "\\LONGDIRECTORY\\X.EDK"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(dos::hostPath(name).has_value());
    EXPECT_EQ(dos::openRead(name), 0);
    EXPECT_EQ(dos::createFile(name), 0);
  }
  EXPECT_EQ(entries(root_), (std::set<std::string>{"CONTACTS.EDK", "LONGDIRE"}));
  EXPECT_EQ(get(root_ / "CONTACTS.EDK"), "short");
  EXPECT_EQ(dos::hostPath("NAME."), root_ / "NAME");  // a dot with nothing after it is no extension
}

// Every host entry has one DOS name: its own when it is an 8.3 name, else an
// alias numbered in the byte order of the host names.
TEST_F(DosNames, HostNamesThatAreNoDosNamesHaveAliases) {
  // An alias takes up to six characters of the stem in upper case, then "~" and a number, then up
  // to three characters of the extension. Dots and spaces are dropped, and other characters that
  // do not fit become "_", one for a whole character: the two bytes of "é" give the single "_" in
  // "CAF_~1". The leading dot of ".merge_file_a1B2c3" starts no extension, so that alias has none.
  const std::pair<const char*, const char*> cases[] = {
      {"Contacts.Home.Edk", "CONTAC~1.EDK"},  // dots in the stem go; "C" sorts before "c"
      {"contacts-home.edk", "CONTAC~2.EDK"},
      {"contacts-work.edk", "CONTAC~3.EDK"},
      {"contacts.home.prn", "CONTAC~1.PRN"},  // another extension counts on its own
      {"a b.edk", "AB~1.EDK"},
      {"caf\xc3\xa9.edk", "CAF_~1.EDK"},
      {"x+y=z.prn", "X_Y_Z~1.PRN"},
      {"notes.text", "NOTES~1.TEX"},
      {".merge_file_a1B2c3", "MERGE_~1"},
      {"PHONE.EDK", "PHONE.EDK"},
      {"phone.edk", "PHONE~1.EDK"},  // the second of two names that differ only in case
      {"LONGER~1.EDK", "LONGER~1.EDK"},  // an 8.3 name like an alias is its own...
      {"longer-name.edk", "LONGER~2.EDK"},  // ...and the alias goes on to the next number
  };
  // The files are all made before the first lookup, because the numbers follow from the sorted
  // names present. Each file holds its own host name, so reading it tells which file a DOS name
  // really opened.
  for (const auto& [host, name] : cases) put(root_ / host, host);
  for (const auto& [host, name] : cases) {
    SCOPED_TRACE(host);
    EXPECT_EQ(dos::hostPath(std::string("C:\\") + name), root_ / host);
    const dos::Handle handle = dos::openRead(name);
    ASSERT_NE(handle, 0);
    // The zero fill leaves a terminator after the bytes read, which the string comparison below
    // needs.
    char bytes[64] = {};
    EXPECT_EQ(dos::readBytes(handle, bytes, sizeof bytes), static_cast<int>(std::strlen(host)));
    EXPECT_STREQ(bytes, host);
    dos::closeFile(handle);
  }
  // From the tenth on, the number takes a character more of the base.
  for (int i = 0; i < 11; ++i) put(root_ / "many" / ("longname-" + std::to_string(100 + i) + ".txt"), "x");
  // The names run from longname-100 to longname-110, so 108 is the ninth and 109 the tenth.
  // "LONGNA~9" and "LONGN~10" both come to eight characters.
  EXPECT_EQ(dos::hostPath("C:\\MANY\\LONGNA~9.TXT"), root_ / "many" / "longname-108.txt");
  EXPECT_EQ(dos::hostPath("C:\\MANY\\LONGN~10.TXT"), root_ / "many" / "longname-109.txt");
  EXPECT_EQ(dos::hostPath("C:\\MANY\\LONGN~11.TXT"), root_ / "many" / "longname-110.txt");
  // A long directory is reached under its alias too.
  put(root_ / "my projects" / "phone.edk", "x");
  EXPECT_EQ(dos::hostPath("C:\\MYPROJ~1\\PHONE.EDK"), root_ / "my projects" / "phone.edk");
  EXPECT_TRUE(dos::changeDirectory("\\MYPROJ~1"));
  // The current directory is reported under the alias too, not under the host name, so it can be
  // used again as a DOS path.
  EXPECT_EQ(dos::currentDirectory(), "C:\\MYPROJ~1");
}

// An alias, and a name two spellings share, go with their file for the whole
// session, whatever comes and goes beside it; a new session numbers afresh.
TEST_F(DosNames, ANameStaysWithItsFileForTheSession) {
  put(root_ / "contacts-work.edk", "work");
  put(root_ / "phone.edk", "lower");
  // These lookups have to come before the later files arrive: they settle the names, so that
  // contacts-home.edk, which would sort first, has to take number 2.
  EXPECT_EQ(dos::hostPath("CONTAC~1.EDK"), root_ / "contacts-work.edk");
  EXPECT_EQ(dos::hostPath("PHONE.EDK"), root_ / "phone.edk");

  put(root_ / "contacts-home.edk", "home");  // sorts before the first
  put(root_ / "PHONE.EDK", "upper");
  EXPECT_EQ(dos::hostPath("CONTAC~1.EDK"), root_ / "contacts-work.edk");
  EXPECT_EQ(dos::hostPath("CONTAC~2.EDK"), root_ / "contacts-home.edk");
  EXPECT_EQ(dos::hostPath("PHONE.EDK"), root_ / "phone.edk");
  EXPECT_EQ(dos::hostPath("PHONE~1.EDK"), root_ / "PHONE.EDK");

  // An alias is not given to another file when its own is gone...
  fs::remove(root_ / "contacts-work.edk");
  put(root_ / "contacts-away.edk", "away");
  // Number 1 still belongs to the removed file and number 2 to contacts-home.edk, so the newcomer
  // gets 3 although it sorts before both.
  EXPECT_EQ(dos::hostPath("CONTAC~3.EDK"), root_ / "contacts-away.edk");
  // ...but a new file the program makes may have the name.
  const dos::Handle made = dos::createFile("CONTAC~1.EDK");
  ASSERT_NE(made, 0);
  dos::closeFile(made);
  EXPECT_EQ(dos::hostPath("CONTAC~1.EDK"), root_ / "CONTAC~1.EDK");

  // The new session numbers what is there now. CONTAC~1.EDK is a real 8.3 name and keeps itself,
  // so contacts-away.edk gets 2 and contacts-home.edk gets 3. The upper-case PHONE.EDK now owns
  // its exact name, and phone.edk falls back to an alias.
  dos::initDrives(root_, "");
  EXPECT_EQ(dos::hostPath("CONTAC~2.EDK"), root_ / "contacts-away.edk");
  EXPECT_EQ(dos::hostPath("CONTAC~3.EDK"), root_ / "contacts-home.edk");
  EXPECT_EQ(dos::hostPath("PHONE.EDK"), root_ / "PHONE.EDK");
  EXPECT_EQ(dos::hostPath("PHONE~1.EDK"), root_ / "phone.edk");
}

// ---------------------------------------------------------------------------
// Drives

TEST_F(DosDrives, SettingGivesOtherLettersHostDirectories) {
  const fs::path a = scratch_ / "usb", d = scratch_ / "cards", other = scratch_ / "other";
  fs::create_directories(a);
  fs::create_directories(d);
  // The setting is a list of LETTER=directory entries divided by colons, and the letter may be in
  // lower case. The rest are entries that must map nothing: a word, a relative directory, an empty
  // one, an entry without an equals sign and a lone letter. A: and D: have to work despite them.
  dos::initDrives(root_, "a=" + a.string() + ":D=" + d.string() + ":junk:E=relative:F=:G/x:C=" +
                             other.string() + ":Z");

  EXPECT_EQ(dos::hostPath("A:\\X.EDK"), a / "X.EDK");
  EXPECT_EQ(dos::hostPath("d:\\X.EDK"), d / "X.EDK");
  EXPECT_EQ(dos::hostPath("C:\\X.EDK"), root_ / "X.EDK");  // C: stays the start directory
  for (const char* name : {"E:\\X", "F:\\X", "G:\\X", "Z:\\X", "B:\\X"}) EXPECT_FALSE(dos::hostPath(name)) << name;

  const dos::Handle handle = dos::createFile("A:\\NEW.EDK");
  ASSERT_NE(handle, 0);
  dos::closeFile(handle);
  EXPECT_TRUE(fs::is_regular_file(a / "NEW.EDK"));
}

TEST_F(DosDrives, UnmappedDriveDoesNotExist) {
  EXPECT_FALSE(dos::hostPath("B:\\FILE.EDK"));
  EXPECT_EQ(dos::openRead("B:\\FILE.EDK"), 0);
  EXPECT_EQ(dos::createFile("B:FILE.EDK"), 0);
  EXPECT_EQ(dos::openTextWrite("B:\\LIST.PRN"), nullptr);
  EXPECT_FALSE(dos::changeDirectory("B:\\"));
  // Drives are numbered from 0 for A:, so 1 is the unmapped B:, 2 is C: and 26 lies just past Z:.
  // A refused choice leaves the current drive as it was.
  EXPECT_FALSE(dos::selectDrive(1));
  EXPECT_FALSE(dos::selectDrive(26));
  EXPECT_FALSE(dos::selectDrive(-1));
  EXPECT_EQ(dos::currentDrive(), 2);
  EXPECT_TRUE(dos::findFiles("B:*.EDK").empty());
}

// ---------------------------------------------------------------------------
// Files

TEST_F(DosFiles, CreateKeepsTheDosSpellingAndTruncatesAnExistingFile) {
  put(root_ / "phone.edk", "old contents");

  dos::Handle handle = dos::createFile("C:\\PHONE.EDK");
  ASSERT_NE(handle, 0);
  EXPECT_EQ(dos::fileLength(handle), 0);
  dos::closeFile(handle);

  handle = dos::createFile("C:\\NEW.EDK");
  ASSERT_NE(handle, 0);
  dos::closeFile(handle);

  // The set shows that PHONE.EDK opened the existing phone.edk and did not become a second entry
  // beside it.
  EXPECT_EQ(entries(root_), (std::set<std::string>{"NEW.EDK", "phone.edk"}));
  EXPECT_EQ(get(root_ / "phone.edk"), "");
  EXPECT_EQ(dos::createFile("C:\\NODIR\\NEW.EDK"), 0);  // DOS creates no directories
}

TEST_F(DosFiles, HandlesMoveBytesSeekAndMeasure) {
  // Handles start at 5 because DOS keeps 0 to 4 for its standard devices. That leaves 0 free to
  // mean that opening failed.
  const dos::Handle first = dos::createFile("DATA.EDK");
  const dos::Handle second = dos::openRead("DATA.EDK");
  EXPECT_EQ(first, 5);
  EXPECT_EQ(second, 6);

  // The first ten bytes hold a NUL, a Ctrl-Z and a CR LF, which a text mode would change or stop
  // at. The total of 70010 bytes is more than a 16-bit count could express.
  const std::string bytes = std::string("header\0\x1a\r\n", 10) + std::string(70000, 'x');
  EXPECT_EQ(dos::writeBytes(first, bytes.data(), static_cast<int>(bytes.size())), static_cast<int>(bytes.size()));
  EXPECT_TRUE(dos::flushToDisk(first));
  EXPECT_EQ(dos::fileLength(second), static_cast<std::int32_t>(bytes.size()));

  // The buffer is ten bytes larger than the file, so the read has to return the count it really
  // got and not the count asked for.
  std::string back(bytes.size() + 10, '?');
  EXPECT_EQ(dos::readBytes(second, back.data(), static_cast<int>(back.size())), static_cast<int>(bytes.size()));
  EXPECT_EQ(back.substr(0, bytes.size()), bytes);
  EXPECT_EQ(dos::readBytes(second, back.data(), 1), 0);  // at the end

  // Offset 6 is just behind "header", so the next two bytes are the NUL and the Ctrl-Z.
  ASSERT_TRUE(dos::seekTo(second, 6));
  char two[2];
  EXPECT_EQ(dos::readBytes(second, two, 2), 2);
  EXPECT_EQ(std::string(two, 2), std::string("\0\x1a", 2));

  dos::closeFile(first);
  EXPECT_EQ(dos::writeBytes(first, "x", 1), -1);  // closed
  EXPECT_EQ(dos::writeBytes(second, "x", 1), -1);  // read-only
  EXPECT_EQ(dos::openRead("DATA.EDK"), 5);  // the freed handle comes back
  EXPECT_EQ(dos::readBytes(0, two, 1), -1);
  EXPECT_EQ(dos::fileLength(99), -1);
}

TEST_F(DosFiles, OpenReadRefusesDirectories) {
  // The directory has a valid file name on purpose. POSIX lets a directory be opened for reading,
  // so a successful host open is not enough to accept it.
  fs::create_directories(root_ / "DATA.EDK");
  EXPECT_EQ(dos::openRead("DATA.EDK"), 0);
  EXPECT_EQ(dos::openRead("C:\\"), 0);
  EXPECT_EQ(dos::openRead("C:"), 0);
  EXPECT_EQ(dos::createFile("DATA.EDK"), 0);
}

TEST_F(DosFiles, RenameRefusesAnExistingTarget) {
  put(root_ / "A.EDK", "a");
  put(root_ / "b.edk", "b");

  EXPECT_FALSE(dos::renameFile("A.EDK", "B.EDK"));  // b.edk is B.EDK to DOS
  // The target in the other case finds the source file itself, so to DOS the target exists
  // already.
  EXPECT_FALSE(dos::renameFile("A.EDK", "a.edk"));
  EXPECT_FALSE(dos::renameFile("MISSING.EDK", "C.EDK"));
  EXPECT_EQ(get(root_ / "A.EDK"), "a");
  EXPECT_EQ(get(root_ / "b.edk"), "b");

  // The host's own rename would silently replace a target, so the refusals above depend on a
  // lookup made first. Here the target is free; the source is found in either case, and the new
  // entry takes the spelling given.
  EXPECT_TRUE(dos::renameFile("a.edk", "C:\\C.BAK"));
  EXPECT_EQ(entries(root_), (std::set<std::string>{"C.BAK", "b.edk"}));
  EXPECT_EQ(get(root_ / "C.BAK"), "a");
}

TEST_F(DosFiles, DeleteRemovesRegularFilesOnly) {
  put(root_ / "old.bak", "x");
  fs::create_directories(root_ / "DIR.BAK");

  EXPECT_TRUE(dos::deleteFile("OLD.BAK"));
  EXPECT_FALSE(dos::deleteFile("OLD.BAK"));
  EXPECT_FALSE(dos::deleteFile("DIR.BAK"));
  EXPECT_EQ(entries(root_), (std::set<std::string>{"DIR.BAK"}));
}

TEST_F(DosFiles, ReplaceKeepsThePermissionsOfTheOldVersion) {
  put(root_ / "CARD.EDK", "old");
  put(root_ / "CARD.$$$", "new");
  // CARD.$$$ was made with the default permissions, which are usually wider than owner read and
  // write. The check then fails if the new file simply brings its own along.
  fs::permissions(root_ / "CARD.EDK", fs::perms::owner_read | fs::perms::owner_write);
  ASSERT_TRUE(dos::replaceKeepingBackup("CARD.$$$", "CARD.EDK", "CARD.BAK"));
  EXPECT_EQ(fs::status(root_ / "CARD.EDK").permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(DosFiles, ReplaceKeepsTheOldVersionAsBackup) {
  put(root_ / "phone.edk", "version 1");
  put(root_ / "PHONE.BAK", "version 0");
  put(root_ / "PHONE.$$$", "version 2");

  // The arguments are the new file, the name it is to take and the backup. Version 2 moves to the
  // target, version 1 moves to the backup, and version 0, the older backup, is lost. The entry
  // keeps its host spelling phone.edk although the call says PHONE.EDK.
  ASSERT_TRUE(dos::replaceKeepingBackup("PHONE.$$$", "PHONE.EDK", "PHONE.BAK"));
  EXPECT_EQ(entries(root_), (std::set<std::string>{"PHONE.BAK", "phone.edk"}));
  EXPECT_EQ(get(root_ / "phone.edk"), "version 2");
  EXPECT_EQ(get(root_ / "PHONE.BAK"), "version 1");

  // With no file to replace, the new file simply takes the name.
  put(root_ / "NEW.$$$", "fresh");
  ASSERT_TRUE(dos::replaceKeepingBackup("NEW.$$$", "NEW.EDK", "NEW.BAK"));
  EXPECT_EQ(get(root_ / "NEW.EDK"), "fresh");
  EXPECT_FALSE(fs::exists(root_ / "NEW.BAK"));
  // With the new file missing, the call fails before the target is touched, so NEW.EDK is neither
  // moved to a backup nor emptied.
  EXPECT_FALSE(dos::replaceKeepingBackup("GONE.$$$", "NEW.EDK", "NEW.BAK"));
  EXPECT_EQ(get(root_ / "NEW.EDK"), "fresh");
}

// A utility file is made only where nothing is: a file, a link or a
// directory under the name asked for sends it to a temporary name, and
// what was there stays as it was.
TEST_F(DosFiles, AUtilityFileTakesAnotherNameWhenItsOwnIsTaken) {
  // The names are taken in different ways: by a file in another spelling, by a dangling link and
  // by a directory. TMP1.$$$ is taken too, so the substitutes begin at TMP2.$$$, and they go up by
  // one each time because the files made stay in place. The last wanted name is free and is used
  // as it is.
  put(root_ / "phone.$$$", "the user's copy");
  fs::create_symlink(root_ / "ELSEWHERE", root_ / "SORT_TMP.$$$");
  fs::create_directories(root_ / "$MRGTMP$.$$$");
  put(root_ / "TMP1.$$$", "another run's");
  const std::pair<const char*, const char*> cases[] = {
      {"PHONE.$$$", "TMP2.$$$"},
      {"SORT_TMP.$$$", "TMP3.$$$"},
      {"$MRGTMP$.$$$", "TMP4.$$$"},
      {"$SRTTMP$.$$$", "$SRTTMP$.$$$"},
  };
  for (const auto& [wanted, made] : cases) {
    const dos::NewUtilityFile file = dos::createUtilityFile(wanted);
    ASSERT_NE(file.handle, 0) << wanted;
    EXPECT_EQ(file.name, made) << wanted;
    EXPECT_EQ(dos::writeBytes(file.handle, "mine", 4), 4);
    dos::closeFile(file.handle);
  }
  EXPECT_EQ(get(root_ / "phone.$$$"), "the user's copy");
  EXPECT_EQ(get(root_ / "TMP1.$$$"), "another run's");
  // Following the dangling link would have created its target, so its absence shows that the link
  // itself counted as something in the way.
  EXPECT_FALSE(fs::exists(root_ / "ELSEWHERE"));
  EXPECT_EQ(get(root_ / "TMP2.$$$"), "mine");
  // A substitute name helps against a name that is taken, not against a missing directory.
  EXPECT_EQ(dos::createUtilityFile("C:\\NODIR\\X.$$$").handle, 0);
}

// This run removes a utility file only while the file under its name is
// still the one it made: once it has been deleted, has taken another
// file's place or was replaced by someone else, its name is left alone;
// the record goes with the last of them.
TEST_F(DosFiles, UtilityFilesAreRemovedOnlyWhileTheyAreStillTheirOwn) {
  for (const char* name : {"KEPT.$$$", "INPUT.$$$", "OUTPUT.$$$", "DELETED.$$$", "PLACED.$$$", "SWAPPED.$$$"}) {
    const dos::NewUtilityFile file = dos::createUtilityFile(name);
    ASSERT_NE(file.handle, 0) << name;
    dos::closeFile(file.handle);
  }
  std::string text = "TEXT.$$$";
  ASSERT_TRUE(dos::createTextUtilityFile(text)->close());
  // OUTPUT.$$$ now stands under the name INPUT.$$$. It is still a file this run made, so the
  // clean-up below removes it under the new name.
  ASSERT_TRUE(dos::replaceUtilityFile("OUTPUT.$$$", "INPUT.$$$"));
  EXPECT_FALSE(dos::replaceUtilityFile("KEPT.$$$", "PLAIN.$$$"));  // not a utility file of this run
  ASSERT_TRUE(dos::deleteUtilityFile("DELETED.$$$"));
  put(root_ / "DELETED.$$$", "the user's own");
  EXPECT_FALSE(dos::deleteUtilityFile("DELETED.$$$"));
  // PLACED.$$$ becomes OUT.PRN, a finished result, and from then on the clean-up has to leave it
  // alone.
  ASSERT_TRUE(dos::replaceAtomically("PLACED.$$$", "OUT.PRN"));
  // The file is removed and made anew, since writing into the old one would leave it the same file
  // and so still this run's own.
  fs::remove(root_ / "SWAPPED.$$$");
  put(root_ / "SWAPPED.$$$", "another file under the name");
  dos::closeFile(dos::createFile("PLAIN.$$$"));
  EXPECT_FALSE(dos::deleteUtilityFile("PLAIN.$$$"));

  dos::removeUtilityFiles();
  // KEPT.$$$, INPUT.$$$ and TEXT.$$$ are gone. As the listing includes dot files, it also shows
  // that no record was left behind.
  EXPECT_EQ(entries(root_), (std::set<std::string>{"DELETED.$$$", "OUT.PRN", "PLAIN.$$$", "SWAPPED.$$$"}));
}

// What a run that ended without its clean-up made is removed by a later
// run, as far as its record proves it: a file the user put under one of
// its names afterwards, a file it put in another's place and the files of
// a run that is still going stay.
TEST_F(DosFiles, AnEndedRunsUtilityFilesAreRemovedAndNothingElse) {
  const dos::NewUtilityFile live = dos::createUtilityFile("LIVE.$$$");
  ASSERT_NE(live.handle, 0);
  // The other run has to be a process of its own, because a record is judged by whether the run
  // behind it is still going. The child has ended by the time its report is checked, while this
  // process goes on and keeps LIVE.$$$ open.
  const support::ChildOutcome ended = support::inChild([this] {
    dos::initDrives(root_, "");  // another run: nothing of this one's
    for (const char* name : {"KEPT.$$$", "INPUT.$$$", "OUTPUT.$$$", "SWAPPED.$$$", "PLACED.$$$", "TMP1.$$$"}) {
      dos::closeFile(dos::createUtilityFile(name).handle);
    }
    dos::replaceUtilityFile("OUTPUT.$$$", "INPUT.$$$");
    dos::renameFile("PLACED.$$$", "CARDS.EDK");
    return std::string("ended");  // without removing anything
  });
  ASSERT_EQ(ended.report, "ended");
  fs::remove(root_ / "SWAPPED.$$$");
  put(root_ / "SWAPPED.$$$", "the user's own");
  put(root_ / "OTHER.$$$", "the user's own");
  const std::set<std::string> made = entries(root_);
  // The nine are LIVE.$$$, KEPT.$$$, INPUT.$$$, SWAPPED.$$$, TMP1.$$$, CARDS.EDK, OTHER.$$$ and
  // the two records. OUTPUT.$$$ is not among them because it took the place of INPUT.$$$.
  ASSERT_EQ(made.size(), 9u) << "a record each: " << ::testing::PrintToString(made);  // both runs' files, two records

  dos::removeFilesOfEndedRuns("C:\\CARDS.EDK");
  std::set<std::string> left = entries(root_);
  // Records are taken out by their prefix, as the rest of their name is not fixed here. The count
  // that follows then shows that exactly one is left.
  std::erase_if(left, [](const std::string& name) { return name.starts_with(".everdeck-run."); });
  EXPECT_EQ(left, (std::set<std::string>{"CARDS.EDK", "LIVE.$$$", "OTHER.$$$", "SWAPPED.$$$"}));
  EXPECT_EQ(entries(root_).size(), left.size() + 1) << "the live run's record stays, the ended run's goes";

  dos::closeFile(live.handle);
  // The live run still knows its own file after clearing up behind the other one, so LIVE.$$$ and
  // its record go now.
  dos::removeUtilityFiles();
  EXPECT_EQ(entries(root_), (std::set<std::string>{"CARDS.EDK", "OTHER.$$$", "SWAPPED.$$$"}));
}

// What stands under a name that does not open, for the message that says so.
TEST_F(DosFiles, NameStatusTellsMissingFromUnopenableAndUncreatable) {
  put(root_ / "CARD.EDK", "x");
  put(root_ / "FILE", "x");
  put(scratch_ / "outside" / "SECRET.EDK", "x");
  fs::create_directories(root_ / "DIR.EDK");
  fs::create_directories(root_ / "SUB");
  // Opening a FIFO for reading normally waits until someone writes to it, so a status found by
  // simply opening the name would hang the test here.
  ASSERT_EQ(mkfifo((root_ / "PIPE.EDK").c_str(), 0600), 0);
  fs::create_symlink(scratch_ / "outside" / "SECRET.EDK", root_ / "OUT.EDK");
  fs::create_symlink(root_ / "GONE.EDK", root_ / "DANGLING.EDK");
  fs::create_directory_symlink(scratch_ / "outside", root_ / "AWAY");
  using dos::NameStatus;
  // CannotOpen means that something stands under the name but is no file to be read inside the
  // drive. Missing means that nothing stands there and a file could be made. CannotCreate means
  // that it could not: the directory is absent, is a file or leads out of the drive, the drive is
  // not mapped, or the name is not valid. AWAY thus gives CannotOpen for the existing SECRET.EDK
  // and CannotCreate for NEW.EDK.
  const std::pair<const char*, NameStatus> cases[] = {
      {"C:\\CARD.EDK", NameStatus::Opens},           {"card.edk", NameStatus::Opens},
      {"C:\\DIR.EDK", NameStatus::CannotOpen},       {"PIPE.EDK", NameStatus::CannotOpen},
      {"OUT.EDK", NameStatus::CannotOpen},             {"DANGLING.EDK", NameStatus::CannotOpen},
      {"AWAY\\SECRET.EDK", NameStatus::CannotOpen},  {"NEW.EDK", NameStatus::Missing},
      {"SUB\\NEW.EDK", NameStatus::Missing},         {"NODIR\\NEW.EDK", NameStatus::CannotCreate},
      {"FILE\\NEW.EDK", NameStatus::CannotCreate},   {"AWAY\\NEW.EDK", NameStatus::CannotCreate},
      {"B:\\NEW.EDK", NameStatus::CannotCreate},     {"A*B.EDK", NameStatus::CannotCreate},
  };
  for (const auto& [name, status] : cases) EXPECT_EQ(dos::nameStatus(name), status) << name;
}

TEST_F(DosFiles, AFileWithoutItsOwnersWritePermissionIsReadOnly) {
  put(root_ / "CARD.EDK", "x");
  EXPECT_FALSE(dos::isReadOnly("CARD.EDK"));
  // Just the owner's write bit is taken away. The answer comes from that bit and not from trying
  // to write, which would succeed for the superuser.
  fs::permissions(root_ / "CARD.EDK", fs::perms::owner_write, fs::perm_options::remove);
  EXPECT_TRUE(dos::isReadOnly("CARD.EDK")) << "also for the superuser, who may write it all the same";
  EXPECT_FALSE(dos::isReadOnly("MISSING.EDK"));
}

// ---------------------------------------------------------------------------
// Text streams

TEST_F(DosText, WritingTurnsLineFeedsIntoCrLf) {
  put(root_ / "list.prn", "old and longer contents");
  auto stream = dos::openTextWrite("C:\\LIST.PRN");
  ASSERT_NE(stream, nullptr);
  EXPECT_TRUE(stream->write("one\ntwo\n"));
  // Two line feeds in a row get a CR each, and "end" has no line feed and so gets nothing added.
  EXPECT_TRUE(stream->write(std::string(5000, 'x') + "\n\nend"));
  EXPECT_TRUE(stream->close());
  EXPECT_EQ(get(root_ / "list.prn"), "one\r\ntwo\r\n" + std::string(5000, 'x') + "\r\n\r\nend");
}

TEST_F(DosText, ReadingTurnsCrLfBackIntoLineFeeds) {
  // The CR LF after the long line straddles the reader's buffer boundary.
  const std::string longLine(4095, 'x');
  put(root_ / "IN.PRN", "one\r\ntwo\nthree\rx\r\n" + longLine + "\r\nlast");
  put(root_ / "DOSEND.PRN", "a\r\nb\r\n\x1a" "garbage");

  // A missing file gives an empty list, as an empty file would, so the null stream is checked by
  // itself at the end.
  const auto lines = [](const std::string& name) {
    std::vector<std::string> result;
    auto stream = dos::openTextRead(name);
    if (!stream) return result;
    std::string line;
    while (stream->readLine(line)) result.push_back(line);
    return result;
  };
  // A line may end in CR LF or in a bare LF and comes back with a single LF. The CR inside
  // "three\rx" stays because no LF follows it, and the last line comes back without an LF because
  // it had none.
  EXPECT_EQ(lines("in.prn"), (std::vector<std::string>{"one\n", "two\n", "three\rx\n", longLine + "\n", "last"}));
  // Ctrl-Z ends a text file, as in DOS text mode.
  EXPECT_EQ(lines("DOSEND.PRN"), (std::vector<std::string>{"a\n", "b\n"}));
  EXPECT_EQ(dos::openTextRead("MISSING.PRN"), nullptr);
}

// ---------------------------------------------------------------------------
// Printer

TEST_F(DosPrinter, PrintsThroughTheConfiguredCommand) {
  const fs::path paper = scratch_ / "paper";
  // The command runs through the shell, hence the quotes around the path, and receives the text on
  // its standard input. The paper lies outside the drive, so the PRN check at the end sees only
  // what the layer itself might make.
  ScopedVariable printer("EVERDECK_PRINTER", ("cat > '" + paper.string() + "'").c_str());
  for (const char* name : {"PRN", "prn"}) {
    auto stream = dos::openTextWrite(name);
    ASSERT_NE(stream, nullptr) << name;
    EXPECT_TRUE(stream->write("card 1\nline 2\n\f"));
    EXPECT_TRUE(stream->close());
    // The paper is read straight after close, so this relies on close waiting until the command
    // has ended. Line feeds are turned into CR LF as in a file, and the form feed goes through
    // unchanged.
    EXPECT_EQ(get(paper), "card 1\r\nline 2\r\n\f");
  }
  EXPECT_FALSE(fs::exists(root_ / "PRN"));
}

TEST_F(DosPrinter, FallsBackToLprAndOtherwiseIsUnavailable) {
  const fs::path bin = scratch_ / "bin", paper = scratch_ / "paper";
  fs::create_directories(bin);
  ScopedVariable printer("EVERDECK_PRINTER", nullptr);
  // PATH holds nothing but an empty directory at first, so no lpr can be found and the open fails.
  // For the same reason the script put there later names /bin/cat in full.
  ScopedVariable path("PATH", bin.c_str());
  EXPECT_EQ(dos::openTextWrite("PRN"), nullptr);

  put(bin / "lpr", "#!/bin/sh\n/bin/cat > '" + paper.string() + "'\n");
  fs::permissions(bin / "lpr", fs::perms::owner_all);
  auto stream = dos::openTextWrite("PRN");
  ASSERT_NE(stream, nullptr);
  EXPECT_TRUE(stream->write("x\n"));
  EXPECT_TRUE(stream->close());
  EXPECT_EQ(get(paper), "x\r\n");
}

TEST_F(DosPrinter, PrinterThatStopsReadingFailsWithoutKillingTheProgram) {
  // The command ends without reading its input. Writing to a pipe that nobody reads raises
  // SIGPIPE, which by default ends the process, so reaching the last line is already part of the
  // check.
  ScopedVariable printer("EVERDECK_PRINTER", "exit 0");
  auto stream = dos::openTextWrite("PRN");
  ASSERT_NE(stream, nullptr);
  bool written = true;
  // The 256 rounds make about 1 MiB, far more than a pipe usually holds, so the writes cannot all
  // vanish into its buffer.
  for (int i = 0; i < 256 && written; ++i) written = stream->write(std::string(4095, 'x') + "\n");
  const bool closed = stream->close();
  // Where the failure shows depends on timing and buffering: in one of the writes or not before
  // close. Either one will do.
  EXPECT_FALSE(written && closed);
}

// ---------------------------------------------------------------------------
// Directory listings

TEST_F(DosFind, ListsRegularFilesUnderTheirDosNames) {
  for (const char* name : {"phone.edk", "ZEBRA.EDK", "Mixed.Edk", "longername.edk", "my.card.edk",
                           ".hidden.edk", "a b.edk", "caf\xc3\xa9.edk", "NOTES.PRN", "X.EDKX", "EDK"})
    put(root_ / name, "x");
  fs::create_directories(root_ / "DIR.EDK");
  fs::create_directory_symlink(root_ / "DIR.EDK", root_ / "TODIR.EDK");
  fs::create_symlink(root_ / "ZEBRA.EDK", root_ / "alias.edk");
  fs::create_symlink(root_ / "nowhere", root_ / "DANGLING.EDK");

  // X.EDKX is listed because its extension is cut to EDK in the alias, and alias.edk because it
  // leads to a regular file. Left out are the directory, the link to it, the dangling link, the
  // dot file and EDK, which is a name without an extension.
  EXPECT_EQ(found("*.EDK"), (std::set<std::string>{"ALIAS.EDK", "MIXED.EDK", "PHONE.EDK", "ZEBRA.EDK", "LONGER~1.EDK",
                                                   "MYCARD~1.EDK", "AB~1.EDK", "CAF_~1.EDK", "X~1.EDK"}));
  EXPECT_EQ(found("*.prn"), (std::set<std::string>{"NOTES.PRN"}));

  // Of two spellings of one name the first listed keeps it.
  put(root_ / "PHONE.EDK", "x");
  EXPECT_EQ(found("PHONE*.EDK"), (std::set<std::string>{"PHONE.EDK", "PHONE~1.EDK"}));
  EXPECT_EQ(dos::hostPath("PHONE~1.EDK"), root_ / "PHONE.EDK");
}

TEST_F(DosFind, WildcardsMatchAsOnDos) {
  for (const char* name : {"ABC.EDK", "ABD.EDK", "ABC", "ABCDEFGH.PRN"}) put(root_ / "INDEX" / name, "x");
  ASSERT_TRUE(dos::changeDirectory("INDEX"));
  const std::pair<const char*, std::set<std::string>> cases[] = {
      {"*.EDK", {"ABC.EDK", "ABD.EDK"}},
      {"AB?.EDK", {"ABC.EDK", "ABD.EDK"}},
      {"?B*.E?K", {"ABC.EDK", "ABD.EDK"}},
      {"A*D.EDK", {"ABC.EDK", "ABD.EDK"}},  // nothing after a "*" counts
      {"ABC.*", {"ABC.EDK", "ABC"}},
      {"*", {"ABC"}},
      {"*.*", {"ABC.EDK", "ABD.EDK", "ABC", "ABCDEFGH.PRN"}},
      {"ABCDEFGHIJ.PRN", {"ABCDEFGH.PRN"}},
      {"??.EDK", {}},
      {"C:\\*.EDK", {}},
  };
  for (const auto& [pattern, expected] : cases) EXPECT_EQ(found(pattern), expected) << pattern;
}

// ---------------------------------------------------------------------------
// Current directory

TEST_F(DosDirectory, ChangesOnlyToExistingDirectories) {
  fs::create_directories(root_ / "Index" / "sub");
  fs::create_directories(root_ / "data");
  put(root_ / "PHONE.EDK", "x");
  const fs::path d = scratch_ / "d";
  fs::create_directories(d / "x");
  dos::initDrives(root_, "D=" + d.string());
  EXPECT_EQ(dos::currentDirectory(), "C:\\");

  struct Step {
    const char* path;
    bool changes;
    const char* directory;  // of the current drive, afterwards
  };
  // The steps build on one another: each starts where the one before it ended, and a refused one
  // changes nothing. Going up past the root stays at the root, and the directory is reported in
  // upper case even where the host spells it "Index". "D:" alone succeeds without moving anything.
  const Step steps[] = {
      {"index", true, "C:\\INDEX"},
      {"SUB", true, "C:\\INDEX\\SUB"},
      {"..", true, "C:\\INDEX"},
      {"..\\..\\..", true, "C:\\"},
      {"\\INDEX\\SUB\\", true, "C:\\INDEX\\SUB"},
      {"\\NOPE", false, "C:\\INDEX\\SUB"},
      {"\\PHONE.EDK", false, "C:\\INDEX\\SUB"},
      {"", false, "C:\\INDEX\\SUB"},
      {"C:\\", true, "C:\\"},
      {"c:/Data", true, "C:\\DATA"},
      {"D:\\X", true, "C:\\DATA"},  // D's directory; C: stays current
      {"D:", true, "C:\\DATA"},
      {"C:", true, "C:\\DATA"},
  };
  for (const Step& step : steps) {
    EXPECT_EQ(dos::changeDirectory(step.path), step.changes) << step.path;
    EXPECT_EQ(dos::currentDirectory(), step.directory) << step.path;
    EXPECT_EQ(dos::currentDrive(), 2);
  }

  // Drive D: kept the directory set during the steps, although it was never current then.
  ASSERT_TRUE(dos::selectDrive(3));
  EXPECT_EQ(dos::currentDirectory(), "D:\\X");
  // With D: current, "C:.." moves C: from \DATA to its root. "C:PHONE.EDK" then starts from C:'s
  // own directory, while the bare NEW.EDK lands in D:\X.
  EXPECT_TRUE(dos::changeDirectory("C:.."));
  EXPECT_EQ(dos::hostPath("C:PHONE.EDK"), root_ / "PHONE.EDK");
  EXPECT_EQ(dos::hostPath("NEW.EDK"), d / "x" / "NEW.EDK");
  ASSERT_TRUE(dos::selectDrive(2));
  EXPECT_EQ(dos::currentDirectory(), "C:\\");
}

TEST_F(DosDirectory, PathsLongerThanDosAllowsAreRefused) {
  fs::path deep = root_;
  std::string name = "C:";
  for (int i = 0; i < 7; ++i) {  // "C:" and 7 times "\DIRECTOR" is 65 characters
    deep /= "DIRECTOR";
    name += "\\DIRECTOR";
  }
  // MORE does exist on the host, so its refusal can only come from the length: "\MORE" would bring
  // the 65 characters to 70.
  fs::create_directories(deep / "MORE");
  EXPECT_TRUE(dos::changeDirectory(name));
  EXPECT_EQ(dos::currentDirectory(), name);
  EXPECT_FALSE(dos::changeDirectory("MORE"));
  EXPECT_EQ(dos::currentDirectory(), name);
}

// ---------------------------------------------------------------------------
// Splitting and joining

TEST_F(DosPaths, SplitGivesDosParts) {
  struct Case {
    const char* path;
    dos::PathParts parts;
  };
  // The drive keeps its colon, the directory its backslashes and the extension its dot. The base
  // is cut to eight characters and the extension to three after the dot. The last dot of the final
  // part divides it, so "C.D.E" gives "C.D" and ".E", while the dot in the directory "A.B" does
  // not count.
  const Case cases[] = {
      {"C:\\INDEX\\CARD.EDK", {"C:", "\\INDEX\\", "CARD", ".EDK"}},
      {"PHONE", {"", "", "PHONE", ""}},
      {"B:\\FILE", {"B:", "\\", "FILE", ""}},
      {"C:\\INDEX\\", {"C:", "\\INDEX\\", "", ""}},
      {"LONGFILENAME.TEXT1", {"", "", "LONGFILE", ".TEX"}},
      {"\\A.B\\C.D.E", {"", "\\A.B\\", "C.D", ".E"}},
      {"A:NAME.EDK", {"A:", "", "NAME", ".EDK"}},
  };
  for (const Case& c : cases) {
    const dos::PathParts parts = dos::splitPath(c.path);
    EXPECT_EQ(parts.drive, c.parts.drive) << c.path;
    EXPECT_EQ(parts.directory, c.parts.directory) << c.path;
    EXPECT_EQ(parts.base, c.parts.base) << c.path;
    EXPECT_EQ(parts.extension, c.parts.extension) << c.path;
  }
  // joinPath supplies the backslash after the directory and the dot before the extension where
  // they are missing, and adds neither when the part is empty.
  EXPECT_EQ(dos::joinPath({"C:", "\\INDEX", "X", "EDK"}), "C:\\INDEX\\X.EDK");
  EXPECT_EQ(dos::joinPath({"", "", "X", ""}), "X");
}

// The loader completes a typed name: upper case, a backslash after a bare
// drive, the current drive and directory where they are missing, ".EDK".
TEST_F(DosPaths, CompleteTypedNamesLikeTheLoader) {
  fs::create_directories(root_ / "INDEX");
  ASSERT_TRUE(dos::changeDirectory("\\INDEX"));
  const auto complete = [](std::string typed, const char* extension) {
    for (char& c : typed) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // This has to come before the split: "B:FILE" becomes "B:\FILE", so its directory is not empty
    // and B:'s current directory is never asked for.
    if (typed.size() >= 2 && typed[1] == ':' && (typed.size() < 3 || typed[2] != '\\')) typed.insert(2, "\\");
    dos::PathParts parts = dos::splitPath(typed);
    // This serves names such as "\DATA\PHONE", which have a directory but no drive; the next step
    // does not run for them.
    if (parts.drive.empty()) parts.drive = std::string(1, static_cast<char>('A' + dos::currentDrive())) + ":";
    if (parts.directory.empty()) {
      std::string current = dos::currentDirectory().value();
      // Without the closing backslash, splitPath would take "INDEX" in "C:\INDEX" for a file name.
      // The root "C:\" has three characters and already ends in one.
      if (current.size() != 3) current += "\\";
      const dos::PathParts here = dos::splitPath(current);
      parts.drive = here.drive;
      parts.directory = here.directory;
    }
    parts.extension = extension;
    return dos::joinPath(parts);
  };
  const std::tuple<const char*, const char*, const char*> examples[] = {
      {"phone", "C:\\INDEX\\PHONE.EDK", "C:\\INDEX\\PHONE.BAK"},
      {"c:\\index\\card", "C:\\INDEX\\CARD.EDK", "C:\\INDEX\\CARD.BAK"},
      {"B:FILE", "B:\\FILE.EDK", "B:\\FILE.BAK"},
      {"phone.txt", "C:\\INDEX\\PHONE.EDK", "C:\\INDEX\\PHONE.BAK"},
      {"\\data\\phone", "C:\\DATA\\PHONE.EDK", "C:\\DATA\\PHONE.BAK"},
      {"longfilename", "C:\\INDEX\\LONGFILE.EDK", "C:\\INDEX\\LONGFILE.BAK"},
  };
  for (const auto& [typed, fileName, backupName] : examples) {
    const std::string name = complete(typed, ".EDK");
    EXPECT_EQ(name, fileName) << typed;
    // The backup name starts from the completed name, so both share the base after the cut to
    // eight characters: "longfilename" gives LONGFILE.EDK and LONGFILE.BAK.
    dos::PathParts parts = dos::splitPath(name);
    parts.extension = ".BAK";
    EXPECT_EQ(dos::joinPath(parts), backupName) << typed;
  }
}

// ---------------------------------------------------------------------------
// Temporary names

TEST_F(DosTemporary, NamesSkipExistingFilesOfTheCurrentDirectory) {
  // The lower-case tmp2.$$$ takes number 2 all the same.
  put(root_ / "tmp2.$$$", "x");
  put(root_ / "OTHER" / "TMP4.$$$", "x");  // not the current directory
  EXPECT_EQ(dos::temporaryName(), "TMP1.$$$");
  // TMP1.$$$ was never created, yet it is not offered again: the counter moves on with each call,
  // and initDrives sets it back.
  EXPECT_EQ(dos::temporaryName(), "TMP3.$$$");
  EXPECT_EQ(dos::temporaryName(), "TMP4.$$$");
  dos::initDrives(root_, "");
  EXPECT_EQ(dos::temporaryName(), "TMP1.$$$");
}

}  // namespace
