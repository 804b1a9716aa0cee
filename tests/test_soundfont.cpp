// The soundfont the synth is given: the first file in the list that really is one, and a word
// about each skipped file the player can mend.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/os/paths.h"
#include "platform/sdl/audio/soundfont.h"
#include "tests/support/one_system.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/special_files.h"

namespace zor {
namespace {

using namespace std::string_literals;

// An empty piece between or after colons gives no path, and a space stays part of one: "/a.sf2::/b
// c.sf2:" yields exactly "/a.sf2" and "/b c.sf2".
TEST(SoundFont, LinuxTheNamedListIsSplitAtColonsAndOnlyAnEmptyOneFallsBack) {
    ZOR_LINUX_ONLY("the Windows program plays the tune rendered at build time: no soundfont list");
    const struct {
        const char* named;
        bool from_list;
        std::vector<std::string> paths;
    } cases[] = {
        {"/a.sf2", true, {"/a.sf2"}},
        {"/a.sf2::/b c.sf2:", true, {"/a.sf2", "/b c.sf2"}},
        {":", true, {}},  // named, though it names nothing: no default slips in
    };
    for (const auto& c : cases) {
        const SoundFontCandidates got = soundfont_candidates(c.named);
        EXPECT_EQ(got.named, c.from_list) << c.named;
        EXPECT_EQ(got.paths, c.paths) << c.named;
    }
    // A null pointer, as getenv gives for an unset variable, and an empty string both mean that no
    // list was named. The defaults themselves are not spelled out here; there only has to be at
    // least one. The cast gives the braced list a single element type, which nullptr and a literal
    // would not.
    for (const char* none : {static_cast<const char*>(nullptr), ""}) {
        const SoundFontCandidates got = soundfont_candidates(none);
        EXPECT_FALSE(got.named);
        EXPECT_FALSE(got.paths.empty());
    }
}

TEST(SoundFont, TheFirstRealSoundFontWinsAndEachMendableSkipIsSaid) {
    testing::ScratchFolder scratch;
    // Writes in binary so the bytes reach the disk unchanged. The stream is a temporary, closed at
    // the end of its statement, so the file is complete before its path is returned.
    const auto put = [&](const std::string& name, const std::string& bytes) {
        std::ofstream(utf8_path(scratch.file(name)), std::ios::binary) << bytes;
        return scratch.file(name);
    };
    // The s suffix keeps the NUL bytes; taken as a plain C string the text would end at the first
    // of them.
    const std::string good = put("good.sf2", "RIFF\x10\0\0\0sfbkLIST"s);
    const std::string also_good = put("also.sf2", "RIFF\x10\0\0\0sfbkLIST"s);
    // The same RIFF container with another form type, so looking at the first four bytes alone is
    // not enough.
    const std::string wave = put("wave.sf2", "RIFF\x10\0\0\0WAVEfmt "s);
    // Eleven bytes, one short of a whole RIFF header with its form type: the check has to cope
    // with a short read.
    const std::string cut = put("cut.sf2", "RIFF\x10\0\0\0sfb"s);
    const std::string text = put("text.sf2", "not a soundfont at all");
    // Opening a FIFO to read normally blocks until a writer comes, so a search that opened it
    // before looking at its type would hang here.
    const std::string fifo = scratch.file("fifo.sf2");
    // Where there are no FIFOs, the name is one more missing default.
    if (testing::kHaveFifos) {
        ASSERT_TRUE(testing::make_fifo(fifo));
    }
    const std::string folder = scratch.file("folder.sf2");
    std::filesystem::create_directory(utf8_path(folder));
    const std::string gone = scratch.file("gone.sf2");
    const auto not_sf2 = [](const std::string& p) {
        return "soundfont " + p + " is not a SoundFont 2 file; skipped";
    };
    const auto not_regular = [](const std::string& p) {
        return "soundfont " + p + " is not a regular file; skipped";
    };

    // The flag after the paths says whether the player named the list. It matters only for a
    // missing file, which is reported when named and passed over in silence as a default. A file
    // that exists but cannot serve is reported either way.
    const struct {
        const char* name;
        SoundFontCandidates candidates;
        std::string chosen;
        std::vector<std::string> reports;
    } cases[] = {
        {"a named file that is missing",
         {{gone, good}, true},
         good,
         {"soundfont " + gone + ": no such file; skipped"}},
        {"a default that is missing", {{gone, good}, false}, good, {}},
        {"headers that are no soundfont's",
         {{wave, cut, text, good, also_good}, true},
         good,
         {not_sf2(wave), not_sf2(cut), not_sf2(text)}},
        {"a pipe and a folder, even among defaults",
         {{fifo, folder, good}, false},
         good,
         testing::kHaveFifos ? std::vector{not_regular(fifo), not_regular(folder)}
                             : std::vector{not_regular(folder)}},
        {"nothing usable", {{wave, gone}, false}, "", {not_sf2(wave)}},
        {"nothing listed", {{}, true}, "", {}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> reports;
        const std::string chosen = first_usable_soundfont(
            c.candidates, [&](const std::string& line) { reports.push_back(line); });
        EXPECT_EQ(chosen, c.chosen) << c.name;
        // Comparing the whole list also checks the order of the reports, and that nothing is said
        // of the chosen file or those after it, such as also_good.
        EXPECT_EQ(reports, c.reports) << c.name;
    }
}

}  // namespace
}  // namespace zor
