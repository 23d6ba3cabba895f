// korrandel_sound_gaps: what reaches the sink of the game's sound stream, and
// of a bare tone played beside it for comparison. For a while it runs frames
// at 60 a second and, every so often, asks for one of the game's sounds
// through the game's own output (AudioOut, its buffer as it chooses it), and
// in the same frame for a burst of a plain sine, as long as that sound,
// through a second stream whose callback does nothing but write the sine.
// What each stream's sink received is recorded with the moment it arrived;
// then, for every sound asked for, it finds the sound in the recording and
// reports
//  - gaps inside it: stretches of silence longer than half a millisecond
//    that the sound does not have (its own rests between notes are known
//    from the sound bank), the silence a server plays when the stream was
//    late;
//  - its lateness: from the frame that asked for it to the moment its first
//    sample reached the sink;
// and the wake-ups a second of each stream's thread in SDL.
//
// Where the sink is:
//  - SDL's disk output (SDL_AUDIODRIVER=disk): each stream writes into a pipe
//    of its own that this program reads as it is written. The disk output
//    never plays silence of its own, so it has no gaps; its lateness is that
//    of the callback and the hand-over alone.
//  - A sound server (pulseaudio, pipewire): the game's stream plays on the
//    default output and the tone on the output named by --tone-sink; each
//    output's monitor (the sources named by --game-monitor, --tone-monitor)
//    is recorded through PulseAudio's library, which PipeWire serves too.
//    Null sinks are best, one for each stream: scripts/bench-sound-server
//    sets up such a server and runs this.
//
// Usage: korrandel_sound_gaps [--seconds N] [--tone-frames N]
//          [--tone-sink NAME] [--game-monitor NAME] [--tone-monitor NAME]
//          [--keep FOLDER]
// --tone-frames is the tone's buffer; by default the game stream's own, so
// that the two differ only in what their callbacks do. --keep writes what
// each sink received into the folder given, game.raw and tone.raw (mono
// float samples at 48000 Hz), to be looked at or listened to.

#include <SDL.h>
#ifdef KORRANDEL_PULSE_RECORD
#include <pulse/error.h>
#include <pulse/simple.h>
#endif
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <numbers>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "bench/figures.h"
#include "sound/audio_out.h"
#include "sound/sound.h"
#include "sound/sound_bank.h"

namespace korrandel::bench {

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kFrameSeconds = 1.0 / 60.0;
// Below this a sample is silence: far under any sound's own level, and above
// what a 16-bit sink rounds to nothing.
constexpr float kSilence = 1e-4F;
constexpr double kLeastGapMs = 0.5;
// Silence longer than this ends a sound: what it had left was lost. Less
// than the rest between two sounds.
constexpr double kLongestGapMs = 100.0;
// Between the end of one sound and the frame that asks for the next.
constexpr double kRestSeconds = 0.15;
constexpr int kCaptureFrames = 256;
constexpr double kToneHz = 440.0;
constexpr float kToneLevel = 0.3F;
constexpr std::size_t kMostChunks = 1 << 20;
// A sound is looked for from a while before its frame, for the times given
// to a server's samples are estimates (but less than the rest between two
// sounds), and no later than a second after it.
constexpr std::int64_t kEarlyNs = 30'000'000;
constexpr std::int64_t kLatestNs = 1'000'000'000;

std::int64_t Now() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch())
      .count();
}

// What a sink received, in chunks, each with the moment it arrived. Filled by
// one thread (a pipe's reader, or a monitor's) into room made beforehand,
// read once that thread has stopped.
//
// When a sample reached the sink: the sink takes its samples at about their
// rate, and hands them over later in chunks, some later than others. So
// around a sample the samples are a frame's time apart, and of the chunks
// near it the one that arrived soonest after its last sample tells when it
// left: how near is `window` samples either side.
class Recording {
 public:
  Recording(std::size_t mostSamples, std::size_t nearWindow)
      : samples(mostSamples), window(nearWindow) {
    chunks.reserve(kMostChunks);
  }

