/*
 * Checks each log reader of LogImporter: a whole file's text is written to disk, imported into a
 * new data set, and the Dump strings of every record are compared with an expected list. RunCases
 * drives one table of cases per format. Each case name states the rule it pins down, so a failing
 * case prints that rule. The expected records are built with Msg, Snd and Lone from frequency,
 * mode, callsigns and time stamps, so a case shows both which lines were kept and how their fields
 * were split. A last test covers an empty path and a file that does not exist.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/import/ImportTestSupport.h"
#include "core/import/LogImporter.h"

using namespace skein;
using namespace skein::test;

namespace {

// One file and what it must yield. The name labels failures, and records lists the expected Dump
// strings in order; the list is empty when no line may be imported.
struct ReaderCase {
  const char* name;
  std::string text;  // the whole file
  std::vector<std::string> records;
};

// Every case gets its own data set and importer, so records and repeat checks never carry over
// between cases. Only the file in the shared temp directory is written again under the same name.
void RunCases(int64_t format, const std::vector<ReaderCase>& cases) {
  TempDir dir;
  for (const ReaderCase& c : cases) {
    const std::string path = dir.Write("log.txt", c.text);
    auto data = MakeNewDataSet();
    LogImporter importer(*data);
    // A format value not listed here imports nothing, so its cases could pass only with empty
    // expected records.
    switch (format) {
      case kFormatTKALESpace: importer.ImportTKALESpaceDelimiter(path); break;
      case kFormatTKALETab1: importer.ImportTKALETab1Delimiter(path); break;
      case kFormatTKALETab2: importer.ImportTKALETab2Delimiter(path); break;
      case kFormatTKALETab3: importer.ImportTKALETab3Delimiter(path); break;
      case kFormatTKGMDSS: importer.ImportTKGMDSSDelimiter(path); break;
      case kFormatKiwiSDR: importer.ImportKiwiSDRDelimiter(path); break;
      case kFormatPlainText: importer.ImportPlainTextFile(path); break;
    }
    // EXPECT_EQ compares whole vectors, so an extra, missing or reordered record fails the case.
    EXPECT_EQ(Dump(*data), c.records) << c.name;
  }
}

}  // namespace

// The head inside the brackets is read by position after a leading item of two characters is
// dropped: frequency, mode, then date and time joined from the next two items. In the case '10 USB
// ...', '10' is dropped, so 'USB' is read as the frequency and gives 0, '2024-03-05' becomes the
// mode and '13:45:10 A1' the time text. The same shift explains the TAB case, where '14109.0\tALE'
// is one item.
TEST(SpaceDelimitedReader, ReadsHeadAndBody) {
  const Timestamp kT1 = T("2024-03-05 13:45:10");
  // After '] ', segments are split at ' | '. The cases pin which segments count: with three, the
  // middle one is dropped; with four, only the first two count. A second segment can set only the
  // FROM callsign. A TO holding '?' refuses the line, and a repeat 20 s after the first line is
  // dropped while one 30 s after it is kept.
  RunCases(kFormatTKALESpace, {
      {"worked example: channel item dropped, braces trimmed",
       "[01  14109.0 ALE 2024-03-05 13:45:10 A1] TO ABC | TIS {XYZ}\n", {Msg(14109, "ALE", kT1, "ABC", "XYZ")}},
      {"TWAS alone gives a sounding", "[14109.0 ALE 2024-03-05 13:46:02 A1] TWAS XYZ",
       {Snd(14109, "ALE", "XYZ", {T("2024-03-05 13:46:02")})}},
      {"middle of three segments dropped", "[14109.0 ALE 2024-03-05 13:47:00 A1] TO ABC | TO DEF | TIS XYZ",
       {Msg(14109, "ALE", T("2024-03-05 13:47:00"), "ABC", "XYZ")}},
      {"blank before [ and empty line skipped", " [14109.0 ALE 2024-03-05 13:45:10 A1] TIS XYZ\n\n", {}},
      {"four head items are too few", "[14109.0 ALE 2024-03-05 13:45:10] TIS XYZ", {}},
      {"'] ' twice", "[14109.0 ALE 2024-03-05 13:45:10 A1] TIS XYZ] Q", {}},
      {"'] ' missing", "[14109.0 ALE 2024-03-05 13:45:10 A1]TIS XYZ", {}},
      {"runs of blanks collapse everywhere", "[ 14109.0   ALE 2024-03-05 13:45:10 A1]  TO  ABC",
       {Lone(14109, "ALE", "ABC", {kT1})}},
      {"TIS then TO: the second TO is not used", "[14109.0 ALE 2024-03-05 13:45:10 A1] TIS XYZ | TO ABC",
       {Snd(14109, "ALE", "XYZ", {kT1})}},
      {"second segment's FROM wins", "[14109.0 ALE 2024-03-05 13:45:10 A1] TIS XYZ | TWAS QRS",
       {Snd(14109, "ALE", "QRS", {kT1})}},
      {"four segments: only the first two count",
       "[14109.0 ALE 2024-03-05 13:45:10 A1] TO ABC | TIS XYZ | TIS QRS | TIS UVW", {Msg(14109, "ALE", kT1, "ABC", "XYZ")}},
      {"no keyword, no callsign", "[14109.0 ALE 2024-03-05 13:45:10 A1] ABC | XYZ", {}},
      {"two-character frequency taken for a channel item", "[10 USB 2024-03-05 13:45:10 A1 B2] TIS XYZ",
       {Snd(0, "2024-03-05", "XYZ", {T("13:45:10 A1")})}},
      {"one-character item kept", "[1 14109.0 ALE 2024-03-05 13:45:10 A1] TIS XYZ",
       {Snd(1, "14109.0", "XYZ", {T("ALE 2024-03-05")})}},
      {"two leading characters counted as characters, not bytes",
       "[\xC3\xA9\xC3\xA9 14109.0 ALE 2024-03-05 13:45:10 A1] TIS XYZ", {Snd(14109, "ALE", "XYZ", {kT1})}},
      {"trailing blank after a callsign trimmed", "[14109.0 ALE 2024-03-05 13:45:10 A1] TO ABC ",
       {Lone(14109, "ALE", "ABC", {kT1})}},
      {"a TAB is no separator", "[14109.0\tALE 2024-03-05 13:45:10 A1 B2] TIS XYZ",
       {Snd(14109, "2024-03-05", "XYZ", {T("13:45:10 A1")})}},
      {"TO with ? refused", "[14109.0 ALE 2024-03-05 13:45:10 A1] TO AB?C | TIS XYZ", {}},
      {"repeat within 30 s dropped, CR LF lines",
       "[14109.0 ALE 2024-03-05 13:45:10 A1] TIS XYZ\r\n[14109.0 ALE 2024-03-05 13:45:30 A1] TIS XYZ\r\n"
       "[14109.0 ALE 2024-03-05 13:45:40 A1] TIS XYZ\r\n",
       {Snd(14109, "ALE", "XYZ", {kT1, T("2024-03-05 13:45:40")})}},
  });
}

// Tab fields come in this order: an optional channel field, 'frequency mode' split at one blank,
// date, time, one more field, then keyword fields. A first field whose number, cut to a whole
// number, is below 100 is taken for a channel and removed: '99.9' cuts to 99 and goes, while '100'
// stays. With '7.5 ALE' the removal shifts everything, so '2021-03-14' is read as 2021 with an
// empty mode and '18:22:05 27' becomes the time text.
TEST(TabDelimitedReader, Layout2ReadsKeywordFields) {
  const Timestamp t = T("2021-03-14 18:22:05");
  // Keyword fields are examined only from the fifth field after any channel field. A later keyword
  // field overwrites an earlier one, a bare 'TO ' sets TO empty, and a keyword must be followed by
  // a blank.
  RunCases(kFormatTKALETab2, {
      {"worked example with a channel field", "3\t14109.0 ALE\t2021-03-14\t18:22:05\t27\tTO ABC123\tTIS XYZ9",
       {Msg(14109, "ALE", t, "ABC123", "XYZ9")}},
      {"without channel field, TWAS alone", "14109.0 ALE\t2021-03-14\t18:22:05\t27\tTWAS XYZ9",
       {Snd(14109, "ALE", "XYZ9", {t})}},
      {"frequency below 100 is taken for a channel field",
       "7.5 ALE\t2021-03-14\t18:22:05\t27\tTO ABC\tTIS XYZ", {Snd(2021, "", "XYZ", {T("18:22:05 27")})}},
      {"99.9 cuts to 99 and is removed", "99.9 ALE\t14109.0 ALE\t2021-03-14\t18:22:05\t27\tTIS XYZ",
       {Snd(14109, "ALE", "XYZ", {t})}},
      {"100 stays", "100 ALE\t2021-03-14\t18:22:05\t27\tTIS XYZ", {Snd(100, "ALE", "XYZ", {t})}},
      {"two blanks leave the mode empty", "14109.0  ALE\t2021-03-14\t18:22:05\t27\tTIS XYZ",
       {Snd(14109, "", "XYZ", {t})}},
      {"later keyword fields win", "14109.0 ALE\t2021-03-14\t18:22:05\t27\tTO ABC\tTIS XYZ\tTO DEF\tTWAS QRS",
       {Msg(14109, "ALE", t, "DEF", "QRS")}},
      {"a bare 'TO ' clears TO", "14109.0 ALE\t2021-03-14\t18:22:05\t27\tTO ABC\tTO \tTIS XYZ",
       {Snd(14109, "ALE", "XYZ", {t})}},
      {"keyword at field 3 not examined", "14109.0 ALE\t2021-03-14\t18:22:05\tTIS XYZ", {}},
      {"header and empty lines add nothing", "Frequency\tDate\tTime\tX\tCalls\n\n", {}},
      {"keyword must be followed by a blank", "14109.0 ALE\t2021-03-14\t18:22:05\t27\tTOX ABC\tTISXYZ", {}},
      {"braces and ambiguity note removed",
       "14109.0 ALE\t2021-03-14\t18:22:05\t27\tTO {ABC}\tTIS XYZ Ambiguous - multiple entries",
       {Msg(14109, "ALE", t, "ABC", "XYZ")}},
      {"fewer than four fields: empty time text", "14109.0 ALE\t2021-03-14\tTIS XYZ", {}},
      {"lone TO", "14109.0 ALE\t2021-03-14\t18:22:05\t27\tTO ABC", {Lone(14109, "ALE", "ABC", {t})}},
  });
}

// Layout 1 reads the same fields as layout 2 but also splits at ' | ' with a blank on both sides.
// TO and TIS may therefore share one field, or the whole line may use bars. A bar without blanks
// stays inside the callsign text.
TEST(TabDelimitedReader, Layout1SplitsAtBarsAndReadsEveryLine) {
  const Timestamp t = T("2021-03-14 18:22:05");
  RunCases(kFormatTKALETab1, {
      {"worked example", "3\t14109.0 ALE\t2021-03-14\t18:22:05\t27\tTO ABC123 | TIS XYZ9",
       {Msg(14109, "ALE", t, "ABC123", "XYZ9")}},
      {"bars anywhere in the line", "14109.0 ALE | 2021-03-14 | 18:22:05 | 27 | TO ABC | TIS XYZ",
       {Msg(14109, "ALE", t, "ABC", "XYZ")}},
      {"a bar without blanks is no separator", "14109.0 ALE\t2021-03-14\t18:22:05\t27\tTO ABC |TIS XYZ",
       {Lone(14109, "ALE", "ABC |TIS XYZ", {t})}},
      {"a record on every line: none is lost",
       "14109.0 ALE\t2021-03-14\t18:22:05\t27\tTIS AAA\n14109.0 ALE\t2021-03-14\t18:22:05\t27\tTIS BBB\n"
       "14109.0 ALE\t2021-03-14\t18:22:05\t27\tTIS CCC\n",
       {Snd(14109, "ALE", "AAA", {t}), Snd(14109, "ALE", "BBB", {t}), Snd(14109, "ALE", "CCC", {t})}},
  });
}

// Layout 3 has frequency and mode in separate fields. Each keyword stands alone in a field, with
// its callsign in the next field. In the worked example the channel field '3' is dropped, so 'TO'
// lands in the sixth field and takes 'ABC123'. A keyword in the last field, a keyword with text
// after it, and anything in the field at index 4 are ignored.
TEST(TabDelimitedReader, Layout3ReadsKeywordAndCallsignFields) {
  const Timestamp t = T("2021-03-14 18:22:05");
  RunCases(kFormatTKALETab3, {
      {"worked example", "3\t14109.0\tALE\t2021-03-14\t18:22:05\t27\tTO\tABC123\tTIS\tXYZ9",
       {Msg(14109, "ALE", t, "ABC123", "XYZ9")}},
      {"keyword in the last field ignored", "14109.0\tALE\t2021-03-14\t18:22:05\t27\tTIS\tXYZ9\tTO",
       {Snd(14109, "ALE", "XYZ9", {t})}},
      {"keyword with text after it ignored", "14109.0\tALE\t2021-03-14\t18:22:05\t27\tTO ABC\tTWAS\tXYZ9",
       {Snd(14109, "ALE", "XYZ9", {t})}},
      {"field 4 is never a keyword", "14109.0\tALE\t2021-03-14\t18:22:05\tTO\tABC", {}},
      {"mode and frequency trimmed, callsign cleaned", "14109.0 \t ALE \t2021-03-14\t18:22:05\t27\tTO\t { ABC } ",
       {Lone(14109, "ALE", "ABC", {t})}},
      {"later pair wins", "14109.0\tALE\t2021-03-14\t18:22:05\t27\tTIS\tAAA\tTWAS\tBBB\tTO\tC\tTO\tD",
       {Msg(14109, "ALE", t, "D", "BBB")}},
  });
}

// Rows are comma-separated quoted fields after a first line that is never read as a row. As the
// worked example's Msg shows, Address gives TO, MMSI gives FROM, and the mode stays empty.
TEST(GmdssReader, ReadsQuotedRowsAfterTheHeader) {
  const std::string header = "\"No\",\"Time\",\"Frequency\",\"X\",\"Address\",\"MMSI\",\"MMSI Country\",\"Address Country\",\"FirstTelecom\",\"SecondTelecom\"\n";
  const Timestamp t = T("2021-03-14 18:22:05");
  // An identifier beginning with '00' skips the whole row. The frequency reads its leading number,
  // so '8414.5 kHz' gives 8414.5 and 'kHz' gives 0. The quoted 'A,B' does not shift the fields
  // after it, and blanks inside quotes stay on the identifier.
  RunCases(kFormatTKGMDSS, {
      {"worked example", header + "\"1\",\"2021-03-14 18:22:05\",\"8414.5\",\"A\",\"211000001\",\"244000002\",\"B\"",
       {Msg(8414.5, "", t, "211000001", "244000002")}},
      {"header only, or empty", header, {}},
      {"the first line is never a row", "\"1\",\"2021-03-14 18:22:05\",\"8414.5\",\"A\",\"211000001\",\"244000002\",\"B\"", {}},
      {"six fields: the closing quote leaves the last identifier",
       header + "\"1\",\"2021-03-14 18:22:05\",\"8414.5\",\"A\",\"211000001\",\"244000002\"",
       {Msg(8414.5, "", t, "211000001", "244000002")}},
      {"six fields with an empty last one: no stray quote for a callsign",
       header + "\"1\",\"2021-03-14 18:22:05\",\"8414.5\",\"A\",\"211000001\",\"\"",
       {Lone(8414.5, "", "211000001", {t})}},
      {"five fields or an empty line add nothing", header + "\"1\",\"2021-03-14 18:22:05\",\"8414.5\",\"A\",\"211000001\"\n\n", {}},
      {"coast station as TO or as FROM skips the row",
       header + "\"1\",\"2021-03-14 18:22:05\",\"8414.5\",\"A\",\"002110001\",\"244000002\",\"B\"\n"
                "\"1\",\"2021-03-14 18:22:05\",\"8414.5\",\"A\",\"211000001\",\"002440002\",\"B\"\n", {}},
      {"empty TO gives a sounding, empty FROM a lone TO",
       header + "\"1\",\"2021-03-14 18:22:05\",\"8414.5\",\"A\",\"\",\"244000002\",\"B\"\n"
                "\"1\",\"2021-03-14 18:22:05\",\"8414.5\",\"A\",\"211000001\",\"\",\"B\"\n",
       {Snd(8414.5, "", "244000002", {t}), Lone(8414.5, "", "211000001", {t})}},
      {"blanks stay part of the identifier, frequency reads its leading number",
       header + "\"1\",\"2021-03-14 18:22:05\",\"8414.5 kHz\",\"A\",\" 211000001\",\"244000002 \",\"B\"\n"
                "\"1\",\"2021-03-14 18:22:05\",\"kHz\",\"A,B\",\"211000001\",\"244000002\",\"B\"\n",
       {Msg(8414.5, "", t, " 211000001", "244000002 "), Msg(0, "", t, "211000001", "244000002")}},
  });
}

// There is no header, so the first line is read. The head in brackets must hold exactly three
// items, date, time and frequency, separated by single blanks. Groups '[From: X]' and '[To: Y]'
// may come in any order, and a later one overwrites an earlier one.
TEST(KiwiSdrReader, ReadsBracketedGroups) {
  const Timestamp t = T("2024-03-01 14:05:09");
  // The reader drops the line's last character as a whole character, expecting the closing
  // bracket. In the last case that character is a two-byte one, which leaves 'STN1]' as the From
  // callsign. Trailing blanks and tabs do not count as that last character.
  RunCases(kFormatKiwiSDR, {
      {"worked example, first line included", "[2024-03-01 14:05:09 7850.0] [From: STN1] [To: STN2]",
       {Msg(7850, "", t, "STN2", "STN1")}},
      {"sounding", "[2024-03-01 14:05:09 7850.0] [From: STN1]\n", {Snd(7850, "", "STN1", {t})}},
      {"groups in any order, later group wins", "[2024-03-01 14:05:09 7850.0] [To: A] [From: STN1] [To: STN2] [x]",
       {Msg(7850, "", t, "STN2", "STN1")}},
      {"empty and one-character lines skipped", "\n]\n", {}},
      {"four head items or a double blank skipped",
       "[2024-03-01 14:05:09 7850.0 USB] [From: STN1]\n[2024-03-01  14:05:09 7850.0] [From: STN1]\n", {}},
      {"no groups, or only other groups", "[2024-03-01 14:05:09 7850.0]\n[2024-03-01 14:05:09 7850.0] [Mode: ALE]\n", {}},
      {"trailing blanks and tabs after the bracket do not stay on the callsign",
       "[2024-03-01 14:05:09 7850.0] [From: STN1] [To: STN2] \t \n", {Msg(7850, "", t, "STN2", "STN1")}},
      {"callsigns as written: blanks kept, empty From", "[2024-03-01 14:05:09 7850.0] [From: ] [To: STN2 ]",
       {Lone(7850, "", "STN2 ", {t})}},
      {"frequency without a number", "[2024-03-01 14:05:09 abc] [From: STN1]", {Snd(0, "", "STN1", {t})}},
      {"the last character is dropped as a whole character",
       "[2024-03-01 14:05:09 7850.0] [From: STN1]\xC3\xA9", {Snd(7850, "", "STN1]", {t})}},
  });
}

// The first line is dropped whatever it holds. After it, tab fields are FROM, TO, 'frequency mode'
// and time; each is trimmed, and fields after the fourth are ignored.
TEST(PlainTextReader, ReadsTabFieldsAfterTheMarker) {
  const std::string marker = "PLAIN TEXT FORMAT\n";
  const Timestamp t = T("2024-03-01 14:05:09");
  // A missing time reads 0, so two identical lines without a time are repeats and only one message
  // is kept. An empty FROM adds nothing, where the GMDSS and KiwiSDR cases turn it into a lone TO.
  RunCases(kFormatPlainText, {
      {"worked example", marker + "STN1\tSTN2\t7850.0 USB\t2024-03-01 14:05:09", {Msg(7850, "USB", t, "STN2", "STN1")}},
      {"empty TO gives a sounding at time 0", marker + "STN1\t\t7850.0 USB\n", {Snd(7850, "USB", "STN1", {0})}},
      {"empty FROM adds nothing, not even a lone TO", marker + "\tSTN2\t7850.0 USB\n  \tSTN2\n\n", {}},
      {"line 1 dropped whatever it holds", "STN1\tSTN2\t7850.0 USB\t2024-03-01 14:05:09\n", {}},
      {"FROM and TO only; the same again repeats", marker + "STN1\tSTN2\nSTN1\tSTN2\n", {Msg(0, "", 0, "STN2", "STN1")}},
      {"two blanks leave the mode empty", marker + "STN1\t\t7850.0  USB\n", {Snd(7850, "", "STN1", {0})}},
      {"frequency alone, mode alone", marker + "A\t\t7850.0\nB\t\tUSB\n", {Snd(7850, "", "A", {0}), Snd(0, "", "B", {0})}},
      {"fields trimmed, fifth field ignored", marker + " STN1 \t STN2 \t 7850.0 USB \t 2024-03-01 14:05:09 \tx\ty",
       {Msg(7850, "USB", t, "STN2", "STN1")}},
      {"TO with ? refused", marker + "STN1\tAB?C\t7850.0 USB\n", {}},
  });
}

// An empty path counts as no file: both calls return without adding a record. A path naming no
// file throws FileError, whose message must contain that path.
TEST(Readers, AbsentFileAddsNothingAndMissingFileThrows) {
  auto data = MakeNewDataSet();
  LogImporter importer(*data);
  importer.ImportTKALESpaceDelimiter("");
  importer.ImportPlainTextFile("");
  EXPECT_TRUE(Dump(*data).empty());
  TempDir dir;
  const std::string missing = dir.Path("no-such-log.txt");
  try {
    importer.ImportKiwiSDRDelimiter(missing);
    // Reached only if the import returned without throwing.
    FAIL() << "no error";
  } catch (const FileError& e) {
    // Only FileError is caught; any other exception type escapes the test body, and the test
    // fails.
    EXPECT_NE(std::string(e.what()).find(missing), std::string::npos);
  }
}
