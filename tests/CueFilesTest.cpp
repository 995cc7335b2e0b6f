#include "fakes/TempFolder.h"
#include "fakes/WavFile.h"
#include "sound/CueFile.h"
#include "sound/Speaker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// The generated cues: valid 16-bit 44.1 kHz PCM, of their lengths, below -3 dBFS, and starting
// and ending at silence so that they do not click.
TEST(CueFiles, AreShortQuietAndClickFree) {
    const struct {
        SoundCue cue;
        double shortest;
        double longest;
    } cases[] = {
        {SoundCue::StartCue, 0.2, 0.8},      {SoundCue::CorrectCue, 0.2, 1.0},
        {SoundCue::WrongCue, 0.2, 1.0},      {SoundCue::PerfectCue, 1.6, 2.5},
        {SoundCue::NotPerfectCue, 0.6, 2.0},
    };
    const std::filesystem::path folder = SUJIKKO_CUE_DIR;
    const double ceiling = 32768 * std::pow(10.0, -3.0 / 20);
    for (const auto& c : cases) {
        const std::filesystem::path file =
            folder / std::filesystem::path(Speaker::cueFile(c.cue)).filename();
        const Wav wav = Wav::read(file);
        ASSERT_TRUE(wav.valid) << file;
        EXPECT_EQ(wav.format, 1) << file;
        EXPECT_EQ(wav.bits, 16) << file;
        EXPECT_EQ(wav.rate, 44100) << file;
        EXPECT_GE(wav.seconds(), c.shortest) << file;
        EXPECT_LE(wav.seconds(), c.longest) << file;
        int loudest = 0;
        for (const std::int16_t s : wav.samples) {
            loudest = std::max(loudest, std::abs(static_cast<int>(s)));
        }
        EXPECT_LT(loudest, ceiling) << file;
        EXPECT_GT(loudest, ceiling / 4) << file << " is audible";
        EXPECT_LT(std::abs(wav.samples.front()), 300) << file;
        EXPECT_LT(std::abs(wav.samples.back()), 300) << file;
    }
}

namespace {

std::string le(std::uint32_t v, int bytes) {
    std::string s;
    for (int i = 0; i < bytes; ++i) {
        s += static_cast<char>((v >> (8 * i)) & 0xFF);
    }
    return s;
}

// A chunk whose header claims `claimed` bytes, or as many as it holds, padded to an even length.
std::string chunk(const std::string& id, const std::string& body,
                  std::optional<std::uint32_t> claimed = {}) {
    return id + le(claimed.value_or(static_cast<std::uint32_t>(body.size())), 4) + body +
           (body.size() % 2 ? std::string(1, '\0') : "");
}

// A format chunk; `extra` follows the sample size with its length before it, and the block
// alignment is the one that fits unless given.
std::string fmt(int coding, int channels, std::uint32_t rate, int bits,
                const std::string& extra = {}, std::optional<int> blockAlign = {}) {
    const int align = blockAlign.value_or(channels * bits / 8);
    std::string body =
        le(static_cast<std::uint32_t>(coding), 2) + le(static_cast<std::uint32_t>(channels), 2) +
        le(rate, 4) + le(rate * static_cast<std::uint32_t>(align), 4) +
        le(static_cast<std::uint32_t>(align), 2) + le(static_cast<std::uint32_t>(bits), 2);
    if (!extra.empty()) {
        body += le(static_cast<std::uint32_t>(extra.size()), 2) + extra;
    }
    return chunk("fmt ", body);
}

// A RIFF WAVE file of `chunks`, its RIFF size the true one unless given.
std::string riff(const std::string& chunks, std::optional<std::uint32_t> claimed = {}) {
    return "RIFF" + le(claimed.value_or(static_cast<std::uint32_t>(4 + chunks.size())), 4) +
           "WAVE" + chunks;
}

std::string samples(std::size_t bytes) {
    std::string s(bytes, '\0');
    for (std::size_t i = 0; i < bytes; ++i) {
        s[i] = static_cast<char>(i * 7 + 1);
    }
    return s;
}

// The extensible format's tail: valid bits, channel mask and the sub-format's GUID, whose first
// two bytes are the coding it stands for.
std::string extensible(int subCoding, int validBits) {
    return le(static_cast<std::uint32_t>(validBits), 2) + le(4, 4) +
           le(static_cast<std::uint32_t>(subCoding), 2) +
           std::string("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xaa\x00\x38\x9b\x71", 14);
}

} // namespace

