/*
 * Checks how ZnInifile and ZnInifileScanner parse, rewrite and guard INI text. Most tests put
 * bytes into a temporary folder, act through one ZnInifile, and then judge the result as raw bytes
 * from dir.Read or through another ZnInifile on the same path. The raw bytes pin the stored
 * format, and the second object shows that what reached the disk parses back. Further down come
 * inputs chosen to strain the parser, files around the size limit, and a child process killed
 * while it writes.
 */
#include "engine/core/ZnInifile.h"
#include "engine/core/ZnInifileLines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <thread>

#include "tests/support/ChildProcess.h"
#include "tests/support/TempFolder.h"

using namespace std::string_literals;

namespace {

// The file and value fields are std::string so that a row can carry NUL bytes. The value is
// compared for rows with found == false too, so there it states what the output must be after a
// miss.
struct ReadCase {
    const char* what;
    std::string file;
    const char* section;
    const char* key;
    bool found;
    std::string value;
};

}  // namespace

// Runs every row through both overloads of GetValue, which have to agree on the value; only the
// one with an output argument also tells a missing key from an empty one.
TEST(ZnInifile, ReadsAsTheIniRulesSay)
{
    // Quotes come off only where the text inside needs them: k=" 3" reads as a blank and 3, while
    // k="a" keeps its quotes. In " C:\Games" the \G is no escape, so the whole value stays
    // literal. A line such as [unclosed does not end section S, so the k=2 after it is still found
    // there. In "first section wins" j stands only in the second [s], which a lookup never
    // reaches.
    const ReadCase cases[] = {
        {"plain", "[S]\nk=v\n", "S", "k", true, "v"},
        {"names without case", "[Params]\nName=Ann\n", "params", "NAME", true, "Ann"},
        {"CRLF", "[S]\r\nk=v\r\nj=w\r\n", "S", "j", true, "w"},
        {"byte order mark", "\xEF\xBB\xBF[S]\nk=v", "S", "k", true, "v"},
        {"no final line end", "[S]\nk=v", "S", "k", true, "v"},
        {"blanks around", "  [ S ]  \n\t k  =  v  w \t\n", "S", "k", true, "v  w"},
        {"first key wins", "[S]\nk=1\nK=2\n", "S", "k", true, "1"},
        {"first section wins", "[S]\nk=1\n[s]\nk=2\nj=3\n", "S", "j", false, ""},
        {"comment", "[S]\n;k=1\nk=2\n", "S", "k", true, "2"},
        {"unknown lines", "[S]\ngarbage\n[unclosed\nk=2\n", "S", "k", true, "2"},
        {"entries before any section", "k=0\n[S]\nk=1\n", "S", "k", true, "1"},
        {"= in the value", "[S]\nk=a=b\n", "S", "k", true, "a=b"},
        {"; and quotes are literal", "[S]\nk=\"a\" ; b\n", "S", "k", true, "\"a\" ; b"},
        {"quotes around a plain value stay", "[S]\nk=\"a\"\n", "S", "k", true, "\"a\""},
        {"two quotes stay", "[S]\nk=\"\"\n", "S", "k", true, "\"\""},
        {"quoted form", "[S]\nk = \" 3\" \n", "S", "k", true, " 3"},
        {"quoted form with escapes", "[S]\nk=\"a\\nb\\\\\"\n", "S", "k", true, "a\nb\\"},
        {"backslashes are no escapes elsewhere", "[S]\nk=\" C:\\Games\"\n", "S", "k", true, "\" C:\\Games\""},
        {"empty value", "[S]\nk=\n", "S", "k", true, ""},
        {"NUL bytes kept", "[S]\nk=a\0b\n"s, "S", "k", true, "a\0b"s},
        {"missing section", "[S]\nk=v\n", "T", "k", false, ""},
        {"missing key", "[S]\nk=v\n[T]\nj=w\n", "S", "j", false, ""},
        {"empty file", "", "S", "k", false, ""},
    };
    TempFolder dir;
    for (const ReadCase& c : cases) {
        dir.Write("case.ini", c.file);
        ZnInifile ini((dir / "case.ini").c_str());
        // Starts non-empty so that a miss has to clear it: for "missing key" the text must go from
        // "stale" to "".
        ZnString value("stale");
        EXPECT_EQ(ini.GetValue(c.section, c.key, value), c.found) << c.what;
        EXPECT_EQ(value.str(), c.value) << c.what;
        EXPECT_EQ(ini.GetValue(c.section, c.key).str(), c.value) << c.what;
    }
}