  void Add(const float* data, std::size_t count, std::int64_t arrived) {
    const std::size_t kept = std::min(count, samples.size() - filled);
    std::copy(data, data + kept, samples.begin() + static_cast<std::ptrdiff_t>(filled));
    filled += kept;
    if (chunks.size() < kMostChunks) {
      chunks.push_back({filled, arrived});
    } else {
      chunks.back() = {filled, arrived};
    }
    begun.store(true, std::memory_order_release);
  }

  // Whether anything has arrived yet; any thread.
  bool Begun() const { return begun.load(std::memory_order_acquire); }

  std::span<const float> Samples() const { return {samples.data(), filled}; }

  // When sample `index` reached the sink, once the recording has ended.
  std::optional<std::int64_t> SinkTime(std::size_t index, int rate) const {
    if (index >= filled) {
      return std::nullopt;
    }
    auto chunk = std::upper_bound(chunks.begin(), chunks.end(), index > window ? index - window : 0,
                                  [](std::size_t at, const Chunk& c) { return at < c.end; });
    std::optional<std::int64_t> soonest;
    for (; chunk != chunks.end() && chunk->end <= index + window; ++chunk) {
      const std::int64_t at = chunk->arrived - Ns(chunk->end - 1, rate);
      soonest = soonest ? std::min(*soonest, at) : at;
    }
    if (!soonest) {
      return std::nullopt;
    }
    return *soonest + Ns(index, rate);
  }

  // The seconds of samples after the first chunk, and the seconds from its
  // arrival to the last's: about the same when nothing was lost.
  double SecondsHeld(int rate) const {
    return chunks.empty() ? 0.0 : static_cast<double>(filled - chunks.front().end) / rate;
  }
  double SecondsTaken() const {
    return chunks.empty()
               ? 0.0
               : static_cast<double>(chunks.back().arrived - chunks.front().arrived) / 1e9;
  }

  // The first sample that reached the sink at `time` or later, as far as
  // the times of the chunks' last samples, which only grow, tell.
  std::size_t FirstAt(std::int64_t time, int rate) const {
    std::size_t low = 0;
    std::size_t high = filled;
    while (low < high) {
      const std::size_t middle = low + (high - low) / 2;
      if (SinkTime(middle, rate).value_or(time) < time) {
        low = middle + 1;
      } else {
        high = middle;
      }
    }
    return low;
  }

 private:
  struct Chunk {
    std::size_t end;  // the samples so far, this chunk's with them
    std::int64_t arrived;
  };
  static std::int64_t Ns(std::size_t frames, int rate) {
    return static_cast<std::int64_t>(static_cast<double>(frames) * 1e9 / rate);
  }

  std::vector<float> samples;
  std::size_t filled = 0;
  std::size_t window;
  std::vector<Chunk> chunks;
  std::atomic<bool> begun{false};
};

// A pipe SDL's disk output writes into as into its file, read by a thread of
// its own as it is written.
class PipeSink {
 public:
  PipeSink(std::filesystem::path at, Recording& into) : path(std::move(at)), recording(into) {
    if (mkfifo(path.c_str(), 0600) != 0) {
      std::fprintf(stderr, "korrandel_sound_gaps: no pipe at %s: %s\n", path.c_str(),
                   std::strerror(errno));
      std::exit(1);
    }
    // The reader opens first: SDL's opening of the file waits for it.
    reader = std::thread([this] { Read(); });
  }
  ~PipeSink() {
    if (reader.joinable()) {
      reader.join();
    }
    std::filesystem::remove(path);
  }
  PipeSink(const PipeSink&) = delete;
  PipeSink& operator=(const PipeSink&) = delete;

  // Once the writer has closed.
  void Finish() { reader.join(); }
  const std::filesystem::path& Path() const { return path; }