// The strict reader plays integer PCM of 8 or 16 bits, mono or stereo, from the first and only
// format chunk and a data chunk that lies within the file, and knows from the header alone what
// the samples take decoded, never reading any of them. Everything else is refused from its
// header alone.
TEST(CueFiles, StrictReaderPlaysPlainPcmAndRefusesEveryOtherHeader) {
    const std::string mono16 = fmt(1, 1, 44100, 16);
    const std::uint32_t open = 0xFFFFFFFF;
    const std::size_t bound = cuefile::maxDecodedBytes;
    const struct {
        const char* name;
        std::string bytes;
        std::uint64_t decoded; // 0: refused
    } cases[] = {
        {"16-bit mono 44.1 kHz", riff(mono16 + chunk("data", samples(88200))), 88200},
        {"8-bit stereo 22.05 kHz", riff(fmt(1, 2, 22050, 8) + chunk("data", samples(1000))), 1000},
        {"16-bit stereo 48 kHz, a format chunk of 18 bytes",
         riff(chunk("fmt ", fmt(1, 2, 48000, 16).substr(8) + le(0, 2)) +
              chunk("data", samples(4000))),
         4000},
        {"other chunks before, between and after, one of odd length",
         riff(chunk("LIST", samples(13)) + mono16 + chunk("fact", le(500, 4)) +
              chunk("data", samples(1000)) + chunk("id3 ", samples(9))),
         1000},
        {"a trailing half frame", riff(mono16 + chunk("data", samples(1001))), 1000},
        {"exactly the decoded bound", riff(mono16 + chunk("data", samples(bound))), bound},

        {"over the decoded bound", riff(mono16 + chunk("data", samples(bound + 2))), 0},
        {"two format chunks, the second 8-bit at 1 Hz",
         riff(mono16 + fmt(1, 1, 1, 8) + chunk("data", samples(1000))), 0},
        {"two format chunks, the second IMA ADPCM",
         riff(mono16 + fmt(0x11, 1, 44100, 4, le(2041, 2), 1024) + chunk("data", samples(2048))),
         0},
        {"extensible, PCM sub-format",
         riff(fmt(0xFFFE, 1, 44100, 16, extensible(1, 16)) + chunk("data", samples(1000))), 0},
        {"extensible, IMA ADPCM sub-format",
         riff(fmt(0xFFFE, 1, 44100, 4, extensible(0x11, 4), 1024) + chunk("data", samples(2048))),
         0},
        {"extensible, float sub-format",
         riff(fmt(0xFFFE, 1, 44100, 32, extensible(3, 32)) + chunk("data", samples(1000))), 0},
        {"IMA ADPCM",
         riff(fmt(0x11, 1, 44100, 4, le(2041, 2), 1024) + chunk("data", samples(2048))), 0},
        {"Microsoft ADPCM",
         riff(fmt(0x02, 1, 44100, 4, le(2036, 2), 1024) + chunk("data", samples(2048))), 0},
        {"float", riff(fmt(3, 1, 44100, 32) + chunk("data", samples(1000))), 0},
        {"A-law", riff(fmt(6, 1, 8000, 8) + chunk("data", samples(1000))), 0},
        {"MP3, whose decoded size the header cannot tell",
         riff(fmt(0x55, 1, 44100, 0, {}, 1) + chunk("data", samples(1000))), 0},
        {"0 channels", riff(fmt(1, 0, 44100, 16, {}, 2) + chunk("data", samples(1000))), 0},
        {"65535 channels", riff(fmt(1, 65535, 44100, 16, {}, 2) + chunk("data", samples(1000))), 0},
        {"3 channels", riff(fmt(1, 3, 44100, 16) + chunk("data", samples(1200))), 0},
        {"1 Hz", riff(fmt(1, 1, 1, 16) + chunk("data", samples(1000))), 0},
        {"0 Hz", riff(fmt(1, 1, 0, 16) + chunk("data", samples(1000))), 0},
        {"4 GHz", riff(fmt(1, 1, 0xFFFFFFFF, 16) + chunk("data", samples(1000))), 0},
        {"24-bit", riff(fmt(1, 1, 44100, 24) + chunk("data", samples(1200))), 0},
        {"a block alignment that is not one frame",
         riff(fmt(1, 1, 44100, 16, {}, 4000) + chunk("data", samples(8000))), 0},
        {"a RIFF size beyond the file", riff(mono16 + chunk("data", samples(1000)), 100000), 0},
        {"a RIFF size shorter than its own header", riff(mono16 + chunk("data", samples(1000)), 2),
         0},
        {"a format chunk beyond the file",
         riff(chunk("fmt ", mono16.substr(8), 1000) + chunk("data", samples(1000))), 0},
        {"a format chunk under 16 bytes",
         riff(chunk("fmt ", mono16.substr(8, 14)) + chunk("data", samples(1000))), 0},
        {"a chunk before the data running past the end",
         riff(mono16 + chunk("LIST", samples(10), 1u << 30) + chunk("data", samples(1000))), 0},
        {"a data chunk beyond the file", riff(mono16 + chunk("data", samples(1000), 100000)), 0},
        {"a data length left open, as a streaming recorder writes it",
         riff(mono16 + chunk("data", samples(1000), open)), 0},
        {"a data length of 0 with samples after it", riff(mono16 + chunk("data", samples(1000), 0)),
         0},
        {"the data before the format",
         riff(chunk("data", samples(1000)) + mono16 + chunk("data", samples(1000))), 0},
        {"no data chunk", riff(mono16), 0},
        {"no format chunk", riff(chunk("data", samples(1000))), 0},
        {"not a WAV file", "OggS" + std::string(100, '\0'), 0},
        {"RIFF of another kind", "RIFF" + le(100, 4) + "AVI " + std::string(96, '\0'), 0},
        {"nothing", "", 0},
    };
    TempFolder folder;
    for (const auto& c : cases) {
        const std::string& bytes = c.bytes;
        std::vector<std::pair<std::uint64_t, std::uint64_t>> fetched;
        const std::optional<cuefile::Header> header =
            cuefile::readHeader(bytes.size(), [&bytes, &fetched](std::uint64_t at, std::size_t size,
                                                                 unsigned char* into) {
                if (at > bytes.size() || size > bytes.size() - at) {
                    ADD_FAILURE() << "fetched beyond the end";
                    return false;
                }
                fetched.emplace_back(at, at + size);
                std::memcpy(into, bytes.data() + at, size);
                return true;
            });
        ASSERT_EQ(header.has_value(), c.decoded != 0) << c.name;
        if (header) {
            EXPECT_EQ(header->dataBytes, c.decoded) << c.name;
            const std::uint64_t samplesEnd = header->dataAt + header->dataBytes;
            EXPECT_TRUE(std::none_of(fetched.begin(), fetched.end(),
                                     [&](const auto& range) {
                                         return range.first < samplesEnd &&
                                                range.second > header->dataAt;
                                     }))
                << c.name << ": a sample was read with the header";
        }
        // The same file as the speaker opens it, where it is of a size the speaker reads.
        if (bytes.size() > cuefile::maxFileBytes) {
            continue;
        }
        TempFolder::write(folder / "cue.wav", bytes);
        const std::optional<cuefile::Cue> cue =
            cuefile::Cue::open((folder / "cue.wav").string(), "");
        ASSERT_EQ(cue.has_value(), c.decoded != 0) << c.name << ", from its file";
        if (cue) {
            std::string played(c.decoded + 100, '\0');
            played.resize(cue->read(0, played.data(), played.size()));
            EXPECT_EQ(played, bytes.substr(static_cast<std::size_t>(cue->header().dataAt),
                                           static_cast<std::size_t>(c.decoded)))
                << c.name << ": the samples are the file's own";
        }
    }
}

