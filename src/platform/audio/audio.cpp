/*
 * Loads sound clips by name, measures their length from the WAV or Ogg bytes, and tracks playing
 * sources in game time. AudioClip::Load goes through a shared cache and falls back to a silent
 * clip when the lookup or ReadLength fails, so callers get a clip either way. Sources change their
 * own state first, then record an event and tell the device if one is set. Awake enters a source
 * in the system's list, and the Clock phase walks that list to pass on volume changes, move
 * positions, and loop or stop clips at their end.
 */
#include "platform/audio/audio.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <deque>
#include <memory>
#include <optional>
#include <stdexcept>
#include <unordered_map>

#include "platform/core/log.h"
#include "platform/loading/asset_database.h"

namespace lg {

namespace {

// Runs during static initialization; the lambda is called later, once per Engine, which gives each
// engine its own AudioSystem and event record. Modules get their phases in ascending order of the
// number.
const ModuleRegistrar kRegistrar(60, [](Engine&) -> std::unique_ptr<EngineModule> {
  return std::make_unique<AudioSystem>();
});

// Same slack as the engine's waits, so a clip of length L ends in the frame in which a wait of
// L seconds started with it comes due.
constexpr float kEndSlack = 1e-5f;

// ---- reading clip lengths -------------------------------------------------------------------

using Problem = std::runtime_error;

uint32_t U16(const uint8_t* p) { return p[0] | (p[1] << 8); }
// Little-endian whatever the host's byte order. The top byte is widened to unsigned first, since
// shifting a promoted int by 24 could reach its sign bit.
uint32_t U32(const uint8_t* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint64_t U64(const uint8_t* p) { return U32(p) | (static_cast<uint64_t>(U32(p + 4)) << 32); }

// A sound file's bytes, read through the asset database.
class FileReader {
 public:
  explicit FileReader(const std::filesystem::path& file) {
    std::string why;
    auto bytes = AssetDatabase::ReadWhole(file, kSoundLimit, why);
    if (!bytes) throw Problem(why);
    data_ = std::move(*bytes);
  }
  uint64_t size() const { return data_.size(); }
  // Reads n bytes at offset; false when the file ends first.
  bool Read(uint64_t offset, void* out, size_t n) const {
    // Written as a subtraction so that a huge offset or n cannot wrap around: with 100 bytes
    // loaded, offset 96 and n 8 compare 8 > 4 and fail.
    if (offset > data_.size() || n > data_.size() - offset) return false;
    std::memcpy(out, data_.data() + offset, n);
    return true;
  }

 private:
  std::string data_;
};

std::string ChunkName(const uint8_t* id) {
  std::string s(reinterpret_cast<const char*>(id), 4);
  for (char& c : s) {
    if (c < 0x20 || c > 0x7e) c = '?';
  }
  return "'" + s + "'";
}

struct WavFormat {
  uint32_t tag = 0;
  uint32_t channels = 0;
  uint32_t rate = 0;
  uint32_t bits = 0;
};

WavFormat ReadFmt(FileReader& f, uint64_t body, uint32_t size) {
  if (size < 16) throw Problem("'fmt ' chunk is " + std::to_string(size) + " bytes, needs 16");
  uint8_t b[40] = {};
  const size_t n = std::min<size_t>(size, sizeof b);
  if (!f.Read(body, b, n)) throw Problem("truncated 'fmt ' chunk");
  WavFormat fmt{U16(b), U16(b + 2), U32(b + 4), U16(b + 14)};
  if (fmt.tag == 0xFFFE) {  // WAVE_FORMAT_EXTENSIBLE: the real tag opens the sub-format GUID
    if (n < 26) throw Problem("extensible 'fmt ' chunk without its sub-format");
    fmt.tag = U16(b + 24);
  }
  const bool pcm =
      fmt.tag == 1 && (fmt.bits == 8 || fmt.bits == 16 || fmt.bits == 24 || fmt.bits == 32);
  const bool flt = fmt.tag == 3 && (fmt.bits == 32 || fmt.bits == 64);
  if (fmt.tag != 1 && fmt.tag != 3) {
    throw Problem("unsupported sample format " + std::to_string(fmt.tag) +
                  " (PCM or float expected)");
  }
  if (!pcm && !flt) {
    throw Problem(std::string(fmt.tag == 1 ? "PCM" : "float") + " with " +
                  std::to_string(fmt.bits) + " bits per sample is not supported");
  }
  if (fmt.channels == 0) throw Problem("'fmt ' chunk gives 0 channels");
  if (fmt.rate == 0) throw Problem("'fmt ' chunk gives a sample rate of 0");
  return fmt;
}

// RIFF chunks in any order; unknown ones are skipped, odd sizes are padded to even.
float WavLength(FileReader& f) {
  uint8_t head[12];
  if (!f.Read(0, head, 12)) throw Problem("shorter than a RIFF header");
  if (std::memcmp(head + 8, "WAVE", 4) != 0) throw Problem("RIFF file that is not WAVE");
  std::optional<WavFormat> fmt;
  std::optional<uint64_t> dataBytes;
  uint64_t pos = 12;
  while (pos + 8 <= f.size()) {
    uint8_t ch[8];
    f.Read(pos, ch, 8);
    const uint32_t size = U32(ch + 4);
    const uint64_t body = pos + 8;
    if (std::memcmp(ch, "fmt ", 4) == 0) {
      fmt = ReadFmt(f, body, size);
    } else if (std::memcmp(ch, "data", 4) == 0) {
      if (body + size > f.size()) {
        throw Problem("truncated 'data' chunk: " + std::to_string(size) + " bytes declared, " +
                      std::to_string(f.size() - body) + " present");
      }
      dataBytes = size;
    } else if (body + size > f.size()) {
      throw Problem("truncated " + ChunkName(ch) + " chunk");
    }
    if (fmt && dataBytes) {
      // Bytes per sample frame, not 0 because ReadFmt rejects 0 channels and odd bit depths. With
      // 44100 Hz, 2 channels and 16 bits, a frame is 4 bytes, so 176400 data bytes are 44100
      // frames, or 1 second. The integer division drops a trailing partial frame.
      const uint64_t frameBytes = uint64_t{fmt->channels} * (fmt->bits / 8);
      return static_cast<float>(static_cast<double>(*dataBytes / frameBytes) / fmt->rate);
    }
    // A chunk body of 5 bytes at offset 20 puts the next header at 26, not 25.
    pos = body + size + (size & 1);
  }
  throw Problem(fmt ? "no 'data' chunk" : "no 'fmt ' chunk");
}

// Ogg Vorbis or Opus: the last page's granule position over the stream's sample rate.
float OggLength(FileReader& f) {
  uint8_t page[27];
  if (!f.Read(0, page, 27)) throw Problem("truncated first Ogg page");
  uint8_t segments[255];
  // Byte 26 counts the entries of the segment table, which sits between the fixed 27-byte header
  // and the payload; with 1 entry the identification header starts at 28.
  const uint32_t nseg = page[26];
  if (!f.Read(27, segments, nseg)) throw Problem("truncated first Ogg page");
  uint8_t id[19] = {};
  if (!f.Read(27 + nseg, id, sizeof id)) throw Problem("truncated identification header");
  double rate = 0;
  uint64_t preSkip = 0;
  if (id[0] == 1 && std::memcmp(id + 1, "vorbis", 6) == 0) {
    rate = U32(id + 12);
  } else if (std::memcmp(id, "OpusHead", 8) == 0) {
    rate = 48000;  // Opus granules always count 48 kHz samples
    preSkip = U16(id + 10);
  } else {
    throw Problem("Ogg stream is neither Vorbis nor Opus");
  }
  if (rate == 0) throw Problem("identification header gives a sample rate of 0");

  // The last page that ends a packet (granule -1 means none does) holds the total.
  const uint64_t tailSize = std::min<uint64_t>(f.size(), 65536 + 27);
  std::vector<uint8_t> tail(tailSize);
  f.Read(f.size() - tailSize, tail.data(), tailSize);
  // Walks backwards, so the first match is the last page. It starts 27 bytes before the end, where
  // a full header still fits; a tail under 27 bytes gives no pass at all.
  for (size_t i = tailSize >= 27 ? tailSize - 27 + 1 : 0; i-- > 0;) {
    const uint8_t* p = tail.data() + i;
    if (std::memcmp(p, "OggS", 4) != 0 || p[4] != 0) continue;
    const uint64_t granule = U64(p + 6);
    if (granule == ~uint64_t{0}) continue;
    // Opus counts its pre-skip in the granule: 96312 with a pre-skip of 312 leaves 96000 samples,
    // 2 seconds at 48 kHz. A granule smaller than the pre-skip gives 0 instead of wrapping.
    const uint64_t samples = granule > preSkip ? granule - preSkip : 0;
    return static_cast<float>(static_cast<double>(samples) / rate);
  }
  throw Problem("no Ogg page with a granule position near the end");
}

struct ClipCache {
  uint64_t generation = 0;
  std::unordered_map<std::string, const AudioClip*> byName;
  std::deque<std::unique_ptr<AudioClip>> all;  // never freed: sources keep clip pointers
};

ClipCache& Cache() {
  static ClipCache cache;
  return cache;
}

}  // namespace

// ---- clips ----------------------------------------------------------------------------------

float AudioClip::ReadLength(const std::filesystem::path& file) {
  FileReader f(file);
  uint8_t magic[4];
  if (!f.Read(0, magic, 4)) throw Problem("too short for a sound file");
  // The leading bytes decide the format, not the extension, so an Ogg stream named .wav is still
  // measured.
  if (std::memcmp(magic, "RIFF", 4) == 0) return WavLength(f);
  if (std::memcmp(magic, "OggS", 4) == 0) return OggLength(f);
  throw Problem("neither a RIFF/WAVE nor an Ogg file");
}

const AudioClip* AudioClip::Load(std::string_view name) {
  ClipCache& cache = Cache();
  const AssetDatabase& db = AssetDatabase::Instance();
  // When the generation changes, the names are forgotten but the old clips stay in `all`, so
  // pointers already held remain valid while later loads look the sound up anew.
  if (cache.generation != db.generation()) {
    cache.byName.clear();
    cache.generation = db.generation();
  }
  std::string key(name);
  if (auto it = cache.byName.find(key); it != cache.byName.end()) return it->second;

  auto clip = std::make_unique<AudioClip>();
  clip->name = key;
  if (auto path = db.Find("audio", name, {".wav", ".ogg"})) {
    try {
      // Measured before `file` is set: if this throws, the path stays empty and the length 0.
      clip->length = ReadLength(*path);
      clip->file = *path;
    } catch (const std::exception& e) {
      Log::Write(AssetDatabase::Display(*path) + ": " + e.what() + "; the sound stays silent");
      clip->missing = true;
    }
  } else {
    Log::Write("assets/audio/" + key + ".wav (or .ogg): no such sound; it stays silent");
    clip->missing = true;
  }
  const AudioClip* out = clip.get();
  cache.all.push_back(std::move(clip));
  // Failed clips are cached as well, which keeps a missing sound from being searched and logged
  // again on each load.
  cache.byName.emplace(std::move(key), out);
  return out;
}

void Codec<const AudioClip*>::Read(const AudioClip*& v, const Json& j, ReadContext& ctx) {
  if (j.is_null()) {
    v = nullptr;
    return;
  }
  if (!j.is_string()) ctx.Expected("a sound name or null", j);
  const auto& name = j.get_ref<const std::string&>();
  v = name.empty() ? nullptr : AudioClip::Load(name);
}

Json Codec<const AudioClip*>::Write(const AudioClip* const& v) {
  return v ? Json(v->name) : Json(nullptr);
}

// ---- sources --------------------------------------------------------------------------------

LG_REGISTER_COMPONENT(AudioSource);

void AudioSource::Describe(TypeBuilder& t) {
  t.field("clip", &AudioSource::clip);
  t.field("volume", &AudioSource::volume);
  t.field("loop", &AudioSource::loop);
  t.field("music", &AudioSource::music);
  t.method("Play", &AudioSource::Play);
  t.method("Pause", &AudioSource::Pause);
  t.method("UnPause", &AudioSource::UnPause);
  t.method("Stop", &AudioSource::Stop);
}

void AudioSource::Play() {
  if (!clip) return;  // nothing to play
  // Taken before the flags change. Play on a source already running unpaused is not a resume, so
  // it rewinds to 0.
  const bool resumed = playing_ && paused_;
  if (!resumed) position_ = 0;
  playing_ = true;
  paused_ = false;
  deviceVolume_ = volume;  // the device reads the volume when it starts
  if (AudioSystem* sys = AudioSystem::Get()) {
    sys->Record(AudioEvent::Kind::Play, *this);
    if (sys->device_) sys->device_->OnPlay(*this, resumed);
  }
}

void AudioSource::Pause() {
  if (!playing_ || paused_) return;
  paused_ = true;
  if (AudioSystem* sys = AudioSystem::Get()) {
    sys->Record(AudioEvent::Kind::Pause, *this);
    if (sys->device_) sys->device_->OnPause(*this);
  }
}

void AudioSource::UnPause() {
  if (paused_) Play();
}

void AudioSource::Stop() {
  // A source that already ended returns here, so OnDestroy adds no second Stop after the natural
  // end.
  if (!playing_) return;
  playing_ = false;
  paused_ = false;
  position_ = 0;
  if (AudioSystem* sys = AudioSystem::Get()) {
    sys->Record(AudioEvent::Kind::Stop, *this);
    if (sys->device_) sys->device_->OnStop(*this);
  }
}

void AudioSource::SetVolume(float v) {
  volume = v;
  if (v == deviceVolume_) return;
  deviceVolume_ = v;
  if (AudioSystem* sys = AudioSystem::Get(); sys && sys->device_) sys->device_->OnVolume(*this);
}

void AudioSource::Awake() {
  deviceVolume_ = volume;
  if (AudioSystem* sys = AudioSystem::Get()) sys->sources.push_back(this);
}

void AudioSource::OnDestroy() {
  Stop();
  if (AudioSystem* sys = AudioSystem::Get()) std::erase(sys->sources, this);
}

// ---- the system -----------------------------------------------------------------------------

AudioSystem* AudioSystem::Get() {
  Engine* e = Engine::CurrentOrNull();
  return e ? e->GetModule<AudioSystem>() : nullptr;
}

void AudioSystem::Record(AudioEvent::Kind kind, const AudioSource& s) {
  events_.push_back({Engine::Current().time().time, kind, s.clip ? s.clip->name : std::string(),
                     s.loop, s.music});
}

void AudioSystem::OnPhase(Phase phase) {
  if (phase != Phase::Clock) return;
  const float dt = Time::deltaTime();
  // By index: a device callback may not add sources, but stays safe if it does.
  for (size_t i = 0; i < sources.size(); ++i) {
    AudioSource* s = sources[i];
    // Ahead of the checks below, so a volume written to a paused source, or while time stands
    // still, reaches the device too.
    if (s->volume != s->deviceVolume_) {
      s->deviceVolume_ = s->volume;
      if (device_) device_->OnVolume(*s);
    }
    if (!s->playing_ || s->paused_ || dt <= 0) continue;
    s->position_ += dt;
    // A silent clip has length 0 and therefore ends in the first frame that advances it, unless it
    // loops.
    const float length = s->clip ? s->clip->length : 0;
    if (s->position_ + kEndSlack < length) continue;
    if (s->loop) {
      // For a 2 s clip at 2.1 this gives 0.1. A step longer than the clip needs fmod: length 0.5
      // at 1.3 leaves 0.8, which becomes 0.3. Length 0 skips fmod, which would yield NaN.
      float wrapped = s->position_ - length;
      if (wrapped >= length) wrapped = length > 0 ? std::fmod(wrapped, length) : 0;
      s->position_ = std::max(wrapped, 0.0f);  // an end within the slack counts as exact
    } else {
      s->Stop();
    }
  }
}

}  // namespace lg