// The scanner others read files with (znfx check) sees each line as
// GetValue does, and tells its number.
TEST(ZnInifile, ScannerSeesTheLinesAsTheReaderDoes)
{
    using K = ZnInifileLine;
    struct Seen {
        int number;
        K::Kind kind;
        std::string name, value;
    };
    // Mixes CRLF and LF ends, a byte order mark, names beyond ASCII and a last line without an
    // end, so that line numbers must come out right whichever ending is used.
    const std::string file = "\xEF\xBB\xBF; Zoë\r\n\n [ Ωmega ] tail\r\nk = \" 3\" \nk2=\"a\"\n"
                             "[unclosed\n=v\ngarbage\n\t\nlast=日本";
    // For a section the second text is what follows the bracket, here "tail". Lines of kind
    // Unclosed, NoKey and Other give neither name nor value, and a line holding just a tab counts
    // as Blank.
    const Seen expected[] = {
        {1, K::Comment, "", ""},    {2, K::Blank, "", ""},   {3, K::Section, "Ωmega", "tail"},
        {4, K::Entry, "k", " 3"},   {5, K::Entry, "k2", "\"a\""}, {6, K::Unclosed, "", ""},
        {7, K::NoKey, "", ""},      {8, K::Other, "", ""},   {9, K::Blank, "", ""},
        {10, K::Entry, "last", "日本"},
    };
    ZnInifileScanner scanner(file);
    EXPECT_TRUE(scanner.HasBom());
    for (const Seen& e : expected) {
        ASSERT_TRUE(scanner.Next()) << e.number;
        EXPECT_EQ(scanner.Number(), e.number);
        EXPECT_EQ(scanner.Line().kind, e.kind) << e.number;
        EXPECT_EQ(scanner.Name(), e.name) << e.number;
        EXPECT_EQ(e.kind == K::Section ? std::string(scanner.WrittenValue()) : scanner.Value(), e.value) << e.number;
    }
    EXPECT_EQ(scanner.End(), ZnInifileScanner::NoEnd);
    EXPECT_FALSE(scanner.Next());

    TempFolder dir;
    dir.Write("scanned.ini", file);
    const ZnInifile ini((dir / "scanned.ini").c_str());
    EXPECT_EQ(ini.GetValue("Ωmega", "k").str(), " 3");
    EXPECT_EQ(ini.GetValue("Ωmega", "last").str(), "日本");
}

// An edit may touch only the line it is about: the byte order mark, comments, junk, empty lines
// and the kind of line end must survive.
TEST(ZnInifile, RewriteKeepsEverythingAroundTheChange)
{
    TempFolder dir;
    dir.Write("game.ini", "\xEF\xBB\xBF; top\r\n[A]\r\nx = 1 \r\n; note\r\njunk\r\n\r\n[B]\r\ny=2");
    ZnInifile ini((dir / "game.ini").c_str());
    // The name keeps its spelling and the blanks around = stay, but the blank after the old value
    // goes: "x = 1 " becomes "x = 9".
    EXPECT_TRUE(ini.PutValue("a", "X", "9"));   // existing entry, other case
    // y=2 has no line end, so one must be added before z=3 or the two entries would run together.
    EXPECT_TRUE(ini.PutValue("b", "z", "3"));   // new entry in the last section
    // The new entry goes directly below x, before the note and the junk line, not at the end of
    // the section's text.
    EXPECT_TRUE(ini.PutValue("A", "w", "4"));   // new entry after the section's last one
    EXPECT_TRUE(ini.PutValue("C", "k", "v"));   // new section
    EXPECT_EQ(dir.Read("game.ini"),
              "\xEF\xBB\xBF; top\r\n[A]\r\nx = 9\r\nw=4\r\n; note\r\njunk\r\n\r\n[B]\r\ny=2\r\nz=3\r\n[C]\r\nk=v\r\n");

    dir.Write("lf.ini", "[S]\nk=v");
    ZnInifile lf((dir / "lf.ini").c_str());
    EXPECT_TRUE(lf.PutValue("S", "k", "w"));
    EXPECT_EQ(dir.Read("lf.ini"), "[S]\nk=w");  // no line end appears where there was none
    // The line k=w now needs an end, and the added line brings its own; both are LF because the
    // file uses LF.
    EXPECT_TRUE(lf.PutValue("S", "j", "x"));
    EXPECT_EQ(dir.Read("lf.ini"), "[S]\nk=w\nj=x\n");
}