 private:
  void Read() {
    const int fd = open(path.c_str(), O_RDONLY);
    if (fd < 0) {
      return;
    }
    std::vector<char> bytes(1 << 16);
    std::vector<float> floats(bytes.size() / sizeof(float));
    std::size_t held = 0;  // bytes of a sample split between two reads
    for (;;) {
      const ssize_t got = read(fd, bytes.data() + held, bytes.size() - held);
      if (got <= 0) {
        break;
      }
      const std::int64_t arrived = Now();
      held += static_cast<std::size_t>(got);
      const std::size_t whole = held / sizeof(float);
      std::memcpy(floats.data(), bytes.data(), whole * sizeof(float));
      recording.Add(floats.data(), whole, arrived);
      const std::size_t rest = held - whole * sizeof(float);
      std::memmove(bytes.data(), bytes.data() + whole * sizeof(float), rest);
      held = rest;
    }
    close(fd);
  }

  std::filesystem::path path;
  Recording& recording;
  std::thread reader;
};

#ifdef KORRANDEL_PULSE_RECORD
// A server's monitor of an output, recorded through PulseAudio's own library
// (PipeWire serves it too) in small fragments, each as soon as it is there.
class MonitorSink {
 public:
  MonitorSink(const std::string& source, int rate, Recording& into) : recording(into) {
    const pa_sample_spec format{PA_SAMPLE_FLOAT32NE, static_cast<std::uint32_t>(rate), 1};
    pa_buffer_attr attr{};
    attr.maxlength = static_cast<std::uint32_t>(-1);
    attr.tlength = static_cast<std::uint32_t>(-1);
    attr.prebuf = static_cast<std::uint32_t>(-1);
    attr.minreq = static_cast<std::uint32_t>(-1);
    attr.fragsize = kCaptureFrames * sizeof(float);
    int error = 0;
    stream = pa_simple_new(nullptr, "korrandel_sound_gaps", PA_STREAM_RECORD, source.c_str(),
                           "monitor", &format, nullptr, &attr, &error);
    if (stream == nullptr) {
      std::fprintf(stderr, "korrandel_sound_gaps: no monitor \"%s\": %s\n", source.c_str(),
                   pa_strerror(error));
      std::exit(1);
    }
    reader = std::thread([this] { Read(); });
  }
  ~MonitorSink() { Finish(); }
  MonitorSink(const MonitorSink&) = delete;
  MonitorSink& operator=(const MonitorSink&) = delete;

  void Finish() {
    if (reader.joinable()) {
      stop.store(true);
      reader.join();
    }
    if (stream != nullptr) {
      pa_simple_free(stream);
      stream = nullptr;
    }
  }

 private:
  void Read() {
    std::vector<float> fragment(kCaptureFrames);
    while (!stop.load()) {
      int error = 0;
      if (pa_simple_read(stream, fragment.data(), fragment.size() * sizeof(float), &error) < 0) {
        std::fprintf(stderr, "korrandel_sound_gaps: the monitor stopped: %s\n", pa_strerror(error));
        return;
      }
      recording.Add(fragment.data(), fragment.size(), Now());
    }
  }

  Recording& recording;
  pa_simple* stream = nullptr;
  std::atomic<bool> stop{false};
  std::thread reader;
};
#endif

void ListOutputs() {
  for (int i = 0; i < SDL_GetNumAudioDevices(0); ++i) {
    std::fprintf(stderr, "  output \"%s\"\n", SDL_GetAudioDeviceName(i, 0));
  }
}

// The bare stream: a sine burst of the length asked, from the callback's
// next buffer on, and silence between.
class Tone {
 public:
  Tone(const char* sink, int rate, int frames) : frameRate(rate) {
    SDL_AudioSpec asked{};
    asked.freq = rate;
    asked.format = AUDIO_F32SYS;
    asked.channels = 1;
    asked.samples = static_cast<Uint16>(frames);
    asked.callback = &Tone::Fill;
    asked.userdata = this;
    SDL_AudioSpec got{};
    device = SDL_OpenAudioDevice(sink, 0, &asked, &got, 0);
    if (device == 0) {
      std::fprintf(stderr, "korrandel_sound_gaps: no output \"%s\" for the tone: %s\n",
                   sink != nullptr ? sink : "(default)", SDL_GetError());
      ListOutputs();
      std::exit(1);
    }
    bufferFrames = got.samples;
    SDL_PauseAudioDevice(device, 0);
  }
  ~Tone() { Finish(); }
  Tone(const Tone&) = delete;
  Tone& operator=(const Tone&) = delete;

