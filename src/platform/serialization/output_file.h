// Files the program writes on request (a trace, a log, a screenshot, a report, a record) that
// can neither hang it nor fail in silence: opening never blocks (a FIFO with no reader is an
// error at once, not a wait), and every write is checked up to the final flush and close.
#pragma once

#include <filesystem>
#include <memory>
#include <ostream>
#include <string>

namespace platform {

class OutputFile {
  public:
    /// Opens `path` for writing, truncated or (with `append`) at its end, created when
    /// missing. Null with `error` ("cannot write <what> <path>: <why>") when it cannot.
    static std::unique_ptr<OutputFile> Open(const std::filesystem::path& path,
                                            const std::string& what, std::string& error,
                                            bool append = false);
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    std::ostream& stream() { return stream_; }
    /// Writes what is buffered to the file; false once any write has failed.
    bool Flush();
    /// Flushes and closes; false with `error` ("cannot write <what> <path>") when any write,
    /// the flush or the close failed (a full disk shows here at the latest). The destructor
    /// closes too.
    bool Close(std::string& error);

  private:
    class Buffer;
    OutputFile(int fd, std::string description);
    std::unique_ptr<Buffer> buffer_;
    std::ostream stream_;
    std::string description_;
};

/// Writes `bytes` as the whole file at `path` through OutputFile: false with `error` set when
/// it cannot be opened or written to the end.
bool WriteOutputFile(const std::filesystem::path& path, const std::string& what,
                     std::string_view bytes, std::string& error);

}  // namespace platform