// With false for the second argument a file that does not exist yet is valid and reads as empty; a
// file made from nothing gets CRLF line ends.
TEST(ZnInifile, PlayerFileIsCreatedByTheFirstWrite)
{
    TempFolder dir;
    const std::string path = dir / "Default Player.plr";
    ZnInifile ini(path.c_str(), false, true);
    EXPECT_TRUE(ini.IsValid());
    EXPECT_EQ(ini.GetValue("Params", "name"), "");
    EXPECT_FALSE(std::filesystem::exists(path));  // reading writes nothing
    EXPECT_TRUE(ini.PutValue("Progress", "Level", "3"));
    EXPECT_EQ(dir.Read("Default Player.plr"), "[Progress]\r\nLevel=3\r\n");
    // A new object has to find the entry on disk, and with section and key spelled in another
    // case.
    EXPECT_EQ(ZnInifile(path.c_str(), false, true).GetValue("progress", "level"), "3");
}

// The second constructor argument demands that the file exists, the third permits changes. A
// missing file that must exist refuses writes even though the third is true, and is not created by
// the attempt.
TEST(ZnInifile, FlagsMustExistAndWritable)
{
    TempFolder dir;
    ZnInifile missing((dir / "none.ini").c_str(), true, true);
    EXPECT_FALSE(missing.IsValid());
    EXPECT_FALSE(missing.PutValue("S", "k", "v"));
    EXPECT_FALSE(std::filesystem::exists(dir / "none.ini"));

    dir.Write("ro.ini", "[S]\nk=v\n");
    ZnInifile readOnly((dir / "ro.ini").c_str(), true, false);
    EXPECT_TRUE(readOnly.IsValid());
    EXPECT_EQ(readOnly.GetValue("S", "k"), "v");
    EXPECT_FALSE(readOnly.PutValue("S", "k", "w"));
    EXPECT_FALSE(readOnly.DeleteSection("S"));
    EXPECT_EQ(dir.Read("ro.ini"), "[S]\nk=v\n");

    // An object made without a path reads as empty and refuses writes instead of failing.
    ZnInifile none;
    EXPECT_FALSE(none.IsValid());
    EXPECT_EQ(none.GetValue("S", "k"), "");
    EXPECT_FALSE(none.PutValue("S", "k", "v"));
}

// These names would not read back as the same name: a key "a=b" would be split at its first =,
// "[k" would look like a section and ";k" like a comment, and blanks at the edges would be
// trimmed.
TEST(ZnInifile, RefusesNamesTheFormatCannotHold)
{
    struct Case { std::string section, key; } refused[] = {
        {"S", ""}, {"S", "a=b"}, {"S", "[k"}, {"S", ";k"}, {"S", " k"}, {"S", "k\t"}, {"S", "k\n"},
        {"S", "k\0"s}, {"", "k"}, {"a]b", "k"}, {" S", "k"}, {"S\n", "k"},
    };
    TempFolder dir;
    const std::string before = "; kept\n[S]\nk=old\n";
    dir.Write("f.ini", before);
    ZnInifile ini((dir / "f.ini").c_str());
    for (const Case& c : refused) {
        // Built from the std::string, because a plain const char* would end at the NUL and turn
        // "k\0" into the acceptable name "k".
        const CString s(c.section), k(c.key);
        EXPECT_FALSE(ZnInifile::IsStorable(s, k)) << c.section << "/" << c.key;
        EXPECT_FALSE(ini.PutValue(s, k, "v")) << c.section << "/" << c.key;
    }
    // One comparison after all the refusals shows that none of them changed the file.
    EXPECT_EQ(dir.Read("f.ini"), before);
    // The bracket and the semicolon matter only at the start of a key, and ] only in a section
    // name; quotes have no meaning in names.
    for (const char* key : {"a[b", "a;b", "a]b", "x y", "\"k\""}) {  // within the rule
        EXPECT_TRUE(ZnInifile::IsStorable("S", key)) << key;
        EXPECT_TRUE(ini.PutValue("S", key, "v")) << key;
        EXPECT_EQ(ZnInifile((dir / "f.ini").c_str()).GetValue("S", key), "v") << key;
    }
    // The narrower rule for names typed by a person.
    for (const char* value : {" lead", "trail ", "\ttab", "two\nlines", "cr\r"})
        EXPECT_FALSE(ZnInifile::IsStorable("Params", "Name", value)) << value;
    // A blank inside the value is fine. The three-argument form refuses blanks at the edges and
    // line ends although PutValue could store them in the quoted form.
    EXPECT_TRUE(ZnInifile::IsStorable("Params", "Name", "Anna Lee"));
}