  void Finish() {
    if (device != 0) {
      SDL_CloseAudioDevice(device);
      device = 0;
    }
  }
  int BufferFrames() const { return bufferFrames; }

  // The game's thread: a burst of `frames` from the next buffer on.
  void Ask(std::size_t frames) { wanted.store(frames, std::memory_order_release); }

  // The burst as it is written.
  std::vector<float> Burst(std::size_t frames) const {
    std::vector<float> burst(frames);
    for (std::size_t i = 0; i < frames; ++i) {
      burst[i] = Sample(i);
    }
    return burst;
  }

 private:
  float Sample(std::size_t i) const {
    return kToneLevel * static_cast<float>(std::sin(2.0 * std::numbers::pi * kToneHz *
                                                    static_cast<double>(i) / frameRate));
  }

  static void Fill(void* self, Uint8* stream, int bytes) {
    auto& tone = *static_cast<Tone*>(self);
    auto* out = reinterpret_cast<float*>(stream);
    const std::size_t frames = static_cast<std::size_t>(bytes) / sizeof(float);
    if (const std::size_t length = tone.wanted.exchange(0, std::memory_order_acquire)) {
      tone.length = length;
      tone.position = 0;
    }
    for (std::size_t i = 0; i < frames; ++i) {
      out[i] = tone.position < tone.length ? tone.Sample(tone.position++) : 0.0F;
    }
  }

  int frameRate;
  int bufferFrames = 0;
  SDL_AudioDeviceID device = 0;
  std::atomic<std::size_t> wanted{0};
  std::size_t length = 0;    // the callback's own
  std::size_t position = 0;  // the callback's own
};

// The wake-ups so far of SDL's output threads, each named after its device
// ("SDLAudioP" and the device's number), in the order the devices opened.
std::vector<std::uint64_t> OutputThreadWakeUps() {
  std::vector<std::pair<int, std::uint64_t>> found;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
    std::ifstream comm(task.path() / "comm");
    std::string name;
    std::getline(comm, name);
    const std::string prefix = "SDLAudioP";
    if (name.rfind(prefix, 0) != 0) {
      continue;
    }
    std::ifstream status(task.path() / "status");
    const std::string key = "voluntary_ctxt_switches:";
    for (std::string line; std::getline(status, line);) {
      if (line.rfind(key, 0) == 0) {
        found.emplace_back(std::atoi(name.c_str() + prefix.size()),
                           std::stoull(line.substr(key.size())));
      }
    }
  }
  std::sort(found.begin(), found.end());
  std::vector<std::uint64_t> wakeUps;
  for (const auto& [device, count] : found) {
    wakeUps.push_back(count);
  }
  return wakeUps;
}

// A sound as it should reach the sink, and the frame that asked for it.
struct Asked {
  std::span<const float> samples;
  std::int64_t frameAt;
};

struct Run {
  std::size_t begins = 0;  // the first and last sample above silence
  std::size_t ends = 0;
  std::vector<std::pair<std::size_t, std::size_t>> rests;  // (start, length), from `begins`
};

// The stretches of silence of at least `least` samples in [from, to).
std::vector<std::pair<std::size_t, std::size_t>> Silences(std::span<const float> samples,
                                                          std::size_t from, std::size_t to,
                                                          std::size_t least) {
  std::vector<std::pair<std::size_t, std::size_t>> found;
  std::size_t start = from;
  for (std::size_t i = from; i <= to; ++i) {
    if (i < to && std::fabs(samples[i]) < kSilence) {
      continue;
    }
    if (i - start >= least) {
      found.emplace_back(start, i - start);
    }
    start = i + 1;
  }
  return found;
}

