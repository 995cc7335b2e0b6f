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
// the samples take decoded. Everything else is refused before anything is allocated for it.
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
        const std::optional<cuefile::Header> header = cuefile::readHeader(
            bytes.size(), [&bytes](std::uint64_t at, std::size_t size, unsigned char* into) {
                if (at > bytes.size() || size > bytes.size() - at) {
                    ADD_FAILURE() << "fetched beyond the end";
                    return false;
                }
                std::memcpy(into, bytes.data() + at, size);
                return true;
            });
        ASSERT_EQ(header.has_value(), c.decoded != 0) << c.name;
        if (header) {
            EXPECT_EQ(header->dataBytes, c.decoded) << c.name;
        }
        // The same file as the speaker opens it, where it is of a size the speaker reads.
        if (bytes.size() > cuefile::maxFileBytes) {
            continue;
        }
        TempFolder::write(folder / "cue.wav", bytes);
        const std::optional<cuefile::Cue> cue = cuefile::Cue::open("cue.wav", folder.path());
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

// A cue keeps its file open and reads its samples only as it plays: parts of it read from any
// place are whole frames, and a file cut short after it was opened gives what is left of it and
// then nothing, never a fault.
TEST(CueFiles, SamplesAreReadFromTheFileInWholeFrames) {
    TempFolder folder;
    const std::string stereo = riff(fmt(1, 2, 44100, 16) + chunk("data", samples(4000)));
    TempFolder::write(folder / "cue.wav", stereo);
    const std::optional<cuefile::Cue> cue = cuefile::Cue::open("cue.wav", folder.path());
    ASSERT_TRUE(cue);
    const auto dataAt = static_cast<std::size_t>(cue->header().dataAt);
    char part[10];
    EXPECT_EQ(cue->read(0, part, sizeof part), 8u) << "two whole frames of four bytes";
    EXPECT_EQ(std::string(part, 8), stereo.substr(dataAt, 8));
    EXPECT_EQ(cue->read(3996, part, sizeof part), 4u) << "the last frame";
    EXPECT_EQ(cue->read(4000, part, sizeof part), 0u) << "past the end";

    std::filesystem::resize_file(folder / "cue.wav", dataAt + 1002);
    std::string left(4000, '\0');
    EXPECT_EQ(cue->read(0, left.data(), left.size()), 1000u) << "what is left, whole frames";
    EXPECT_EQ(left.substr(0, 1000), stereo.substr(dataAt, 1000));
    EXPECT_EQ(cue->read(1000, left.data(), left.size()), 0u);

    // Replaced by another file, as an upgrade of the package does: the cue opened plays on.
    TempFolder::write(folder / "new.wav", riff(fmt(1, 1, 8000, 8) + chunk("data", samples(10))));
    std::filesystem::rename(folder / "new.wav", folder / "cue.wav");
    EXPECT_EQ(cue->read(0, part, 8), 8u);
    EXPECT_EQ(std::string(part, 8), stereo.substr(dataAt, 8));
}

// A file of many small chunks before its samples is read a block at a time, and a cue missing
// under the working directory is found under the fallback folder only.
TEST(CueFiles, ManySmallChunksAndTheFallbackFolder) {
    TempFolder folder;
    std::string chunks;
    for (int i = 0; i < 20000; ++i) {
        chunks += chunk("junk", {});
    }
    const std::string file = riff(chunks + fmt(1, 1, 44100, 16) + chunk("data", samples(600)));
    TempFolder::write(folder / "many.wav", file);
    const std::optional<cuefile::Cue> many = cuefile::Cue::open("many.wav", folder.path());
    ASSERT_TRUE(many);
    EXPECT_EQ(many->header().dataAt, file.size() - 600);
    EXPECT_EQ(many->header().dataBytes, 600u);

    EXPECT_FALSE(cuefile::Cue::open("absent.wav", folder.path()));
    EXPECT_FALSE(cuefile::Cue::open("many.wav", "")) << "not looked for under the working folder";
    std::filesystem::create_directory(folder / "many.wav.d");
    EXPECT_FALSE(cuefile::Cue::open("many.wav.d", folder.path())) << "a folder is no cue";
}