// Every value reads back exactly; only what the plain form cannot hold is
// quoted, so everything else is stored as it always was.
TEST(ZnInifile, EveryValueReadsBackExactly)
{
    struct Case { std::string value, line; } cases[] = {
        {" 3", "k=\" 3\""},
        {"3 ", "k=\"3 \""},
        {"\t7\t", "k=\"\t7\t\""},
        {"two\nlines", "k=\"two\\nlines\""},
        {"cr\r\n", "k=\"cr\\r\\n\""},
        {"nul\0byte"s, "k=\"nul\\0byte\""},
        {" C:\\x ", "k=\" C:\\\\x \""},
        {"\"a\"", "k=\"\"a\"\""},
        {"\"\"", "k=\"\"\"\""},
        {"\" 3\"", "k=\"\" 3\"\""},
        {"\"", "k=\""},
        {"\"a", "k=\"a"},
        {"", "k="},
        {"a b", "k=a b"},
        {"x=y;z", "k=x=y;z"},
        {"C:\\Games\\", "k=C:\\Games\\"},
        {"say \"hi\"", "k=say \"hi\""},
        {"\xC3\xA9t\xC3\xA9", "k=\xC3\xA9t\xC3\xA9"},
        {"$(rm -rf /)", "k=$(rm -rf /)"},
    };
    TempFolder dir;
    const std::string path = dir / "f.ini";
    for (const Case& c : cases) {
        // Puts the old value back for each row, so that the first PutValue has something to
        // replace.
        dir.Write("f.ini", "[S]\nk=old\n");
        ZnInifile ini(path.c_str());
        EXPECT_TRUE(ini.PutValue("S", "k", CString(c.value))) << c.line;
        EXPECT_EQ(dir.Read("f.ini"), "[S]\n" + c.line + "\n");
        // Read once through the object that wrote and once through a new one, so that a value held
        // correctly in memory but stored wrongly would show.
        EXPECT_EQ(ini.GetValue("S", "k").str(), c.value) << c.line;
        EXPECT_EQ(ZnInifile(path.c_str()).GetValue("S", "k").str(), c.value) << c.line;
        EXPECT_TRUE(ini.PutValue("S", "k", CString(c.value)));  // the same again: no change
        EXPECT_EQ(dir.Read("f.ini"), "[S]\n" + c.line + "\n");
    }
}

// Short values made of the characters that matter to the format, at random.
TEST(ZnInifile, RandomAwkwardValuesReadBackExactly)
{
    // The letters n, r and 0 are there so that a random value can look like an escape, such as a
    // backslash followed by n, and must not be decoded into one. The NUL is appended as a char
    // because a literal without the s suffix would stop at it.
    const std::string alphabet = " \t\"\\nr0a=;[\n\r"s + '\0';
    // The fixed seed gives the same sequence on each run, so a failure can be repeated.
    std::mt19937 random(13);
    TempFolder dir;
    const std::string path = dir / "r.ini";
    ZnInifile ini(path.c_str());
    for (int i = 0; i < 400; ++i) {
        // The length is 0 to 6, so empty values and values of a single quote or blank come up too.
        std::string value(random() % 7, ' ');
        for (char& c : value)
            c = alphabet[random() % alphabet.size()];
        ASSERT_TRUE(ini.PutValue("S", "k", CString(value)));
        ASSERT_EQ(ZnInifile(path.c_str()).GetValue("S", "k").str(), value);
    }
}