Run Shape(std::span<const float> sound, std::size_t least) {
  Run run;
  while (run.begins < sound.size() && std::fabs(sound[run.begins]) < kSilence) {
    ++run.begins;
  }
  run.ends = sound.size();
  while (run.ends > run.begins && std::fabs(sound[run.ends - 1]) < kSilence) {
    --run.ends;
  }
  for (auto [start, length] : Silences(sound, run.begins, run.ends, least)) {
    run.rests.emplace_back(start - run.begins, length);
  }
  return run;
}

struct Figures {
  std::size_t asked = 0;
  std::size_t found = 0;
  std::vector<double> gapsMs;
  std::vector<double> lateMs;
};

// Finds each sound asked for in the recording, the first that began to
// sound after its frame, and its gaps and lateness. A gap is silence inside
// the sound that is none of its own rests (which are known by their
// lengths). After a gap the sound goes on where it stopped, as a server
// plays what came late; a server that drops it instead only makes the
// sound end early, in a silence that lasts past the longest gap.
Figures Measure(const std::vector<Asked>& asked, const Recording& recording, int rate) {
  const std::span<const float> got = recording.Samples();
  const auto least = static_cast<std::size_t>(kLeastGapMs * rate / 1000.0);
  const auto longest = static_cast<std::size_t>(kLongestGapMs * rate / 1000.0);
  Figures figures;
  figures.asked = asked.size();
  std::size_t from = 0;  // past the sound before
  for (const Asked& sound : asked) {
    const Run shape = Shape(sound.samples, least);
    std::size_t onset = std::max(from, recording.FirstAt(sound.frameAt - kEarlyNs, rate));
    while (onset < got.size() && std::fabs(got[onset]) < kSilence) {
      ++onset;
    }
    const std::size_t first = onset >= shape.begins ? onset - shape.begins : 0;
    const std::optional<std::int64_t> heardAt = recording.SinkTime(first, rate);
    if (!heardAt || *heardAt - sound.frameAt > kLatestNs) {
      continue;  // not heard, or the recording had ended
    }
    ++figures.found;
    figures.lateMs.push_back(static_cast<double>(*heardAt - sound.frameAt) / 1e6);
    std::vector<std::size_t> rests;
    for (const auto& [start, length] : shape.rests) {
      rests.push_back(length);
    }
    std::size_t left = shape.ends - shape.begins;  // of the sound, as far as the recording is
    std::size_t at = onset;
    while (left > 0 && at < got.size()) {
      const std::size_t to = std::min(got.size(), at + left + longest);
      const auto silences = Silences(got, at, to, least);
      if (silences.empty() || silences.front().first >= at + left) {
        at += left;
        break;
      }
      const auto [start, length] = silences.front();
      left -= start - at;
      at = start + length;
      if (at >= to) {
        break;  // silent past the longest gap: the sound is over
      }
      const auto own = std::find_if(rests.begin(), rests.end(), [&](std::size_t rest) {
        return rest + 1 >= length && rest <= length + 1;
      });
      if (own != rests.end()) {
        left -= std::min(left, *own);
        rests.erase(own);
        continue;
      }
      figures.gapsMs.push_back(1000.0 * static_cast<double>(length) / rate);
    }
    from = std::max(at, onset + 1);
  }
  return figures;
}

void Report(const char* stream, int frames, int rate, const Figures& figures,
            double wakeUpsASecond) {
  std::printf(
      "%-9s buffer %4d frames (%4.1f ms), %4.0f wake-ups/s  sounds %zu, found %zu  gaps %zu",
      stream, frames, 1000.0 * frames / rate, wakeUpsASecond, figures.asked, figures.found,
      figures.gapsMs.size());
  if (!figures.gapsMs.empty()) {
    std::printf(" (%.1f to %.1f ms)", Percentile(figures.gapsMs, 0.0),
                Percentile(figures.gapsMs, 1.0));
  }
  std::printf("  late min %.1f  p50 %.1f  p90 %.1f  max %.1f ms\n", Percentile(figures.lateMs, 0.0),
              Percentile(figures.lateMs, 0.5), Percentile(figures.lateMs, 0.9),
              Percentile(figures.lateMs, 1.0));
}

