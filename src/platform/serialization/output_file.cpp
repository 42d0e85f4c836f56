/*
 * Sends what is written to a std::ostream through a 64 KiB buffer to a file descriptor and
 * remembers the first errno. Open prepares the descriptor, then bytes collect in Buffer until
 * overflow, sync or closing passes them to FlushAll. Once an error is kept, no more data is
 * written, and Flush and Close return false.
 */
#include "platform/serialization/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <streambuf>

#include "platform/core/printable.h"

namespace platform {

/// An unbuffered-by-the-library stream buffer over a descriptor that keeps the first error.
class OutputFile::Buffer : public std::streambuf {
  public:
    explicit Buffer(int fd) : fd_(fd) { setp(data_, data_ + sizeof data_); }
    ~Buffer() override { CloseDescriptor(); }

    int error() const { return error_; }
    bool FlushAll() {
        if (error_ != 0 || fd_ < 0)
            return error_ == 0;
        const char* p = pbase();
        size_t left = static_cast<size_t>(pptr() - pbase());
        // A write may take fewer bytes than asked, so the loop goes on from where it stopped:
        // 65536 with 4096 taken leaves 61440.
        while (left > 0) {
            ssize_t n = ::write(fd_, p, left);
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                error_ = errno;
                break;
            }
            p += n;
            left -= static_cast<size_t>(n);
        }
        setp(data_, data_ + sizeof data_);
        return error_ == 0;
    }
    int CloseDescriptor() {
        // Close and both destructors end up here. After the first call fd_ is -1, so later ones
        // return the kept result instead of closing a number the process may have reused.
        if (fd_ < 0)
            return error_;
        FlushAll();
        if (::close(fd_) != 0 && error_ == 0)
            error_ = errno;
        fd_ = -1;
        return error_;
    }

  protected:
    int_type overflow(int_type c) override {
        if (!FlushAll())
            return traits_type::eof();
        // FlushAll has just emptied the buffer, so there is room for c. An eof argument asks for
        // the flush alone.
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(c);
            pbump(1);
        }
        return traits_type::not_eof(c);
    }
    int sync() override { return FlushAll() ? 0 : -1; }

  private:
    int fd_;
    int error_ = 0;
    char data_[1 << 16];
};

// buffer_ is declared before stream_, so it exists when stream_ takes its pointer and is destroyed
// after it.
OutputFile::OutputFile(int fd, std::string description)
    : buffer_(std::make_unique<Buffer>(fd)),
      stream_(buffer_.get()),
      description_(std::move(description)) {}

OutputFile::~OutputFile() {
    buffer_->CloseDescriptor();
}

std::unique_ptr<OutputFile> OutputFile::Open(const std::filesystem::path& path,
                                             const std::string& what, std::string& error,
                                             bool append) {
    const std::string description = what + " " + Printable(path.string(), 200);
    auto fail = [&](int number) -> std::unique_ptr<OutputFile> {
        error = "cannot write " + description + ": " +
                (number == ENXIO ? std::string("a FIFO with no reader") : std::strerror(number));
        return nullptr;
    };
    // Non-blocking: a FIFO with no reader fails with ENXIO instead of waiting for one.
    int flags = O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    flags |= append ? O_APPEND : O_TRUNC;
    int fd = ::open(path.c_str(), flags, 0666);
    if (fd < 0)
        return fail(errno);
    struct stat info {};
    if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
        // info starts zeroed, so if fstat itself failed, S_ISDIR is false and errno is used. The
        // number is saved before ::close, which may change errno.
        int number = S_ISDIR(info.st_mode) ? EISDIR : errno;
        ::close(fd);
        return fail(number);
    }
    // Writes wait for a slow reader as usual once there is one.
    int now = ::fcntl(fd, F_GETFL);
    if (now < 0 || ::fcntl(fd, F_SETFL, now & ~O_NONBLOCK) != 0) {
        int number = errno;
        ::close(fd);
        return fail(number);
    }
    // The constructor is private, so std::make_unique could not call it.
    return std::unique_ptr<OutputFile>(new OutputFile(fd, description));
}

bool OutputFile::Flush() {
    stream_.flush();
    return buffer_->FlushAll() && stream_.good();
}

bool OutputFile::Close(std::string& error) {
    stream_.flush();
    // CloseDescriptor stands first in the condition, so the descriptor is closed even when the
    // stream has already failed.
    if (buffer_->CloseDescriptor() == 0 && stream_.good())
        return true;
    error = "cannot write " + description_;
    return false;
}

bool WriteOutputFile(const std::filesystem::path& path, const std::string& what,
                     std::string_view bytes, std::string& error) {
    auto file = OutputFile::Open(path, what, error);
    if (!file)
        return false;
    // The result is not tested here: a failed write stays in the stream state, which Close checks.
    file->stream().write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return file->Close(error);
}

}  // namespace platform