// Copies of one object see each other's changes at once; objects opened separately on one path
// must merge their changes through the disk.
TEST(ZnInifile, CopiesShareAndSeparateObjectsDoNotUndoEachOther)
{
    TempFolder dir;
    const std::string path = dir / "p.ini";
    ZnInifile a(path.c_str());
    ZnInifile copy = a;
    ZnInifile::SECTION section(copy, "Keys");
    EXPECT_TRUE(section.Put("Left", "37"));
    EXPECT_EQ(a.GetValue("keys", "left"), "37");
    EXPECT_EQ(section.Get("LEFT"), "37");
    // The default stands in for a missing key only. Once Right is stored as empty, the empty text
    // is the answer, not "39".
    EXPECT_EQ(section.GetString("Right", "39"), "39");
    EXPECT_TRUE(section.Put("Right", ""));
    EXPECT_EQ(section.GetString("Right", "39"), "");  // present but empty

    ZnInifile other(path.c_str());  // its own content, read from disk
    EXPECT_TRUE(other.PutValue("Keys", "Up", "38"));
    // a last saw the file before Up was added. Writing from that older content would drop Up, so
    // the change must be made on what is on disk now.
    EXPECT_TRUE(a.PutValue("Keys", "Down", "40"));  // reads Up from disk first
    ZnInifile fresh(path.c_str());
    EXPECT_EQ(fresh.GetValue("Keys", "Up"), "38");
    EXPECT_EQ(fresh.GetValue("Keys", "Down"), "40");
    // other has written nothing since Down was added, so its read has to notice that the file
    // changed.
    EXPECT_EQ(other.GetValue("Keys", "Down"), "40");
}

// Listing gives a repeated name once, in its first spelling and in file order, and deletion works
// on the name in any case.
TEST(ZnInifile, SectionsKeysAndDeletion)
{
    TempFolder dir;
    dir.Write("f.ini", "[Params]\nName=A\n[Progress]\nL1=x\n; about levels\nl1=y\nL2=z\n[params]\nName=B\n[Other]\nq=1\n");
    ZnInifile ini((dir / "f.ini").c_str());
    std::vector<ZnString> sections = ini.GetSections();
    ASSERT_EQ(sections.size(), 3u);
    EXPECT_EQ(sections[0], "Params");
    EXPECT_EQ(sections[1], "Progress");
    EXPECT_EQ(sections[2], "Other");
    // L1 and l1 are one key, so three entries give two names.
    std::vector<ZnString> keys = ini.GetKeys("PROGRESS");
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0], "L1");
    EXPECT_EQ(keys[1], "L2");
    EXPECT_TRUE(ini.GetKeys("none").empty());

    EXPECT_TRUE(ini.DeleteSection("progress"));
    EXPECT_FALSE(ini.SectionExists("Progress"));
    // Reading uses only the first section of a name, but deleting must take them all; otherwise
    // the second [params] would surface with Name=B.
    EXPECT_TRUE(ini.DeleteSection("PARAMS"));  // both of them
    EXPECT_FALSE(ini.SectionExists("Params"));
    // Deleting what is not there counts as success, since the section is absent afterwards either
    // way.
    EXPECT_TRUE(ini.DeleteSection("never there"));
    EXPECT_EQ(dir.Read("f.ini"), "[Other]\nq=1\n");
}