void Keep(const Recording& heard, const std::filesystem::path& file) {
  std::ofstream out(file, std::ios::binary);
  out.write(reinterpret_cast<const char*>(heard.Samples().data()),
            static_cast<std::streamsize>(heard.Samples().size_bytes()));
}

struct Options {
  double seconds = 20.0;
  int toneFrames = 0;  // 0: the game stream's
  std::string toneSink = "korrandel_tone";
  std::string gameMonitor = "korrandel_game.monitor";
  std::string toneMonitor = "korrandel_tone.monitor";
  std::string keep;  // a folder for the recordings, as raw mono float
};

Options Read(int argc, char** argv) {
  Options options;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string name = argv[i];
    const char* value = argv[i + 1];
    if (name == "--seconds") {
      options.seconds = std::atof(value);
    } else if (name == "--tone-frames") {
      options.toneFrames = std::atoi(value);
    } else if (name == "--tone-sink") {
      options.toneSink = value;
    } else if (name == "--game-monitor") {
      options.gameMonitor = value;
    } else if (name == "--tone-monitor") {
      options.toneMonitor = value;
    } else if (name == "--keep") {
      options.keep = value;
    } else {
      std::fprintf(stderr, "korrandel_sound_gaps: unknown option %s\n", name.c_str());
      std::exit(2);
    }
  }
  if ((argc - 1) % 2 != 0) {
    std::fprintf(stderr, "korrandel_sound_gaps: %s wants a value\n", argv[argc - 1]);
    std::exit(2);
  }
  return options;
}

int Main(int argc, char** argv) {
  const Options options = Read(argc, argv);
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    std::fprintf(stderr, "korrandel_sound_gaps: no audio: %s\n", SDL_GetError());
    return 1;
  }
  const std::string driver = SDL_GetCurrentAudioDriver();
  const bool disk = driver == "disk";
  const int rate = AudioOut::kAskedRate;
  const auto room = static_cast<std::size_t>((options.seconds + 5.0) * rate);
  // SDL's disk output writes through a file buffer of 4 KB, 1024 samples at
  // a time, the last of them just written, at a pace a little faster than
  // its rate: the chunk either side. A server's monitor hands over its small fragments one by one,
  // some late when the machine is busy: half a second either side, within which it loses nothing.
  const std::size_t near = disk ? 1024 : static_cast<std::size_t>(rate / 2);
  Recording gameHeard(room, near);
  Recording toneHeard(room, near);

  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("korrandel-gaps-" + std::to_string(getpid()));
  std::unique_ptr<PipeSink> gamePipe;
  std::unique_ptr<PipeSink> tonePipe;
#ifdef KORRANDEL_PULSE_RECORD
  std::unique_ptr<MonitorSink> gameMonitor;
  std::unique_ptr<MonitorSink> toneMonitor;
