// Text-mode files: CR LF on disk, LF in the program, Ctrl-Z ends a read.
#include <cstring>

#include "platform/dosfs.h"

namespace platform {

// Reads and writes DOS text through one buffer that serves a single direction per open, chosen by
// the mode. When reading, fill loads a block and readChar consumes it up to length_, turning CR LF
// into LF; when writing, write collects converted bytes and flushOut sends them. bufferStart_ is
// the file offset of the buffer's first byte, and tell adds the place within the buffer to it.
// Output reaches the disk when the buffer fills, on a seek or on close.
TextFile::~TextFile() { close(); }

bool TextFile::open(const char* path, const char* mode) {
    close();
    eof_ = false;
    length_ = position_ = 0;
    bufferStart_ = 0;
    if (std::strcmp(mode, "r") == 0) {
        handle_ = dosOpen(path, kOpenRead);
        writing_ = false;
    } else if (std::strcmp(mode, "w") == 0) {
        handle_ = dosCreate(path);
        writing_ = true;
    } else if (std::strcmp(mode, "a") == 0) {
        handle_ = dosOpen(path, kOpenReadWrite);
        if (handle_ < 0 && dosLastError() == doserr::FileNotFound) handle_ = dosCreate(path);
        writing_ = true;
        if (handle_ >= 0) {
            long end = dosSeek(handle_, 0, kSeekEnd);
            if (end < 0) {
                dosClose(handle_);
                handle_ = -1;
            }
            // Appending starts at the old end, so tell gives 100 right after a 100-byte file is
            // opened.
            bufferStart_ = end;
        }
    } else {
        return false;
    }
    return handle_ >= 0;
}

bool TextFile::close() {
    if (handle_ < 0) return true;
    bool ok = !writing_ || flushOut();
    if (dosClose(handle_) != 0) ok = false;
    handle_ = -1;
    return ok;
}

bool TextFile::fill() {
    // The used-up block must be added before length_ is cleared, or tell would fall behind by a
    // block.
    bufferStart_ += length_;
    position_ = length_ = 0;
    long n = dosRead(handle_, buffer_, sizeof buffer_);
    if (n <= 0) return false;
    length_ = int(n);
    return true;
}

int TextFile::readChar() {
    if (handle_ < 0 || writing_ || eof_) return -1;
    if (position_ >= length_ && !fill()) {
        eof_ = true;
        return -1;
    }
    // The cast keeps bytes from 0x80 up from turning negative and passing for the end of the file.
    int c = uint8_t(buffer_[position_++]);
    if (c == 0x1A) {  // Ctrl-Z: the end of a DOS text file
        eof_ = true;
        return -1;
    }
    if (c == '\r') {
        // Drop the CR of a CR LF pair (the LF may start the next block).
        if (position_ >= length_ && !fill()) return '\r';
        if (buffer_[position_] == '\n') {
            ++position_;
            return '\n';
        }
    }
    return c;
}

bool TextFile::readLine(char* buffer, int size) {
    if (size <= 0) return false;
    int n = 0;
    // One byte is kept for the terminator, so a longer line arrives in pieces: with size 5,
    // "abcdef\n" gives "abcd", then "ef\n".
    while (n < size - 1) {
        int c = readChar();
        if (c < 0) break;
        buffer[n++] = char(c);
        if (c == '\n') break;
    }
    buffer[n] = 0;
    return n > 0;
}

bool TextFile::flushOut() {
    if (length_ == 0) return true;
    long n = dosWrite(handle_, buffer_, length_);
    bool ok = n == length_;
    bufferStart_ += length_;
    length_ = 0;
    return ok;
}

bool TextFile::write(const char* text) {
    if (handle_ < 0 || !writing_) return false;
    bool ok = true;
    for (const char* p = text; *p; ++p) {
        // Room for two bytes is needed because one LF becomes CR LF.
        if (length_ + 2 > int(sizeof buffer_) && !flushOut()) ok = false;
        if (*p == '\n') buffer_[length_++] = '\r';
        buffer_[length_++] = *p;
    }
    return ok;
}

long TextFile::tell() {
    if (handle_ < 0) return -1;
    return writing_ ? bufferStart_ + length_ : bufferStart_ + position_;
}

bool TextFile::seek(long offset) {
    if (handle_ < 0) return false;
    if (writing_ && !flushOut()) return false;
    long r = dosSeek(handle_, offset, kSeekSet);
    if (r < 0) return false;
    bufferStart_ = r;
    length_ = position_ = 0;
    eof_ = false;
    return true;
}

}  // namespace platform