// The pattern is matched against the whole file name without case: "plr" has no dot and stays out.
TEST(ZnInifile, LoadAllInifilesMatchesWithoutCaseInNameOrder)
{
    TempFolder dir;
    // Each file holds its own name as a value, so that the list shows which file an object really
    // read.
    for (const char* name : {"b.plr", "PLAYER0.PLR", "c.Plr", "d.txt", "plr", "sub/e.plr"})
        dir.Write(name, "[Params]\nName="s + name + "\n");
    LIST<ZnInifile> files = ZnInifile::LoadAllInifiles(dir.Path().c_str(), "*.plr", false);
    std::vector<std::string> names;
    for (POSITION pos = files.GetHeadPosition(); pos;) {
        const ZnInifile& f = files.GetNext(pos);
        names.push_back(f.GetValue("Params", "name").str());
        EXPECT_EQ(f.Path().str(), dir / names.back());
    }
    // Ordered without case, PLAYER0.PLR comes last; by plain byte values its capital P would put
    // it first.
    EXPECT_EQ(names, (std::vector<std::string>{"b.plr", "c.Plr", "PLAYER0.PLR"}));
    // The last argument includes subfolders, which adds sub/e.plr as the fourth file.
    EXPECT_EQ(ZnInifile::LoadAllInifiles(dir.Path().c_str(), "*.plr", true).GetCount(), 4);
    EXPECT_EQ(ZnInifile::LoadAllInifiles((dir / "nowhere").c_str(), "*.plr", false).GetCount(), 0);
}

// A path with backslashes and in another case must reach the existing file.
TEST(ZnInifile, PathsWithBackslashesAndOtherCase)
{
    TempFolder dir;
    dir.Write("Data/game.ini", "[TellAFriend]\nSubject=Hi\n");
    ZnInifile ini((dir.Path() + "DATA\\GAME.INI").c_str());
    EXPECT_EQ(ini.GetValue("TellAFriend", "Subject"), "Hi");
    EXPECT_TRUE(ini.PutValue("TellAFriend", "Body", "Try it"));
    // The write has to land in Data/game.ini itself, not in a second file named as the path was
    // spelled.
    EXPECT_EQ(dir.Read("Data/game.ini"), "[TellAFriend]\nSubject=Hi\nBody=Try it\n");
}

// Whatever the bytes are, reading must return and a new entry must still go in after them.
TEST(ZnInifile, GarbageNeverBreaksReadingOrWriting)
{
    TempFolder dir;
    std::mt19937 random(7);
    std::vector<std::string> inputs = {
        std::string(1 << 20, 'x'),                       // one megabyte line
        "[" + std::string(1 << 20, 'S') + "]\nk=v",      // megabyte section name
        std::string(100000, '\0'),                        // NUL bytes only
        std::string(50000, '\n') + "[S]\nk=v",
        std::string(50000, '['),
        "\xEF\xBB\xBF",
        "\r\r\r\n\n\r",
    };
    for (int i = 0; i < 20; ++i) {
        std::string bytes(static_cast<size_t>(random() % 5000), '\0');
        for (char& c : bytes)
            c = static_cast<char>(random());
        inputs.push_back(bytes);
    }
    for (const std::string& garbage : inputs) {
        dir.Write("g.ini", garbage);
        ZnInifile ini((dir / "g.ini").c_str());
        // The answers are ignored, since some inputs do hold a section S; what counts is that the
        // calls come back.
        ini.GetSections();
        ini.GetKeys("S");
        ini.GetValue("S", "k");
        ASSERT_TRUE(ini.PutValue("Zz9", "key", "value"));
        EXPECT_EQ(ZnInifile((dir / "g.ini").c_str()).GetValue("zz9", "KEY"), "value");
        const std::string after = dir.Read("g.ini");
        // Section Zz9 is new to these inputs, so its text belongs at the end and the old content
        // must remain as an exact prefix.
        EXPECT_EQ(after.substr(0, garbage.size()), garbage);  // the old bytes stay as they were
    }
}

// A folder where a file is expected reads as no values and is never replaced
// (a FIFO: ZnFifoTest.cpp).
TEST(ZnInifile, AFolderReadsAsNothing)
{
    TempFolder dir;
    // Writing a file below it makes folder.ini a folder.
    dir.Write("folder.ini/inside", "");
    ZnInifile ini((dir / "folder.ini").c_str(), false, true);
    // Unlike a file that is merely absent, a folder is not valid even when existence is not
    // demanded.
    EXPECT_FALSE(ini.IsValid());
    EXPECT_EQ(ini.GetValue("S", "k"), "");
    EXPECT_EQ(ZnInifile::SECTION(ini, "S").GetString("k", "default"), "default");
    EXPECT_FALSE(ini.PutValue("S", "k", "v"));
    EXPECT_TRUE(std::filesystem::is_directory(dir / "folder.ini"));
}

