/*
 * Streams 16-bit samples into a WAV file whose length isn't known until the end. Open writes a
 * header with zero sizes, Write appends samples and counts them, and Close goes back to the start
 * to write the header again with the real count. The first failure sets failed_, which stops
 * further writes until the next Open.
 */
#include "platform/audio/wav_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <vector>

namespace platform::audio {

namespace {
void Put32(unsigned char* p, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<unsigned char>(v >> (8 * i));
}
void Put16(unsigned char* p, uint16_t v) {
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
}
constexpr size_t kHeaderBytes = 44;
}  // namespace

WavWriter::~WavWriter() {
    Close();
}

bool WavWriter::Open(const std::string& path, int sampleRate) {
    Close();
    // Opened without blocking: a FIFO named as the output is refused, never waited on.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    struct stat st {};
    // A FIFO that already has a reader does open, so the file type is checked as well.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    // From here the stream owns the descriptor and fclose closes it; until then each failure must
    // close it by hand.
    file_ = ::fdopen(fd, "wb");
    if (!file_) {
        ::close(fd);
        return false;
    }
    rate_ = sampleRate;
    samples_ = 0;
    failed_ = false;
    WriteHeader(0);
    return !failed_;
}

void WavWriter::WriteHeader(size_t samples) {
    unsigned char h[kHeaderBytes];
    const uint32_t dataBytes = static_cast<uint32_t>(samples * 2);
    std::memcpy(h, "RIFF", 4);
    // Counts everything after the first 8 bytes: 1000 samples make 2000 data bytes, 2036 here and
    // a file of 2044.
    Put32(h + 4, 36 + dataBytes);
    std::memcpy(h + 8, "WAVEfmt ", 8);
    Put32(h + 16, 16);
    Put16(h + 20, 1);  // PCM
    Put16(h + 22, 1);  // mono
    Put32(h + 24, static_cast<uint32_t>(rate_));
    Put32(h + 28, static_cast<uint32_t>(rate_ * 2));
    Put16(h + 32, 2);
    Put16(h + 34, 16);
    std::memcpy(h + 36, "data", 4);
    Put32(h + 40, dataBytes);
    if (std::fwrite(h, 1, kHeaderBytes, file_) != kHeaderBytes)
        failed_ = true;
}

void WavWriter::Write(const int16_t* samples, size_t count) {
    if (!file_ || failed_ || count == 0)
        return;
    // Little-endian on disk whatever the machine.
    unsigned char buffer[1024];
    size_t done = 0;
    while (done < count) {
        // At most 512 samples fit the buffer at a time.
        size_t n = std::min(count - done, sizeof buffer / 2);
        for (size_t i = 0; i < n; ++i)
            Put16(buffer + 2 * i, static_cast<uint16_t>(samples[done + i]));
        if (std::fwrite(buffer, 2, n, file_) != n) {
            failed_ = true;
            return;
        }
        done += n;
    }
    samples_ += count;
}

bool WavWriter::Close() {
    if (!file_)
        return !failed_;
    if (!failed_ && std::fseek(file_, 0, SEEK_SET) == 0)
        WriteHeader(samples_);
    else
        failed_ = true;
    if (std::fflush(file_) != 0)
        failed_ = true;
    // Runs after a failure as well, so the file is released either way. A second Close finds no
    // file and repeats the result.
    if (std::fclose(file_) != 0)
        failed_ = true;
    file_ = nullptr;
    return !failed_;
}

}  // namespace platform::audio