// A cue keeps its file open and reads its samples only as it plays, in whole frames from any
// place. It is as opened while its file is, or is written over with the same header; replaced by
// another file (a package upgraded), it plays on as it was; written over with another header or
// cut short, it is not as opened, and a read gives what is left in whole frames, never a fault.
TEST(CueFiles, SamplesAreReadFromTheFileAsItStands) {
    TempFolder folder;
    const std::filesystem::path file = folder / "cue.wav";
    const std::string stereo = riff(fmt(1, 2, 44100, 16) + chunk("data", samples(4000)));
    TempFolder::write(file, stereo);
    const std::optional<cuefile::Cue> cue = cuefile::Cue::open(file.string(), "");
    ASSERT_TRUE(cue);
    EXPECT_TRUE(cue->asOpened());
    const auto dataAt = static_cast<std::size_t>(cue->header().dataAt);
    char part[10];
    EXPECT_EQ(cue->read(0, part, sizeof part), 8u) << "two whole frames of four bytes";
    EXPECT_EQ(std::string(part, 8), stereo.substr(dataAt, 8));
    EXPECT_EQ(cue->read(3996, part, sizeof part), 4u) << "the last frame";
    EXPECT_EQ(cue->read(4000, part, sizeof part), 0u) << "past the end";

    std::string louder = stereo;
    std::fill(louder.begin() + static_cast<std::ptrdiff_t>(dataAt), louder.end(), '\x33');
    TempFolder::write(file, louder);
    EXPECT_TRUE(cue->asOpened()) << "written over with the same header";
    EXPECT_EQ(cue->read(0, part, 8), 8u);
    EXPECT_EQ(std::string(part, 8), std::string(8, '\x33')) << "as the file is now";

    TempFolder::write(file, riff(fmt(1, 1, 8000, 8) + chunk("data", samples(5000))));
    EXPECT_FALSE(cue->asOpened()) << "written over with another header";

    const std::filesystem::path other = folder / "other.wav";
    TempFolder::write(other, stereo);
    const std::optional<cuefile::Cue> replaced = cuefile::Cue::open(other.string(), "");
    ASSERT_TRUE(replaced);
    TempFolder::write(folder / "new.wav", riff(fmt(1, 1, 8000, 8) + chunk("data", samples(10))));
    std::filesystem::rename(folder / "new.wav", other);
    EXPECT_TRUE(replaced->asOpened()) << "replaced by another file";
    EXPECT_EQ(replaced->read(0, part, 8), 8u);
    EXPECT_EQ(std::string(part, 8), stereo.substr(dataAt, 8));

    const std::filesystem::path cut = folder / "cut.wav";
    TempFolder::write(cut, stereo);
    const std::optional<cuefile::Cue> shortened = cuefile::Cue::open(cut.string(), "");
    ASSERT_TRUE(shortened);
    std::filesystem::resize_file(cut, dataAt + 1002);
    EXPECT_FALSE(shortened->asOpened()) << "cut short";
    std::string left(4000, '\0');
    EXPECT_EQ(shortened->read(0, left.data(), left.size()), 1000u) << "what is left, whole frames";
    EXPECT_EQ(left.substr(0, 1000), stereo.substr(dataAt, 1000));
    EXPECT_EQ(shortened->read(1000, left.data(), left.size()), 0u);
}