// Hundreds of thousands of sections (distinct or all the same) are listed and
// deleted in one pass each, not one pass per section.
TEST(ZnInifile, HugeSectionCountsAreHandled)
{
    TempFolder dir;
    std::string distinct, same;
    // The sizes stay below the 4 MiB limit tested further down: the file of equal sections comes
    // to 3,788,890 bytes.
    for (int i = 0; i < 300000; ++i) {
        distinct += "[s" + std::to_string(i) + "]\n";
        same += "[S]\nk=" + std::to_string(i) + "\n";
    }
    dir.Write("distinct.ini", distinct);
    dir.Write("same.ini", same);
    EXPECT_EQ(ZnInifile((dir / "distinct.ini").c_str()).GetSections().size(), 300000u);
    ZnInifile ini((dir / "same.ini").c_str());
    EXPECT_EQ(ini.GetSections().size(), 1u);
    // The first of the 300000 equal sections answers, hence 0.
    EXPECT_EQ(ini.GetValue("s", "k"), "0");
    EXPECT_TRUE(ini.DeleteSection("s"));
    EXPECT_EQ(dir.Read("same.ini"), "");
}

// Keys are found the same way in a section of many keys, and after changes
// that move every line below them (a key added above, a section deleted):
// without regard to case, the first of a duplicate, in the first section of
// a name.
TEST(ZnInifile, LookupsFollowEveryChange)
{
    TempFolder dir;
    std::string text = "[Top]\nfirst=1\n; note\n[Big]\n";
    for (int i = 0; i < 20000; ++i)
        text += "Key" + std::to_string(i) + "=" + std::to_string(i) + "\n";
    // Lays two traps: key7 again in the same section, and Key8 in a second [big]. The lookups must
    // go on giving 7 and 8.
    text += "key7=duplicate\n[big]\nKey8=second section\n[Tail]\nZo\xC3\xAB=\xCE\xA9mega\n";
    dir.Write("many.ini", text);
    ZnInifile ini((dir / "many.ini").c_str());
    // The same lookups run after each change, so an index still pointing at old line positions
    // would give a wrong value. key20000 is one past the last key and must stay missing.
    auto check = [&](const char* when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(ini.GetValue("BIG", "key0"), "0");
        EXPECT_EQ(ini.GetValue("big", "KEY19999"), "19999");
        EXPECT_EQ(ini.GetValue("Big", "key7"), "7");
        EXPECT_EQ(ini.GetValue("Big", "key8"), "8");
        EXPECT_EQ(ini.GetValue("Big", "key20000"), "");
        EXPECT_EQ(ini.GetValue("tail", "Zo\xC3\xAB"), "\xCE\xA9mega");
    };
    check("as read");
    ASSERT_TRUE(ini.PutValue("Top", "second", "2"));
    check("after a key added above");
    // Replaces a value by a longer one and back again, with a lookup in other case between.
    ASSERT_TRUE(ini.PutValue("Big", "Key5", "five"));
    EXPECT_EQ(ini.GetValue("big", "key5"), "five");
    ASSERT_TRUE(ini.PutValue("Big", "Key5", "5"));
    ASSERT_TRUE(ini.DeleteSection("Top"));
    check("after the section above was deleted");
    EXPECT_EQ(ini.GetValue("Top", "first"), "");
    EXPECT_EQ(ZnInifile((dir / "many.ini").c_str()).GetValue("BIG", "key19999"), "19999");
}

// The entry at the start is well formed, yet it is not returned: a file of more than 5 MiB is
// refused as a whole, not read up to the limit.
TEST(ZnInifile, FileBeyondTheSizeLimitIsNeitherReadNorOverwritten)
{
    TempFolder dir;
    const std::string big = "[S]\nk=v\n" + std::string(5u << 20, ';');
    dir.Write("big.ini", big);
    ZnInifile ini((dir / "big.ini").c_str());
    EXPECT_FALSE(ini.IsValid());
    EXPECT_EQ(ini.GetValue("S", "k"), "");
    EXPECT_FALSE(ini.PutValue("S", "k", "w"));
    EXPECT_EQ(dir.Read("big.ini").size(), big.size());
}