#endif
  if (disk) {
    std::filesystem::create_directories(folder);
    gamePipe = std::make_unique<PipeSink>(folder / "game", gameHeard);
    tonePipe = std::make_unique<PipeSink>(folder / "tone", toneHeard);
  } else {
#ifdef KORRANDEL_PULSE_RECORD
    gameMonitor = std::make_unique<MonitorSink>(options.gameMonitor, rate, gameHeard);
    toneMonitor = std::make_unique<MonitorSink>(options.toneMonitor, rate, toneHeard);
#else
    std::fprintf(stderr,
                 "korrandel_sound_gaps: built without PulseAudio's library (libpulse-dev), it "
                 "records only SDL's disk output\n");
    return 1;
#endif
  }

  // The game's stream, as the window opens it: on the default output.
  if (disk) {
    setenv("SDL_DISKAUDIOFILE", gamePipe->Path().c_str(), 1);
  }
  std::string why;
  std::unique_ptr<AudioOut> out = AudioOut::Open(&why);
  if (!out) {
    std::fprintf(stderr, "korrandel_sound_gaps: no game stream: %s\n", why.c_str());
    return 1;
  }
  const AudioOut::Format format = out->Got();
  if (format.rate != rate || format.channels != 1) {
    std::fprintf(stderr, "korrandel_sound_gaps: the game stream runs at %d Hz, %d channels\n",
                 format.rate, format.channels);
    return 1;
  }
  if (disk) {
    setenv("SDL_DISKAUDIOFILE", tonePipe->Path().c_str(), 1);
  }
  Tone tone(disk ? nullptr : options.toneSink.c_str(), rate,
            options.toneFrames > 0 ? options.toneFrames : format.bufferFrames);
  out->Run();
  // Both recordings under way before the first frame.
  const Clock::time_point giveUp = Clock::now() + std::chrono::seconds(2);
  while ((!gameHeard.Begun() || !toneHeard.Begun()) && Clock::now() < giveUp) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }

  // The frames: every so often the next of the game's sounds, the tone as
  // long beside it.
  const SoundBank bank(rate);
  std::vector<Asked> gameAsked;
  std::vector<Asked> toneAsked;
  std::vector<std::vector<float>> bursts;
  bursts.reserve(static_cast<std::size_t>(options.seconds / kRestSeconds) + 1);
  const std::vector<std::uint64_t> wokenBefore = OutputThreadWakeUps();
  const Clock::time_point start = Clock::now();
  const auto frameTime =
      std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kFrameSeconds));
  const auto frames = static_cast<long>(options.seconds / kFrameSeconds);
  long nextSoundAt = 30;  // the streams settled first
  std::size_t next = 0;
  for (long frame = 0; frame < frames; ++frame) {
    std::this_thread::sleep_until(start + frame * frameTime);
    if (frame < nextSoundAt) {
      continue;
    }
    const auto sound = static_cast<Sound>(next++ % kSounds);
    const std::span<const float> samples = bank.Samples(sound);
    const std::int64_t at = Now();
    out->Sounds().Trigger(sound);
    tone.Ask(samples.size());
    gameAsked.push_back({samples, at});
    bursts.push_back(tone.Burst(samples.size()));
    toneAsked.push_back({bursts.back(), at});
    nextSoundAt = frame + 1 +
                  static_cast<long>((static_cast<double>(samples.size()) / rate + kRestSeconds) /
                                    kFrameSeconds);
  }
  // The last sound played out, and past the monitors' own delay.
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  const double playedSeconds = std::chrono::duration<double>(Clock::now() - start).count();
  const std::vector<std::uint64_t> wokenAfter = OutputThreadWakeUps();
  // The game's stream opened first, then the tone's.
  const auto wakeUps = [&](std::size_t stream) {
    return stream < wokenBefore.size() && stream < wokenAfter.size()
               ? static_cast<double>(wokenAfter[stream] - wokenBefore[stream]) / playedSeconds
               : 0.0;
  };
  out.reset();
  tone.Finish();
  if (disk) {
    gamePipe->Finish();
    tonePipe->Finish();
  } else {
#ifdef KORRANDEL_PULSE_RECORD
    gameMonitor->Finish();
    toneMonitor->Finish();
#endif
  }

  std::printf("korrandel_sound_gaps: SDL's %s output, %d Hz, %.0f s, %u cores\n", driver.c_str(),
              rate, playedSeconds, std::thread::hardware_concurrency());
  if (!options.keep.empty()) {
    Keep(gameHeard, std::filesystem::path(options.keep) / "game.raw");
    Keep(toneHeard, std::filesystem::path(options.keep) / "tone.raw");
  }
  for (const auto& [stream, heard] : {std::pair{"game", &gameHeard}, {"bare tone", &toneHeard}}) {
    std::printf("%-9s recorded %.2f s of samples in %.2f s\n", stream, heard->SecondsHeld(rate),
                heard->SecondsTaken());
  }
  Report("game", format.bufferFrames, rate, Measure(gameAsked, gameHeard, rate), wakeUps(0));
  Report("bare tone", tone.BufferFrames(), rate, Measure(toneAsked, toneHeard, rate), wakeUps(1));
  if (disk) {
    std::filesystem::remove_all(folder);
  }
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  return 0;
}

}  // namespace

}  // namespace korrandel::bench

int main(int argc, char** argv) {
  return korrandel::bench::Main(argc, argv);
}