// A file of many small chunks before its samples, some of them across the reader's blocks, is
// read right.
TEST(CueFiles, ManySmallChunksBeforeTheSamples) {
    TempFolder folder;
    std::string chunks;
    for (int i = 0; i < 20000; ++i) {
        chunks += chunk("junk", {});
    }
    const std::string file = riff(chunks + fmt(1, 1, 44100, 16) + chunk("data", samples(600)));
    TempFolder::write(folder / "many.wav", file);
    const std::optional<cuefile::Cue> many = cuefile::Cue::open((folder / "many.wav").string(), "");
    ASSERT_TRUE(many);
    EXPECT_EQ(many->header().dataAt, file.size() - 600);
    EXPECT_EQ(many->header().dataBytes, 600u);
}

// A cue is looked for under the working folder, and under the fallback folder only where
// nothing at all stands in its place there.
TEST(CueFiles, TheWorkingFolderFirstThenTheFallback) {
    TempFolder working;
    TempFolder fallback;
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(working.path());
    const auto wav = [](std::size_t bytes) {
        return riff(fmt(1, 1, 44100, 16) + chunk("data", samples(bytes)));
    };
    TempFolder::write(working / "both.wav", wav(100));
    TempFolder::write(fallback / "both.wav", wav(200));
    TempFolder::write(working / "here.wav", wav(300));
    TempFolder::write(fallback / "there.wav", wav(400));
    std::filesystem::create_directory(working / "folder.wav");
    TempFolder::write(fallback / "folder.wav", wav(500));
    TempFolder::write(working / "bad.wav", "RIFF");
    TempFolder::write(fallback / "bad.wav", wav(600));
    const struct {
        const char* name;
        std::string fallback;
        std::uint64_t dataBytes; // 0: none
    } cases[] = {
        {"both.wav", fallback.path(), 100},
        {"here.wav", "", 300},
        {"here.wav", fallback.path(), 300},
        {"there.wav", fallback.path(), 400},
        {"there.wav", "", 0},
        {"folder.wav", fallback.path(), 0},
        {"bad.wav", fallback.path(), 0},
        {"absent.wav", fallback.path(), 0},
    };
    for (const auto& c : cases) {
        const std::optional<cuefile::Cue> cue = cuefile::Cue::open(c.name, c.fallback);
        EXPECT_EQ(cue ? cue->header().dataBytes : 0, c.dataBytes)
            << c.name << (c.fallback.empty() ? " with no fallback" : " with a fallback");
    }
    std::filesystem::current_path(previous);
}