// A change that would make the file too large to read back is refused, and
// what the file held stays readable.
TEST(ZnInifile, ChangeBeyondTheSizeLimitIsRefusedAndLosesNothing)
{
    TempFolder dir;
    const std::string path = dir / "full.ini";
    ZnInifile ini(path.c_str());
    const std::string mib(1u << 20, 'x');
    // Three values of 1 MiB fit. A fourth makes 4,194,304 bytes of values alone, which is 4 MiB
    // before names and line ends are counted.
    ASSERT_TRUE(ini.PutValue("S", "a", mib.c_str()));
    ASSERT_TRUE(ini.PutValue("S", "b", mib.c_str()));
    ASSERT_TRUE(ini.PutValue("S", "c", mib.c_str()));
    const std::string before = dir.Read("full.ini");
    EXPECT_FALSE(ini.PutValue("S", "d", mib.c_str()));  // would pass 4 MiB
    EXPECT_TRUE(dir.Read("full.ini") == before);
    // The refused entry must not stay behind in memory either, where a later write could bring it
    // back.
    EXPECT_EQ(ini.GetValue("S", "d"), "");
    ZnInifile again(path.c_str());
    EXPECT_TRUE(again.IsValid());
    EXPECT_TRUE(std::string(again.GetValue("S", "a")) == mib);
    EXPECT_TRUE(again.PutValue("S", "small", "1"));  // a change that fits still goes in
    EXPECT_EQ(ZnInifile(path.c_str()).GetValue("S", "small"), "1");
}

namespace {

// Writes k=1, 2, 3, ... into the file args[0] until it is killed.
ZN_TEST_CHILD(endless_ini_writer)
{
    // The loop has no end of its own; the parent's Kill() stops it.
    ZnInifile ini(args.at(0).c_str());
    for (int n = 1;; ++n)
        ini.PutValue("S", "k", std::to_string(n).c_str());
}

}  // namespace

// A writer killed at any moment leaves either the old or the new file, whole.
TEST(ZnInifile, KilledWriterLeavesOldOrNewFile)
{
    TempFolder dir;
    const std::string path = dir / "crash.ini";
    // The padding makes each write move about 200 kB, which gives the kill a better chance of
    // landing inside one.
    const std::string padding(200000, 'p');
    // Builds the complete file expected for a given k, so that a cut or mixed file differs
    // somewhere.
    auto fileFor = [&](int n) { return "[S]\r\nk=" + std::to_string(n) + "\r\npad=" + padding + "\r\n"; };
    ASSERT_TRUE(ZnInifile(path.c_str()).PutValue("S", "k", "0"));
    ASSERT_TRUE(ZnInifile(path.c_str()).PutValue("S", "pad", padding));

    std::mt19937 random(1);
    long written = 0;
    for (int round = 0; round < 20; ++round) {
        // Back to 0, because the loop below takes any other value as the sign that the child has
        // begun to write.
        ASSERT_TRUE(ZnInifile(path.c_str()).PutValue("S", "k", "0"));
        zntest::ChildProcess writer("endless_ini_writer", {path});
        ASSERT_TRUE(writer.Started());
        // A process may take long to start (under Wine): the kill comes
        // once it writes.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (ZnInifile(path.c_str()).GetValue("S", "k") == "0" && std::chrono::steady_clock::now() < deadline)
            std::this_thread::yield();
        // Up to 19,999 microseconds more, so that each round stops the writer at a different
        // point.
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 20000));
        writer.Kill();
        // The child must be gone before the file is read, or it could still change between the two
        // reads below.
        writer.Wait();
        const std::string now = dir.Read("crash.ini");
        const ZnString n = ZnInifile(path.c_str()).GetValue("S", "k");
        EXPECT_EQ(now, fileFor(static_cast<int>(n.atol()))) << "round " << round;
        written = std::max(written, n.atol());
    }
    // At least one round must have got past its first write; otherwise the comparisons would have
    // proved little.
    EXPECT_GT(written, 1);  // the writers did get going

    // Their temporary files go with the next write.
    ASSERT_TRUE(ZnInifile(path.c_str()).PutValue("S", "k", "done"));
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        if (entry.path().filename() != "crash.ini")
            left.push_back(entry.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{});
}
