// The archive tool's commands, built on the game's own archive reader and writer.
#include "cfltool_commands.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "archive/archive_writer.h"
#include "archive/byte_order.h"
#include "archive/chunk_pipeline.h"
#include "archive/datafile.h"
#include "archive/resource_filter.h"

namespace {

int Fail(const std::string& message) {
    std::fprintf(stderr, "cfltool: %s\n", message.c_str());
    return 1;
}

struct FileCloser {
    void operator()(FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<FILE, FileCloser>;

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>* bytes) {
    File file(std::fopen(path.c_str(), "rb"));
    if (file == nullptr) {
        return false;
    }
    bytes->clear();
    uint8_t buffer[65536];
    size_t count = 0;
    while ((count = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) {
        bytes->insert(bytes->end(), buffer, buffer + count);
    }
    return std::ferror(file.get()) == 0;
}

bool WriteWholeFile(const std::string& path, const uint8_t* bytes, size_t length) {
    File file(std::fopen(path.c_str(), "wb"));
    return file != nullptr &&
           (length == 0 || std::fwrite(bytes, 1, length, file.get()) == length) &&
           std::fflush(file.get()) == 0;
}

std::string BaseName(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Whether the filter code can pack anything: every filter it names is registered.
bool CanPack(uint32_t filterCode) {
    Chunk* chunk = PackChunk(nullptr, 0, filterCode);
    DeleteChunk(chunk);
    return chunk != nullptr;
}

std::string FilterNames(uint32_t filterCode) {
    std::string names = FilterName(filterCode & kCompressorMask);
    if ((filterCode & kPreFilterMask) != 0) {
        names += std::string("+") + FilterName(filterCode & kPreFilterMask);
    }
    if ((filterCode & kPostFilterMask) != 0) {
        names += std::string("+") + FilterName(filterCode & kPostFilterMask);
    }
    return names;
}

// The stored length of the chunk at an absolute position, or -1 when it cannot be read.
int64_t StoredLength(FILE* file, int32_t position) {
    uint8_t bytes[4];
    if (std::fseek(file, position, SEEK_SET) != 0 || std::fread(bytes, 1, 4, file) != 4) {
        return -1;
    }
    return ReadLE32(bytes);
}

// A name the entry can be written under in the current directory without leaving it: one path
// component, neither "." nor "..".
bool IsSafeFileName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

// The name as list shows it: control bytes and the backslash as C escapes, so that every entry
// takes one line and its columns stay apart.
std::string EscapedName(const char* name, size_t length) {
    std::string shown;
    for (size_t i = 0; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(name[i]);
        switch (byte) {
            case '\\':
                shown += "\\\\";
                break;
            case '\n':
                shown += "\\n";
                break;
            case '\r':
                shown += "\\r";
                break;
            case '\t':
                shown += "\\t";
                break;
            default:
                if (byte < 0x20 || byte == 0x7F) {
                    char escape[8];
                    std::snprintf(escape, sizeof escape, "\\x%02x", byte);
                    shown += escape;
                } else {
                    shown += static_cast<char>(byte);
                }
        }
    }
    return shown;
}

// The first four bytes of the file are an archive's magic.
bool StartsAsArchive(const std::string& path) {
    File file(std::fopen(path.c_str(), "rb"));
    char magic[4];
    return file != nullptr && std::fread(magic, 1, 4, file.get()) == 4 &&
           std::equal(magic, magic + 4, "CFL3");
}

// Whether the archive opens and every entry decodes to its size; the reason when it does not.
bool ArchiveIsWhole(const std::string& archive, std::string* reason) {
    Datafile datafile;
    if (!datafile.Open(archive.c_str(), 0) || datafile.sources->base != 0) {
        *reason = archive + " is not a CFL3 archive, or it is truncated or corrupt";
        return false;
    }
    for (const DatafileEntry* entry = datafile.entries; entry != nullptr; entry = entry->next) {
        std::unique_ptr<uint8_t[]> data(datafile.Load(entry->name));
        if (data == nullptr) {
            *reason = "entry " + EscapedName(entry->name, entry->nameLength) + " of " + archive +
                      " does not decode; the archive is truncated or corrupt";
            return false;
        }
    }
    return true;
}

// Writes all bytes to the descriptor, resuming after interruptions.
bool WriteAll(int fd, const uint8_t* bytes, size_t length) {
    while (length > 0) {
        const ssize_t written = write(fd, bytes, length);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        bytes += written;
        length -= static_cast<size_t>(written);
    }
    return true;
}

// The mode fopen would give a new file: read and write for all, less the process's umask.
mode_t NewFileMode() {
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

}  // namespace

int PackArchive(const std::string& out, const std::vector<std::string>& files, uint32_t filterCode,
                bool force) {
    if (!CanPack(filterCode)) {
        char code[16];
        std::snprintf(code, sizeof code, "0x%08X", filterCode);
        return Fail(std::string("filter code ") + code + " names a filter that is not registered");
    }
    std::vector<ArchiveInput> inputs;
    std::set<std::string> names;
    for (const std::string& path : files) {
        ArchiveInput input;
        input.name = BaseName(path);
        if (input.name.empty() || input.name.size() > UINT16_MAX) {
            return Fail("cannot name an entry after " + path);
        }
        if (!names.insert(input.name).second) {
            return Fail("two files would both be entry " + input.name);
        }
        if (!ReadWholeFile(path, &input.bytes)) {
            return Fail("cannot read " + path);
        }
        inputs.push_back(std::move(input));
    }
    // `pack a.png b.png` would otherwise overwrite a picture with an archive of the other.
    struct stat status;
    if (!force && stat(out.c_str(), &status) == 0 && !StartsAsArchive(out)) {
        return Fail(out + " exists and is not a CFL3 archive; give --force to overwrite it");
    }
    // The archive is written beside OUT and renamed over it only when whole, so a failed write
    // never leaves OUT half-written or removes the archive that was there.
    std::string temporary = out + ".XXXXXX";
    const int descriptor = mkstemp(temporary.data());
    if (descriptor < 0) {
        return Fail("cannot write " + out);
    }
    File file(fdopen(descriptor, "wb"));
    if (file == nullptr) {
        close(descriptor);
        std::remove(temporary.c_str());
        return Fail("cannot write " + out);
    }
    // An archive that is replaced keeps its permissions; a new one gets the usual ones.
    const mode_t mode = stat(out.c_str(), &status) == 0 ? status.st_mode & 07777 : NewFileMode();
    const bool written = WriteArchive(file.get(), inputs, filterCode) &&
                         fchmod(descriptor, mode) == 0 && std::fflush(file.get()) == 0 &&
                         std::fclose(file.release()) == 0;
    if (!written || std::rename(temporary.c_str(), out.c_str()) != 0) {
        std::remove(temporary.c_str());
        return Fail("cannot write " + out + " (too large, or the disk is full)");
    }
    return 0;
}

int ListArchive(const std::string& archive) {
    Datafile datafile;
    File file(std::fopen(archive.c_str(), "rb"));
    if (file == nullptr || !datafile.Open(archive.c_str(), 0)) {
        return Fail("cannot open archive " + archive);
    }
    // The entries list is newest first; show them in directory order.
    std::vector<const DatafileEntry*> entries;
    for (const DatafileEntry* entry = datafile.entries; entry != nullptr; entry = entry->next) {
        entries.insert(entries.begin(), entry);
    }
    std::printf("name\tsize\tstored\toffset\tfilters\n");
    for (const DatafileEntry* entry : entries) {
        // From the entry itself: a name holding a NUL byte cannot be looked up by its C string.
        const int64_t position = int64_t{entry->source->base} + entry->offset;
        const int32_t offset = position <= INT32_MAX ? static_cast<int32_t>(position) : 0;
        const int64_t stored = StoredLength(file.get(), offset);
        std::printf("%s\t%u\t%s\t%d\t%s\n", EscapedName(entry->name, entry->nameLength).c_str(),
                    entry->size, stored >= 0 ? std::to_string(stored).c_str() : "?", offset,
                    FilterNames(entry->filterCode).c_str());
    }
    return 0;
}

int ExtractEntry(const std::string& archive, const std::string& name, const std::string& out) {
    // Without an output path the entry's own name becomes one, so it must stay a plain file name.
    if (out.empty() && !IsSafeFileName(name)) {
        return Fail("entry name " + name + " is not a plain file name; give an output path");
    }
    Datafile datafile;
    if (!datafile.Open(archive.c_str(), 0)) {
        return Fail("cannot open archive " + archive);
    }
    uint32_t size = 0;
    std::unique_ptr<uint8_t[]> data(datafile.Load(name.c_str(), &size));
    if (data == nullptr) {
        return Fail(datafile.Exists(name.c_str()) ? "entry " + name + " does not decode"
                                                  : "no entry " + name + " in " + archive);
    }
    const std::string path = out.empty() ? name : out;
    if (!WriteWholeFile(path, data.get(), size)) {
        return Fail("cannot write " + path);
    }
    return 0;
}

int AppendArchive(const std::string& host, const std::string& archive) {
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(archive, &bytes)) {
        return Fail("cannot read " + archive);
    }
    std::string reason;
    if (!ArchiveIsWhole(archive, &reason)) {
        return Fail(reason + "; " + host + " is left as it was");
    }
    // The host is grown in place and cut back to its old length on any failure, so it keeps its
    // inode: its permissions, owner, hard links and any symbolic link to it stay as they were.
    const int fd = open(host.c_str(), O_WRONLY);
    struct stat status;
    if (fd < 0 || fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        if (fd >= 0) {
            close(fd);
        }
        return Fail("cannot open " + host + " for appending");
    }
    // The reader's file positions are signed 32-bit, so the whole file must stay below 2 GiB.
    const off_t hostLength = status.st_size;
    if (uint64_t(hostLength) + bytes.size() + 8 > INT32_MAX) {
        close(fd);
        return Fail(host + " would grow too large for an archive");
    }
    uint8_t trailer[8];
    WriteLE32(trailer, static_cast<uint32_t>(bytes.size() + 8));
    std::copy_n("3CFL", 4, trailer + 4);
    // Interrupting signals wait until the host is whole again, grown or cut back; a file-size
    // limit shows as a failed write instead of ending the process.
    std::signal(SIGXFSZ, SIG_IGN);
    sigset_t interrupting;
    sigset_t previous;
    sigemptyset(&interrupting);
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
        sigaddset(&interrupting, signal);
    }
    sigprocmask(SIG_BLOCK, &interrupting, &previous);
    const bool written = lseek(fd, hostLength, SEEK_SET) == hostLength &&
                         WriteAll(fd, bytes.data(), bytes.size()) && WriteAll(fd, trailer, 8) &&
                         fsync(fd) == 0;
    const bool restored = written || ftruncate(fd, hostLength) == 0;
    close(fd);
    sigprocmask(SIG_SETMASK, &previous, nullptr);
    if (!written) {
        return Fail("cannot write " + host +
                    (restored ? "; it is left as it was" : "; cutting it back failed too"));
    }
    return 0;
}
