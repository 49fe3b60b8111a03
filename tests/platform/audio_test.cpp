/*
 * Builds small WAV and Ogg files as byte strings, writes them to a temporary folder, and checks
 * the clip lengths and the playback that follow from them. The byte helpers feed one another:
 * numbers go into format bodies, bodies into chunks, and chunks into a RIFF file that is then
 * loaded by its bare name. The playback tests add an engine with a fixed step, whose audio system
 * both calls a recording device and keeps an event list, so the two records can be compared. The
 * asset folders and the log are shared by the whole process, so setup has to reset them before a
 * test loads anything.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/loading/asset_database.h"

namespace lg {
namespace {

namespace fs = std::filesystem;

// ---- tiny sound files -----------------------------------------------------------------------

std::string Le(uint64_t v, int bytes) {
  // The low byte goes first and bits above the requested width are dropped: Le(0x0102, 2) gives
  // the bytes 02 01. The shift must stay below 64, so bytes may be 8 at most.
  std::string s;
  for (int i = 0; i < bytes; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
  return s;
}

// The id must be exactly four characters, because Riff writes it without padding; hence the
// trailing space in "fmt " and "cue ".
struct Chunk {
  std::string id;
  std::string body;
  uint32_t declared = 0;  // size written in the header when not 0 (truncated files)
};

std::string Fmt(uint32_t tag, uint32_t channels, uint32_t rate, uint32_t bits) {
  // Bytes per frame over all channels: 2 channels of 24 bits give 6. The division drops fractions,
  // so 1 channel of 4 bits gives 0.
  const uint32_t align = channels * bits / 8;
  return Le(tag, 2) + Le(channels, 2) + Le(rate, 4) + Le(rate * align, 4) + Le(align, 2) +
         Le(bits, 2);
}

// WAVE_FORMAT_EXTENSIBLE: the real format opens the sub-format GUID.
std::string FmtExtensible(uint32_t subTag, uint32_t channels, uint32_t rate, uint32_t bits) {
  // The extension is 22 bytes long: 2 for the valid bits, 4 for the channel mask and 16 for the
  // sub-format, of which two are the tag and 14 are filler.
  return Fmt(0xFFFE, channels, rate, bits) + Le(22, 2) + Le(bits, 2) + Le(0, 4) + Le(subTag, 2) +
         std::string(14, '\x01');
}

std::string Riff(const std::vector<Chunk>& chunks) {
  std::string body = "WAVE";
  for (const auto& c : chunks) {
    const auto size = c.declared ? c.declared : static_cast<uint32_t>(c.body.size());
    body += c.id + Le(size, 4) + c.body;
    // An odd body is followed by a pad byte that its size field does not count: "abc" declares 3
    // bytes but takes up 4. A reader that skips only the declared size would look for the next id
    // one byte too early. Chunks with a declared size get no padding, since the file has to end
    // inside them.
    if (!c.declared && c.body.size() % 2) body.push_back('\0');
  }
  // The outer size counts "WAVE" and the chunks, but not the 8 bytes of this header.
  return "RIFF" + Le(body.size(), 4) + body;
}

std::string Zeros(size_t n) { return std::string(n, '\0'); }

// Mono, so a frame is 2 bytes and the length is frames / rate: 4000 frames at 8000 Hz last 0.5 s.
std::string Wav16(uint32_t rate, uint32_t frames) {
  return Riff({{"fmt ", Fmt(1, 1, rate, 16)}, {"data", Zeros(frames * 2)}});
}

std::string OggPage(uint64_t granule, const std::string& packet) {
  // The page has a single segment, so its length must fit in one byte and stay below 255, a value
  // that would mean the packet goes on. Sequence number and checksum are 0 on each page, so a
  // reader that insisted on them would reject these files.
  std::string page = "OggS" + Le(0, 1) + Le(0, 1) + Le(granule, 8) + Le(7, 4) + Le(0, 4) +
                     Le(0, 4) + Le(1, 1) + Le(packet.size(), 1);
  return page + packet;
}

std::string Ogg(uint32_t rate, uint64_t lastGranule) {
  // The sample rate sits 12 bytes into the packet, after the 7-byte signature, the 4-byte version
  // and the channel count.
  std::string id = "\x01vorbis" + Le(0, 4) + Le(2, 1) + Le(rate, 4) + Zeros(12);
  // The granule of 1000 in the middle is a decoy: at 22050 Hz it would give about 0.05 s, where a
  // last granule of 33075 gives 1.5 s.
  return OggPage(0, id) + OggPage(1000, Zeros(40)) + OggPage(lastGranule, Zeros(30)) +
         OggPage(~uint64_t{0}, Zeros(20));  // a page that ends no packet does not count
}

class AudioFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Test name and process id together keep tests that run in parallel processes out of each
    // other's folders.
    dir_ = fs::temp_directory_path() /
           ("lg_audio_" + std::string(info->name()) + "_" + std::to_string(::getpid()));
    fs::create_directories(dir_ / "audio");
    // Setting the folders also makes names be looked up afresh, so a clip cached by an earlier
    // test is not returned for the same name here.
    AssetDatabase::Instance().SetFolders({dir_});
    Log::Clear();
    Log::SetEcho(false);
  }
  void TearDown() override { fs::remove_all(dir_); }
  void Write(const std::string& file, const std::string& bytes) {
    // The temporary stream closes at the end of the statement, so the bytes are on disk before the
    // next Load. Binary mode keeps newline bytes as they are.
    std::ofstream(dir_ / "audio" / file, std::ios::binary) << bytes;
  }
  static size_t LogLinesWith(const std::string& fragment) {
    return static_cast<size_t>(
        std::count_if(Log::Lines().begin(), Log::Lines().end(),
                      [&](const std::string& l) { return l.find(fragment) != std::string::npos; }));
  }
  fs::path dir_;
};

// ---- clip lengths ---------------------------------------------------------------------------

struct LengthCase {
  // Serves as file name, load name and trace label, so it must be unique within the table.
  const char* name;
  std::string bytes;
  float seconds;
};

TEST_F(AudioFiles, WavLengthComesFromFmtAndDataWhateverElseTheFileHolds) {
  // The expected length counts whole frames only: in pcm16_partial_last_frame, 8001 bytes hold
  // 4000 frames of 2 bytes, so the odd byte adds nothing and the result is 4000 / 8000 = 0.5 s.
  const std::vector<LengthCase> cases = {
      {"pcm16_mono", Wav16(8000, 4000), 0.5f},
      {"pcm8_stereo_list_before_data",
       Riff({{"fmt ", Fmt(1, 2, 11025, 8)}, {"LIST", "abc"}, {"data", Zeros(11025 * 2)}}), 1.0f},
      {"odd_pcm8_data_then_another_chunk",
       Riff({{"fmt ", Fmt(1, 1, 8000, 8)}, {"data", Zeros(8001)}, {"cue ", Zeros(4)}}),
       8001.0f / 8000},
      {"odd_junk_before_fmt",
       Riff({{"JUNK", "12345"}, {"fmt ", Fmt(1, 1, 8000, 16)}, {"data", Zeros(2000)}}), 0.125f},
      {"pcm16_partial_last_frame", Riff({{"fmt ", Fmt(1, 1, 8000, 16)}, {"data", Zeros(8001)}}),
       0.5f},
      {"pcm24_stereo", Riff({{"fmt ", Fmt(1, 2, 16000, 24)}, {"data", Zeros(4000 * 6)}}), 0.25f},
      {"pcm32_mono", Riff({{"fmt ", Fmt(1, 1, 8000, 32)}, {"data", Zeros(2000 * 4)}}), 0.25f},
      {"float32_stereo", Riff({{"fmt ", Fmt(3, 2, 8000, 32)}, {"data", Zeros(4000 * 8)}}), 0.5f},
      {"extensible_float",
       Riff({{"fmt ", FmtExtensible(3, 1, 8000, 32)}, {"data", Zeros(8000 * 4)}}), 1.0f},
      {"data_before_fmt", Riff({{"data", Zeros(4000)}, {"fmt ", Fmt(1, 1, 4000, 8)}}), 1.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Write(std::string(c.name) + ".wav", c.bytes);
    const AudioClip* clip = AudioClip::Load(c.name);
    ASSERT_NE(clip, nullptr);
    EXPECT_FALSE(clip->missing);
    EXPECT_FLOAT_EQ(clip->length, c.seconds);
    EXPECT_EQ(clip->file.filename(), std::string(c.name) + ".wav");
  }
  // Padding, unknown chunks, a partial frame and data ahead of the format are all acceptable, so
  // none of them may log.
  EXPECT_TRUE(Log::Lines().empty());
}

TEST_F(AudioFiles, OggLengthIsTheLastGranuleOverTheSampleRate) {
  Write("tune.ogg", Ogg(22050, 33075));
  EXPECT_FLOAT_EQ(AudioClip::Load("tune")->length, 1.5f);
}

struct BrokenCase {
  const char* name;
  std::string bytes;
  // Fragment of the expected log line. It is counted over the log of the whole test, so no two
  // cases may share one.
  const char* problem;
};

TEST_F(AudioFiles, UnreadableFileGivesSilentClipAndOneLogLine) {
  // Cutting truncated_header at 30 bytes leaves 12 for the RIFF header, 8 for the chunk header and
  // only 10 of the 16 format bytes. The other truncated cases declare more bytes than they carry,
  // such as 8000 against 100.
  const std::vector<BrokenCase> cases = {
      {"truncated_data", Riff({{"fmt ", Fmt(1, 1, 8000, 16)}, {"data", Zeros(100), 8000}}),
       "truncated 'data' chunk"},
      {"truncated_header", Wav16(8000, 100).substr(0, 30), "truncated 'fmt ' chunk"},
      {"truncated_extra_chunk", Riff({{"fmt ", Fmt(1, 1, 8000, 16)}, {"LIST", Zeros(4), 100}}),
       "truncated 'LIST' chunk"},
      {"no_fmt", Riff({{"data", Zeros(100)}}), "no 'fmt ' chunk"},
      {"no_data", Riff({{"fmt ", Fmt(1, 1, 8000, 16)}}), "no 'data' chunk"},
      {"twelve_bits", Riff({{"fmt ", Fmt(1, 1, 8000, 12)}, {"data", Zeros(100)}}), "12 bits"},
      {"adpcm", Riff({{"fmt ", Fmt(2, 1, 8000, 4)}, {"data", Zeros(100)}}), "sample format 2"},
      {"not_wave", "RIFF" + Le(4, 4) + "AVI ", "not WAVE"},
      {"empty", "", "too short"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Write(std::string(c.name) + ".wav", c.bytes);
    const AudioClip* clip = AudioClip::Load(c.name);
    EXPECT_EQ(AudioClip::Load(c.name), clip);  // cached: no second attempt, no second line
    EXPECT_TRUE(clip->missing);
    EXPECT_EQ(clip->length, 0);
    EXPECT_TRUE(clip->file.empty());
    EXPECT_EQ(clip->name, c.name);
    const std::string file = "assets/audio/" + std::string(c.name) + ".wav";
    EXPECT_EQ(LogLinesWith(file), 1u);
    EXPECT_EQ(LogLinesWith(c.problem), 1u) << Log::Lines().back();
  }
}

TEST_F(AudioFiles, MissingSoundLogsOnceUntilTheFoldersChange) {
  const AudioClip* missing = AudioClip::Load("later");
  AudioClip::Load("later");
  EXPECT_TRUE(missing->missing);
  EXPECT_EQ(LogLinesWith("assets/audio/later.wav"), 1u);

  Write("later.wav", Wav16(8000, 8000));
  EXPECT_EQ(AudioClip::Load("later"), missing);  // same folders: still the cached stand-in
  // The list of folders is the same as before; the call itself has to drop the cached answer so
  // that the new file is found.
  AssetDatabase::Instance().SetFolders({dir_});
  const AudioClip* found = AudioClip::Load("later");
  EXPECT_FALSE(found->missing);
  EXPECT_FLOAT_EQ(found->length, 1.0f);
  EXPECT_EQ(missing->name, "later");  // clips handed out earlier stay valid
}

// ---- sources --------------------------------------------------------------------------------

class RecordingDevice : public AudioDevice {
 public:
  std::vector<std::string> calls;
  void OnPlay(AudioSource& s, bool resumed) override {
    // Reads the clip's name, so a source needs a clip by the time it reaches the device.
    calls.push_back((resumed ? "resume " : "play ") + s.clip->name);
  }
  void OnPause(AudioSource& s) override { calls.push_back("pause " + s.clip->name); }
  void OnStop(AudioSource& s) override { calls.push_back("stop " + s.clip->name); }
  void OnVolume(AudioSource& s) override {
    // to_string prints six decimals; the first four characters turn 0.5 into "0.50".
    calls.push_back("volume " + std::to_string(s.volume).substr(0, 4));
  }
};

// Steps of 1/16 s add up exactly, so positions compare exactly.
class AudioPlayback : public AudioFiles {
 protected:
  void SetUp() override {
    // Must come first: it creates the folder that half.wav is written to and points the asset
    // lookup at it.
    AudioFiles::SetUp();
    Write("half.wav", Wav16(8000, 4000));
    system = engine.GetModule<AudioSystem>();
    ASSERT_NE(system, nullptr);
    system->SetDevice(&device);
    // Starts the event list empty, so tests can compare it as a whole.
    system->ClearEvents();
  }
  AudioSource* MakeSource(bool loop = false) {
    auto* s = engine.CreateObject("speaker")->AddComponent<AudioSource>();
    s->clip = AudioClip::Load("half");
    s->loop = loop;
    return s;
  }
  std::vector<AudioEvent::Kind> Kinds() const {
    std::vector<AudioEvent::Kind> out;
    for (const auto& e : system->events()) out.push_back(e.kind);
    return out;
  }
  // At this step the half-second clip lasts exactly 8 frames.
  static constexpr float kStep = 0.0625f;
  RecordingDevice device;  // outlives the engine, whose last sources stop on the way out
  Engine engine{EngineConfig{kStep, 1}};
  AudioSystem* system = nullptr;
};

using K = AudioEvent::Kind;

TEST_F(AudioPlayback, PausedSourceContinuesAndAnyOtherStartsFromTheBeginning) {
  AudioSource* s = MakeSource();
  s->Pause();  // not playing: nothing to pause
  s->Play();
  engine.Run(4);
  EXPECT_EQ(s->time(), 4 * kStep);

  s->Pause();
  engine.Run(3);
  EXPECT_TRUE(s->isPaused());
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(s->time(), 4 * kStep);

  s->Play();
  engine.Run(1);
  EXPECT_EQ(s->time(), 5 * kStep);

  s->Pause();
  s->UnPause();
  s->UnPause();  // not paused: nothing
  EXPECT_EQ(s->time(), 5 * kStep);

  s->Play();  // playing, not paused: restarts
  EXPECT_EQ(s->time(), 0);
  engine.Run(2);
  s->Stop();
  EXPECT_FALSE(s->isPlaying());
  s->Play();
  EXPECT_EQ(s->time(), 0);

  // The ignored first Pause and second UnPause leave no entry, and restarting a playing source
  // gives another "play" without a "stop" before it.
  EXPECT_EQ(device.calls,
            (std::vector<std::string>{"play half", "pause half", "resume half", "pause half",
                                      "resume half", "play half", "stop half", "play half"}));
  // A resume is recorded as Play here, just like a fresh start; only the device calls tell the two
  // apart.
  EXPECT_EQ(Kinds(), (std::vector<K>{K::Play, K::Pause, K::Play, K::Pause, K::Play, K::Play,
                                     K::Stop, K::Play}));
}

TEST_F(AudioPlayback, OneShotStopsAtItsEndAndLoopWraps) {
  AudioSource* once = MakeSource(false);
  AudioSource* loop = MakeSource(true);
  once->Play();
  loop->Play();
  engine.Run(7);
  EXPECT_TRUE(once->isPlaying());
  EXPECT_EQ(once->time(), 7 * kStep);

  engine.Run(1);  // 0.5 s: the clip's length
  EXPECT_FALSE(once->isPlaying());
  EXPECT_EQ(once->time(), 0);
  EXPECT_TRUE(loop->isPlaying());
  EXPECT_EQ(loop->time(), 0);

  engine.Run(10);
  // Of the 10 further steps, 8 bring the loop back to 0 and 2 remain.
  EXPECT_EQ(loop->time(), 2 * kStep);
  // Two Play events and one Stop: the loop's wraps record nothing.
  ASSERT_EQ(system->events().size(), 3u);
  const AudioEvent& end = system->events().back();
  EXPECT_EQ(end.kind, K::Stop);  // a natural end is recorded as Stop
  EXPECT_EQ(end.time, 0.5);
  EXPECT_FALSE(end.loop);
  EXPECT_EQ(device.calls.back(), "stop half");
}

// 120 float steps of 1/60 s come to just under 2 s; the end still falls on frame 120, where a
// wait of 2 s started with the sound comes due.
TEST_F(AudioPlayback, ClipEndsOnTheFrameItsLengthIsReachedAt60Hz) {
  // 16000 frames at 8000 Hz last 2 s, which is 120 steps of 1/60 s.
  Write("two.wav", Wav16(8000, 16000));
  engine.SetFixedDeltaTime(1.0 / 60);
  AudioSource* s = MakeSource();
  s->clip = AudioClip::Load("two");
  s->Play();
  engine.Run(119);
  EXPECT_TRUE(s->isPlaying());
  engine.Run(1);
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioPlayback, TimeScaleZeroFreezesPlayback) {
  AudioSource* s = MakeSource();
  s->Play();
  engine.Run(2);
  engine.SetTimeScale(0);
  engine.Run(50);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_EQ(s->time(), 2 * kStep);

  engine.SetTimeScale(1);
  // The 2 steps before the freeze and these 6 make up the clip's 8.
  engine.Run(6);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(system->events().back().time, 0.5);  // game time: the pause did not count
}

TEST_F(AudioPlayback, EventsCarryClipLoopMusicAndGameTime) {
  AudioSource* s = MakeSource(true);
  s->music = true;
  engine.Run(3);
  s->Play();
  ASSERT_EQ(system->events().size(), 1u);
  const AudioEvent& e = system->events()[0];
  // The event carries the game time of the call, 0.1875 s, not the position in the clip, which is
  // 0 at this point.
  EXPECT_EQ(e.time, 3 * kStep);
  EXPECT_EQ(e.kind, K::Play);
  EXPECT_EQ(e.clip, "half");
  EXPECT_TRUE(e.loop);
  EXPECT_TRUE(e.music);
}

TEST_F(AudioPlayback, VolumeChangesAndDestructionReachTheDevice) {
  AudioSource* a = MakeSource();
  AudioSource* b = MakeSource();
  a->Play();
  device.calls.clear();

  a->SetVolume(0.5f);  // at once
  a->SetVolume(0.5f);  // unchanged: not again
  EXPECT_EQ(device.calls, (std::vector<std::string>{"volume 0.50"}));
  b->volume = 0.25f;  // a plain write is picked up by the next frame
  // This source has not been played, yet its new volume still reaches the device.
  engine.Run(1);
  EXPECT_EQ(device.calls.back(), "volume 0.25");

  device.calls.clear();
  system->ClearEvents();
  engine.Destroy(&a->gameObject());
  engine.Destroy(&b->gameObject());  // never played: nothing to stop
  // Destruction is carried out by the frame, so the calls can only be compared after a step.
  engine.Run(1);
  EXPECT_EQ(device.calls, (std::vector<std::string>{"stop half"}));
  EXPECT_EQ(Kinds(), (std::vector<K>{K::Stop}));
  EXPECT_TRUE(system->sources.empty());
}

TEST_F(AudioPlayback, ClipFieldReadsAndWritesTheSoundName) {
  AudioSource* s = MakeSource();
  const auto* field = AudioSource::StaticType().FindField("clip");
  ASSERT_NE(field, nullptr);
  ReadContext ctx;
  // A JSON null clears the clip, and a source without a clip is written back as null.
  field->read(*s, Json(nullptr), ctx);
  EXPECT_EQ(s->clip, nullptr);
  EXPECT_EQ(field->write(*s), Json(nullptr));
  field->read(*s, Json("half"), ctx);
  // Comparing pointers works because loading a name again returns the cached clip.
  EXPECT_EQ(s->clip, AudioClip::Load("half"));
  EXPECT_EQ(field->write(*s), Json("half"));
  // A number is neither a name nor null, so it is refused rather than treated as no clip.
  EXPECT_THROW(field->read(*s, Json(3), ctx), AssetError);
}

}  // namespace
}  // namespace lg
