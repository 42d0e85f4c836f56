/*
 * Resamples and sums voices in float, then scales, limits and converts the sum to 16-bit. Mix cuts
 * the wanted count into blocks of at most kBlock samples; for each, MixBlock has Render add the
 * active voices to their bus buffer, then applies the bus volumes and the limiter. A voice is
 * active while its clip pointer is set, and clearing that pointer both frees the slot and drops
 * the mixer's hold on the clip.
 */
#include "platform/audio/mixer.h"

#include <algorithm>
#include <cmath>

namespace platform::audio {

namespace {
constexpr uint64_t kOne = uint64_t{1} << 32;
constexpr float kMusicFadeSeconds = 0.25f;
}  // namespace

Mixer::Mixer(int sampleRate) : rate_(sampleRate > 0 ? sampleRate : 48000) {
    // Back to unity gain by 1/e per release time.
    release_ = 1.0f - std::exp(-1.0f / (kReleaseSeconds * static_cast<float>(rate_)));
}

uint64_t Mixer::StepFor(const SoundClip& clip, float pitch) const {
    // The step is how far the read position moves per output sample, with kOne standing for one
    // clip sample. A 24000 Hz clip mixed at 48000 with pitch 1 has ratio 0.5, so its step is half
    // of kOne.
    double ratio = static_cast<double>(clip.sampleRate) / rate_ * std::clamp(pitch, 0.05f, 20.0f);
    return std::max<uint64_t>(1, static_cast<uint64_t>(std::llround(ratio * kOne)));
}

uint32_t Mixer::NewId() {
    uint32_t id = nextId_++;
    // Once the counter wraps round, 0 is passed over because it means "no voice" to callers.
    if (nextId_ == 0)
        nextId_ = 1;
    return id;
}

uint32_t Mixer::Play(std::shared_ptr<const SoundClip> clip, float volume, float pitch, bool loop,
                     uint32_t id) {
    if (!clip || clip->samples.empty() || clip->sampleRate <= 0)
        return 0;
    Voice* slot = nullptr;
    for (Voice& v : voices_)
        if (!v.clip) {
            slot = &v;
            break;
        }
    if (!slot)
        slot = &*std::min_element(
            voices_.begin(), voices_.end(),
            [](const Voice& a, const Voice& b) { return a.started < b.started; });
    // The step is worked out while `clip` still holds the sound, before the move. The fields are
    // all set anew, since a slot taken from a playing voice still carries that voice's values.
    slot->step = StepFor(*clip, pitch);
    slot->clip = std::move(clip);
    slot->position = 0;
    slot->gain = std::max(0.0f, volume);
    slot->fade = 0;
    slot->loop = loop;
    slot->id = id ? id : NewId();
    slot->started = plays_++;
    return slot->id;
}

void Mixer::Stop(uint32_t voice) {
    for (Voice& v : voices_)
        if (v.clip && v.id == voice)
            v.clip.reset();
}

bool Mixer::IsPlaying(uint32_t voice) const {
    return voice != 0 && std::any_of(voices_.begin(), voices_.end(),
                                     [voice](const Voice& v) { return v.clip && v.id == voice; });
}

int Mixer::PlayingVoices() const {
    return static_cast<int>(std::count_if(voices_.begin(), voices_.end(),
                                          [](const Voice& v) { return v.clip != nullptr; }));
}

void Mixer::PlayMusic(std::shared_ptr<const SoundClip> clip, float volume) {
    if (clip && music_[0].clip == clip) {
        music_[0].gain = std::max(0.0f, volume);
        return;
    }
    // The old track is stopped before the new clip is examined, so a null or empty clip leaves no
    // current music.
    StopMusic();
    if (!clip || clip->samples.empty() || clip->sampleRate <= 0)
        return;
    Voice& m = music_[0];
    m.step = StepFor(*clip, 1);
    m.clip = std::move(clip);
    m.position = 0;
    m.gain = std::max(0.0f, volume);
    m.fade = 0;
    m.loop = true;
}

void Mixer::StopMusic() {
    if (!music_[0].clip)
        return;
    // The old track ramps down rather than stopping on a sample that may be loud.
    music_[1] = std::move(music_[0]);
    // Spreads the fade over the same time whatever the starting gain: at 48000 Hz it lasts 12000
    // samples, so a gain of 0.6 falls by 0.00005 per sample.
    music_[1].fade = music_[1].gain / (kMusicFadeSeconds * static_cast<float>(rate_));
    music_[0] = Voice{};
}

void Mixer::SetBusVolume(Bus bus, float volume) {
    busTarget_[static_cast<int>(bus)] = std::clamp(volume, 0.0f, 1.0f);
}

bool Mixer::Render(Voice& v, float* acc, size_t count, float gain0, float gain1) {
    const SoundClip& clip = *v.clip;
    const float* s = clip.samples.data();
    const uint64_t n = clip.samples.size();
    const uint64_t end = n << 32;
    const float dg = count ? (gain1 - gain0) / static_cast<float>(count) : 0;
    float g = gain0;
    for (size_t i = 0; i < count; ++i) {
        if (v.position >= end) {
            if (!v.loop)
                return false;
            // The remainder keeps the overshoot: in a clip of 1000 samples, position 1000.4 goes
            // on at 0.4, so the loop does not drift.
            v.position %= end;
        }
        const uint64_t idx = v.position >> 32;
        const float frac = static_cast<float>(v.position & (kOne - 1)) * (1.0f / 4294967296.0f);
        const float a = s[idx];
        // Position 2.25 reads samples 2 and 3 and goes a quarter of the way between them. After
        // the last sample a loop blends into its first one, and a one-shot blends towards silence.
        const float b = idx + 1 < n ? s[idx + 1] : (v.loop ? s[0] : 0.0f);
        float gain = g * v.gain;
        if (v.fade > 0) {
            v.gain -= v.fade;
            if (v.gain <= 0)
                return false;
        }
        acc[i] += (a + (b - a) * frac) * gain;
        v.position += v.step;
        g += dg;
    }
    return true;
}

void Mixer::MixBlock(int16_t* out, size_t count) {
    std::fill_n(effects_.begin(), count, 0.0f);
    std::fill_n(musicBuf_.begin(), count, 0.0f);
    const float e0 = busGain_[0], e1 = busTarget_[0];
    const float m0 = busGain_[1], m1 = busTarget_[1];
    for (Voice& v : voices_)
        if (v.clip && !Render(v, effects_.data(), count, 1, 1))
            v.clip.reset();
    for (Voice& v : music_)
        if (v.clip && !Render(v, musicBuf_.data(), count, 1, 1))
            v.clip.reset();
    // Needs a count from 1 to kBlock, which Mix ensures: it is a divisor here and the bus buffers
    // hold no more. A volume going from 1 to 0 over 256 samples falls by 1/256 each.
    const float de = (e1 - e0) / static_cast<float>(count);
    const float dm = (m1 - m0) / static_cast<float>(count);
    float ge = e0, gm = m0;
    for (size_t i = 0; i < count; ++i) {
        ge += de;
        gm += dm;
        float x = effects_[i] * ge + musicBuf_[i] * gm;
        // The limiter: the gain drops at once to what keeps this sample under the ceiling and
        // recovers smoothly, so the output never clips and loud moments are not distorted for
        // longer than they last.
        limiterGain_ += (1.0f - limiterGain_) * release_;
        // With a gain of 1 and x at 2.0, the gain drops to 0.4885 and the output is 0.977. At
        // 48000 Hz it then regains about 1/7200 of the missing part per sample.
        if (std::fabs(x) * limiterGain_ > kCeiling)
            limiterGain_ = kCeiling / std::fabs(x);
        float y = std::clamp(x * limiterGain_, -kCeiling, kCeiling);
        out[i] = static_cast<int16_t>(std::lrint(y * 32767.0f));
    }
    // Stores the target itself, not the summed `ge`, so rounding in the ramp is not carried into
    // the next block.
    busGain_[0] = e1;
    busGain_[1] = m1;
}

void Mixer::Mix(int16_t* out, size_t count) {
    while (count > 0) {
        size_t n = std::min(count, kBlock);
        MixBlock(out, n);
        out += n;
        count -= n;
    }
}

}  // namespace platform::audio
